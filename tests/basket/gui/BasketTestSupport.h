#pragma once

#include "core/remote/RemoteClone.h"
#include "core/remote/TServerMethods1Client.h"
#include "support/MainWindowFixture.h"

#include "gui/basket/BasketTab.h"
#include "gui/basket/ChoiceGroup.h"
#include "gui/basket/TONAYSIP.h"
#include "gui/grid/DataGrid.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

namespace morvex::test {

using namespace Qt::StringLiterals;

// The server's side of the basket and orders, read and changed over a connection of the test's
// own (what the dealer's screens do not show).
class ServerView
{
public:
    explicit ServerView(const ReferenceServer &server)
    {
        m_connection.setHostName(u"127.0.0.1"_s);
        m_connection.setPort(server.portText());
        // As staff, who may read and change every account's basket.
        m_connection.setCredentials(userName(DemoUser::Staff1), kDemoPassword);
    }

    RecordSet basket(int carino)
    {
        RecordSet lines;
        run([&](TServerMethods1Client &p) { lines = p.SepetVer(carino); });
        return lines;
    }
    RecordSet orders(int carino)
    {
        RecordSet list;
        run([&](TServerMethods1Client &p) { list = p.OncekiSiparisler2(carino); });
        return list;
    }
    void select(int sirano, int secim)
    {
        run([&](TServerMethods1Client &p) { p.SepetSecimGuncelle(sirano, secim); });
    }

private:
    void run(const std::function<void(TServerMethods1Client &)> &call) { callWithProxy(m_connection, call); }

    DataSnapConnection m_connection;
};

// Clicks an entry of `teslimbox` or `boxkargo` as the dealer would.
inline void clickChoice(ChoiceGroup *group, int index)
{
    QAbstractButton *button = group->button(index);
    QVERIFY(button);
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(8, button->height() / 2));
    QCOMPARE(group->selectedIndex(), index);
}

// Answers the next confirmation window TONAYSIP with "Evet" or "Hayır" once it is shown, and
// keeps the summary it showed. Any later confirmation is answered with "Hayır" and counted.
class ConfirmationAnswer : public QObject
{
public:
    explicit ConfirmationAnswer(bool yes)
        : m_yes(yes)
    {
        m_timer.setInterval(10);
        QObject::connect(&m_timer, &QTimer::timeout, this, [this] {
            auto *window = qobject_cast<TONAYSIP *>(QApplication::activeModalWidget());
            if (!window || !window->isVisible())
                return;
            ++shown;
            summary = window->summary();
            shownText = window->summaryArea()->text();
            (m_yes && shown == 1 ? window->evet() : window->hayir())->click();
        });
        m_timer.start();
    }

    int shown = 0;
    QString summary; // as sent
    QString shownText; // as the summary area shows it

private:
    bool m_yes;
    QTimer m_timer;
};

} // namespace morvex::test
