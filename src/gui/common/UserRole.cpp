/*
 * Turns a customer type and an account code into the flags the screens read. The session overload
 * takes both values from the session and delegates, so the two overloads always agree.
 */
#include "gui/common/UserRole.h"

#include "core/records/TSonucBilgisi.h"

using namespace Qt::StringLiterals;

namespace morvex {

bool isStaffUser(int musteriTipi, const QString &carikod)
{
    // Example: type 5 with code "XBDM1" is staff, but "xbdm1" is not, because the match is
    // case-sensitive.
    return musteriTipi == 1 || musteriTipi == 2 || carikod.contains(u"BDM"_s, Qt::CaseSensitive);
}

UserRole userRoleFor(int musteriTipi, const QString &carikod)
{
    UserRole role;
    role.customerType = musteriTipi;
    role.staff = isStaffUser(musteriTipi, carikod);
    role.basketStatusHidden = musteriTipi == 3;
    role.campaignHidden = musteriTipi == 4;
    return role;
}

UserRole userRoleFor(const TSonucBilgisi &session)
{
    return userRoleFor(session.MusteriTipi(), session.carikod());
}

} // namespace morvex
