/*
 * Checks client input before it is stored. Each check returns normally when the value is
 * acceptable and otherwise throws StorageError with a Turkish message. Text checks compare a
 * length with a limit the caller gives. Numeric checks reject NaN and infinities first, because
 * every comparison with NaN is false and would let it through the range tests.
 */
#include "server/storage/InputChecks.h"

#include "core/account/BalanceQuantity.h"
#include "server/storage/StorageTypes.h"

#include <cmath>

using namespace Qt::StringLiterals;

namespace morvex::server {

namespace {
// Upper bounds for quantity and unit price; the tests use strictly greater, so 100000 itself and
// 1e9 itself pass.
constexpr double kMaxQuantity = 100000;
constexpr double kMaxPrice = 1e9;
} // namespace

void requireText(const QString &value, int limit, const QString &field)
{
    // QString::size() counts UTF-16 code units, so a character outside the Basic Multilingual
    // Plane counts as two against the limit.
    requireLength(value.size(), limit, field);
}

void requireLength(qsizetype characters, int limit, const QString &field)
{
    if (characters > limit)
        throw StorageError(
            u"%1 en fazla %2 karakter olabilir (%3 karakter gönderildi)"_s.arg(field).arg(limit).arg(
                characters));
}

void requireQuantity(double miktar)
{
    // Example: 0.004 passes this test, but 0.004 * 100 rounds to 0 and the next test refuses it;
    // 0.005 gives 0.5, which rounds away from zero to 1 and is accepted.
    if (!std::isfinite(miktar) || miktar <= 0)
        throw StorageError(u"Miktar sıfırdan büyük olmalıdır"_s);
    // Amounts are kept to the cent: a quantity that rounds to 0.00 would store a line worth nothing.
    if (std::round(miktar * 100) < 1)
        throw StorageError(u"Miktar en az 0,01 olmalıdır"_s);
    if (miktar > kMaxQuantity)
        throw StorageError(u"Miktar en fazla %1 olabilir"_s.arg(kMaxQuantity));
}

void requirePrice(double fiyat)
{
    // Unlike a quantity, a price of exactly zero is accepted.
    if (!std::isfinite(fiyat) || fiyat < 0 || fiyat > kMaxPrice)
        throw StorageError(u"Geçersiz fiyat"_s);
}

void requireDiscount(double indirim)
{
    if (!std::isfinite(indirim) || indirim < 0 || indirim > 100)
        throw StorageError(u"İndirim oranı 0 ile 100 arasında olmalıdır"_s);
}

void requireBalance(double bakiye)
{
    // isAllowedBalance decides which values pass; the message only quotes kMinimumBalance and
    // kMaximumBalance.
    if (!isAllowedBalance(bakiye))
        throw StorageError(u"Yeni bakiye %1 ile %2 arasında bir tam sayı olmalıdır"_s.arg(kMinimumBalance)
                               .arg(kMaximumBalance));
}

} // namespace morvex::server
