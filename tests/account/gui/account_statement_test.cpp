/*
 * Checks the account statement tab, and the document windows it opens, against the demo server.
 * initTestCase keeps the dealer's statement rows in m_rows. init then logs in a new window before
 * every test, shows the statement tab, requires a successful loadFinished and keeps the tab in
 * m_tab, and cleanup drops the window. The tests recompute the running balance and footer from the
 * server rows, check which window each document type opens, and compare invoice totals with the
 * server's invoice footer. They also check that a failed reload keeps the rows already loaded.
 */
#include "AccountTestSupport.h"

#include "core/account/Statement.h"
#include "core/data/NumberFormat.h"
#include "gui/account/AccountPanels.h"
#include "gui/account/AccountWindows.h"
#include "gui/account/StatementTab.h"
#include "gui/account/Tayrinti_fatura.h"
#include "gui/account/Tayrinti_tahsilat.h"

#include <QAction>
#include <QMenu>

using namespace Qt::StringLiterals;

namespace morvex::test {

class StatementTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(startDemo(m_server, m_dealer));
        m_rows
            = fetch(m_server, [&](TServerMethods1Client &p) { return p.CariEkstreVer(m_dealer->CARINO()); });
        QVERIFY(m_rows.rowCount() > 3);
    }

    void init()
    {
        m_ui = std::make_unique<MainWindowFixture>(m_server.port());
        m_ui->logIn(*m_dealer);
        m_ui->window->resize(1280, 800);
        m_ui->window->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_ui->window.get()));
        m_tab = static_cast<StatementTab *>(m_ui->window->tab(MainTab::CariEkstre));
        QSignalSpy finished(m_tab, &StatementTab::loadFinished);
        m_ui->window->showTab(MainTab::CariEkstre);
        QVERIFY(!finished.isEmpty() || finished.wait(30000));
        // The first argument of loadFinished must be true, so every test starts from loaded rows.
        QCOMPARE(finished.first().first().toBool(), true);
    }

    void cleanup() { m_ui.reset(); }

    void rowsCarryTheRunningBalanceAndItsSide()
    {
        const RecordSet &set = m_tab->EKSTRE();
        QCOMPARE(set.rowCount(), m_rows.rowCount());
        // The balance accumulates debit minus credit row by row. Rows of (100, 0) and (0, 30), for
        // example, give 100 and then 70. The exact double comparison holds only if the tab adds
        // them in the same order.
        double balance = 0, debit = 0, credit = 0;
        for (int row = 0; row < set.rowCount(); ++row) {
            const double borc = m_rows.real(row, field(m_rows, u"BORC"));
            const double alacak = m_rows.real(row, field(m_rows, u"ALACAK"));
            balance += borc - alacak;
            debit += borc;
            credit += alacak;
            QCOMPARE(set.real(row, field(set, u"BAKIYE")), balance);
            // Each row's D column holds the side mark of its own running balance.
            QCOMPARE(set.text(row, field(set, u"D")), balanceSideMark(balance));
        }
        QCOMPARE(set.field(field(set, u"BAKIYE")).displayPattern, floatDisplayPattern());
        DataGrid *grid = m_tab->grid();
        // The footer is built from the total debit and total credit, not from the last row's
        // balance.
        const StatementFooter footer = statementFooter(debit, credit);
        QCOMPARE(grid->footerText(grid->columnOf(u"BAKIYE")), footer.balanceText);
        QCOMPARE(grid->footerText(grid->columnOf(u"D")), footer.side);
        QVERIFY(!footer.side.trimmed().isEmpty()); // the demo dealer owes or is owed something
        QCOMPARE(grid->gridColumn(grid->columnOf(u"D")).headerText(), u"D"_s);
    }

    void aRowOpensTheDocumentItsTypeNames()
    {
        QHash<QString, QString> opened; // TURADI -> window
        QHash<QString, int> rowOf;
        // A later row with the same type name overwrites an earlier one, so one row per document
        // type is tried.
        for (int row = 0; row < m_rows.rowCount(); ++row)
            rowOf.insert(m_rows.text(row, field(m_rows, u"TURADI")), row);
        QVERIFY(rowOf.contains(u"Tahsilat"_s));
        QVERIFY(rowOf.contains(u"Satış Faturası"_s));
        for (auto it = rowOf.cbegin(); it != rowOf.cend(); ++it) {
            QVERIFY(m_tab->grid()->focusRow(it.value()));
            ModalCatcher catcher;
            actionOf(m_tab->menu(), u"Hareket İncele"_s)->trigger();
            // value(0) yields an empty string when no dialog opened, which is the expected result
            // for types that map to no window.
            opened.insert(it.key(), catcher.names().value(0));
        }
        for (auto it = opened.cbegin(); it != opened.cend(); ++it) {
            // "Tahsilat" and "Tediye" open the collection window, and any name containing "Fatura"
            // opens the invoice window. Every other type must open nothing.
            const QString expected = it.key() == u"Tahsilat"_s || it.key() == u"Tediye"_s
                ? u"Tayrinti_tahsilat"_s
                : it.key().contains(u"Fatura"_s) ? u"Tayrinti_fatura"_s
                                                 : QString();
            QCOMPARE(it.value(), expected);
        }
        QVERIFY(m_ui->boxes.shown.isEmpty());

        ModalCatcher none;
        // Matching is case-sensitive, so lowercase "tahsilat" opens nothing, and neither does
        // "Virman".
        showStatementDocument(*m_ui->window, m_ui->window.get(), u"tahsilat", 1);
        showStatementDocument(*m_ui->window, m_ui->window.get(), u"Virman", 1);
        QTest::qWait(30);
        QVERIFY(none.names().isEmpty());
    }

    void invoiceShowsTheServersTotalsAndHeader()
    {
        int idno = 0;
        for (int row = 0; row < m_rows.rowCount() && !idno; ++row) {
            if (m_rows.text(row, field(m_rows, u"TURADI")).contains(u"Fatura"_s))
                idno = m_rows.int32(row, field(m_rows, u"IDNO"));
        }
        QVERIFY(idno);
        const RecordSet alt
            = fetch(m_server, [&](TServerMethods1Client &p) { return p.FaturaAltGetir(idno); });
        // An invoice has exactly one footer row holding its totals.
        QCOMPARE(alt.rowCount(), 1);
        Tayrinti_fatura window(*m_ui->window, { idno }, m_ui->window.get());
        QVERIFY(window.load());
        QVERIFY(window.fatura().rowCount() > 0);
        const NumberFormat money = NumberFormat::parse(floatDisplayPattern());
        const QStringView fields[] = { u"TOPLAM", u"TOPLAMINDIRIM", u"MATRAH", u"KDVTUTAR", u"KDVDAHIL" };
        // The five total boxes must show the footer's amounts, in the order of fields, formatted
        // with the common float pattern.
        for (int i = 0; i < 5; ++i)
            QCOMPARE(window.totals()->value(i), money.format(alt.real(0, field(alt, fields[i]))));
        // Header slot 3 shows the document number taken from the first invoice line.
        QCOMPARE(window.header()->value(3), window.fatura().text(0, field(window.fatura(), u"EVRAKNO")));
        QVERIFY(!window.header()->value(0).isEmpty());
        const QSize screen = m_ui->window->screen()->geometry().size();
        // The invoice window is 80 narrower and 150 shorter than the screen.
        QCOMPARE(window.size(), QSize(screen.width() - 80, screen.height() - 150));
    }

    void collectionShowsItsRows()
    {
        int idno = 0;
        for (int row = 0; row < m_rows.rowCount() && !idno; ++row) {
            if (m_rows.text(row, field(m_rows, u"TURADI")) == u"Tahsilat"_s)
                idno = m_rows.int32(row, field(m_rows, u"IDNO"));
        }
        Tayrinti_tahsilat window(*m_ui->window, { idno }, m_ui->window.get());
        QVERIFY(window.load());
        QVERIFY(window.TAH().rowCount() > 0);
        QCOMPARE(window.TAH().field(field(window.TAH(), u"Tutar")).displayPattern, floatDisplayPattern());
        // The description column is shown, while the Kur column is neither shown nor offered.
        QVERIFY(window.grid()->isColumnShown(window.grid()->columnOf(u"Açıklama")));
        QVERIFY(!window.grid()->isColumnShown(window.grid()->columnOf(u"Kur")));
        QVERIFY(!window.grid()->isColumnOffered(window.grid()->columnOf(u"Kur")));
    }

    void aFailedLoadSaysSoAndKeepsTheBalances()
    {
        CountingListener dead;
        // Pointing the window at this listener's port makes the reload fail with the
        // connection-failure message.
        m_ui->pointAt(dead.port());
        QSignalSpy finished(m_tab, &StatementTab::loadFinished);
        QVERIFY(m_tab->load());
        QVERIFY(finished.wait(30000));
        QCOMPARE(finished.first().first().toBool(), false);
        QCOMPARE(
            m_ui->boxes.texts(), QStringList { QStringView(MessageTexts::connectionFailure).toString() });
        const RecordSet &set = m_tab->EKSTRE();
        QCOMPARE(set.rowCount(), m_rows.rowCount());
        // The kept rows still pair each balance with its side mark.
        QCOMPARE(set.text(0, field(set, u"D")), balanceSideMark(set.real(0, field(set, u"BAKIYE"))));

        // A document whose load fails opens nothing (nothing listens on the port now).
        m_ui->pointAt(deadPort());
        ModalCatcher catcher;
        showStatementDocument(*m_ui->window, m_ui->window.get(), u"Tahsilat", 1);
        QTest::qWait(30);
        QVERIFY(catcher.names().isEmpty());
        // Two boxes in all: one from the failed reload above and one from the failed document
        // load.
        QCOMPARE(m_ui->boxes.shown.size(), 2);
    }

private:
    ReferenceServer m_server;
    std::unique_ptr<TSonucBilgisi> m_dealer;
    RecordSet m_rows;
    std::unique_ptr<MainWindowFixture> m_ui;
    StatementTab *m_tab = nullptr;
};

} // namespace morvex::test

QTEST_MAIN(morvex::test::StatementTest)
#include "account_statement_test.moc"
