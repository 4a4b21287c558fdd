/*
 * Builds a demo database in a side file and swaps it in only once it is complete; it also binds a
 * computer identity to a user. createDemoDatabase writes the schema and data through DemoWriter,
 * optionally calls bindIdentity, switches the journal to WAL and then replaces the target.
 */
#include "server/demo/DemoDatabase.h"

#include "server/demo/DemoWriter.h"
#include "server/storage/InputChecks.h"
#include "server/storage/StorageTypes.h"
#include "server/storage/sqlite/Schema.h"
#include "server/storage/sqlite/SqliteDatabase.h"

#include <QFile>
#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace morvex::server {

DemoSummary createDemoDatabase(const QString &path, const DemoOptions &options)
{
    // Out-of-range counts are refused before any file is touched.
    if (options.stockCount < 50 || options.stockCount > 2000000)
        throw StorageError(u"Stok sayısı 50 ile 2000000 arasında olmalıdır"_s);
    const QString part = path + u".part"_s;
    for (const QString &suffix : { QString(), u"-wal"_s, u"-shm"_s })
        QFile::remove(part + suffix);
    DemoSummary summary;
    {
        // The scope closes this connection before bindIdentity opens its own. The DELETE journal
        // keeps the build from leaving -wal and -shm files beside the part file.
        SqliteDatabase db(part, true);
        db.exec("PRAGMA journal_mode=DELETE");
        createSchema(db);
        demo::DemoWriter writer(db, options);
        summary = writer.write();
        keepBasketLineNumbersUnique(db);
    }
    if (!options.registerIdentity.isEmpty())
        bindIdentity(
            part, options.registerIdentity, options.registerAs.isEmpty() ? u"BAYI0"_s : options.registerAs);
    {
        SqliteDatabase db(part);
        db.exec("PRAGMA journal_mode=WAL");
    }
    // Old target files, sidecars included, go before the rename; if the rename fails, the finished
    // .part file stays.
    for (const QString &suffix : { QString(), u"-wal"_s, u"-shm"_s })
        QFile::remove(path + suffix);
    if (!QFile::rename(part, path))
        throw StorageError(u"Veritabanı dosyası yazılamadı: "_s + path);
    summary.fileBytes = QFileInfo(path).size();
    return summary;
}

void bindIdentity(const QString &path, const QString &identity, const QString &userName)
{
    const QString id = identity.trimmed();
    if (id.isEmpty() || id.size() > limits::kIdentity)
        throw StorageError(
            u"Bilgisayar kimliği 1 ile %1 karakter arasında olmalıdır"_s.arg(limits::kIdentity));
    SqliteDatabase db(path);
    checkSchema(db);
    SqliteTransaction t(db);
    auto &user = db.prepare("SELECT sirano FROM kullanici WHERE adi = ?1");
    user.bind(1, userName);
    // The statement is reset on both paths before the code goes on or throws.
    if (!user.step()) {
        user.reset();
        throw StorageError(u"Kullanıcı bulunamadı: "_s + userName);
    }
    const int sirano = user.int32(0);
    user.reset();
    // An identity already present is moved to this user instead of failing.
    db.prepare("INSERT INTO bilgisayar (kimlik, kullanici) VALUES (?1, ?2) "
               "ON CONFLICT (kimlik) DO UPDATE SET kullanici = excluded.kullanici")
        .bindAll(id, sirano)
        .run();
    t.commit();
}

} // namespace morvex::server
