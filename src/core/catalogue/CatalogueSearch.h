#pragma once

#include <QString>

#include <memory>

namespace morvex {

class RecordSet;
class TServerMethods1Client;
class TSonucBilgisi;

// The catalogue searches, run through the one remote path (callWithProxy) on a worker. They
// touch nothing but their arguments, so they may run on any thread. A call or a fill that fails
// raises (WireError, RemoteError, RecordSetError); the record set then keeps what it held
// before, because the copy rule builds the new contents aside.

// StokAraOrvex with `kod` exactly as typed; the table replaces the rows of `stok`, whose
// floating-point fields get the float display pattern.
void fetchStock(
    TServerMethods1Client &proxy, const QString &kod, std::unique_ptr<TSonucBilgisi> bilgi, RecordSet &stok);

// OrvexdeAra with `s` exactly as typed; the table replaces the rows of `liste`, with the float
// display pattern and the cursor on the first row.
void fetchGenuinePrices(TServerMethods1Client &proxy, const QString &s, RecordSet &liste);

} // namespace morvex
