/*
 * Empties the seller's note for customer types that may not read it, and builds the receiver's
 * memo. The memo normalises line breaks to '\n', then appends a separator and the seller's note to
 * the receiver's message.
 */
#include "core/account/OrderFooter.h"

#include "core/records/TSiparisDipAyrinti.h"

using namespace Qt::StringLiterals;

namespace morvex {

namespace {

// Blank as the note's authors meant it: spaces and control characters.
bool isBlank(const QString &text)
{
    for (QChar c : text) {
        // Any code point at or below U+0020 counts as blank, so tabs, newlines and other control
        // characters pass; an empty text is blank.
        if (c.unicode() > u' ')
            return false;
    }
    return true;
}

QString withNewlines(QString text)
{
    // CR LF must be replaced before lone CR, or each pair would become two '\n'.
    text.replace(u"\r\n"_s, u"\n"_s);
    text.replace(u'\r', u'\n');
    return text;
}

} // namespace

bool receivesSellerNote(int musteriTipi)
{
    return musteriTipi != 0 && musteriTipi != 3 && musteriTipi != 4;
}

void withholdSellerNote(TSiparisDipAyrinti &footer, int musteriTipi)
{
    if (!receivesSellerNote(musteriTipi))
        footer.setSaticiNotu(QString());
}

QString receiverNoteMemo(const QString &bizimMesaj, const QString &saticiNotu)
{
    QString memo = withNewlines(bizimMesaj);
    if (isBlank(saticiNotu))
        return memo;
    // The separator starts on its own line, but an empty message gets no leading newline.
    if (!memo.isEmpty() && !memo.endsWith(u'\n'))
        memo += u'\n';
    return memo + u"----------------------\nSat\u0131c\u0131 Notu:\n"_s + withNewlines(saticiNotu);
}

} // namespace morvex
