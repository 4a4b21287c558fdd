// The customer selection of staff users: counters, searching and listing by order state, the
// account panel, choosing an account (and the main window's refresh), the reports written to the
// documents folder and read back with poppler's tools, the balances and "Vazgeç".
#include "StaffTestSupport.h"

#include "core/records/TTusSonuclari.h"
#include "core/staff/CustomerSelection.h"
#include "gui/account/AccountWindows.h"
#include "gui/account/Tbakiyesiparisler.h"
#include "gui/basket/BasketTab.h"
#include "gui/staff/StaffTexts.h"

#include <QDateEdit>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QPushButton>

namespace morvex::test {

namespace {

namespace t = stafftexts;

// A balances window that is never asked for.
void noBalances(QWidget *, qint32)
{
    QFAIL("no balances window expected");
}

QString pdfText(const QString &path)
{
    QProcess text;
    text.start(u"pdftotext"_s, { path, u"-"_s });
    if (!text.waitForFinished(30000))
        return {};
    return QString::fromUtf8(text.readAllStandardOutput());
}

} // namespace

class StaffSelectionTest : public QObject
{
    Q_OBJECT

    ReferenceServer m_server;
    std::unique_ptr<TSonucBilgisi> m_personel1; // customer type 1
    std::unique_ptr<TSonucBilgisi> m_personel2; // customer type 2

    std::unique_ptr<StaffWindowFixture> fixture(const TSonucBilgisi &staff)
    {
        return std::make_unique<StaffWindowFixture>(m_server, staff);
    }

private Q_SLOTS:
    void initTestCase()
    {
        // Nothing here changes the server's data: one demo database for every test.
        QVERIFY(m_server.create(60));
        QVERIFY(m_server.start());
        m_personel1 = m_server.session(u"DEMO-PERSONEL1"_s);
        m_personel2 = m_server.session(u"DEMO-PERSONEL2"_s);
        QVERIFY(m_personel1 && m_personel2);
        QCOMPARE(m_personel1->MusteriTipi(), 1);
        QCOMPARE(m_personel2->MusteriTipi(), 2);
    }

    // The basket count and the six state counters as the server gives them; the hints name
    // what each button lists; nothing is listed before the user asks.
    void countersOnTheButtons()
    {
        auto f = fixture(*m_personel2);
        Tseccari w(*f->window, noBalances);
        QVERIFY(w.load());
        const int baskets = askServer<qint32>(
            m_server, [&](TServerMethods1Client &p) { return p.SepetSayisi(copyOf(*m_personel2)); });
        QVERIFY(baskets > 0);
        QCOMPARE(w.button(Tseccari::Basket)->text(), QString::number(baskets));
        const auto counts = askServer<std::shared_ptr<TTusSonuclari>>(m_server, [](TServerMethods1Client &p) {
            return std::shared_ptr(p.TusSonuclariVer(std::make_unique<TSonucBilgisi>()));
        });
        QVERIFY(counts);
        const QList<std::pair<Tseccari::Button, int>> expected = { { Tseccari::NewOrders, counts->Alindi() },
            { Tseccari::Approved, counts->Onaylandi() }, { Tseccari::Seen, counts->Goruldu() },
            { Tseccari::PartlyPrepared, counts->ParcaliHazirlandi() },
            { Tseccari::Prepared, counts->Hazirlandi() }, { Tseccari::Dispatched, counts->SevkEdildi() } };
        for (const auto &[button, count] : expected)
            QCOMPARE(w.button(button)->text(), QString::number(count));
        QCOMPARE(w.button(Tseccari::AllAccounts)->text(), QString());
        QCOMPARE(w.button(Tseccari::AllAccounts)->toolTip(), t::allAccountsHint());
        QCOMPARE(
            w.button(Tseccari::Basket)->toolTip(), u"Sipariş sepetinde \nstok olan carileri listeler."_s);
        QCOMPARE(w.button(Tseccari::NewOrders)->toolTip(), u"Yeni Alınan \nSiparişleri Listeler"_s);
        QCOMPARE(w.button(Tseccari::Dispatched)->toolTip(), u"Sevk Edilen Siparişler"_s);
        QCOMPARE(w.cariler().rowCount(), 0);
        QVERIFY(f->boxes.shown.isEmpty());
    }

