/*
 * Reads the dosya table's document list and single documents, and the backup blob kept in ayar.
 * Each read goes through a cached statement of the shared connection and is reset before
 * returning, so the next caller of the same text starts fresh.
 */
#include "server/storage/sqlite/SqliteFileStore.h"

#include "core/files/FileRules.h"
#include "server/storage/sqlite/SqliteQueries.h"

namespace morvex::server {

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
        // With no row for sirano this returns nothing. The reset still runs because prepare hands
        // back this same cached statement next time.
        s.reset();
        return std::nullopt;
    }
    // The same rule the client saves under: whatever the database holds, a plain file name.
    StoredDocument d { files::plainFileName(s.text(0), sirano), s.blob(1) };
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
