/*
 * Tests the file rules: mapping a path's last extension to a numeric type code, turning a
 * server-sent name into a plain file name, computing download percent, describing a failure, and
 * marking file types in a record set. Each test is table-driven or a direct sequence of checks.
 * The cases show the results expected on empty, odd or oversized input. markFileTypes applies
 * fileTypeCode to every row of a record set.
 */
#include "core/files/FileRules.h"
#include "core/data/RecordSet.h"
#include "core/wire/WireError.h"

#include "support/Printers.h"

#include <gtest/gtest.h>

#include <new>
#include <stdexcept>

using namespace Qt::StringLiterals;
using namespace morvex;

// An extension is matched case-insensitively and only after the last separator of either kind. An
// unlisted extension such as jpeg, or no extension at all, gives 0. A name that is only an
// extension, like ".pdf", still counts.
TEST(FileTypeCode, LastExtensionOfTheFileNameUpperCased)
{
    const struct
    {
        QString path;
        int code;
    } cases[] = {
        { u"fiyat_listesi.Xlsx"_s, 6 },
        { u"liste.xls"_s, 6 },
        { u"arsiv.tar.gz"_s, 0 }, // only the last extension counts
        { u"BENIOKU"_s, 0 },
        { u""_s, 0 },
        { u"eski.mdb"_s, 1 },
        { u"a.bmp"_s, 2 },
        { u"a.Png"_s, 2 },
        { u"a.JPG"_s, 2 },
        { u"a.jpeg"_s, 0 },
        { u"a.doc"_s, 3 },
        { u"a.DOCX"_s, 3 },
        { u"a.pdf"_s, 4 },
        { u"a.ppt"_s, 5 },
        { u"a.pptx"_s, 5 },
        { u"D:\\Belgeler\\okuyunuz.txt"_s, 0 },
        { u"D:\\Belgeler\\katalog.pdf"_s, 4 },
        { u"D:\\Belgeler.pdf\\katalog"_s, 0 }, // a point in a folder name is no extension
        { u"/srv/belge.v2/fiyat"_s, 0 },
        { u"fiyat."_s, 0 },
        { u".pdf"_s, 4 },
    };
    for (const auto &c : cases)
        EXPECT_EQ(files::fileTypeCode(c.path), c.code) << c.path.toStdString();
}

// Both slash kinds and a drive prefix are stripped, and control characters become underscores. The
// number 7 builds the "belge7" fallback used when no usable name is left: an empty name, a bare
// dot or dot-dot, or a trailing separator. A leading dot on a real name is kept.
TEST(PlainFileName, NothingTheServerSendsLeadsOutOfTheFolder)
{
    const struct
    {
        QString sent;
        QString saved;
    } cases[] = {
        { u"fiyat_listesi.pdf"_s, u"fiyat_listesi.pdf"_s },
        { u"Ürün Sunumu (2026).pptx"_s, u"Ürün Sunumu (2026).pptx"_s },
        { u"../../x"_s, u"x"_s },
        { u"..\\..\\Windows\\win.ini"_s, u"win.ini"_s },
        { u"/etc/passwd"_s, u"passwd"_s },
        { u"C:\\Belgeler\\katalog.pdf"_s, u"katalog.pdf"_s },
        { u"C:katalog.pdf"_s, u"katalog.pdf"_s },
        { u"klasor/"_s, u"belge7"_s },
        { u""_s, u"belge7"_s },
        { u"."_s, u"belge7"_s },
        { u".."_s, u"belge7"_s },
        { u"a/.."_s, u"belge7"_s },
        { u"satir\nsonu\t.txt"_s, u"satir_sonu_.txt"_s },
        { u".gizli"_s, u".gizli"_s },
    };
    for (const auto &c : cases)
        EXPECT_EQ(files::plainFileName(c.sent, 7), c.saved) << c.sent.toStdString();
}

