/*
 * Checks the helpers that name and create the program's data, documents and desktop folders.
 * ScopedEnvironment points the environment variables those helpers read at a temporary directory
 * for one test, then restores them. This keeps the tests away from the real user folders.
 */
#include "core/local/UserFolders.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "support/Printers.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace morvex;

namespace {

// Sets an environment variable for the lifetime of the object.
class ScopedEnvironment
{
public:
    // Saves whether the variable existed, and its old value, before overwriting it. The destructor
    // can then tell an unset variable from one set to an empty value.
    ScopedEnvironment(const char *name, const QString &value)
        : m_name(name)
        , m_old(qgetenv(name))
        , m_had(qEnvironmentVariableIsSet(name))
    {
        qputenv(name, value.toLocal8Bit());
    }
    ~ScopedEnvironment()
    {
        if (m_had)
            qputenv(m_name, m_old);
        else
            qunsetenv(m_name);
    }

private:
    const char *m_name;
    QByteArray m_old;
    bool m_had;
};

TEST(DataFolder, CreatedOnFirstUseWithoutTrailingSeparator)
{
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    const QString expected = root.path() + u"/morvex"_s;
    // Three spellings of one root must all give the same cleaned path with no trailing separator:
    // bare, with a trailing slash, and with a trailing "/./".
    for (const QString &given : QStringList { root.path(), root.path() + u'/', root.path() + u"/./"_s }) {
        const QString folder = dataFolderIn(given);
        EXPECT_EQ(folder, expected);
        EXPECT_TRUE(QFileInfo(folder).isDir());
    }

    // dataFolder follows MORVEX_DATA_HOME and also creates the missing intermediate folders, since
    // nested/config does not exist under the fresh root.
    const ScopedEnvironment home("MORVEX_DATA_HOME", root.path() + u"/nested/config"_s);
    EXPECT_EQ(dataFolder(), root.path() + u"/nested/config/morvex"_s);
    EXPECT_TRUE(QFileInfo(dataFolder()).isDir());
}

TEST(DataFolder, UncreatableFolderIsStillNamed)
{
    QTemporaryDir root;
    // A plain file sits where the parent directory should be, so creation fails. The path is still
    // returned even though no directory exists.
    QFile blocker(root.filePath(u"file"_s));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    const QString folder = dataFolderIn(blocker.fileName());
    EXPECT_EQ(folder, blocker.fileName() + u"/morvex"_s);
    EXPECT_FALSE(QFileInfo(folder).isDir());
}

TEST(UserFolders, DocumentsAndDesktopAreCreatedWhenMissing)
{
    QTemporaryDir root;
    // The documents path has a trailing slash and the desktop path has non-ASCII letters. Both
    // come back cleaned and both are created.
    const ScopedEnvironment documents("MORVEX_DOCUMENTS_DIR", root.path() + u"/Belgeler/"_s);
    const ScopedEnvironment desktop("MORVEX_DESKTOP_DIR", root.path() + u"/Masaüstü"_s);
    EXPECT_EQ(documentsFolder(), root.path() + u"/Belgeler"_s);
    EXPECT_EQ(desktopFolder(), root.path() + u"/Masaüstü"_s);
    EXPECT_TRUE(QFileInfo(root.path() + u"/Belgeler"_s).isDir());
    EXPECT_TRUE(QFileInfo(root.path() + u"/Masaüstü"_s).isDir());
}

} // namespace
