/*
 * Checks the length of text parameters for each method. textLimits() joins the fixed kTextLimits
 * rows with the generated mail-form rows. The constructor turns each row's method name into its
 * signature in the wrapped registry and stores the parameter's position, its limit and the field
 * name used in refusals, keyed by that signature's address. invoke() checks whole values and then
 * forwards the call, while checkTextLength() checks a running length as a value arrives. A row
 * whose method or parameter name the registry does not know is dropped without notice.
 */
#include "server/methods/InputLimits.h"

#include "core/remote/MethodCatalogue.h"
#include "server/storage/InputChecks.h"

using namespace Qt::StringLiterals;

namespace morvex::server {

namespace {

// One row of the list: the parameter is named as the method's signature declares it, and field is
// the label the refusal shows.
struct TextLimit
{
    MethodId method;
    const char16_t *parameter;
    int characters;
    const char16_t *field;
};

// The longest text each text parameter takes; a parameter not listed takes up to the server's
// cap on one input value. Storage engines check what they store again.
constexpr TextLimit kTextLimits[] = {
    { MethodId::BuyukGetir, u"idsi", limits::kIdentity, u"Bilgisayar ID" },
    { MethodId::StokAraOrvex, u"kod", limits::kSearch, u"Arama metni" },
    { MethodId::OrvexdeAra, u"s", limits::kSearch, u"Arama metni" },
    { MethodId::StokAra, u"kod", limits::kSearch, u"Arama metni" },
    { MethodId::StokAra, u"carino", limits::kShortText, u"Cari no" },
    { MethodId::StokAraTelvo, u"kod", limits::kSearch, u"Arama metni" },
    { MethodId::Dravik, u"kod", limits::kSearch, u"Arama metni" },
    { MethodId::MobilStokara, u"kod", limits::kSearch, u"Arama metni" },
    { MethodId::MobilStokaraGeri, u"kod", limits::kSearch, u"Arama metni" },
    { MethodId::MobilStokaraAdimli, u"kod", limits::kSearch, u"Arama metni" },
    { MethodId::SepetEkle, u"barkod", limits::kBarcode, u"Barkod" },
    { MethodId::SepetEkle, u"stokadi", limits::kStockName, u"Stok adı" },
    { MethodId::SepetGuncelle, u"barkod", limits::kBarcode, u"Barkod" },
    { MethodId::SepetGuncelle, u"stokadi", limits::kStockName, u"Stok adı" },
    // The client writes the line's stock name and barcode into it.
    { MethodId::SepetSatirSil, u"aciklamam", limits::kText + limits::kBarcode + 1, u"Açıklama" },
    { MethodId::SiparisKaydet, u"_aciklama", limits::kOrderNote, u"Sipariş notu" },
    { MethodId::BakiyeDuzenle, u"barkod", limits::kBarcode, u"Barkod" },
    { MethodId::BakiyeDegistir, u"barkod", limits::kBarcode, u"Barkod" },
    { MethodId::BakiyeFiyatDegistir, u"barkod", limits::kBarcode, u"Barkod" },
    { MethodId::MobilCariBilgisiGetir, u"_idsi", limits::kIdentity, u"Bilgisayar ID" },
    { MethodId::CariAra, u"aranan", limits::kSearch, u"Arama metni" },
    { MethodId::RaporGetir, u"saticiadi", limits::kText, u"Satıcı adı" },
    { MethodId::SifremiUnuttum, u"idsi", limits::kIdentity, u"Bilgisayar ID" },
};

// The request forms: the same fields in both methods, the message body only in the second.
constexpr std::pair<const char16_t *, const char16_t *> kMailFields[] = { { u"baslik", u"Başlık" },
    { u"firmaadi", u"Firma adı" }, { u"adres1", u"Adres" }, { u"adres2", u"Adres2" }, { u"ilce", u"İlçe" },
    { u"sehir", u"Şehir" }, { u"telefon", u"Telefon" }, { u"fax", u"Fax" }, { u"vd", u"Vergi dairesi" },
    { u"vn", u"Vergi no" }, { u"yetkili", u"Yetkili" }, { u"kullaniciadi", u"Kullanıcı adı" },
    { u"sifre", u"Şifre" }, { u"mail", u"Mail" }, { u"kargoambar", u"Kargo ambar" } };

// Both mail methods get idsi at kIdentity and the 15 form fields at kText, and only the second
// also gets konu at kMailBody. That is 2 × 16 + 1 = 33 rows added after the fixed list.
std::vector<TextLimit> textLimits()
{
    std::vector<TextLimit> all(std::begin(kTextLimits), std::end(kTextLimits));
    for (const MethodId method : { MethodId::MailGonserCari, MethodId::MailGonserCariNormal }) {
        all.push_back({ method, u"idsi", limits::kIdentity, u"Bilgisayar ID" });
        for (const auto &[parameter, field] : kMailFields)
            all.push_back({ method, parameter, limits::kText, field });
    }
    all.push_back({ MethodId::MailGonserCariNormal, u"konu", limits::kMailBody, u"Mesaj" });
    return all;
}

} // namespace

// A method the registry cannot find is skipped. Each parameter position whose name matches gets
// the limit, so the lookups later go by position and not by name.
InputLimits::InputLimits(const ServerMethodRegistry &methods)
    : m_methods(methods)
{
    for (const TextLimit &limit : textLimits()) {
        // commandText() gives the "Class.Method" text that the registry's find() takes.
        const MethodSignature *method = m_methods.find(remoteMethod(limit.method).commandText());
        if (!method)
            continue;
        for (std::size_t i = 0; i < method->params.size(); ++i) {
            if (method->params[i].name == QStringView(limit.parameter))
                m_limits[method].push_back({ i, limit.characters, QString::fromUtf16(limit.field) });
        }
    }
}

// The call is forwarded unchanged, so callers hold the wrapped registry's own signatures, which
// are the addresses m_limits is keyed by.
const MethodSignature *InputLimits::find(QStringView classDotMethod) const
{
    return m_methods.find(classDotMethod);
}

// Only values of kind Text are measured, and a position past the end of params is skipped. Every
// limit of the method is checked before m_methods.invoke runs.
void InputLimits::invoke(const MethodSignature &method, std::vector<WireValue> &params) const
{
    if (const auto it = m_limits.find(&method); it != m_limits.end()) {
        for (const Limit &limit : it->second) {
            if (limit.ordinal < params.size() && params[limit.ordinal].kind() == WireValue::Kind::Text)
                requireLength(params[limit.ordinal].toText().size(), limit.characters, limit.field);
        }
    }
    m_methods.invoke(method, params);
}

// A parameter with no listed limit passes whatever its length.
void InputLimits::checkTextLength(
    const MethodSignature &method, std::size_t ordinal, qsizetype characters) const
{
    if (const Limit *limit = limitOf(method, ordinal))
        requireLength(characters, limit->characters, limit->field);
}

// A linear scan that returns the first limit recorded at that position, or null when the method
// has none.
const InputLimits::Limit *InputLimits::limitOf(const MethodSignature &method, std::size_t ordinal) const
{
    const auto it = m_limits.find(&method);
    if (it == m_limits.end())
        return nullptr;
    for (const Limit &limit : it->second) {
        if (limit.ordinal == ordinal)
            return &limit;
    }
    return nullptr;
}

} // namespace morvex::server
