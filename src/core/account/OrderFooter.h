#pragma once

#include <QString>

namespace morvex {

class TSiparisDipAyrinti;

// Only staff customer types (1 and 2) may read the seller's note; types 0, 3 and 4 get the
// footer with the note emptied.
bool receivesSellerNote(int musteriTipi);
void withholdSellerNote(TSiparisDipAyrinti &footer, int musteriTipi);

// The text of the memo "Siparişi Alanın Notu:": the receiver's message, then, when the seller's
// note is not blank, a line of 22 hyphens, "Satıcı Notu:" and the note as received. Line breaks
// come out as '\n'.
QString receiverNoteMemo(const QString &bizimMesaj, const QString &saticiNotu);

} // namespace morvex
