#pragma once

#include "core/data/RecordSet.h"

#include <QByteArray>

namespace morvex::server {

// The stock catalogue, priced for an account: results have the Stock shape (CampaignStock for
// campaign items); genuine parts the GenuineParts shape.
class CatalogueStore
{
public:
    virtual ~CatalogueStore() = default;
    virtual RecordSet searchStock(const QString &text, int carino) = 0;
    virtual RecordSet stockByNumber(int stokno, int carino) = 0;
    virtual RecordSet newStock(int carino) = 0;
    virtual RecordSet campaignStock(int carino) = 0;
    virtual RecordSet searchGenuineParts(const QString &text) = 0;
    virtual QByteArray stockPicture(int stokno) = 0;
    virtual RecordSet departments() = 0;
};

} // namespace morvex::server
