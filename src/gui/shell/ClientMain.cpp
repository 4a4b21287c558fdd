#include "gui/shell/ClientMain.h"

#include "gui/shell/TForm1.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QLibraryInfo>
#include <QLocale>
#include <QTextStream>
#include <QTranslator>
#include <QUrl>

#include <optional>

using namespace Qt::StringLiterals;

namespace morvex {

namespace {

// Qt's own options, which QApplication takes out of argv: accepted here so that the check below
// does not refuse them. Hidden from --help.
struct QtOption
{
    const char16_t *name;
    bool takesValue;
};
constexpr QtOption kQtOptions[] = {
    { u"platform", true },
    { u"platformpluginpath", true },
    { u"platformtheme", true },
    { u"plugin", true },
    { u"qwindowgeometry", true },
    { u"qwindowtitle", true },
    { u"qwindowicon", true },
    { u"style", true },
    { u"stylesheet", true },
    { u"session", true },
    { u"display", true },
    { u"geometry", true },
    { u"reverse", false },
    { u"widgetcount", false },
    { u"nograb", false },
    { u"dograb", false },
};

int usageError(const QString &message)
{
    QTextStream(stderr) << u"morvex: "_s << message << u'\n';
    return 2;
}

struct ClientOptions
{
    QString host;
    int port = 0;
    QString webSite; // empty: the build's default
};

// Reads the command line before any window system is touched: --help, --version and a wrong
// option need no display. Returns the exit code when the program should end here.
std::optional<int> readCommandLine(
    int argc, char *argv[], const QString &defaultHost, const QString &defaultPort, ClientOptions &options)
{
    QCoreApplication commandLine(argc, argv); // the parser's help text names the program from it
    QCommandLineParser parser;
    parser.setApplicationDescription(u"Dealer ordering client"_s);
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    parser.addHelpOption();
    parser.addVersionOption();
    const QCommandLineOption hostOption(
        u"host"_s, u"Portal server host (default %1)."_s.arg(defaultHost), u"host"_s, defaultHost);
    const QCommandLineOption portOption(
        u"port"_s, u"Portal server port (default %1)."_s.arg(defaultPort), u"port"_s, defaultPort);
    const QCommandLineOption webSiteOption(u"web-site"_s,
        u"The distributor's web-site host, where the program update is fetched from (host or host:port)."_s,
        u"host"_s);
    parser.addOption(hostOption);
    parser.addOption(portOption);
    parser.addOption(webSiteOption);
    for (const QtOption &qt : kQtOptions) {
        QCommandLineOption option(QStringView(qt.name).toString());
        if (qt.takesValue)
            option.setValueName(u"value"_s);
        option.setFlags(QCommandLineOption::HiddenFromHelp);
        parser.addOption(option);
    }
    if (!parser.parse(QCoreApplication::arguments()))
        return usageError(parser.errorText());
    if (parser.isSet(u"help"_s) || parser.isSet(u"help-all"_s)) {
        QTextStream(stdout) << parser.helpText();
        return 0;
    }
    if (parser.isSet(u"version"_s)) {
        QTextStream(stdout) << u"morvex "_s << QCoreApplication::applicationVersion() << u'\n';
        return 0;
    }
    if (!parser.positionalArguments().isEmpty())
        return usageError(u"unexpected argument \"%1\""_s.arg(parser.positionalArguments().constFirst()));
    bool portOk = false;
    options.port = parser.value(portOption).toInt(&portOk);
    if (!portOk || options.port < 1 || options.port > 65535)
        return usageError(
            u"--port needs a number from 1 to 65535, not \"%1\""_s.arg(parser.value(portOption)));
    options.host = parser.value(hostOption);
    options.webSite = parser.value(webSiteOption);
    return std::nullopt;
}

} // namespace

int runClient(int argc, char *argv[], const QString &defaultHost, const QString &defaultPort)
{
    ClientOptions options;
    if (const std::optional<int> exitCode = readCommandLine(argc, argv, defaultHost, defaultPort, options))
        return *exitCode;

    // The card-payment page's web engine is loaded later, as a module; it draws with OpenGL
    // contexts shared with the application's, which only an attribute set before the application
    // object gives on a real display (a setting, no library loaded).
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    QApplication::setApplicationName(u"morvex"_s);
    // Amounts follow the system's separators; a machine with no locale configured (the C
    // locale) gets the Turkish ones the dealers read, not "1,234.50".
    if (QLocale::system().language() == QLocale::C)
        QLocale::setDefault(QLocale(QLocale::Turkish, QLocale::Turkey));
    // Qt's own dialogs (the file dialog of "Excel Kaydet") speak Turkish whatever the system's
    // language: the users read nothing else.
    QTranslator qtTexts;
    if (qtTexts.load(u"qtbase_tr"_s, QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(&qtTexts);

    ShellEnvironment env;
    env.portalHost = options.host;
    env.portalPort = QString::number(options.port);
    if (!options.webSite.isEmpty()) {
        env.webSiteHost = options.webSite;
        env.webSiteUrl = QUrl(u"http://"_s + env.webSiteHost + u"/"_s);
    }
    TForm1 mainWindow(std::move(env));
    if (!mainWindow.startUp())
        return 0;
    mainWindow.showMaximized();
    return QApplication::exec();
}

} // namespace morvex
