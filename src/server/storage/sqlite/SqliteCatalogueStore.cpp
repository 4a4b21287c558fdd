#include "server/storage/sqlite/SqliteCatalogueStore.h"

#include "server/storage/InputChecks.h"
#include "server/storage/Pricing.h"
#include "server/storage/sqlite/SqliteQueries.h"

using namespace Qt::StringLiterals;

namespace morvex::server {

namespace {

constexpr int kMaxSearchTokens = 6;

const char *const kStockSelect
    = "SELECT s.barkod, s.kod, s.oem1, s.oem2, s.oem3, s.adi, s.oem4, s.stokno, s.ureticikodu, s.barkodno, "
      "s.digeradi, s.dpkod, s.oemno, s.birim, s.marka, s.model, s.anagrup, s.ozelkod, s.kalan, s.pkod, "
      "s.kdv, "
      "s.alinansiparis, s.verilensiparis, s.listefiyati, s.maliyet, s.fiyat, s.yeni, s.kampanyali, "
      "s.kampanyafiyati, "
      "s.durum, COALESCE(i.oran, c.indirim, 0) FROM stok s LEFT JOIN cari c ON c.carino = ?1 "
      "LEFT JOIN iskonto i ON i.carino = ?1 AND i.marka = s.marka ";

} // namespace

SqliteCatalogueStore::SqliteCatalogueStore(SqliteDatabase &db, int maxStockRows)
    : m_db(db)
    , m_maxStockRows(maxStockRows)
{
}

int SqliteCatalogueStore::customerType(int carino)
{
    SqliteStatement &s = m_db.prepare("SELECT musteritipi FROM cari WHERE carino = ?1");
    s.bind(1, carino);
    const int type = s.step() ? s.int32(0) : 0;
    s.reset();
    return type;
}

RecordSet SqliteCatalogueStore::stockRows(
    const QString &sql, ResultShape shape, const std::vector<QString> &texts, int carino, int stokno)
{
    const int type = customerType(carino);
    RecordSet set = emptyResult(shape);
    const QByteArray sqlText = sql.toUtf8();
    SqliteStatement &s = m_db.prepare(sqlText.constData());
    s.bind(1, carino);
    int index = 1;
    for (const QString &t : texts)
        s.bind(++index, t);
    if (stokno)
        s.bind(2, stokno);
    const bool campaignShape = shape == ResultShape::CampaignStock;
    const auto columns = columnsOf(shape);
    std::u16string scratch;
    while (s.step()) {
        const int row = set.appendRow();
        for (int c = 0; c <= 24; ++c) {
            switch (columns[std::size_t(c)].type) {
            case FieldType::Text: setTextUtf8(set, row, c, s.utf8(c), scratch); break;
            case FieldType::Int32: set.setInt32(row, c, s.int32(c)); break;
            default: set.setReal(row, c, s.real(c)); break;
            }
        }
        const AccountPrice p
            = accountPrice(s.real(25), s.int32(27) != 0, s.real(28), s.real(30), s.int32(20), type);
        set.setReal(row, 25, p.fiyat);
        set.setInt32(row, 26, s.int32(26) != 0 ? 1 : 0);
        set.setInt32(row, 27, p.kampanyali);
        set.setReal(row, 28, p.indirim);
        set.setReal(row, 29, p.netFiyat);
        set.setReal(row, 30, p.kdvDahil);
        set.setInt32(row, 31, s.int32(29));
        if (campaignShape)
            set.setReal(row, 32, p.eskiFiyat);
    }
    s.reset();
    return set;
}

RecordSet SqliteCatalogueStore::searchStock(const QString &text, int carino)
{
    requireText(text, limits::kSearch, u"Arama metni"_s);
    std::vector<QString> tokens;
    for (const QString &t : searchKey(text).split(QChar(u' '), Qt::SkipEmptyParts)) {
        if (tokens.size() < std::size_t(kMaxSearchTokens))
            tokens.push_back(t);
    }
    if (tokens.empty())
        return emptyResult(ResultShape::Stock);
    QString sql = QString::fromLatin1(kStockSelect) + u"WHERE "_s;
    for (std::size_t i = 0; i < tokens.size(); ++i)
        sql += (i ? u" AND "_s : QString()) + u"instr(s.arama, ?%1) > 0"_s.arg(i + 2);
    sql += u" ORDER BY s.kod"_s;
    if (m_maxStockRows > 0)
        sql += u" LIMIT %1"_s.arg(m_maxStockRows);
    return stockRows(sql, ResultShape::Stock, tokens, carino);
}

RecordSet SqliteCatalogueStore::stockByNumber(int stokno, int carino)
{
    return stockRows(
        QString::fromLatin1(kStockSelect) + u"WHERE s.stokno = ?2"_s, ResultShape::Stock, {}, carino, stokno);
}

RecordSet SqliteCatalogueStore::newStock(int carino)
{
    return stockRows(QString::fromLatin1(kStockSelect) + u"WHERE s.yeni <> 0 ORDER BY s.kod"_s,
        ResultShape::Stock, {}, carino);
}

RecordSet SqliteCatalogueStore::campaignStock(int carino)
{
    if (customerType(carino) == 4)
        return emptyResult(ResultShape::CampaignStock);
    return stockRows(QString::fromLatin1(kStockSelect) + u"WHERE s.kampanyali <> 0 ORDER BY s.kod"_s,
        ResultShape::CampaignStock, {}, carino);
}

RecordSet SqliteCatalogueStore::searchGenuineParts(const QString &text)
{
    requireText(text, limits::kSearch, u"Arama metni"_s);
    const QString key = compactKey(text);
    RecordSet set = emptyResult(ResultShape::GenuineParts);
    if (key.isEmpty())
        return set;
    SqliteStatement &s = m_db.prepare("SELECT kod AS KOD, aciklama AS ACIKLAMA, kdvharic AS KDVHARIC, "
                                      "kdvdahil AS KDVDAHIL FROM orjinal WHERE instr(arama, ?1) > 0 "
                                      "ORDER BY kod LIMIT 5000");
    s.bind(1, key);
    s.fillInto(set, ResultShape::GenuineParts);
    return set;
}

QByteArray SqliteCatalogueStore::stockPicture(int stokno)
{
    SqliteStatement &s
        = m_db.prepare("SELECT r.jpeg FROM stok s JOIN resim r ON r.resimno = s.resimno WHERE s.stokno = ?1");
    s.bind(1, stokno);
    const QByteArray jpeg = s.step() ? s.blob(0) : QByteArray();
    s.reset();
    return jpeg;
}

RecordSet SqliteCatalogueStore::departments()
{
    return queryRows(
        m_db, "SELECT id AS ID, adi AS ADI FROM departman ORDER BY id", ResultShape::Departments, 0);
}

} // namespace morvex::server
