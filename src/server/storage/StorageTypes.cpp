#include "server/storage/StorageTypes.h"

using namespace Qt::StringLiterals;

namespace morvex::server {

QString orderStateText(int state)
{
    switch (state) {
    case 1: return u"Alındı"_s;
    case 2: return u"Onaylandı"_s;
    case 3: return u"Görüldü"_s;
    case 4: return u"Parçalı Hazırlandı"_s;
    case 5: return u"Hazırlandı"_s;
    case 6: return u"Sevk Edildi"_s;
    default: return {};
    }
}

bool isStaff(int musteriTipi, const QString &cariKod)
{
    return musteriTipi == 1 || musteriTipi == 2 || cariKod.contains(u"BDM"_s);
}

} // namespace morvex::server
