// Renders the login window (typed in lower case) and the main window (as a dealer, as staff, in
// the winter theme, and the stock grid's headers at 1248 pixels) against the reference server to
// PNG files, for a look at what a dealer sees.
//   shell-screens <output folder>
#include "ShellTestSupport.h"

#include "core/records/TSonucBilgisi.h"
#include "gui/catalogue/StockTab.h"
#include "gui/grid/ColumnChooser.h"
#include "gui/grid/DataGrid.h"
#include "gui/shell/TForm1.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTimer>

using namespace Qt::StringLiterals;
using namespace morvex;
using namespace morvex::test;

namespace {

bool save(QWidget *w, const QString &path)
{
    QApplication::processEvents();
    const bool ok = w->grab().save(path);
    QTextStream(stdout) << (ok ? "wrote " : "could not write ") << path << Qt::endl;
    return ok;
}

// Types one character at a time, as a user does (the boxes' upper case applies to typing).
void type(QWidget *box, const QString &text)
{
    for (QChar c : text)
        QTest::sendKeyEvent(QTest::Click, box, Qt::Key_unknown, QString(c), Qt::NoModifier);
}

// Logs in through the real login window, the user name typed in lower case, then shows the main
// window at `width` by 768 pixels. With `gridPath`, the stock grid (headers first) is saved alone.
bool mainWindowScreen(ReferenceServer &server, const QString &identity, const QString &user, QDate day,
    const QString &search, const QString &path, int width = 1366, const QString &gridPath = {})
{
    TestEnvironment t;
    t.identity = identity;
    TForm1 w(t.make(u"127.0.0.1"_s, server.portText(), day));
    QTimer::singleShot(100, &w, [&] {
        auto *login = qobject_cast<Tgirisform *>(QApplication::activeModalWidget());
        if (!login)
            return;
        type(login->adi(), user.toLower());
        type(login->sifre(), u"1234"_s);
        login->giris()->click();
    });
    AdvertisementWatcher ads;
    if (!w.startUp())
        return false;
    w.resize(width, 768);
    w.show();
    w.setTabBadge(MainTab::Sepet, 3);
    w.setTabBadge(MainTab::Duyurular, 2);
    if (!search.isEmpty()) {
        QSignalSpy done(w.stockTab(), &StockTab::searchFinished);
        w.stockTab()->searchFor(search);
        done.wait(20000);
    }
    QTest::qWait(200);
    bool ok = save(&w, path);
    if (!gridPath.isEmpty()) {
        ok &= save(w.stockTab()->grid(), gridPath);
        // The column chooser beside it lists the same captions as the headers.
        ColumnChooser *chooser = w.stockTab()->grid()->showColumnChooser();
        ok &= save(chooser, QString(gridPath).replace(u".png"_s, u"-chooser.png"_s));
        chooser->close();
    }
    return ok;
}

} // namespace

int main(int argc, char *argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // As on a dealer's computer: Turkish separators in amounts.
    QLocale::setDefault(QLocale(QLocale::Turkish, QLocale::Turkey));
    const QString out = argc > 1 ? QString::fromLocal8Bit(argv[1]) : u"."_s;
    QDir().mkpath(out);

    ReferenceServer server;
    if (!server.create() || !server.bind(u"KIMLIK-BOLGE"_s, u"BOLGE"_s) || !server.start())
        return 1;

    bool ok = true;
    {
        TestEnvironment t;
        DataSnapConnection bagc;
        TSonucBilgisi bilgi;
        TForm1 host(t.make());
        Tgirisform login(bagc, bilgi, host, t.make());
        login.show();
        type(login.adi(), u"bayi0"_s);
        type(login.sifre(), u"1234"_s);
        ok &= save(&login, out + u"/login.png"_s);
    }
    ok &= mainWindowScreen(server, identityOf(DemoUser::Dealer), u"BAYI0"_s, QDate(2026, 6, 15), u"FREN"_s,
        out + u"/main-dealer.png"_s);
    ok &= mainWindowScreen(
        server, u"KIMLIK-BOLGE"_s, u"BOLGE"_s, QDate(2026, 6, 15), u"FREN"_s, out + u"/main-staff.png"_s);
    ok &= mainWindowScreen(server, identityOf(DemoUser::Dealer), u"BAYI0"_s, QDate(2026, 12, 28), QString(),
        out + u"/main-winter.png"_s);
    ok &= mainWindowScreen(server, identityOf(DemoUser::Dealer), u"BAYI0"_s, QDate(2026, 6, 15), u"FREN"_s,
        out + u"/main-dealer-1248.png"_s, 1248, out + u"/stock-grid-dealer-1248.png"_s);
    ok &= mainWindowScreen(server, u"KIMLIK-BOLGE"_s, u"BOLGE"_s, QDate(2026, 6, 15), u"FREN"_s,
        out + u"/main-staff-1248.png"_s, 1248, out + u"/stock-grid-staff-1248.png"_s);
    return ok ? 0 : 1;
}