    // Typed text turns upper case; Enter lists the matches with the first row focused and its
    // panel filled; an empty search and "Tüm Carileri Listeler" list every account.
    void searchFillsTheListAndThePanel()
    {
        auto f = fixture(*m_personel2);
        Tseccari w(*f->window, noBalances);
        w.resize(1400, 800);
        w.show();
        QVERIFY(!w.panel()->isVisibleTo(&w));
        searchAccounts(w, u"yildiz"_s);
        QCOMPARE(w.araedit()->text(), u"YILDIZ"_s);
        QCOMPARE(w.araedit()->selectedText(), u"YILDIZ"_s);
        const RecordSet expected = askServer<RecordSet>(
            m_server, [&](TServerMethods1Client &p) { return p.CariAra(copyOf(*m_personel2), u"YILDIZ"_s); });
        QCOMPARE(expected.rowCount(), 1);
        QCOMPARE(columnTexts(w.cariler(), u"CARIKOD"), columnTexts(expected, u"CARIKOD"));
        QCOMPARE(w.grid()->focusedRow(), 0);
        QCOMPARE(w.grid()->footerText(w.grid()->columnOf(u"CARIKOD")), u"1"_s);

        QVERIFY(w.panel()->isVisibleTo(&w));
        const RecordSet &c = w.cariler();
        const auto v = [&](QStringView field) { return c.text(0, c.fieldIndex(field)); };
        QCOMPARE(w.panelValue(t::carikodLabel()), u"120.01.0001"_s);
        QCOMPARE(w.panelValue(t::cariAdiLabel()), u"YILDIZ OTO YEDEK PARÇA LTD. ŞTİ."_s);
        QCOMPARE(w.panelValue(t::yetkiliLabel()), u"Kemal YILDIZ"_s);
        QCOMPARE(
            w.panelValue(t::adresLabel()), v(u"ADRES1") + u"\n"_s + v(u"ADRES2") + u"\nBağcılar/İSTANBUL"_s);
        QCOMPARE(w.panelValue(t::vergiLabel()), v(u"VERGIDAIRESI") + u'/' + v(u"VERGINO"));
        QCOMPARE(w.panelValue(t::telefonLabel()), v(u"TEL1") + u'\n' + v(u"TEL2"));
        QCOMPARE(w.panelValue(t::faxLabel()), v(u"FAX1") + u'\n' + v(u"FAX2"));
        QCOMPARE(
            w.panelValue(t::bakiyeLabel()), balanceText(c.real(0, c.fieldIndex(u"TLBAKIYE")), v(u"DURUM")));
        QVERIFY(w.panelValue(t::bakiyeLabel()).endsWith(u' ' + v(u"DURUM")));

        const int all = askServer<RecordSet>(m_server, [&](TServerMethods1Client &p) {
            return p.CariAra(copyOf(*m_personel2), QString());
        }).rowCount();
        QVERIFY(all > 30);
        searchAccounts(w, QString());
        QCOMPARE(w.cariler().rowCount(), all);
        w.araedit()->setText(u"HİÇBİR CARİ"_s);
        QTest::keyClick(w.araedit(), Qt::Key_Return);
        QCOMPARE(w.cariler().rowCount(), 0);
        QVERIFY(!w.panel()->isVisibleTo(&w));
        w.araedit()->setText(u"YILDIZ"_s);
        QTest::mouseClick(w.button(Tseccari::AllAccounts), Qt::LeftButton);
        QCOMPARE(w.araedit()->text(), QString());
        QCOMPARE(w.cariler().rowCount(), all);
        QCOMPARE(w.grid()->focusedRow(), w.grid()->sourceRow(0));
        QVERIFY(f->boxes.shown.isEmpty());
    }

