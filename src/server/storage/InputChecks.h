#pragma once

#include <QString>

namespace morvex::server {

// Longest texts the server stores from clients; longer input is refused, not cut.
namespace limits {
inline constexpr int kIdentity = 64;
inline constexpr int kSearch = 100;
inline constexpr int kStockName = 150;
inline constexpr int kBarcode = 50;
inline constexpr int kOrderNote = 1000;
inline constexpr int kShortText = 50;
inline constexpr int kText = 150;
inline constexpr int kMailBody = 4000;
} // namespace limits

// Checks of client input that every storage engine and the methods share; each raises
// StorageError with a Turkish message naming the field.
void requireText(const QString &value, int limit, const QString &field);
// The same for a text of `characters` characters (sent so far, when it arrives in pieces).
void requireLength(qsizetype characters, int limit, const QString &field);
void requireQuantity(double miktar);
void requirePrice(double fiyat);
void requireDiscount(double indirim);
// The new open quantity of an order line.
void requireBalance(double bakiye);

} // namespace morvex::server
