/*
 * Checks the remembered-login settings file and the IniFile parser beneath it.
 * writeRememberedLogin must produce UTF-8 with CRLF line ends, no BOM and mode 0600, leave no
 * temporary file behind, and keep sections and comments it does not own. readRememberedLogin and
 * IniFile::fromBytes must accept cp1254, UTF-8 with or without a BOM, UTF-16 with a BOM, and
 * LF-only files. The AyarIni fixture gives each test a fresh temporary directory holding the
 * ayar.ini path, while the plain IniFile tests work on in-memory bytes. Most tests save, then
 * check both the raw bytes and what the parser reads back, so the two views must agree.
 */
#include "core/inifile/IniFile.h"
#include "core/inifile/RememberedLogin.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace Qt::StringLiterals;
using namespace morvex;

namespace {

// The key is spelled with the dotless ı (U+0131); a later test shows that the ASCII spelling with
// a plain i is not matched as this key.
const QString kRemember = u"hat\u0131rla"_s;

// Returns the whole file, or an empty array when it cannot be opened, so a missing file compares
// as empty instead of aborting the test.
QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Gives only the nine permission bits (for example 0600 for owner read and write), or ~0u when
// stat fails, so a missing file never equals an expected mode.
unsigned modeOf(const QString &path)
{
    struct stat st
    {
    };
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? (st.st_mode & 0777) : ~0u;
}

// ASSERT_ inside a void helper returns only from the helper, so a failed write stops here while
// the calling test goes on.
void writeAll(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(f.write(bytes), bytes.size());
}

// QTemporaryDir deletes the directory and its contents when the fixture is destroyed, so no test
// sees another's file.
class AyarIni : public ::testing::Test
{
protected:
    QTemporaryDir dir;
    QString path() const { return dir.filePath(u"ayar.ini"_s); }
};

} // namespace

// The user name and password use Turkish capitals outside Latin-1 to prove they survive the round
// trip. The raw bytes must hold the remember key in UTF-8 rather than percent-escaped, with no
// LF-only blank line.
TEST_F(AyarIni, WritesUtf8KeyAsIsWithCrlfAndOwnerOnlyPermissions)
{
    ASSERT_TRUE(
        writeRememberedLogin(path(), { u"\u015eEN\u0130\u011e"_s, u"\u00c7\u00d6\u00dc\u0131"_s, true }));

    const QByteArray bytes = readAll(path());
    EXPECT_TRUE(bytes.contains("hat\xC4\xB1rla=1\r\n")) << bytes.toStdString();
    EXPECT_FALSE(bytes.contains("%U")) << "escaped key as QSettings writes it";
    EXPECT_FALSE(bytes.startsWith("\xEF\xBB\xBF"));
    EXPECT_FALSE(bytes.contains("\n\n"));
    // 0600 means owner read and write only, checked here on a file the save created itself.
    EXPECT_EQ(modeOf(path()), 0600);

    const RememberedLogin back = readRememberedLogin(path());
    EXPECT_EQ(back.userName, u"\u015eEN\u0130\u011e"_s);
    EXPECT_EQ(back.password, u"\u00c7\u00d6\u00dc\u0131"_s);
    EXPECT_TRUE(back.remember);
    // Hidden files are listed too, so a leftover dot-named temporary file would push the count
    // above one.
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size() == 1)
        << "temporary file left behind";
}

// "Beni hatırla" off keeps no password on the disk, also over a file that held one; the user
// name and the check box are still written, and reading gives back only the check box.
TEST_F(AyarIni, NotRememberedLeavesNoPassword)
{
    ASSERT_TRUE(writeRememberedLogin(path(), rememberedLogin(u"BAYI0"_s, u"1234"_s, true)));
    ASSERT_TRUE(writeRememberedLogin(path(), rememberedLogin(u"BAYI0"_s, u"1234"_s, false)));

    const QByteArray bytes = readAll(path());
    EXPECT_TRUE(bytes.contains("isim=BAYI0\r\n")) << bytes.toStdString();
    // The password key stays in the file but with an empty value.
    EXPECT_TRUE(bytes.contains("sifre=\r\n")) << bytes.toStdString();
    EXPECT_TRUE(bytes.contains("hat\xC4\xB1rla=0\r\n")) << bytes.toStdString();
    EXPECT_FALSE(bytes.contains("1234"));
    const RememberedLogin back = readRememberedLogin(path());
    EXPECT_FALSE(back.remember);
    // Reading ignores the stored user name when remember is off, so the name written above comes
    // back empty.
    EXPECT_TRUE(back.userName.isEmpty());
    EXPECT_TRUE(back.password.isEmpty());
}

