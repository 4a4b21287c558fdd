/*
 * Implements NoticeStore over a referenced SqliteDatabase: ticker, banner, exchange rates,
 * counters, and the advertisement and announcement screens, read one at a time or all together.
 */
#pragma once

#include "server/storage/NoticeStore.h"
#include "server/storage/sqlite/SqliteDatabase.h"

namespace morvex::server {

class SqliteNoticeStore final : public NoticeStore
{
public:
    explicit SqliteNoticeStore(SqliteDatabase &db);

    QString tickerText() override;
    QByteArray banner() override;
    ExchangeRates exchangeRates() override;
    RecordSet counters(int carino) override;
    int advertisementCount() override;
    std::optional<OpeningScreen> advertisement(int index) override;
    std::vector<OpeningScreen> announcements() override;

private:
    SqliteDatabase &m_db;
};

} // namespace morvex::server