// The percent is the downloaded amount times 100 divided by the announced size, rounded down and
// capped at 100. A size of zero or less gives 0.
TEST(DownloadPercent, WholePercentOfTheAnnouncedSize)
{
    EXPECT_EQ(files::downloadPercent(1024, 3 * 1024 * 1024), 0);
    EXPECT_EQ(files::downloadPercent(1024, 2048), 50);
    EXPECT_EQ(files::downloadPercent(1023, 1024), 99); // rounded down
    EXPECT_EQ(files::downloadPercent(1024, 1024), 100);
    EXPECT_EQ(files::downloadPercent(2048, 1024), 100); // more than announced stays at 100
    EXPECT_EQ(files::downloadPercent(0, 0), 0);
    EXPECT_EQ(files::downloadPercent(5, -1), 0);
    // Large files do not overflow the multiplication.
    EXPECT_EQ(files::downloadPercent(qint64(3) << 40, qint64(4) << 40), 75);
}

TEST(DescribeFailure, KindsAndMessagesInTurkish)
{
    // Joins kind and message with ": " so one string checks both fields.
    const auto report = [](const std::exception &e) -> QString {
        const files::FailureReport r = files::describeFailure(e);
        return r.kind + u": "_s + r.message;
    };
    // The "Remote error: " prefix is dropped from the server's text. The other kinds below ignore
    // the exception text and give fixed messages. Any other std::exception falls into the
    // unexpected kind.
    EXPECT_EQ(report(RemoteError(u"EDatabaseError"_s, 0, u"Remote error: Belge bulunamadı"_s)),
        u"Sunucu Hatası: Belge bulunamadı"_s);
    EXPECT_EQ(
        report(ConnectionError(u"closed by peer"_s)), u"Bağlantı Hatası: Sunucu ile bağlantı kesildi"_s);
    EXPECT_EQ(report(TimeoutError(u"read timed out"_s)), u"Zaman Aşımı: Sunucu yanıt vermedi"_s);
    EXPECT_EQ(report(ProtocolError(u"bad row"_s)), u"Veri Hatası: Sunucudan gelen veri okunamadı"_s);
    EXPECT_EQ(report(std::bad_alloc()), u"Beklenmeyen Hata: İndirme tamamlanamadı"_s);
}

TEST(MarkFileTypes, EveryRowGetsItsCodeAndNoProgress)
{
    // Fields are found by name. SIRANO is only filler, so that DOSYAYOL, TUR and ILERI do not sit
    // at index 0.
    RecordSet dosyatable;
    dosyatable.addField(u"SIRANO"_s, FieldType::Int32);
    const int path = dosyatable.addField(u"DOSYAYOL"_s, FieldType::Text);
    const int type = dosyatable.addField(u"TUR"_s, FieldType::Int32);
    const int progress = dosyatable.addField(u"ILERI"_s, FieldType::Int32);
    for (const QString &name : { u"liste.Xlsx"_s, u"arsiv.tar.gz"_s, u"BENIOKU"_s }) {
        const int row = dosyatable.appendRow();
        dosyatable.setText(row, path, name);
        // Progress is preset to 40 so that its reset to 0 can be seen.
        dosyatable.setInt32(row, progress, 40);
    }
    ASSERT_TRUE(files::markFileTypes(dosyatable));
    EXPECT_EQ(dosyatable.int32(0, type), 6);
    EXPECT_EQ(dosyatable.int32(1, type), 0);
    EXPECT_EQ(dosyatable.int32(2, type), 0);
    for (int row = 0; row < 3; ++row)
        EXPECT_EQ(dosyatable.int32(row, progress), 0);

    // Without an ILERI field, markFileTypes reports failure.
    RecordSet withoutProgress;
    withoutProgress.addField(u"DOSYAYOL"_s, FieldType::Text);
    withoutProgress.addField(u"TUR"_s, FieldType::Int32);
    withoutProgress.setText(withoutProgress.appendRow(), 0, u"a.pdf"_s);
    EXPECT_FALSE(files::markFileTypes(withoutProgress));
}
