/*
 * Turns a database failure's detail into a numbered client message, turns stored order states into
 * their text, and tests whether an account counts as staff.
 */
#include "server/storage/StorageTypes.h"

using namespace Qt::StringLiterals;

namespace morvex::server {

namespace {

// Eight hex digits of the detail's FNV-1a hash: short enough to read out on the phone.
QString failureNumber(const QString &detail)
{
    quint32 hash = 2166136261u;
    for (const char c : detail.toUtf8()) {
        hash ^= quint8(c);
        hash *= 16777619u;
    }
    // Base 16, padded with zeros to eight digits, then upper-cased: a hash of 0xABC gives
    // 00000ABC.
    return u"%1"_s.arg(hash, 8, 16, QChar(u'0')).toUpper();
}

QString failureMessage(const QString &number)
{
    return u"Sunucu veritabanında bir hata oluştu, işlem yapılamadı; lütfen daha sonra tekrar deneyin "
           u"(hata no: %1)"_s.arg(number);
}

} // namespace

// The base is built before any member, so the number is hashed once for the message and again for
// m_number, with equal results.
DatabaseFailure::DatabaseFailure(const QString &detail)
    : StorageError(failureMessage(failureNumber(detail)))
    , m_detail(detail)
    , m_number(failureNumber(detail))
{
}

QString orderStateText(int state)
{
    switch (state) {
    case 1: return u"Alındı"_s;
    case 2: return u"Onaylandı"_s;
    case 3: return u"Görüldü"_s;
    case 4: return u"Parçalı Hazırlandı"_s;
    case 5: return u"Hazırlandı"_s;
    case 6: return u"Sevk Edildi"_s;
    // Any other value, such as 0 or 7, gives an empty string.
    default: return {};
    }
}

bool isStaff(int musteriTipi, const QString &cariKod)
{
    return musteriTipi == 1 || musteriTipi == 2 || cariKod.contains(u"BDM"_s);
}

} // namespace morvex::server
