/*
 * Declares the one class that serves every remote method of TServerMethods1. Each call builds an
 * instance, which leases a database session from the pool and keeps it until the object is
 * destroyed. Every method reaches storage through db(). Access checks come from SessionCheck, in
 * one of three ways: methods taking a session record authenticate it; methods taking only an
 * account number use requireConnectionAccount; methods addressing a document by number use
 * connectionDocumentScope, with refuseForeignDocument when nothing is found.
 */
#pragma once

#include "core/remote/TServerMethods1.h"
#include "server/methods/SessionCheck.h"
#include "server/storage/StoragePool.h"

namespace morvex::server {

// TServerMethods1 of the reference server: one instance per call, holding a database session
// leased from the pool for the call's length. Refused input raises (the client receives the
// message as an error reply) and stores nothing. The methods are defined in one file per area of
// the method catalogue, named below; each reaches the database through its area's store.
class ServerMethods final : public TServerMethods1
{
public:
    // `access` binds connections to users (null: every account-only method needs a bound connection,
    // and failed attempts are not counted).
    explicit ServerMethods(StoragePool &pool, ConnectionAccess *access = nullptr);

    // General (ServerMethods.cpp)
    QString EchoString(const QString &Value) override;
    // Builds a new string from the last QString element to the first.
    QString ReverseString(const QString &Value) override;
    // Takes ownership of Sender and does nothing with it.
    void DSServerModuleCreate(std::unique_ptr<TransferObject> Sender) override;

    // Login (LoginMethods.cpp)
    std::unique_ptr<TSonucBilgisi> BuyukGetir(const QString &idsi) override;
    void CikisGonder(std::unique_ptr<TSonucBilgisi> bilgi) override;

    // Catalogue (CatalogueMethods.cpp)
    RecordSet StokAraOrvex(const QString &kod, std::unique_ptr<TSonucBilgisi> bilgi) override;
    RecordSet OrvexdeAra(const QString &s) override;
    RecordSet OrvexYenilerVer(qint32 carino) override;
    RecordSet OrvexKampanyaliVer(qint32 cario, qint32 satici) override;
    std::unique_ptr<WireStream> ResimVer5(qint32 stokno, qint64 &boy) override;
    RecordSet StokAra(const QString &kod, const QString &carino, qint32 satici) override;
    RecordSet StokAraTelvo(const QString &kod, std::unique_ptr<TSonucBilgisi> bilgi) override;
    RecordSet Dravik(const QString &kod, std::unique_ptr<TSonucBilgisi> bilgi) override;
    std::unique_ptr<TMobilStoklar> MobilStokara(
        const QString &kod, std::unique_ptr<TSonucBilgisi> bilgi, qint32 neresi, qint32 nekadar) override;
    std::unique_ptr<TMobilStok> MobilStokNoAra(qint32 stokno, std::unique_ptr<TSonucBilgisi> bilgi) override;
    qint32 MobilStokaraGeri(const QString &kod, std::unique_ptr<TSonucBilgisi> bilgi, qint32 neresi,
        qint32 nekadar, RemoteCallback geri) override;
    std::unique_ptr<TMobilStoklar> MobilStokaraAdimli(const QString &kod,
        std::unique_ptr<TSonucBilgisi> bilgi, qint32 neresi, qint32 nekadar, qint32 ilk, qint32 Adet,
        bool &kalan, qint32 &toplam) override;
    RecordSet YenilerVer(qint32 carino) override;
    RecordSet YenilerVerMobile(qint32 carino) override;
    RecordSet KampanyaliVer(qint32 cario, qint32 satici) override;
    RecordSet KampanyaliVermMobil(qint32 cario, qint32 satici) override;
    QJsonArray ResimVer6(qint32 stokno, qint64 &boy) override;
    QString BuyukResimVer(qint32 stokno, qint32 &boy) override;
    std::unique_ptr<WireStream> HttpResimVer(qint32 stokno) override;
    QString KucukResimVer(qint32 stokno) override;
    RecordSet DepartmanlariGetir() override;

