/*
 * Tests the browser helpers. urlEncode must percent-encode characters that may not appear in an
 * address while keeping its structure and any valid escapes. installedBrowserPath and
 * findInstalledBrowser must pick an executable browser from fixed places under a SystemRoot and
 * from a search path. maximisedBrowserArguments must add a maximise flag only for some browser
 * paths. Fixed places are built as small files under a temporary directory passed as the
 * SystemRoot, so no real system paths are read.
 */
#include "core/local/BrowserHelpers.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QUrl>

#include "support/Printers.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace morvex;

namespace {

// Non-ASCII letters become their UTF-8 escapes and spaces, quotes and angle brackets are escaped,
// while ? & = , . and a valid escape such as %41 stay. A % not followed by two hex digits becomes
// %25, e.g. "100% net" gives 100%25%20net and a trailing 50% gives 50%25. Empty input stays empty.
TEST(UrlEncode, EscapesWhatMayNotStandInAnAddressAndKeepsItsShape)
{
    const struct
    {
        QString address;
        QString encoded;
    } cases[] = {
        { u"https://portal.example.com/velunkart.html?carino=12&sube=ZERDAL&firmasi=Çelik Oto Ltd. Şti.&bakiye=1.234,50"_s,
            u"https://portal.example.com/velunkart.html?carino=12&sube=ZERDAL&firmasi=%C3%87elik%20Oto%20Ltd.%20%C5%9Eti.&bakiye=1.234,50"_s },
        { u"https://h/p?firmasi=\"Öz\" <İğdır>&b=0"_s,
            u"https://h/p?firmasi=%22%C3%96z%22%20%3C%C4%B0%C4%9Fd%C4%B1r%3E&b=0"_s },
        { u"https://h/p?a=100% net&b=%41"_s, u"https://h/p?a=100%25%20net&b=%41"_s },
        { u"https://h/p?a=50%"_s, u"https://h/p?a=50%25"_s },
        { QString(), QString() },
    };
    for (const auto &c : cases) {
        const QString encoded = urlEncode(c.address);
        EXPECT_EQ(encoded, c.encoded) << c.address.toStdString();
        // StrictMode rejects bad escapes and characters not allowed in a URL, so each non-empty
        // result must parse as a valid address.
        EXPECT_TRUE(encoded.isEmpty() || QUrl(encoded, QUrl::StrictMode).isValid()) << encoded.toStdString();
    }
}

TEST(UrlEncode, BrowserSeesTheSameQuery)
{
    const QString address = u"https://h/velunkart.html?carino=7&firmasi=Şahin & Oğulları Ltd&bakiye=-12,5"_s;
    // Decoding the result restores the input exactly, including a bare " & " inside a value, which
    // urlEncode leaves as &.
    EXPECT_EQ(QUrl::fromPercentEncoding(urlEncode(address).toUtf8()), address);
}

// Writes a one-line shell header with owner read and write, and adds owner execute only when
// asked. The path is appended to the root as given, so it must start with a slash.
void makeFile(const QString &root, const QString &path, bool executable)
{
    const QString full = root + path;
    QDir().mkpath(QFileInfo(full).path());
    QFile file(full);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("#!/bin/sh\n");
    file.close();
    QFile::Permissions permissions = QFile::ReadOwner | QFile::WriteOwner;
    if (executable)
        permissions |= QFile::ExeOwner;
    file.setPermissions(permissions);
}

// In each row the expected path is the most preferred executable present. The third fixed path
// beats the second, which beats the first, and a non-executable file is passed over for the next
// candidate.
TEST(InstalledBrowserPath, FirstExecutableInFixedOrder)
{
    const struct
    {
        QList<std::pair<QString, bool>> files; // path, executable
        QString expected;
    } cases[] = {
        { {}, QString() },
        { { { u"/usr/bin/firefox"_s, true } }, u"/usr/bin/firefox"_s },
        { { { u"/usr/bin/firefox"_s, true }, { u"/opt/google/chrome/google-chrome"_s, true } },
            u"/opt/google/chrome/google-chrome"_s },
        { { { u"/usr/bin/firefox"_s, true }, { u"/usr/bin/google-chrome"_s, true },
              { u"/usr/bin/chromium"_s, true } },
            u"/usr/bin/chromium"_s },
        { { { u"/usr/bin/chromium"_s, false }, { u"/snap/bin/firefox"_s, true } }, u"/snap/bin/firefox"_s },
    };
    for (const auto &c : cases) {
        QTemporaryDir root;
        ASSERT_TRUE(root.isValid());
        for (const auto &[path, executable] : c.files)
            makeFile(root.path(), path, executable);
        // Expected paths are relative to the fake root, and empty means nothing was found.
        const QString expected = c.expected.isEmpty() ? QString() : root.path() + c.expected;
        EXPECT_EQ(installedBrowserPath(SystemRoot(root.path())), expected);
    }
}

// A directory at a browser's path is not accepted, even though directories carry execute
// permission.
TEST(InstalledBrowserPath, DirectoryWithABrowsersNameIsNotABrowser)
{
    QTemporaryDir root;
    QDir().mkpath(root.path() + u"/usr/bin/chromium"_s);
    EXPECT_EQ(installedBrowserPath(SystemRoot(root.path())), QString());
}

} // namespace

namespace {

// Finds nothing at first, then the fixed-place file. Executables in the search path then take
// priority, a non-executable one is skipped, and adding a more preferred name to the search path
// replaces the earlier pick.
TEST(FindInstalledBrowser, SearchPathFirstInPreferenceOrderThenTheFixedPlaces)
{
    QTemporaryDir bin;
    QTemporaryDir root;
    const QStringList searchPath { bin.path() };
    EXPECT_EQ(findInstalledBrowser(searchPath, SystemRoot(root.path())), QString());

    makeFile(root.path(), u"/opt/google/chrome/google-chrome"_s, true);
    EXPECT_EQ(findInstalledBrowser(searchPath, SystemRoot(root.path())),
        root.path() + u"/opt/google/chrome/google-chrome"_s);

    makeFile(bin.path(), u"/chromium"_s, false);
    makeFile(bin.path(), u"/firefox"_s, true);
    EXPECT_EQ(findInstalledBrowser(searchPath, SystemRoot(root.path())), bin.path() + u"/firefox"_s);
    makeFile(bin.path(), u"/google-chrome"_s, true);
    EXPECT_EQ(findInstalledBrowser(searchPath, SystemRoot(root.path())), bin.path() + u"/google-chrome"_s);
}

TEST(FindInstalledBrowser, ChromiumFamilyIsToldToMaximise)
{
    const QString address = u"https://h/p?a=%20"_s;
    // The flag comes before the address. The other path gets the address alone, unchanged.
    EXPECT_EQ(maximisedBrowserArguments(u"/usr/bin/chromium"_s, address),
        QStringList({ u"--start-maximized"_s, address }));
    EXPECT_EQ(maximisedBrowserArguments(u"/opt/google/chrome/google-chrome"_s, address),
        QStringList({ u"--start-maximized"_s, address }));
    EXPECT_EQ(maximisedBrowserArguments(u"/usr/bin/firefox-esr"_s, address), QStringList({ address }));
}

} // namespace
