#pragma once

#include "support/CountingListener.h"
#include "support/MainWindowFixture.h"

#include "core/data/RecordSet.h"
#include "core/remote/RemoteClone.h"
#include "core/remote/TServerMethods1Client.h"
#include "gui/grid/DataGrid.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QMenu>
#include <QTimer>

#include <functional>

namespace morvex::test {

using namespace Qt::StringLiterals;

// The demo identities by customer type.
inline QString identityOfType(int musteriTipi)
{
    switch (musteriTipi) {
    case 1: return u"DEMO-PERSONEL1"_s;
    case 2: return u"DEMO-PERSONEL2"_s;
    case 3: return u"DEMO-BAYI3"_s;
    case 4: return u"DEMO-BAYI4"_s;
    default: return identityOf(DemoUser::Dealer);
    }
}

// The session of a user of `musteriTipi` working for `carino` (staff users choose the dealer's
// account as the customer selection would).
inline std::unique_ptr<TSonucBilgisi> sessionOfType(
    const ReferenceServer &server, int musteriTipi, int carino)
{
    std::unique_ptr<TSonucBilgisi> session = server.session(identityOfType(musteriTipi));
    if (session && (musteriTipi == 1 || musteriTipi == 2))
        session->setCARINO(carino);
    return session;
}

// A result fetched afresh over its own connection: what the server has stored.
inline RecordSet fetch(
    const ReferenceServer &server, const std::function<RecordSet(TServerMethods1Client &)> &call)
{
    RecordSet result;
    // As staff, who may read every account.
    callWithProxy(
        *server.connection(DemoUser::Staff1), [&](TServerMethods1Client &proxy) { result = call(proxy); });
    return result;
}

// Runs `act` on the next modal window that opens (then closes it unless `act` did), while the
// caller's code that opens it runs. The window's class name is recorded.
class ModalCatcher
{
public:
    explicit ModalCatcher(std::function<void(QDialog *)> act = {})
        : m_act(std::move(act))
    {
        m_timer.setInterval(10);
        QObject::connect(&m_timer, &QTimer::timeout, &m_timer, [this] {
            auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
            if (!dialog || dialog == m_last)
                return;
            m_last = dialog;
            m_names.append(dialog->objectName());
            if (m_act)
                m_act(dialog);
            if (dialog->isVisible())
                dialog->reject();
        });
        m_timer.start();
    }
    QStringList names() const { return m_names; }

private:
    std::function<void(QDialog *)> m_act;
    QTimer m_timer;
    QPointer<QDialog> m_last;
    QStringList m_names;
};

inline int field(const RecordSet &set, QStringView name)
{
    return set.fieldIndex(name);
}

inline QAction *actionOf(QMenu *menu, const QString &text)
{
    for (QAction *a : menu->actions()) {
        if (a->text() == text)
            return a;
    }
    qFatal("no menu item %s", qPrintable(text));
}

// The reference server over a fresh demo database, amounts shown as in Turkey, and the demo
// dealer's session. Called from each test's initTestCase.
inline bool startDemo(ReferenceServer &server, std::unique_ptr<TSonucBilgisi> &dealer)
{
    QLocale::setDefault(QLocale(QLocale::Turkish, QLocale::Turkey));
    if (!server.create() || !server.start())
        return false;
    dealer = server.session();
    return dealer != nullptr;
}

} // namespace morvex::test