    // Basket (BasketMethods.cpp)
    RecordSet SepetVer(qint32 carino) override;
    qint32 SepetEkle(std::unique_ptr<TSonucBilgisi> bilgim, qint32 carino, qint32 stokno,
        const QString &barkod, const QString &stokadi, double miktar, double kdv, double fiyat,
        double indirim, qint32 verenid, qint32 k) override;
    qint32 SepetGuncelle(std::unique_ptr<TSonucBilgisi> bilgim, qint32 carino, qint32 stokno,
        const QString &barkod, const QString &stokadi, double miktar, double kdv, double fiyat,
        double indirim, qint32 verenid, qint32 _sepetsirano) override;
    qint32 SepetSatirSil(
        std::unique_ptr<TSonucBilgisi> bilgi, qint32 satirno, const QString &aciklamam) override;
    qint32 SepetHepsiniSil(std::unique_ptr<TSonucBilgisi> bilgi) override;
    RecordSet TeslimVer() override;
    RecordSet KargoVer() override;
    RecordSet KargolarVer(qint32 gn) override;
    void SepetSecimGuncelle(qint32 sirano, qint32 secim) override;
    std::unique_ptr<TMobilSepetler> SepetMobilVer(qint32 carino) override;

    // Orders (OrderMethods.cpp)
    bool SiparisKaydet(std::unique_ptr<TSonucBilgisi> BB, qint32 _carino, qint32 _teslim, qint32 _kargo,
        const QString &_aciklama, qint32 _verenid, qint32 _kargoyeni) override;
    // Lists carino's orders after the connection check. A bound dealer connection may only name
    // its own account.
    RecordSet OncekiSiparisler2(qint32 carino) override;
    // The order's lines, read with both the account number and the order number.
    RecordSet SiparisAyrintisi(qint32 carino, qint32 idnosu) override;
    // carino is ignored. The connection's document scope limits which order may be read. The reply
    // is null when nothing is found within it, and an error when the order is another account's.
    std::unique_ptr<TSiparisDipAyrinti> SiparisAytintisiDip(qint32 carino, qint32 siranosu) override;
    RecordSet TumSiparislerVer(qint32 carino, qint32 stokno) override;
    // Stores nothing. Reports whether the order is visible to the connection: 1 if so, 0 if not
    // found, an error if it is another account's.
    qint32 MobilSiparisKaydet(qint32 idnosu) override;
    // Same list and same check as OncekiSiparisler2.
    RecordSet OncekiSiparisler(qint32 carino) override;
    // Same again as OncekiSiparisler2.
    RecordSet Oncekiler(qint32 carino) override;

    // Account (AccountMethods.cpp)
    RecordSet CariEkstreVer(qint32 carino) override;
    RecordSet FaturaGetir(qint32 carino, qint32 idnosu) override;
    RecordSet FaturaAltGetir(qint32 idnosu) override;
    RecordSet Tahsilat(qint32 idnosu) override;
    RecordSet BakiyelerVer(qint32 carino) override;
    qint32 BakiyeDuzenle(std::unique_ptr<TSonucBilgisi> k, qint32 stokno, qint32 sepetsirano,
        qint32 siparissirano, double Adet, double Bakiye, const QString &barkod) override;
    qint32 BakiyeDegistir(std::unique_ptr<TSonucBilgisi> k, qint32 stokno, qint32 sepetsirano,
        qint32 siparissirano, double Adet, double Bakiye, const QString &barkod) override;
    qint32 BakiyeFiyatDegistir(std::unique_ptr<TSonucBilgisi> k, qint32 stokno, qint32 sepetsirano,
        qint32 siparissirano, double Adet, double Bakiye, const QString &barkod, double fiyat,
        double ind) override;
    QString CariDurumVer(qint32 carino) override;
    RecordSet CariEkstreVer2(qint32 carino, double TARIH1, double TARIH2) override;
    RecordSet CariEkstreVer2Baslik(qint32 carino, double tarih1) override;

    // Staff (StaffMethods.cpp)
    qint32 SepetSayisi(std::unique_ptr<TSonucBilgisi> bil) override;
    // Staff only, checked from the session record. Lists the accounts the store finds in state n.
    RecordSet CariSepetVer(std::unique_ptr<TSonucBilgisi> bil, qint32 n) override;
    // Staff only. Searches accounts by the given text.
    RecordSet CariAra(std::unique_ptr<TSonucBilgisi> bil, const QString &aranan) override;
    // The record sent is not looked at. The connection's user must be staff, or the connection
    // must be an allowed legacy client.
    std::unique_ptr<TTusSonuclari> TusSonuclariVer(std::unique_ptr<TSonucBilgisi> bil) override;
    // bolum and idno are not used. The dates must not run backwards, and the report comes back as
    // a PDF stream.
    std::unique_ptr<WireStream> RaporGetir(qint32 raporno, qint32 bolum, qint32 idno, qint32 carino,
        const QString &saticiadi, double tarih1, double tarih2, qint64 &size) override;
    // Any authenticated user. Dealers get their own account's orders; staff get 0 in place of an
    // account number.
    RecordSet RaporAlinanSiparisler(
        std::unique_ptr<TSonucBilgisi> bilgi, double tarih1, double tarih2) override;
    // Staff only. Best-selling stock items between the two dates.
    RecordSet RaporEnCokSatilanStoklar(
        std::unique_ptr<TSonucBilgisi> bilgi, double tarih1, double tarih2) override;