// Files as other programs left them: the Windows client (cp1254), editors with a BOM or LF ends.
TEST_F(AyarIni, ReadsEveryEncodingTheKeyAndTurkishLettersSurvive)
{
    // Each case holds the same content as written by a different program, plus the encoding
    // IniFile should detect from it.
    struct Case
    {
        const char *name;
        QByteArray bytes;
        IniFile::Encoding encoding;
    };
    const QString isim = u"\u015e\u0130RKET"_s; // ŞİRKET
    const QString sifre = u"\u00c7\u00d6\u011e\u00dc"_s; // ÇÖĞÜ
    // The UTF-16 input is an FF FE mark followed by the QString's code units in host byte order;
    // size() * 2 is the byte count because each unit is two bytes.
    QByteArray utf16("\xFF\xFE", 2);
    const QString utf16Text
        = u"[kullanici]\r\nisim="_s + isim + u"\r\nsifre="_s + sifre + u"\r\n"_s + kRemember + u"=0\r\n"_s;
    utf16.append(reinterpret_cast<const char *>(utf16Text.utf16()), utf16Text.size() * 2);
    // The third case has blanks around the section name, the key and the equals sign, and a
    // trailing blank after the password, all of which must be trimmed. Values saved through
    // toBytes keep their blanks, as a later test shows.
    const Case cases[] = {
        { "cp1254 CRLF",
            QByteArray("[kullanici]\r\nisim=\xDE\xDDRKET\r\nsifre=\xC7\xD6\xD0\xDC\r\nhat\xFDrla=0\r\n"),
            IniFile::Encoding::Windows1254 },
        { "utf8 BOM CRLF",
            QByteArray("\xEF\xBB\xBF[kullanici]\r\nisim=\xC5\x9E\xC4\xB0RKET\r\nsifre="
                       "\xC3\x87\xC3\x96\xC4\x9E\xC3\x9C\r\nhat\xC4\xB1rla=0\r\n"),
            IniFile::Encoding::Utf8 },
        { "utf8 LF, blanks around",
            QByteArray(" [ kullanici ] \nisim = \xC5\x9E\xC4\xB0RKET\nsifre=\xC3\x87\xC3\x96\xC4\x9E\xC3\x9C "
                       "\nhat\xC4\xB1rla =0\n"),
            IniFile::Encoding::Utf8 },
        { "utf16 BOM", utf16, IniFile::Encoding::Utf16 },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const IniFile ini = IniFile::fromBytes(c.bytes);
        EXPECT_EQ(ini.sourceEncoding(), c.encoding);
        EXPECT_EQ(ini.value(u"kullanici", u"isim"), isim);
        EXPECT_EQ(ini.value(u"kullanici", u"sifre"), sifre);
        EXPECT_TRUE(ini.contains(u"kullanici", kRemember));
        // A default of true is passed, so a false result proves the stored 0 was read and not
        // defaulted.
        EXPECT_FALSE(ini.boolValue(u"kullanici", kRemember, true));

        // Read through the file and rewritten: still the same values, now in UTF-8.
        writeAll(path(), c.bytes);
        RememberedLogin login = readRememberedLogin(path());
        EXPECT_FALSE(login.remember);
        EXPECT_TRUE(login.userName.isEmpty()) << "boxes stay empty when hatırla is off";
        // Saving rewrites the file in UTF-8 whatever its source encoding was, which the last check
        // in the loop confirms.
        ASSERT_TRUE(writeRememberedLogin(path(), { isim, sifre, true }));
        login = readRememberedLogin(path());
        EXPECT_EQ(login.userName, isim);
        EXPECT_EQ(login.password, sifre);
        EXPECT_TRUE(login.remember);
        EXPECT_EQ(IniFile::fromBytes(readAll(path())).sourceEncoding(), IniFile::Encoding::Utf8);
    }
}

// A missing file and a directory at the path both read as remember on with empty fields. Writing
// over a directory fails and fills in the error text.
TEST_F(AyarIni, MissingOrUnreadableFileGivesDefaults)
{
    RememberedLogin login = readRememberedLogin(path());
    EXPECT_TRUE(login.remember);
    EXPECT_TRUE(login.userName.isEmpty());
    EXPECT_TRUE(login.password.isEmpty());

    ASSERT_TRUE(QDir(dir.path()).mkdir(u"ayar.ini"_s)); // a folder where the file should be
    login = readRememberedLogin(path());
    EXPECT_TRUE(login.remember);
    EXPECT_TRUE(login.userName.isEmpty());
    QString error;
    // The optional error pointer receives a non-empty reason on failure.
    EXPECT_FALSE(writeRememberedLogin(path(), { u"A"_s, u"B"_s, true }, &error));
    EXPECT_FALSE(error.isEmpty());
}

