#pragma once

#include "core/messages/FormChecks.h"
#include "core/messages/MailFields.h"
#include "gui/messages/MessagesEnvironment.h"

#include <QDialog>

#include <array>
#include <functional>
#include <memory>

class QLabel;
class QLineEdit;
class QPushButton;

namespace morvex {

class DataSnapConnection;
class RemoteClone;
class TServerMethods1Client;
class TSonucBilgisi;

// The account and password request form: company and user data, checked here and sent to the
// server with `MailGonserCari`, whose subject tells a new-user request (`tyeni`) from a
// password change (`teski`). Runs on the UI thread over the window's own connection clone; the
// window stays open after a send with every field kept.
class Tkullanicikayit : public QDialog
{
    Q_OBJECT
public:
    // Password change: the user and company names from the session, the address block from the
    // account registered to this computer. Null when fetching that account raised (a message
    // has been shown); the window is then not to be shown.
    static std::unique_ptr<Tkullanicikayit> Ac(QWidget *owner, const TSonucBilgisi &session,
        const DataSnapConnection &bagc, const MessagesEnvironment &env);
    // New-user request: every field empty.
    static std::unique_ptr<Tkullanicikayit> Yeni(QWidget *owner, const TSonucBilgisi &session,
        const DataSnapConnection &bagc, const MessagesEnvironment &env);
    ~Tkullanicikayit() override;

    Durum durum() const { return m_durum; }
    const QString &identity() const { return m_identity; }
    QLabel *computerId() const { return m_computerId; }
    QLineEdit *field(RequestField f) const { return m_fields[static_cast<std::size_t>(f)]; }
    QPushButton *gonder() const { return m_gonder; }
    QPushButton *kapat() const { return m_kapat; }
    RequestTexts texts() const;

    // "Gönder": checks the mandatory fields in order, then sends.
    void send();

private:
    Tkullanicikayit(QWidget *owner, const TSonucBilgisi &session, const DataSnapConnection &bagc,
        MessagesEnvironment env, Durum durum);
    enum class Outcome { Done, NotOpened, Failed };
    // `call` over the window's connection, opened with the reporting opener. A connection that
    // cannot be opened, or a call that raises, has been reported to the user.
    Outcome runRemote(const std::function<void(TServerMethods1Client &)> &call);
    // False when the remote call raised.
    bool prefill();

    MessagesEnvironment m_env;
    Durum m_durum;
    std::unique_ptr<TSonucBilgisi> m_session; // the window's private copy
    std::unique_ptr<RemoteClone> m_connection;
    QString m_identity;
    QLabel *m_computerId;
    std::array<QLineEdit *, kRequestFieldCount> m_fields {};
    QPushButton *m_gonder;
    QPushButton *m_kapat;
};

// The general menu's "Şifre Değiştirme İsteği" and the login's request for an unregistered
// computer: the window in its mode, modal, destroyed when it closes.
void openPasswordChangeRequest(const MessagesEnvironment &env, QWidget *parent, const TSonucBilgisi &session,
    const DataSnapConnection &bagc);
void openNewAccountRequest(const MessagesEnvironment &env, QWidget *parent, const TSonucBilgisi &session,
    const DataSnapConnection &bagc);

} // namespace morvex
