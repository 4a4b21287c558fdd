/*
 * Checks the server's JPEG, animated GIF and text PDF writers by decoding their output with an
 * independent reader and comparing it with what was drawn. Images are rebuilt from a Raster and
 * read back through Qt's image readers, and their pixels are compared with the drawn colours
 * within a tolerance. The PDF is written to a temporary file and read with the Poppler
 * command-line tools pdfinfo and pdftotext. Fixed random seeds keep the noise tests the same on
 * every run.
 */
#include "server/media/GifWriter.h"
#include "server/media/JpegWriter.h"
#include "server/media/PdfWriter.h"

#include <QBuffer>
#include <QImage>
#include <QImageReader>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <random>

using namespace Qt::StringLiterals;
using namespace morvex::server;

namespace {

// Reads from memory with the format given explicitly; a failed decode yields a null QImage, which
// every caller asserts against.
QImage decode(const QByteArray &bytes, const char *format)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, format);
    return reader.read();
}

// Each of red, green and blue must be within the tolerance, inclusive. For example, actual (230,
// 30, 40) against red (220, 30, 40) with tolerance 16 passes, and a tolerance of 0 demands an
// exact match.
bool near(QRgb actual, Rgb expected, int tolerance)
{
    return std::abs(qRed(actual) - expected.r) <= tolerance
        && std::abs(qGreen(actual) - expected.g) <= tolerance
        && std::abs(qBlue(actual) - expected.b) <= tolerance;
}

// A failure becomes text instead of an exception, so the caller's contains() check fails and
// prints the tool's error output; a timeout or a nonzero exit both count as failure.
QString runTool(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(30000) || process.exitCode() != 0)
        return u"<failed: "_s + QString::fromUtf8(process.readAllStandardError()) + u">"_s;
    return QString::fromUtf8(process.readAllStandardOutput());
}

} // namespace

TEST(ServerJpegWriter, DecodesToTheDrawnPictureAtOddSizes)
{
    const Rgb red { 220, 30, 40 }, blue { 20, 60, 200 }, white { 255, 255, 255 };
    // 67x45 is not a multiple of the JPEG 8x8 block, so the edge blocks are partial; 1x1 is the
    // smallest picture possible.
    for (const auto &[w, h] :
        { std::pair { 67, 45 }, std::pair { 8, 8 }, std::pair { 1, 1 }, std::pair { 600, 400 } }) {
        Raster raster(w, h, white);
        // max(1, w / 2) keeps the red strip one column wide at 1x1, where w / 2 is 0.
        raster.fillRect(0, 0, std::max(1, w / 2), h, red);
        // The blue quadrant is only drawn from 8 wide, so the sampled pixels are distinct. At 8x8,
        // blue covers (4,4) to (7,7): (6,6) is blue and (6,1) is white.
        if (w >= 8)
            raster.fillRect(w / 2, h / 2, w - w / 2, h - h / 2, blue);
        const QByteArray jpeg = encodeJpeg(raster, 90);
        ASSERT_TRUE(jpeg.startsWith("\xFF\xD8") && jpeg.endsWith("\xFF\xD9"));
        const QImage image = decode(jpeg, "jpeg");
        ASSERT_FALSE(image.isNull()) << w << "x" << h;
        EXPECT_EQ(image.size(), QSize(w, h));
        // A tolerance of 16 allows for the colour drift of lossy compression at quality 90.
        EXPECT_TRUE(near(image.pixel(0, 0), red, 16)) << w << "x" << h;
        if (w >= 8) {
            EXPECT_TRUE(near(image.pixel(w - 2, h - 2), blue, 16)) << w << "x" << h;
            EXPECT_TRUE(near(image.pixel(w - 2, 1), white, 16)) << w << "x" << h;
        }
    }
}

TEST(ServerJpegWriter, HighQualityNoiseStaysDecodable)
{
    std::mt19937 random(7);
    Raster raster(64, 48);
    for (int y = 0; y < 48; ++y) {
        for (int x = 0; x < 64; ++x)
            raster.setPixel(x, y, { std::uint8_t(random()), std::uint8_t(random()), std::uint8_t(random()) });
    }
    // Random noise at quality 100 is only checked for decodability and size, not for pixel values.
    const QImage image = decode(encodeJpeg(raster, 100), "jpeg");
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(image.size(), QSize(64, 48));
}

