// The start-up notices as a dealer sees them, written to <build>/screens/notices: the main
// window after the start-up load (notice line, banner, rates, badges), the opening
// advertisement window, the announcements tab (a picture row and the row without a picture),
// and both tickers where their round starts again.
#include "NoticesTestSupport.h"

#include "gui/common/BackgroundLoad.h"
#include "gui/notices/AnnouncementsTab.h"
#include "gui/notices/Tacilisreklam.h"
#include "gui/notices/Ticker.h"
#include "support/Screenshots.h"

#include <QSignalSpy>
#include <QTableWidget>

using namespace Qt::StringLiterals;
using namespace morvex;
using namespace morvex::test;

class NoticesScreens : public QObject
{
    Q_OBJECT

    ReferenceServer m_server;
    QString m_folder;

    bool save(QWidget *widget, const QString &file) { return saveScreenshot(widget, m_folder, file); }

    std::unique_ptr<MainWindowFixture> mainWindow()
    {
        auto fx = std::make_unique<MainWindowFixture>(m_server.port());
        if (!fx->logInAs(m_server, DemoUser::Dealer))
            return nullptr;
        fx->window->setSellerLabels();
        fx->window->resize(1366, 768);
        fx->window->show();
        return fx;
    }

private Q_SLOTS:
    void initTestCase()
    {
        QLocale::setDefault(QLocale(QLocale::Turkish, QLocale::Turkey));
        m_folder = screensFolder(u"notices"_s);
        QVERIFY(!m_folder.isEmpty());
        QVERIFY(m_server.create());
        QVERIFY(m_server.start());
    }

    void mainWindowAfterStartUp()
    {
        const auto fx = mainWindow();
        QVERIFY(fx);
        QSignalSpy finished(fx->window->startupLoad(), &BackgroundLoad::finished);
        AdvertisementWatcher ads;
        fx->window->startStartupLoad();
        QVERIFY(finished.wait(60000));
        QCOMPARE(ads.shown, 1);
        // The notice line as it stands once its start has crossed most of the window.
        Ticker *lower = fx->window->lowerTicker();
        lower->stop();
        lower->scrollBy(lower->width() - 40);
        fx->window->upperTicker()->stop();
        QVERIFY(save(fx->window.get(), u"main-window-notices.png"_s));

        // Where each ticker's round starts again: no seam between the end and the start.
        lower->scrollBy(
            lower->cycleWidth() - lower->width() / 2 - (lower->width() - 40) % lower->cycleWidth());
        QVERIFY(save(lower, u"lower-ticker-round.png"_s));
        Ticker *upper = fx->window->upperTicker();
        upper->scrollBy(upper->cycleWidth() + upper->width() / 2);
        QVERIFY(save(upper, u"upper-ticker-round.png"_s));
    }

    void advertisementWindow()
    {
        const auto fx = mainWindow();
        QVERIFY(fx);
        Tacilisreklam ad(*fx->window, fx->window.get());
        QSignalSpy loaded(&ad, &Tacilisreklam::pageLoaded);
        ad.show();
        QVERIFY(loaded.wait(30000));
        QVERIFY(save(&ad, u"advertisement.png"_s));
        ad.sonraki()->click();
        QVERIFY(loaded.wait(30000));
        QVERIFY(save(&ad, u"advertisement-page-2.png"_s));
    }

    void announcementsTab()
    {
        const auto fx = mainWindow();
        QVERIFY(fx);
        auto *tab = static_cast<AnnouncementsTab *>(fx->window->tab(MainTab::Duyurular));
        QSignalSpy loaded(tab, &AnnouncementsTab::loadFinished);
        fx->window->showTab(MainTab::Duyurular);
        QVERIFY(loaded.wait(30000));
        QVERIFY(save(fx->window.get(), u"announcements.png"_s));
        tab->grid()->scrollToBottom();
        tab->grid()->setCurrentCell(tab->grid()->rowCount() - 1, 0);
        QVERIFY(save(fx->window.get(), u"announcements-without-picture.png"_s));
    }
};

QTEST_MAIN(NoticesScreens)
#include "notices_screens_test.moc"
