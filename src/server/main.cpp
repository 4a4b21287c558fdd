/*
 * Starts the server process: it names and versions the Qt core application, and the result of
 * runServerCommand on the arguments becomes the exit code.
 */
#include "server/app/ServerCommand.h"

#include <QCoreApplication>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("morvex-server"));
    QCoreApplication::setApplicationVersion(QStringLiteral(MORVEX_VERSION));
    return morvex::server::runServerCommand(QCoreApplication::arguments());
}
