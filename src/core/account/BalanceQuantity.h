#pragma once

namespace morvex {

// The new open quantity of an order line ("Yeni bakiye:" in "Bakiye Değiştir"): a whole number
// from 1 to 1000. The dialog's spin field keeps to it and the server refuses anything else.
inline constexpr int kMinimumBalance = 1;
inline constexpr int kMaximumBalance = 1000;
bool isAllowedBalance(double bakiye);

} // namespace morvex
