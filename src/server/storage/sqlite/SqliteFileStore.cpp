#include "server/storage/sqlite/SqliteFileStore.h"

#include "server/storage/sqlite/SqliteQueries.h"

#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace morvex::server {

namespace {

// Keeps a document name a plain file name, whatever the database holds.
QString plainFileName(const QString &stored, int sirano)
{
    QString name = stored;
    name.replace(QChar(u'\\'), QChar(u'/'));
    name = QFileInfo(name).fileName();
    QString clean;
    for (QChar c : name)
        clean.append(c.unicode() < 0x20 || c == u':' ? QChar(u'_') : c);
    if (clean.isEmpty() || clean == u"."_s || clean == u".."_s)
        clean = u"belge%1"_s.arg(sirano);
    return clean;
}

} // namespace

SqliteFileStore::SqliteFileStore(SqliteDatabase &db)
    : m_db(db)
{
}

RecordSet SqliteFileStore::documents()
{
    return queryRows(m_db,
        "SELECT sirano AS SIRANO, aciklama AS ACIKLAMA, dosyayol AS DOSYAYOL, 0 AS TUR, 0 AS ILERI "
        "FROM dosya "
        "ORDER BY sirano",
        ResultShape::Documents, 0);
}

std::optional<StoredDocument> SqliteFileStore::document(int sirano)
{
    SqliteStatement &s = m_db.prepare("SELECT dosyayol, icerik FROM dosya WHERE sirano = ?1");
    s.bind(1, sirano);
    if (!s.step()) {
        s.reset();
        return std::nullopt;
    }
    StoredDocument d { plainFileName(s.text(0), sirano), s.blob(1) };
    s.reset();
    return d;
}

QByteArray SqliteFileStore::backup()
{
    SqliteStatement &s = m_db.prepare("SELECT veri FROM ayar WHERE anahtar = 'yedek'");
    const QByteArray bytes = s.step() ? s.blob(0) : QByteArray();
    s.reset();
    return bytes;
}

} // namespace morvex::server