    // Each of the seven state buttons lists what CariSepetVer gives for its number.
    void stateButtonsListTheirAccounts()
    {
        auto f = fixture(*m_personel1);
        Tseccari w(*f->window, noBalances);
        w.show();
        int listed = 0;
        for (int n = 1; n <= 7; ++n) {
            const auto button = static_cast<Tseccari::Button>(n);
            QCOMPARE(Tseccari::orderState(button), n);
            const RecordSet expected = askServer<RecordSet>(
                m_server, [&](TServerMethods1Client &p) { return p.CariSepetVer(copyOf(*m_personel1), n); });
            QTest::mouseClick(w.button(button), Qt::LeftButton);
            QCOMPARE(columnTexts(w.cariler(), u"CARIKOD"), columnTexts(expected, u"CARIKOD"));
            QCOMPARE(w.panel()->isVisibleTo(&w), expected.rowCount() > 0);
            listed += expected.rowCount();
        }
        QVERIFY(listed > 0);
        QVERIFY(f->boxes.shown.isEmpty());
    }

    // "Başka Cari Seç" in the main window: the chosen account goes into the session, the
    // labels follow it, the basket is that account's, the stock list is emptied.
    void choosingAnAccountRefreshesTheMainWindow()
    {
        auto f = fixture(*m_personel2);
        TForm1 &form = *f->window;
        form.resize(1280, 900);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        form.searchBox()->setText(u"FREN"_s);
        QSignalSpy searched(form.stockTab(), &StockTab::searchFinished);
        form.runSearchAction();
        QVERIFY(searched.wait(60000));
        QVERIFY(!form.stockTab()->stok().isEmpty());
        QVERIFY(form.tabBadge(MainTab::StokListesi) > 0);
        form.showTab(MainTab::Sepet);

        whenModal<Tseccari>(this, [](Tseccari &w) {
            searchAccounts(w, u"120.01.0002"_s);
            QTest::mouseClick(w.sec(), Qt::LeftButton);
        });
        QTest::mouseClick(form.baskaCariSec(), Qt::LeftButton);

        const TSonucBilgisi &s = form.session();
        QCOMPARE(s.carikod(), u"120.01.0002"_s);
        QCOMPARE(s.CariAdi(), u"KARADENİZ OTOMOTİV"_s);
        QVERIFY(s.CARINO() > 0 && s.CARINO() != m_personel2->CARINO());
        QCOMPARE(s.ADI(), m_personel2->ADI());
        QCOMPARE(s.MusteriTipi(), 2);
        QCOMPARE(s.SaticiAdi(), m_personel2->SaticiAdi());
        QCOMPARE(form.userValue()->text(), s.ADI());
        QCOMPARE(form.companyValue()->text(), u"KARADENİZ OTOMOTİV"_s);
        const RecordSet basket = askServer<RecordSet>(
            m_server, [&](TServerMethods1Client &p) { return p.SepetVer(s.CARINO()); });
        QCOMPARE(form.basketLines().rowCount(), basket.rowCount());
        QCOMPARE(columnTexts(form.basketLines(), u"SIRANO"), columnTexts(basket, u"SIRANO"));
        QVERIFY(form.stockTab()->stok().isEmpty());
        QCOMPARE(form.tabBadge(MainTab::StokListesi), 0);
        QCOMPARE(form.currentTab(), MainTab::StokListesi);
        QVERIFY(f->exits.isEmpty());
        QVERIFY(f->boxes.shown.isEmpty());
    }

