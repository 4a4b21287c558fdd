#pragma once

#include "core/data/RecordSet.h"
#include "server/storage/StorageTypes.h"

#include <optional>
#include <vector>

namespace morvex::server {

// Start-up content: ticker, banner, exchange rates, tab counters, advertisements and
// announcements.
class NoticeStore
{
public:
    virtual ~NoticeStore() = default;
    virtual QString tickerText() = 0;
    virtual QByteArray banner() = 0;
    virtual ExchangeRates exchangeRates() = 0;
    virtual RecordSet counters(int carino) = 0;
    virtual int advertisementCount() = 0;
    virtual std::optional<OpeningScreen> advertisement(int index) = 0;
    virtual std::vector<OpeningScreen> announcements() = 0;
};

} // namespace morvex::server
