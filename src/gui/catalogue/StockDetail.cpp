#include "gui/catalogue/StockDetail.h"

#include "core/catalogue/StockCost.h"
#include "core/data/RecordSet.h"
#include "core/records/TSonucBilgisi.h"
#include "core/remote/StreamResult.h"
#include "core/remote/TServerMethods1Client.h"
#include "gui/catalogue/CatalogueTexts.h"
#include "gui/catalogue/Tstokayarinti.h"
#include "gui/common/MessageBoxes.h"
#include "gui/common/RemoteCalls.h"
#include "gui/common/ShellContext.h"

#include <QPixmap>
#include <QSpinBox>

#include <cmath>

using namespace Qt::StringLiterals;

namespace morvex::stockdetail {

namespace {

namespace texts = cataloguetexts::detail;
using namespace detailprices;

// One row of a record set, read by field name.
class Row
{
public:
    Row(const RecordSet &set)
        : m_set(set)
        , m_row(set.currentRow())
    {
    }
    bool valid() const { return m_row >= 0 && m_row < m_set.rowCount(); }
    QString text(QStringView field) const { return has(field) ? m_set.text(m_row, index(field)) : QString(); }
    QString displayed(QStringView field) const
    {
        return has(field) ? m_set.displayText(m_row, index(field)) : QString();
    }
    double number(QStringView field) const
    {
        return has(field) ? m_set.value(m_row, index(field)).toDouble() : 0;
    }
    std::optional<qint32> whole(QStringView field) const
    {
        if (!has(field) || m_set.isNull(m_row, index(field)))
            return std::nullopt;
        return static_cast<qint32>(std::lround(number(field)));
    }

private:
    int index(QStringView field) const { return m_set.fieldIndex(field); }
    bool has(QStringView field) const { return index(field) >= 0 && !m_set.isNull(m_row, index(field)); }