    // A row whose CARINO is 0 cannot be chosen, by "Seç" or by double-click; "Vazgeç" ends the
    // process at once.
    void carinoZeroIsNotChosenAndVazgecEnds()
    {
        auto f = fixture(*m_personel2);
        Tseccari w(*f->window, noBalances);
        w.show();
        searchAccounts(w, u"YILDIZ"_s);
        w.cariler().setValue(0, w.cariler().fieldIndex(u"CARINO"), 0);
        QTest::mouseClick(w.sec(), Qt::LeftButton);
        w.grid()->rowActivated(0);
        QVERIFY(w.isVisible());
        QCOMPARE(w.result(), int(QDialog::Rejected));
        QCOMPARE(f->window->session().CARINO(), m_personel2->CARINO());
        QCOMPARE(f->window->session().carikod(), m_personel2->carikod());

        QTest::mouseClick(w.vazgec(), Qt::LeftButton);
        QCOMPARE(f->exits, QList<int> { 0 });
        QCOMPARE(f->window->session().CARINO(), m_personel2->CARINO());
    }

    // Each report is saved as rapor<report + account>.pdf in the documents folder, replacing an
    // old one, and opened; pdftotext reads it back. A report of size 0 or a failed one leaves no
    // file, shows nothing and opens nothing.
    void reportsWriteTheirFiles()
    {
        struct Case
        {
            const char *name;
            const TSonucBilgisi *staff;
            StaffReport report;
            int rowCarino; // the focused row's CARINO (-1: as the server gives it)
            QString file; // empty: no file
            QString title;
        };
        const RecordSet yildiz = askServer<RecordSet>(
            m_server, [&](TServerMethods1Client &p) { return p.CariAra(copyOf(*m_personel2), u"YILDIZ"_s); });
        const int dealer = yildiz.int32(0, yildiz.fieldIndex(u"CARINO"));
        const QString sessionFile = u"rapor%1.pdf"_s.arg(7 + m_personel2->CARINO());
        const Case cases[] = {
            { "summary", m_personel2.get(), StaffReport::AccountSummary, -1, u"rapor%1.pdf"_s.arg(6 + dealer),
                u"Cari Özeti"_s },
            { "purchases and sales", m_personel2.get(), StaffReport::PurchasesAndSales, -1, sessionFile,
                u"Cari Alış Satış Tablosu (Satıcılı)"_s },
            { "receivables", m_personel2.get(), StaffReport::AllReceivables, -1, u"rapor6.pdf"_s,
                u"Cari Toplu Alacak Vadeleri"_s },
            // Type 1 sends the user's name as the representative, who has no accounts: size 0.
            { "receivables of size 0", m_personel1.get(), StaffReport::AllReceivables, -1, {}, {} },
            // An account the server does not know: the report fails.
            { "failed", m_personel2.get(), StaffReport::AccountSummary, 999, {}, {} },
        };
        for (const Case &c : cases) {
            auto f = fixture(*c.staff);
            Tseccari w(*f->window, noBalances);
            w.show();
            searchAccounts(w, u"YILDIZ"_s);
            if (c.rowCarino >= 0)
                w.cariler().setValue(0, w.cariler().fieldIndex(u"CARINO"), c.rowCarino);
            const int carino = c.rowCarino >= 0 ? c.rowCarino : dealer;
            const QString stale = f->documents.filePath(
                reportFilePath({}, reportRequest(c.report, carino, {}, *c.staff, {}, {})).mid(1));
            QFile old(stale);
            QVERIFY(old.open(QIODevice::WriteOnly));
            old.write("eski rapor");
            old.close();
            bool twoDates = false;
            QStringList labels;
            w.runDateDialog = [&](Ttarihsec &d) {
                twoDates = d.twoDates();
                labels = { d.label1()->text(), d.label2()->text() };
                d.tarih1Edit()->setDate(QDate(2025, 1, 1));
                d.tarih2Edit()->setDate(QDate(2026, 12, 31));
                return true;
            };
            w.runReport(c.report);
            QCOMPARE(twoDates, c.report == StaffReport::PurchasesAndSales);
            QCOMPARE(labels, QStringList({ u"Tarih 1:"_s, u"Tarih 1:"_s }));
            QVERIFY(f->boxes.shown.isEmpty());
            if (c.file.isEmpty()) {
                QVERIFY2(!QFile::exists(stale), c.name);
                QVERIFY2(f->opened.isEmpty(), c.name);
                continue;
            }
            const QString path = f->documents.filePath(c.file);
            QCOMPARE(stale, path);
            QCOMPARE(f->opened, QStringList { path });
            QVERIFY2(pdfText(path).contains(c.title), c.name);
        }
    }

