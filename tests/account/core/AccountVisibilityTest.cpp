/*
 * Tests the account visibility rules for customer types 0 to 4. Types 1 and 2 count as staff, and
 * only they see the seller note column. Type 3 alone loses the second order movements flag, and
 * only type 0 is denied stock on hand in the quantity dialog. A table then pins the five balances
 * flags for each type, both in the embedded tab and in the modal window.
 */
#include "core/account/AccountVisibility.h"

#include <gtest/gtest.h>

namespace morvex {
namespace {

TEST(AccountVisibility, OrdersByCustomerType)
{
    for (int type = 0; type <= 4; ++type) {
        SCOPED_TRACE(type);
        const bool staff = type == 1 || type == 2;
        EXPECT_EQ(showsSellerNoteColumn(type), staff);
        EXPECT_EQ(orderMovementsViewFor(type), (OrderMovementsView { staff, type != 3 }));
        EXPECT_EQ(showsStockOnHandInQuantityDialog(type), type != 0);
    }
}

TEST(AccountVisibility, BalancesEmbeddedAndModalDiffer)
{
    struct Case
    {
        int type;
        BalancesHost host;
        BalancesView view; // ilkFiyat, fiyatDegistir, eldeki, alinanVerilen, durum
    };
    const Case cases[] = {
        { 0, BalancesHost::Embedded, { false, false, false, false, true } },
        { 1, BalancesHost::Embedded, { false, false, true, true, true } },
        { 2, BalancesHost::Embedded, { true, true, true, true, true } },
        { 3, BalancesHost::Embedded, { false, false, false, false, false } },
        { 4, BalancesHost::Embedded, { false, false, false, false, true } },
        { 0, BalancesHost::Modal, { false, false, false, false, true } },
        { 1, BalancesHost::Modal, { false, false, true, false, true } },
        { 2, BalancesHost::Modal, { true, true, true, false, true } },
        { 3, BalancesHost::Modal, { false, false, false, false, false } },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(
            testing::Message() << c.type << (c.host == BalancesHost::Modal ? " modal" : " embedded"));
        EXPECT_EQ(balancesViewFor(c.type, c.host), c.view);
    }
}

} // namespace
} // namespace morvex
