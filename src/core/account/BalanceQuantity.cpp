/*
 * Accepts a balance only when it is finite, a whole number and within
 * kMinimumBalance..kMaximumBalance inclusive; NaN and infinities fail the first test.
 */
#include "core/account/BalanceQuantity.h"

#include <cmath>

namespace morvex {

bool isAllowedBalance(double bakiye)
{
    return std::isfinite(bakiye) && bakiye == std::trunc(bakiye) && bakiye >= kMinimumBalance
        && bakiye <= kMaximumBalance;
}

} // namespace morvex
