/*
 * Fills each member of FilesEnvironment that is still empty with the desktop's real behaviour.
 * Callers may therefore preset only the members a test replaces and leave the rest to this method.
 */
#include "gui/files/FilesEnvironment.h"

#include "core/local/UserFolders.h"

#include <QApplication>
#include <QDesktopServices>
#include <QProcess>
#include <QUrl>

namespace morvex {

void FilesEnvironment::completeWithDefaults()
{
    // Each member is checked on its own, so a preset member is never overwritten.
    if (!desktopFolder)
        desktopFolder = [] { return morvex::desktopFolder(); };
    if (!documentsFolder)
        documentsFolder = [] { return morvex::documentsFolder(); };
    if (!openDocument)
        openDocument = [](const QString &path) { QDesktopServices::openUrl(QUrl::fromLocalFile(path)); };
    if (!startProgram) {
        // Returns QProcess's own answer: false when the detached program could not be started.
        startProgram = [](const QString &program, const QStringList &arguments) {
            return QProcess::startDetached(program, arguments);
        };
    }
    if (!informationSound)
        informationSound = [] { QApplication::beep(); };
}

} // namespace morvex