    const RecordSet &m_set;
    int m_row;
};

// A remote action whose caller must tell a connection that could not be opened (nothing was
// sent) from a call that failed: `reached` says whether the call started.
bool remoteAction(ShellContext &shell, const ProxyCall &call, bool *reached = nullptr)
{
    return runRemoteAction(shell, [&](TServerMethods1Client &proxy) {
        if (reached)
            *reached = true;
        call(proxy);
    });
}

// The item's picture from ResimVer5; none when the server has none, the bytes do not add up to
// the announced length, or they do not decode.
QPixmap loadPicture(ShellContext &shell, qint32 stokno)
{
    std::optional<QByteArray> bytes;
    remoteAction(shell, [&](TServerMethods1Client &proxy) {
        qint64 boy = 0;
        const std::shared_ptr<WireStream> stream = proxy.ResimVer5(stokno, boy);
        bytes = readStreamResult(stream.get(), boy);
    });
    QPixmap picture;
    if (bytes)
        picture.loadFromData(*bytes, "JPEG");
    return picture;
}

QString captionText(DiscountCaption caption, const Row &row)
{
    switch (caption) {
    case DiscountCaption::Plain: return texts::discountPlain();
    case DiscountCaption::Rate: return texts::discountRate(row.displayed(u"INDIRIM"));
    case DiscountCaption::Campaign: return texts::discountCampaign();
    case DiscountCaption::ZeroRate: return texts::discountZero();
    }
    return texts::discountPlain();
}

// The window for one item: picture, texts, VAT rate and who may edit the prices.
void prepare(ShellContext &shell, Tstokayarinti &window, qint32 stokno, double kdv)
{
    window.setPicture(loadPicture(shell, stokno));
    window.setKdvoran(kdv);
    window.setStaffEditing(mayEditPrices(shell.session().MusteriTipi()));
}

// The quantity to send, or nullopt (and an error shown) when the box holds no number.
std::optional<double> quantityToSend(ShellContext &shell, const Tstokayarinti &window)
{
    const std::optional<double> q = window.quantity();
    if (!q)
        showError(shell.messages(), texts::unreadableQuantity(window.adet()->text()));
    return q;
}

} // namespace

void openForCatalogueRow(ShellContext &shell, QWidget *parent, RecordSet &set, PriceSource source)
{
    const Row row(set);
    if (!row.valid())
        return;
    const qint32 stokno = row.whole(u"STOK_STOKNO").value_or(0);

    if (!shell.basketEverLoaded())
        shell.reloadBasket();
    RecordSet &sepet = shell.basketLines();
    if (sepet.fieldIndex(u"STOKNO") >= 0 && sepet.locate(u"STOKNO", stokno)) {
        openForBasketLine(shell, parent, sepet);
        return;
    }

    const double kdv = row.number(u"KDV");
    const std::optional<qint32> k = row.whole(u"K");
    Amounts amounts = forCatalogueRow(source,
        { k, row.number(u"FIYAT"), row.number(u"INDIRIM"), row.number(u"NETFIYAT"), row.number(u"KDVDAHIL"),
            kdv });
    if (usesCostPrice(source, shell.session().carikod())) {
        const QString maliyet = row.text(u"MALIYET");
        const std::optional<double> cost = costOfMaliyet(maliyet, shell.exchangeRates());
        if (!cost) {
            showError(shell.messages(), texts::unreadableCost(maliyet));
            return;
        }
        amounts = atCost(*cost, kdv);
    }

    Tstokayarinti window(parent);
    prepare(shell, window, stokno, kdv);
    window.setItem(row.displayed(u"BARKOD"), row.displayed(u"ADI"), row.displayed(u"FINISHKOD"),
        row.displayed(u"MARKA"), row.displayed(u"MODEL"));
    window.setAmounts(amounts, captionText(amounts.caption, row));
    if (window.exec() != QDialog::Accepted)
        return;
    const std::optional<double> q = quantityToSend(shell, window);
    if (!q)
        return;

    const TSonucBilgisi &session = shell.session();
    qint32 result = 0;
    const bool sent = remoteAction(shell, [&](TServerMethods1Client &proxy) {
        result = proxy.SepetEkle(shell.sessionCopy(), session.CARINO(), stokno, row.text(u"BARKOD"),
            row.text(u"ADI"), *q, std::round(kdv), window.birimfiyatValue(), window.indoranValue(),
            session.Sirano(), k.value_or(0));
    });
    if (sent && result == 1)
        shell.reloadBasket();
}

void openForBasketLine(ShellContext &shell, QWidget *parent, RecordSet &sepet)
{
    const Row line(sepet);
    if (!line.valid())
        return;
    const double kdv = line.number(u"KDV");
    const qint32 sirano = line.whole(u"SIRANO").value_or(0);

    Tstokayarinti window(parent);
    prepare(shell, window, line.whole(u"STOKNO").value_or(0), kdv);
    window.setItem(line.displayed(u"BARKOD"), line.displayed(u"STOKADI"), line.displayed(u"FINISHKOD"),
        line.displayed(u"MARKA"), line.displayed(u"MODEL"));
    const Amounts amounts = forBasketLine({ line.number(u"BIRIMFIYAT"), line.number(u"NETBIRIMFIYAT"),
        line.number(u"INDIRIMORANI1"), kdv, line.number(u"MIKTAR") });
    window.setAmounts(amounts, captionText(amounts.caption, line));
    // A quantity other than 1 is a change: the amounts are recomputed before the window shows.
    window.setQuantity(basketQuantity(line.number(u"MIKTAR")));
    // What the update sends of the line, read before the window runs: the basket may be reloaded
    // (and its cursor moved) by nothing but this function afterwards.
    const QString barkod = line.displayed(u"BARKOD");
    const QString stokadi = line.displayed(u"STOKADI");
    if (window.exec() != QDialog::Accepted)
        return;
    const std::optional<double> q = quantityToSend(shell, window);
    if (!q)
        return;

    const TSonucBilgisi &session = shell.session();
    qint32 result = 0;
    bool reached = false;
    const bool sent = remoteAction(
        shell,
        [&](TServerMethods1Client &proxy) {
            result = proxy.SepetGuncelle(shell.sessionCopy(), session.CARINO(), 0, barkod, stokadi, *q,
                std::round(kdv), window.birimfiyatValue(), window.indoranValue(), session.Sirano(), sirano);
        },
        &reached);
    if (reached && !sent)
        return; // the update itself failed: the basket is not reloaded
    if (sent && result == 1)
        shell.reloadBasket();
    shell.reloadBasket();
}

} // namespace morvex::stockdetail