    // Reports that need an account do nothing without a focused row of CARINO above 0; a date
    // dialog not confirmed fetches nothing and keeps the old file.
    void reportsNeedTheirRowAndTheDate()
    {
        auto f = fixture(*m_personel2);
        Tseccari w(*f->window, noBalances);
        w.show();
        int asked = 0;
        w.runDateDialog = [&](Ttarihsec &) {
            ++asked;
            return false;
        };
        w.runReport(StaffReport::AccountSummary);
        w.runReport(StaffReport::PurchasesAndSales);
        QCOMPARE(asked, 0);
        const QString old = f->documents.filePath(u"rapor6.pdf"_s);
        QFile file(old);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        w.runReport(StaffReport::AllReceivables);
        QCOMPARE(asked, 1);
        QVERIFY(QFile::exists(old));
        QVERIFY(f->opened.isEmpty());
        const QStringList items = { t::accountSummaryItem(), t::balancesItem(), t::purchasesAndSalesItem(),
            t::allReceivablesItem() };
        QStringList shown;
        for (QAction *a : w.menu()->actions())
            shown << a->text();
        QCOMPARE(shown, items);
    }

    // "Bakiyelerini Göster" hands the balances window a copy carrying the row's account; the
    // session stays the staff user's.
    void balancesGetACopyWithTheRowsAccount()
    {
        auto f = fixture(*m_personel2);
        int carino = -1;
        bool opened = false;
        Tseccari w(*f->window, [&](QWidget *owner, qint32 account) {
            QCOMPARE(owner, &w);
            carino = account;
            if (opened)
                showAccountBalances(*f->window, owner, account);
        });
        w.show();
        w.showBalances();
        QCOMPARE(carino, -1); // no row
        searchAccounts(w, u"YILDIZ"_s);
        w.showBalances();
        QCOMPARE(carino, w.cariler().int32(0, w.cariler().fieldIndex(u"CARINO")));
        QCOMPARE(f->window->session().CARINO(), m_personel2->CARINO());

        // The balances window itself: the row's lines, maximised, with the staff columns.
        opened = true;
        int lines = -1;
        bool maximised = false, eldeki = false, ilkFiyat = false;
        whenModal<Tbakiyesiparisler>(this, [&](Tbakiyesiparisler &b) {
            lines = b.bakiyesepet().rowCount();
            maximised = b.isMaximized();
            eldeki = b.grid()->isColumnShown(b.grid()->columnOf(u"ELDEKI"));
            ilkFiyat = b.grid()->isColumnShown(b.grid()->columnOf(u"ILKFIYAT"));
            b.reject();
        });
        w.showBalances();
        const RecordSet expected = askServer<RecordSet>(
            m_server, [&](TServerMethods1Client &p) { return p.BakiyelerVer(carino); });
        QVERIFY(expected.rowCount() > 0);
        QCOMPARE(lines, expected.rowCount());
        QVERIFY(maximised);
        QVERIFY(eldeki);
        QVERIFY(ilkFiyat);
        QCOMPARE(f->window->session().CARINO(), m_personel2->CARINO());
        QVERIFY(f->boxes.shown.isEmpty());
    }
};

} // namespace morvex::test

QTEST_MAIN(morvex::test::StaffSelectionTest)
#include "staff_selection_test.moc"
