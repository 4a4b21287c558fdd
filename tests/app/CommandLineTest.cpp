// --help and --version of both programs work without a display; a wrong option or value ends
// with one line on stderr and exit status 2.
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// One command-line run: the program, its arguments, the expected exit status and a regular
// expression for its output.
struct Case
{
    const char *name;
    const char *program; // "server" or "client"
    QStringList arguments;
    int exitCode;
    // Matched against stdout for exit code 0, against stderr otherwise.
    QString pattern;
};

// Lets gtest print a case by its name in failure messages and listings.
void PrintTo(const Case &c, std::ostream *os)
{
    *os << c.name;
}

QString programPath(const char *program)
{
    // Both paths come from build-time macros. An empty client path means the client was not built,
    // and the test skips.
    return QString::fromUtf8(program) == u"server"_s ? QStringLiteral(MORVEX_SERVER_BINARY)
                                                     : QStringLiteral(MORVEX_CLIENT_PATH);
}

const QString kVersion = QStringLiteral(MORVEX_VERSION);

class CommandLine : public testing::TestWithParam<Case>
{
};

TEST_P(CommandLine, AnswersWithoutDisplay)
{
    const Case &c = GetParam();
    const QString program = programPath(c.program);
    if (program.isEmpty())
        GTEST_SKIP() << "client not built";
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Removing the display variables proves --help, --version and option errors finish without any
    // display or platform plugin.
    for (const char *name : { "DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM" })
        environment.remove(QString::fromLatin1(name));
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(program, c.arguments);
    // A program that hangs fails after 30 s instead of blocking the suite.
    ASSERT_TRUE(process.waitForFinished(30000));
    EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(process.exitCode(), c.exitCode);
    const QString out = QString::fromUtf8(process.readAllStandardOutput());
    const QString err = QString::fromUtf8(process.readAllStandardError());
    // A successful run is judged by stdout, and a failing one by stderr.
    const QString &checked = c.exitCode == 0 ? out : err;
    EXPECT_TRUE(QRegularExpression(c.pattern).match(checked).hasMatch())
        << "pattern: " << c.pattern.toStdString() << "\nstdout: " << out.toStdString()
        << "\nstderr: " << err.toStdString();
    // An error must leave stdout empty and write exactly one line to stderr.
    if (c.exitCode != 0) {
        EXPECT_TRUE(out.isEmpty()) << out.toStdString();
        EXPECT_EQ(err.count(u'\n'), 1) << "one line: " << err.toStdString();
    }
}

// In the patterns, [\s\S]* matches across line breaks, and the version patterns are anchored so
// the output must be exactly the program name, the version and one newline. The last argument
// names each instance after Case::name.
INSTANTIATE_TEST_SUITE_P(BothPrograms, CommandLine,
    testing::Values(
        Case { "server_help", "server", { u"--help"_s }, 0, u"--backup <FILE>[\\s\\S]*--log-level"_s },
        Case {
            "server_version", "server", { u"--version"_s }, 0, u"^morvex-server "_s + kVersion + u"\n$"_s },
        Case { "server_unknown_option", "server", { u"--bogus"_s }, 2, u"^morvex-server: .*bogus"_s },
        Case { "server_bad_port", "server", { u"--port"_s, u"abc"_s }, 2, u"^morvex-server: .*port: abc"_s },
        Case { "server_bad_log_level", "server", { u"--log-level"_s, u"loud"_s }, 2,
            u"^morvex-server: .*--log-level: loud"_s },
        Case { "server_bad_slow_call", "server", { u"--slow-call-ms"_s, u"-5"_s }, 2,
            u"^morvex-server: .*--slow-call-ms: -5"_s },
        Case { "server_backup_without_db", "server", { u"--backup"_s, u"x.db"_s }, 2,
            u"^morvex-server: .*--db"_s },
        Case { "server_missing_value", "server", { u"--port"_s }, 2, u"^morvex-server: .*port"_s },
        Case { "client_help", "client", { u"--help"_s }, 0, u"--host <host>[\\s\\S]*--port <port>"_s },
        Case { "client_version", "client", { u"--version"_s }, 0, u"^morvex "_s + kVersion + u"\n$"_s },
        Case { "client_unknown_option", "client", { u"--bogus"_s }, 2, u"^morvex: .*bogus"_s },
        Case { "client_bad_port", "client", { u"--port"_s, u"0"_s }, 2, u"^morvex: --port needs"_s },
        Case { "client_stray_argument", "client", { u"extra"_s }, 2,
            u"^morvex: unexpected argument \"extra\""_s }),
    [](const testing::TestParamInfo<Case> &testInfo) { return std::string(testInfo.param.name); });

} // namespace
