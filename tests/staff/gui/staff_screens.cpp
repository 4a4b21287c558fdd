// The customer selection with a list and its account panel, and the date dialog in both forms,
// rendered to PNG files in the build folder.
#include "StaffTestSupport.h"
#include "support/Screenshots.h"

#include <QDir>
#include <QGroupBox>

namespace morvex::test {

class StaffScreens : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        QLocale::setDefault(QLocale(QLocale::Turkish, QLocale::Turkey));
        m_folder = screensFolder(u"staff"_s);
        QVERIFY(!m_folder.isEmpty());
        QVERIFY(m_server.create(60));
        QVERIFY(m_server.start());
    }

    void selectionWithPanel()
    {
        const auto staff = m_server.session(u"DEMO-PERSONEL2"_s);
        QVERIFY(staff);
        StaffWindowFixture f(m_server, *staff);
        Tseccari w(*f.window, [](QWidget *, qint32) {});
        QVERIFY(w.load());
        w.resize(1266, 668); // a 1366 by 768 screen less 100 each way
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        searchAccounts(w, QString());
        w.grid()->focusRow(2);
        QVERIFY(w.panel()->isVisible());
        QVERIFY(f.boxes.shown.isEmpty());
        save(&w, u"cari-secimi.png"_s);
    }

    void dateDialogs()
    {
        for (bool two : { false, true }) {
            Ttarihsec d(QDate(2026, 6, 15));
            d.setTwoDates(two);
            d.show();
            QVERIFY(QTest::qWaitForWindowExposed(&d));
            save(&d, two ? u"tarih-sec-iki.png"_s : u"tarih-sec.png"_s);
        }
    }

private:
    void save(QWidget *widget, const QString &file) { QVERIFY(saveScreenshot(widget, m_folder, file)); }

    ReferenceServer m_server;
    QString m_folder;
};

} // namespace morvex::test

QTEST_MAIN(morvex::test::StaffScreens)
#include "staff_screens.moc"
