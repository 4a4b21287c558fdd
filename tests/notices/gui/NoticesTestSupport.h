#pragma once

#include "shell/ShellTestSupport.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QPainter>

#include <sqlite3.h>

namespace morvex::test {

// An opening advertisement as the tests put it into the reference server's database.
struct TestAdvertisement
{
    QString baslik;
    QString arama;
    QByteArray resim; // JPEG bytes; empty for none
};

// A 600 by 400 JPEG picture with `caption` on it.
inline QByteArray advertisementPicture(const QString &caption, QColor colour = QColor(0, 82, 155))
{
    QImage image(600, 400, QImage::Format_RGB32);
    image.fill(colour);
    QPainter p(&image);
    QFont f(u"DejaVu Sans"_s);
    f.setPixelSize(44);
    f.setBold(true);
    p.setFont(f);
    p.setPen(Qt::white);
    p.drawText(image.rect(), Qt::AlignCenter, caption);
    p.end();
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPEG", 85);
    return jpeg;
}

// Replaces the opening advertisements in the database at `databasePath` (the server reads them
// afresh on every call).
inline bool setAdvertisements(const QString &databasePath, const QList<TestAdvertisement> &ads)
{
    sqlite3 *db = nullptr;
    if (sqlite3_open(QFile::encodeName(databasePath).constData(), &db) != SQLITE_OK) {
        sqlite3_close(db);
        return false;
    }
    sqlite3_busy_timeout(db, 5000);
    bool ok = sqlite3_exec(db, "DELETE FROM acilis_ekran WHERE tur = 'reklam'", nullptr, nullptr, nullptr)
        == SQLITE_OK;
    sqlite3_stmt *insert = nullptr;
    ok = ok
        && sqlite3_prepare_v2(db,
               "INSERT INTO acilis_ekran (tur, sira, baslik, arama, resim) VALUES ('reklam', ?, ?, ?, ?)", -1,
               &insert, nullptr)
            == SQLITE_OK;
    int sira = 0;
    for (const TestAdvertisement &ad : ads) {
        if (!ok)
            break;
        const QByteArray baslik = ad.baslik.toUtf8();
        const QByteArray arama = ad.arama.toUtf8();
        sqlite3_bind_int(insert, 1, ++sira);
        sqlite3_bind_text(insert, 2, baslik.constData(), int(baslik.size()), SQLITE_TRANSIENT);
        sqlite3_bind_text(insert, 3, arama.constData(), int(arama.size()), SQLITE_TRANSIENT);
        sqlite3_bind_blob(insert, 4, ad.resim.constData(), int(ad.resim.size()), SQLITE_TRANSIENT);
        ok = sqlite3_step(insert) == SQLITE_DONE && sqlite3_reset(insert) == SQLITE_OK;
    }
    sqlite3_finalize(insert);
    sqlite3_close(db);
    return ok;
}

} // namespace morvex::test