    // Messages (MessageMethods.cpp)
    std::unique_ptr<TMobilCariBilgisi> MobilCariBilgisiGetir(qint32 sirano, const QString &_idsi) override;
    qint32 MailGonserCari(const QString &idsi, const QString &baslik, const QString &firmaadi,
        const QString &adres1, const QString &adres2, const QString &ilce, const QString &sehir,
        const QString &telefon, const QString &fax, const QString &vd, const QString &vn,
        const QString &yetkili, const QString &kullaniciadi, const QString &sifre, const QString &mail,
        const QString &kargoambar) override;
    qint32 MailGonserCariNormal(const QString &idsi, const QString &baslik, const QString &firmaadi,
        const QString &adres1, const QString &adres2, const QString &ilce, const QString &sehir,
        const QString &telefon, const QString &fax, const QString &vd, const QString &vn,
        const QString &yetkili, const QString &kullaniciadi, const QString &sifre, const QString &mail,
        const QString &kargoambar, const QString &konu) override;
    bool SifremiUnuttum(const QString &idsi, qint32 &mailvarmi) override;

    // Notices (NoticeMethods.cpp)
    QString KayanYaziGetir() override;
    // The banner bytes from the notice store, sent as a stream.
    std::unique_ptr<WireStream> BannerResimVer(qint64 &size) override;
    // Fills both rates and always returns 1.
    qint32 KurlariAl(double &usd, double &eur) override;
    // Counters for the account the session record names, after checking the record.
    RecordSet BalonGetir(std::unique_ptr<TSonucBilgisi> bil) override;
    // Number of opening advertisements, unchecked.
    qint32 AcilisReklamAdet() override;
    // Null for an unknown position.
    std::unique_ptr<TAcilisEkran> AcilisREklamVer(qint32 sira) override;
    std::unique_ptr<TAcilisEkranlar> AcilisEkranlarVer() override;
    // Returns the same announcements table as DuyuruVer2 and AcilisEkranlariVerData.
    RecordSet DuyuruVer() override;
    RecordSet DuyuruVer2() override;
    // Connection-checked. Splits row 0 of the counters into out-parameters and adds the document
    // count, and always returns 1.
    qint32 BalonGetir2(qint32 carino, qint32 &sepet, qint32 &yenistok, qint32 &kampnayali, qint32 &duyuru,
        qint32 &Bakiye, qint32 &dosya) override;
    std::unique_ptr<TAcilisEkranlariki> AcilisEkranlarVer2() override;
    RecordSet AcilisEkranlariVerData() override;

    // Files (FileMethods.cpp)
    RecordSet DosyaListesi2() override;
    std::unique_ptr<WireStream> BelgeIndir(qint32 sirano, qint64 &size, QString &adi) override;
    RecordSet DosyaListesi() override;
    std::unique_ptr<WireStream> DosyaIndir(qint64 &size) override;
    std::unique_ptr<WireStream> BelgeIndir2(
        qint32 sirano, qint64 &size, QString &adi, std::unique_ptr<TSonucBilgisi> bilgi) override;
    std::unique_ptr<WireStream> YedekDunyasiVer() override;

private:
    // Valid as long as m_storage holds its lease, which is for this object's whole life.
    Storage &db() { return *m_storage; }
    // For methods without a session record. It raises unless the connection may act on carino.
    void requireConnectionAccount(int carino) { requireAccountAccess(m_access, carino); }
    // A stock search priced for the account a session record names (CatalogueMethods.cpp).
    RecordSet pricedSearch(const QString &kod, const TSonucBilgisi *bilgi);
    // Counts a mail or request form of the calling address (MessageMethods.cpp).
    void chargeMail(const QStringList &fields);
    // No value means any account, as for staff or an allowed legacy client.
    AccountScope connectionDocumentScope() { return documentScope(m_access); }
    // A downloadable document's content and file name (FileMethods.cpp).
    std::unique_ptr<WireStream> documentContent(qint32 sirano, qint64 &size, QString &adi);

    // Taken from the pool in the constructor's initializer list, before any method can run.
    StoragePool::Lease m_storage;
    // Handed unchanged to every SessionCheck function. Null turns off legacy clients and attempt
    // counting.
    ConnectionAccess *m_access;
};

} // namespace morvex::server