TEST(ServerGifWriter, AnimatesEveryFrameWithExactCubeColours)
{
    // Every channel is a multiple of 51, the same levels the noise test draws from, and each
    // colour is expected back exactly (tolerance 0).
    const Rgb colours[] = { { 255, 0, 0 }, { 0, 153, 51 }, { 0, 0, 255 } };
    std::vector<Raster> frames;
    for (const Rgb &c : colours) {
        Raster frame(405, 70, { 255, 255, 255 });
        frame.fillRect(10, 10, 100, 50, c);
        frame.drawText(150, 20, u"ORVEX ŞİŞLİ", 3, { 0, 0, 0 });
        frames.push_back(frame);
    }
    // A delay of 50 is expected back from nextImageDelay as 500 ms, because GIF delays are in
    // hundredths of a second.
    const QByteArray gif = encodeAnimatedGif(frames, 50);
    QBuffer buffer;
    buffer.setData(gif);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "gif");
    ASSERT_TRUE(reader.supportsAnimation());
    int count = 0;
    while (reader.canRead()) {
        const QImage frame = reader.read();
        // Stops on a null frame so that a reader that keeps reporting canRead cannot loop forever.
        if (frame.isNull())
            break;
        // Asserting first keeps colours[count] from indexing past the three colours.
        ASSERT_LT(count, 3);
        EXPECT_EQ(frame.size(), QSize(405, 70));
        EXPECT_TRUE(near(frame.pixel(50, 30), colours[count], 0));
        EXPECT_TRUE(near(frame.pixel(400, 65), { 255, 255, 255 }, 0));
        EXPECT_EQ(reader.nextImageDelay(), 500);
        ++count;
    }
    EXPECT_EQ(count, 3);
}

TEST(ServerGifWriter, NoisyFrameSurvivesDictionaryResets)
{
    // Random levels leave few repeated runs, so the encoder's code table fills up; every one of
    // the 60000 pixels must come back exactly.
    std::mt19937 random(11);
    Raster frame(300, 200);
    for (int y = 0; y < 200; ++y) {
        for (int x = 0; x < 300; ++x)
            frame.setPixel(x, y,
                { std::uint8_t(51 * (random() % 6)), std::uint8_t(51 * (random() % 6)),
                    std::uint8_t(51 * (random() % 6)) });
    }
    const QImage image = decode(encodeAnimatedGif({ frame }, 10), "gif");
    ASSERT_FALSE(image.isNull());
    int mismatches = 0;
    for (int y = 0; y < 200; ++y) {
        for (int x = 0; x < 300; ++x)
            mismatches += near(image.pixel(x, y), frame.pixel(x, y), 0) ? 0 : 1;
    }
    EXPECT_EQ(mismatches, 0);
}

TEST(ServerPdfWriter, PopplerReadsPagesAndTurkishText)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QStringList lines;
    // The lines contain a backslash and parentheses, which PDF string syntax must escape, and a
    // euro sign, which lies outside Latin-1.
    for (int i = 1; i <= 150; ++i)
        lines << u"Satır %1: Çağrı Işık, Şişli (İstanbul) 12,50 € \\ yedek"_s.arg(i);
    const QString path = dir.filePath(u"rapor.pdf"_s);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(writeTextPdf(u"Cari Özeti - ĞÜŞİÖÇ ğüşıöç"_s, lines));
    file.close();

    const QString info = runTool(u"pdfinfo"_s, { path });
    // The \n stops a page count such as 30 from matching.
    EXPECT_TRUE(info.contains(QRegularExpression(u"Pages:\\s+3\\n"_s))) << info.toStdString();
    EXPECT_TRUE(info.contains(QRegularExpression(u"PDF version:\\s+1\\.4"_s))) << info.toStdString();
    EXPECT_TRUE(info.contains(u"Cari Özeti - ĞÜŞİÖÇ ğüşıöç"_s)) << info.toStdString();
    // "-" sends the text to standard output, which runTool returns.
    const QString text = runTool(u"pdftotext"_s, { u"-layout"_s, path, u"-"_s });
    EXPECT_TRUE(text.contains(u"Cari Özeti - ĞÜŞİÖÇ ğüşıöç"_s)) << text.left(300).toStdString();
    EXPECT_TRUE(text.contains(u"Satır 1: Çağrı Işık, Şişli (İstanbul) 12,50 € \\ yedek"_s));
    // The last line must appear too, so no page was dropped.
    EXPECT_TRUE(text.contains(u"Satır 150:"_s));
}
