/*
 * Lets the user write a subject and a body and hands them to the server as a mail about the
 * account registered to this computer. The constructor builds the form and a clone of the main
 * connection. send checks the fields, disables "Gönder" and starts a BackgroundLoad whose worker
 * looks up the account and sends the mail. finished then runs on the UI thread, shows the result
 * and enables the button again. The disabled button is the only sending flag: isSending,
 * closeEvent and reject all read it to keep the window open until the result is shown.
 */
#include "gui/messages/Tmailform.h"

#include "core/messages/CommaText.h"
#include "core/messages/FormChecks.h"
#include "core/messages/MailFields.h"
#include "core/records/TMobilCariBilgisi.h"
#include "core/remote/RemoteClone.h"
#include "core/remote/TServerMethods1Client.h"
#include "gui/common/BackgroundLoad.h"
#include "gui/common/MessageBoxes.h"
#include "gui/common/RemoteCalls.h"
#include "gui/messages/MessagesTexts.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

using namespace Qt::StringLiterals;

namespace morvex {

namespace {

// The account this computer is registered to is unknown: nothing is sent.
struct NoAccount : std::runtime_error
{
    NoAccount()
        : std::runtime_error("no account for this computer")
    {
    }
};

} // namespace

Tmailform::Tmailform(QWidget *owner, const DataSnapConnection &bagc, MessagesEnvironment env)
    : QDialog(owner)
    , m_env(std::move(env))
    , m_connection(std::make_shared<RemoteClone>(bagc, m_env.openerPause))
{
    setObjectName(u"mailform"_s);
    setWindowTitle(messagestexts::mailCaption());
    resize(620, 440);

    m_baslik = new QLineEdit(this);
    m_baslik->setObjectName(u"baslik"_s);
    m_konu = new QPlainTextEdit(this);
    m_konu->setObjectName(u"konu"_s);
    // No wrapping, so each typed line stays one line of the body, which is later split into its
    // lines.
    m_konu->setLineWrapMode(QPlainTextEdit::NoWrap);
    m_konu->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_konu->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_gonder = new QPushButton(messagestexts::send(), this);
    m_gonder->setObjectName(u"gonder"_s);
    m_kapat = new QPushButton(messagestexts::close(), this);
    m_kapat->setObjectName(u"kapat"_s);
    for (QPushButton *b : { m_gonder, m_kapat }) {
        b->setAutoDefault(false);
        b->setMinimumWidth(110);
    }

    auto *grid = new QGridLayout(this);
    grid->addWidget(new QLabel(messagestexts::mailSubjectLabel(), this), 0, 0);
    grid->addWidget(m_baslik, 0, 1);
    auto *bodyLabel = new QLabel(messagestexts::mailBodyLabel(), this);
    grid->addWidget(bodyLabel, 1, 0, Qt::AlignTop);
    grid->addWidget(m_konu, 1, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_gonder);
    buttons->addStretch(1);
    buttons->addWidget(m_kapat);
    grid->addLayout(buttons, 2, 0, 1, 2);
    grid->setRowStretch(1, 1);

    m_send = new BackgroundLoad(*m_env.messages, this);
    // The send shows its own result messages.
    m_send->setReportsFailure(false);
    connect(m_gonder, &QPushButton::clicked, this, &Tmailform::send);
    connect(m_kapat, &QPushButton::clicked, this, &Tmailform::close);
}

Tmailform::~Tmailform()
{
    // A running send is waited for before the widgets go.
    delete m_send;
}

bool Tmailform::isSending() const
{
    // "Gönder" stays disabled from the start of a send until its result has been shown.
    return !m_gonder->isEnabled();
}

void Tmailform::send()
{
    // A second click while a send runs is ignored rather than starting a parallel send.
    if (isSending())
        return;
    // Only the first missing field is reported; it is selected and focused so the user can type
    // over it.
    if (const auto missing = firstMissingMailField(m_baslik->text(), m_konu->toPlainText())) {
        if (*missing == MailField::baslik) {
            m_baslik->selectAll();
            m_baslik->setFocus();
            showWarning(*m_env.messages, messagestexts::enterSubject());
        } else {
            m_konu->selectAll();
            m_konu->setFocus();
            showWarning(*m_env.messages, messagestexts::enterBody());
        }
        return;
    }
    // Disabled before the worker starts, so isSending is already true for any close or click that
    // follows.
    m_gonder->setEnabled(false);
    const QString baslik = m_baslik->text();
    // The texts are read here on the UI thread; the worker gets plain copies, never the widgets.
    // The body goes as its lines joined by commaText, not as the raw text.
    const QString konu = commaText(memoLines(m_konu->toPlainText()));
    const FailureReporter report = reportOnUiThread(this, *m_env.messages);
    m_send->start(
        [connection = m_connection, identity = m_env.computerIdentity, baslik, konu, report] {
            return connection->run(
                [&](TServerMethods1Client &proxy) {
                    // The computer identity is worked out on the worker, inside the open
                    // connection.
                    const QString idsi = identity();
                    const auto account = proxy.MobilCariBilgisiGetir(0, idsi);
                    // With no account for this computer, throwing ends the call before any mail is
                    // sent.
                    if (!account)
                        throw NoAccount();
                    sendAccountMail(proxy, accountMail(idsi, baslik, *account), konu);
                },
                report);
        },
        [this](bool succeeded) { finished(succeeded); });
}

void Tmailform::finished(bool succeeded)
{
    if (succeeded)
        showInformation(*m_env.messages, messagestexts::mailSent());
    else
        showError(*m_env.messages, messagestexts::mailFailed());
    // Enabling the button again after the message has been shown is what ends the sending state.
    m_gonder->setEnabled(true);
    Q_EMIT sendFinished(succeeded);
}

void Tmailform::closeEvent(QCloseEvent *event)
{
    if (isSending())
        event->ignore();
    else
        QDialog::closeEvent(event);
}

void Tmailform::reject()
{
    // Escape reaches the dialog through reject, so it is held back during a send just like the
    // close button.
    if (!isSending())
        QDialog::reject();
}

void openMailWindow(
    const MessagesEnvironment &env, QWidget *parent, const TSonucBilgisi &, const DataSnapConnection &bagc)
{
    // A stack object run with exec, so it is modal and is destroyed, waiting for any running send,
    // when exec returns.
    Tmailform window(parent, bagc, env);
    window.exec();
}

} // namespace morvex
