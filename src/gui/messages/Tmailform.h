#pragma once

#include "gui/messages/MessagesEnvironment.h"

#include <QDialog>

#include <memory>

class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace morvex {

class BackgroundLoad;
class DataSnapConnection;
class RemoteClone;
class TSonucBilgisi;

// "Mail Gönder": a subject and a message to the distributor, handed to the server with the
// account registered to this computer. The send runs in the background over the window's own
// connection clone; meanwhile the window cannot be closed. Fields are kept after a send.
class Tmailform : public QDialog
{
    Q_OBJECT
public:
    // `Ac`: the window with its own clone of the main connection `bagc`.
    Tmailform(QWidget *owner, const DataSnapConnection &bagc, MessagesEnvironment env);
    ~Tmailform() override;

    QLineEdit *baslik() const { return m_baslik; }
    QPlainTextEdit *konu() const { return m_konu; }
    QPushButton *gonder() const { return m_gonder; }
    QPushButton *kapat() const { return m_kapat; }
    bool isSending() const;

    // "Gönder": checks the subject and the message, then starts the send.
    void send();

Q_SIGNALS:
    // The send's result has been shown.
    void sendFinished(bool succeeded);

protected:
    void closeEvent(QCloseEvent *event) override;
    void reject() override;

private:
    void finished(bool succeeded);

    MessagesEnvironment m_env;
    std::shared_ptr<RemoteClone> m_connection; // shared with a running send
    QLineEdit *m_baslik;
    QPlainTextEdit *m_konu;
    QPushButton *m_gonder;
    QPushButton *m_kapat;
    BackgroundLoad *m_send;
};

// The general menu's "Mail Gönder": the window, modal, destroyed when it closes. The mail
// describes the account registered to this computer, not the session's.
void openMailWindow(const MessagesEnvironment &env, QWidget *parent, const TSonucBilgisi &session,
    const DataSnapConnection &bagc);

} // namespace morvex
