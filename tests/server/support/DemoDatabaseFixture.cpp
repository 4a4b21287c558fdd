/*
 * Gives each fixture a private, writable copy of a demo database. The copy comes from a template
 * built once per stock count and kept for the whole process, so only the first fixture for a count
 * pays for building it.
 */
#include "DemoDatabaseFixture.h"

#include "server/demo/DemoDatabase.h"

#include <QFile>
#include <QMap>

#include <stdexcept>

using namespace Qt::StringLiterals;

namespace morvex::test {

namespace {

QString templateFor(int stockCount)
{
    static QTemporaryDir templates;
    static QMap<int, QString> made;
    // The template directory and the count-to-path map are function statics. A later fixture with
    // the same count only copies; for example, counts 10, 10 and 50 build two files.
    if (!made.contains(stockCount)) {
        server::DemoOptions options;
        options.stockCount = stockCount;
        const QString path = templates.filePath(u"demo-%1.db"_s.arg(stockCount));
        server::createDemoDatabase(path, options);
        made.insert(stockCount, path);
    }
    return made.value(stockCount);
}

} // namespace

DemoDatabaseFixture::DemoDatabaseFixture(int stockCount)
    : m_path(m_dir.filePath(u"morvex.db"_s))
{
    // QFile::copy does not overwrite, so this also throws if m_path already exists in the
    // fixture's directory.
    if (!QFile::copy(templateFor(stockCount), m_path))
        throw std::runtime_error("cannot copy the demo database");
    // Sets owner read and write explicitly, so the copy is writable whatever mode the copy
    // produced.
    QFile::setPermissions(m_path, QFile::ReadOwner | QFile::WriteOwner);
}

} // namespace morvex::test
