/*
 * Keeps one shared, read-only copy of the orjinal table and its search index, rereading the table
 * only when its version counter differs from the copy's.
 */
#include "server/storage/sqlite/SqliteGenuinePartsCache.h"

#include "core/remote/ResultShapes.h"
#include "server/storage/sqlite/Schema.h"
#include "server/storage/sqlite/SqliteDatabase.h"

namespace morvex::server {

std::shared_ptr<const GenuineParts> SqliteGenuinePartsCache::current(SqliteDatabase &db)
{
    // The counter is read outside the lock and the reread happens under it, so callers arriving
    // after a change wait for one read instead of each reading the table.
    const qint64 version = genuinePartsVersion(db);
    std::lock_guard lock(m_mutex);
    if (!m_items || m_items->version != version)
        m_items = read(db);
    return m_items;
}

std::shared_ptr<const GenuineParts> SqliteGenuinePartsCache::read(SqliteDatabase &db)
{
    auto items = std::make_shared<GenuineParts>();
    // Version and rows come from one state of the file, so a change committed during the read
    // shows as a newer counter on the next call.
    SqliteReadSnapshot snapshot(db);
    items->version = genuinePartsVersion(db);
    items->rows = emptyResult(ResultShape::GenuineParts);
    SqliteStatement &s
        = db.prepare("SELECT kod, aciklama, kdvharic, kdvdahil, arama FROM orjinal ORDER BY kod, sirano");
    std::u16string scratch;
    while (s.step()) {
        const int row = items->rows.appendRow();
        setTextUtf8(items->rows, row, 0, s.utf8(0), scratch);
        setTextUtf8(items->rows, row, 1, s.utf8(1), scratch);
        items->rows.setReal(row, 2, s.real(2));
        items->rows.setReal(row, 3, s.real(3));
        items->search.append(s.utf8(4));
    }
    s.reset();
    items->rows.squeeze();
    items->search.finish();
    return items;
}

} // namespace morvex::server
