/*
 * Runs the two catalogue searches on the remote proxy, fills the target record set with the result
 * and applies the float display pattern; ownership of bilgi passes on to StokAraOrvex.
 */
#include "core/catalogue/CatalogueSearch.h"

#include "core/data/RecordSet.h"
#include "core/records/TSonucBilgisi.h"
#include "core/remote/TServerMethods1Client.h"

namespace morvex {

void fetchStock(
    TServerMethods1Client &proxy, const QString &kod, std::unique_ptr<TSonucBilgisi> bilgi, RecordSet &stok)
{
    stok.fillFrom(proxy.StokAraOrvex(kod, std::move(bilgi)));
    applyFloatDisplayPattern(stok);
}

void fetchGenuinePrices(TServerMethods1Client &proxy, const QString &s, RecordSet &liste)
{
    liste.fillFrom(proxy.OrvexdeAra(s));
    applyFloatDisplayPattern(liste);
    // Only the genuine-price list moves its cursor to the first row.
    liste.first();
}

} // namespace morvex
