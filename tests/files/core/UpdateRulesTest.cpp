/*
 * Checks the update helpers' plain results: the notice naming the installed and new versions, the
 * download progress line under a given locale, the setup file's name and its address on a web-site
 * host, and the Turkish texts for network failures.
 */
#include "core/files/UpdateRules.h"

#include "support/Printers.h"

#include <QLocale>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace morvex;

TEST(UpdateRules, MessageNamesBothVersions)
{
    // Built for version 16; the expected text ends by pairing 16 with 15.
    const QString text = update::message(16);
    EXPECT_TRUE(
        text.startsWith(u"ORVEX Otomotiv Online Sipariş Programı (Zerdal) Programının\r\nYeni versiyonu "
                        u"indirilecektir\r\nLütfen Bekleyiniz...!\r\n"_s));
    EXPECT_TRUE(text.endsWith(u"Version: 16-15"_s));
}

TEST(UpdateRules, ProgressTextWithTheLocalesDecimalSeparator)
{
    const QLocale turkish(QLocale::Turkish, QLocale::Turkey);
    const qint64 mb = 1024 * 1024;
    // 2.72 MB is 2852126 bytes, and 45.23% of that is about 1290016 bytes or 1.23 MB. The Turkish
    // line therefore shows %45,23 and 1,23/2,72, with decimal commas.
    const qint64 total = qint64(2.72 * double(mb));
    const qint64 received = qint64(double(total) * 0.4523);
    EXPECT_EQ(update::progressText(received, total, turkish), u"Bilgi: %45,23  İndirilen: 1,23/2,72 Mb"_s);
    // Under the C locale the same line uses points: half of 1 MB gives %50.00 and 0.50/1.00.
    EXPECT_EQ(update::progressText(mb / 2, mb, QLocale::c()), u"Bilgi: %50.00  İndirilen: 0.50/1.00 Mb"_s);
    EXPECT_EQ(update::progressText(total, total, turkish), u"Bilgi: %100,00  İndirilen: 2,72/2,72 Mb"_s);
    // No group separator in a large figure.
    EXPECT_EQ(update::progressText(0, 2000 * mb, turkish), u"Bilgi: %0,00  İndirilen: 0,00/2000,00 Mb"_s);
    // An unknown total shows nothing.
    EXPECT_TRUE(update::progressText(500, 0, turkish).isEmpty());
    EXPECT_TRUE(update::progressText(500, -1, turkish).isEmpty());
}

TEST(UpdateRules, SetupAddressOnTheWebSiteHost)
{
    EXPECT_EQ(update::setupFileName(), u"MOrvexOtomotivSetup.exe"_s);
    EXPECT_EQ(update::setupUrl(u"www.orvex.com.tr"_s).toString(),
        u"http://www.orvex.com.tr/program/MOrvexOtomotivSetup.exe"_s);
    // A host given with a port keeps that port in the built address.
    EXPECT_EQ(update::setupUrl(u"127.0.0.1:8123"_s).port(), 8123);
}

TEST(UpdateRules, FailureTexts)
{
    EXPECT_EQ(update::failureText(QNetworkReply::ConnectionRefusedError, 0), u"Sunucu bağlantıyı reddetti"_s);
    EXPECT_EQ(update::failureText(QNetworkReply::ContentNotFoundError, 404),
        u"Kurulum dosyası sunucuda bulunamadı (HTTP 404)"_s);
    EXPECT_EQ(
        update::failureText(QNetworkReply::InternalServerError, 500), u"Sunucu hata bildirdi (HTTP 500)"_s);
    // A cancelled request is reported as the server not answering in time.
    EXPECT_EQ(
        update::failureText(QNetworkReply::OperationCanceledError, 0), u"Sunucu zamanında yanıt vermedi"_s);
    // No error gives an empty text.
    EXPECT_EQ(update::failureText(QNetworkReply::NoError, 0), QString());
}
