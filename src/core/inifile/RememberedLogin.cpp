/*
 * Builds, reads and writes the remembered login in an INI file through IniFile. rememberedLogin
 * decides what is stored. The two readers turn a missing or unloadable file into defaults.
 * writeRememberedLogin merges the three keys into what the file already holds before saving.
 */
#include "core/inifile/RememberedLogin.h"

#include "core/inifile/IniFile.h"

#include <QFileInfo>

namespace morvex {

RememberedLogin rememberedLogin(const QString &userName, const QString &password, bool remember)
{
    return { userName, remember ? password : QString(), remember };
}

RememberedLogin readRememberedLogin(const QString &path)
{
    RememberedLogin login;
    IniFile ini;
    if (!ini.load(path))
        return login;
    // The default of true means a file without the `hatırla` key still restores both boxes.
    login.remember = ini.boolValue(ayarIni::section, ayarIni::rememberKey, true);
    if (login.remember) {
        login.userName = ini.value(ayarIni::section, ayarIni::userNameKey);
        login.password = ini.value(ayarIni::section, ayarIni::passwordKey);
    }
    return login;
}

bool readSendsCredentials(const QString &path)
{
    IniFile ini;
    if (!ini.load(path))
        return true;
    return ini.boolValue(ayarIni::connectionSection, ayarIni::sendCredentialsKey, true);
}

bool writeRememberedLogin(const QString &path, const RememberedLogin &login, QString *error)
{
    IniFile ini;
    if (QFileInfo::exists(path))
        ini.load(path); // an unreadable old file is replaced whole
    // If either string is refused, the function returns before save, so the file on disk stays as
    // it was.
    if (!ini.setValue(ayarIni::section, ayarIni::userNameKey, login.userName)
        || !ini.setValue(ayarIni::section, ayarIni::passwordKey, login.password)) {
        if (error)
            *error = QStringLiteral("line break in a remembered value");
        return false;
    }
    ini.setBool(ayarIni::section, ayarIni::rememberKey, login.remember);
    return ini.save(path, error);
}

} // namespace morvex