TEST_F(AyarIni, KeyWithoutLettersMatchingDefaultsToRememberAndMissingKeysAreEmpty)
{
    // Only the ASCII "hatirla" (dotted i): not our key, so the default (true) applies.
    writeAll(path(), "[kullanici]\r\nhatirla=0\r\nisim=AHMET\r\n");
    // Other keys still read normally, and the missing sifre key gives an empty password.
    const RememberedLogin login = readRememberedLogin(path());
    EXPECT_TRUE(login.remember);
    EXPECT_EQ(login.userName, u"AHMET"_s);
    EXPECT_TRUE(login.password.isEmpty());
}

// Leading and trailing blanks, quotes, equals signs, semicolons, an empty string and a lone quote
// must all come back exactly after toBytes and fromBytes. This means the reader must undo whatever
// the writer does to keep them.
TEST(IniFile, ValuesWithBlanksOrQuotesReadBackUnchanged)
{
    const QString values[] = { u"  ALI "_s, u"\"QUOTED\""_s, u"A=B;C"_s, u""_s, u" "_s, u"\""_s };
    IniFile ini;
    int i = 0;
    for (const QString &v : values)
        ASSERT_TRUE(ini.setValue(u"s", QString::number(i++), v));
    const IniFile back = IniFile::fromBytes(ini.toBytes());
    i = 0;
    for (const QString &v : values)
        EXPECT_EQ(back.value(u"s", QString::number(i++)), v) << v.toStdString();
}

TEST(IniFile, RejectsLineBreaksInValues)
{
    IniFile ini;
    // A value containing a newline is refused, and nothing is stored under the key.
    EXPECT_FALSE(ini.setValue(u"kullanici", u"isim", u"A\nB"_s));
    EXPECT_FALSE(ini.contains(u"kullanici", u"isim"));
}

// Any number other than 0 reads as true. A non-numeric, empty or missing value yields the default
// passed in, e.g. word=evet gives true with default true and false with default false.
TEST(IniFile, BooleansReadAsTheWindowsClientDid)
{
    const IniFile ini = IniFile::fromBytes("[s]\nzero=0\none=1\ntwo=2\nword=evet\nempty=\n");
    EXPECT_FALSE(ini.boolValue(u"s", u"zero", true));
    EXPECT_TRUE(ini.boolValue(u"s", u"one", false));
    EXPECT_TRUE(ini.boolValue(u"s", u"two", false));
    EXPECT_TRUE(ini.boolValue(u"s", u"word", true));
    EXPECT_FALSE(ini.boolValue(u"s", u"word", false));
    EXPECT_TRUE(ini.boolValue(u"s", u"empty", true));
    EXPECT_TRUE(ini.boolValue(u"s", u"missing", true));
}

// The existing file has a leading comment, an unrelated section and an upper-case KULLANICI
// section holding ISIM. The save must match section and key names regardless of case, reuse that
// section, keep the other lines, and drop the other-read bit to give 0600.
TEST_F(AyarIni, RewriteKeepsOtherContentAndTightensPermissions)
{
    writeAll(
        path(), "; kept comment\r\n[diger]\r\nanahtar=deger\r\n[KULLANICI]\r\nISIM=ESKI\r\nnot=kalsin\r\n");
    ASSERT_TRUE(QFile::setPermissions(
        path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadOther));
    ASSERT_TRUE(writeRememberedLogin(path(), { u"YENI"_s, u"S"_s, false }));

    const IniFile ini = IniFile::fromBytes(readAll(path()));
    EXPECT_EQ(ini.value(u"diger", u"anahtar"), u"deger"_s);
    EXPECT_EQ(ini.value(u"kullanici", u"not"), u"kalsin"_s);
    EXPECT_EQ(ini.value(u"kullanici", u"isim"), u"YENI"_s);
    EXPECT_FALSE(ini.boolValue(u"kullanici", kRemember, true));
    EXPECT_TRUE(readAll(path()).startsWith("; kept comment\r\n"));
    EXPECT_EQ(readAll(path()).count("[KULLANICI]"), 1) << "the existing section is reused";
    EXPECT_EQ(modeOf(path()), 0600);
}

// Saving into a directory that does not exist fails with a message and creates nothing at the
// target path.
TEST_F(AyarIni, FailedSaveLeavesNoFile)
{
    QString error;
    const QString inMissingFolder = dir.filePath(u"missing/ayar.ini"_s);
    EXPECT_FALSE(writeRememberedLogin(inMissingFolder, { u"A"_s, u"B"_s, true }, &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_FALSE(QFile::exists(inMissingFolder));
}
