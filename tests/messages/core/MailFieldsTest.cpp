/*
 * Checks how mail records are built. accountMail fills a MailFields from an account record's
 * properties. requestMail takes the request form texts and picks the baslik according to the Durum
 * value.
 */
#include "core/messages/MailFields.h"

#include "core/records/TMobilCariBilgisi.h"

#include "support/Printers.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace morvex;

namespace {

TEST(MailFields, AccountMailTakesEachFieldFromItsPropertyAndNoDepot)
{
    TMobilCariBilgisi account;
    account.setCARIADI(u"YILDIZ OTO"_s);
    account.setADRES1(u"Sanayi Sitesi 4. Blok"_s);
    account.setADRES2(u"No: 12"_s);
    account.setILCE(u"Karatay"_s);
    account.setSEHIR(u"Konya"_s);
    account.setTEL1(u"0332 111 22 33"_s);
    account.setTEL2(u"0332 999 99 99"_s);
    account.setFAX1(u"0332 111 22 34"_s);
    account.setVERGIDAIRESI(u"Selçuk"_s);
    account.setVERGINO(u"1234567890"_s);
    account.setYETKILI(u"Ali Yıldız"_s);
    account.setKULLANICIADI(u"BAYI0"_s);
    account.setSIFRE(u"1234"_s);
    account.setMAIL(u"ali@yildizoto.example"_s);
    account.setEMAIL(u"baska@example"_s);

    // TEL2 and EMAIL are set but must not appear: telefon comes from TEL1, mail from MAIL, and the
    // last field stays empty. The given baslik keeps its blanks.
    const MailFields expected { u"KIMLIK-1"_s, u" Başlık "_s, u"YILDIZ OTO"_s, u"Sanayi Sitesi 4. Blok"_s,
        u"No: 12"_s, u"Karatay"_s, u"Konya"_s, u"0332 111 22 33"_s, u"0332 111 22 34"_s, u"Selçuk"_s,
        u"1234567890"_s, u"Ali Yıldız"_s, u"BAYI0"_s, u"1234"_s, u"ali@yildizoto.example"_s, QString() };
    EXPECT_TRUE(accountMail(u"KIMLIK-1"_s, u" Başlık "_s, account) == expected);
}

TEST(MailFields, RequestCarriesTheModesSubjectAndTheTextsUntrimmed)
{
    RequestTexts texts;
    for (int i = 0; i < kRequestFieldCount; ++i)
        texts[std::size_t(i)] = u" metin %1 "_s.arg(i);
    const MailFields sent = requestMail(u"ID"_s, Durum::tyeni, texts);
    // Listed in RequestField order, so entry i must equal texts[i].
    const QString order[] = { sent.firmaadi, sent.adres1, sent.adres2, sent.ilce, sent.sehir, sent.telefon,
        sent.fax, sent.vd, sent.vn, sent.yetkili, sent.kullaniciadi, sent.sifre, sent.mail, sent.kargoambar };
    for (int i = 0; i < kRequestFieldCount; ++i)
        EXPECT_EQ(order[i], texts[std::size_t(i)]);
    EXPECT_EQ(sent.idsi, u"ID"_s);
    EXPECT_EQ(sent.baslik, u"B2B Yeni Kullanıcı İstek"_s);
    // Durum::teski selects the other baslik.
    EXPECT_EQ(requestMail(u"ID"_s, Durum::teski, texts).baslik, u"Şifre Değiştirme İsteği"_s);
}

} // namespace
