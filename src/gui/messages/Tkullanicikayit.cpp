/*
 * Implements the request dialog that collects company and user details and sends them as a request
 * mail over a remote connection. The constructor builds the form from kRows, with one QLineEdit
 * per RequestField stored at that field's index in m_fields. Ac opens it in teski mode and fills
 * the user name, the company name and, through a remote call, the address block; Yeni opens it
 * empty in tyeni mode. Sending checks the mandatory fields with firstMissingRequestField, builds
 * the mail with requestMail and sends it through runRemote, which maps the connection outcome to a
 * three-way result and shows failures.
 */
#include "gui/messages/Tkullanicikayit.h"

#include "core/records/TMobilCariBilgisi.h"
#include "core/records/TSonucBilgisi.h"
#include "core/remote/RemoteClone.h"
#include "core/remote/TServerMethods1Client.h"
#include "gui/common/MessageBoxes.h"
#include "gui/messages/MessagesTexts.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace Qt::StringLiterals;

namespace morvex {

namespace {

// The form's rows, top to bottom: a heading, or one or two fields after the first one's label.
struct FormRow
{
    enum Kind { Heading, Fields } kind;
    RequestField first = RequestField::firmaadi;
    std::optional<RequestField> second;
    // Set only on heading rows, where it is called to get the text. Field rows leave it null and
    // use first and second instead.
    QString (*heading)() = nullptr;
};

// Names each of the fourteen fields exactly once, so every m_fields slot gets an edit. texts() and
// field() rely on that.
const FormRow kRows[] = {
    { FormRow::Heading, {}, {}, &messagestexts::companyHeading },
    { FormRow::Fields, RequestField::firmaadi },
    { FormRow::Fields, RequestField::adres1 },
    { FormRow::Fields, RequestField::adres2 },
    { FormRow::Fields, RequestField::ilce, RequestField::sehir },
    { FormRow::Fields, RequestField::telefon, RequestField::fax },
    { FormRow::Fields, RequestField::vd, RequestField::vn },
    { FormRow::Heading, {}, {}, &messagestexts::userHeading },
    { FormRow::Fields, RequestField::yetkili },
    { FormRow::Fields, RequestField::kullaniciadi },
    { FormRow::Fields, RequestField::sifre },
    { FormRow::Fields, RequestField::mail },
    { FormRow::Fields, RequestField::kargoambar },
};

const char *fieldName(RequestField f)
{
    // Indexed by the enumerator's value, so the names must stay in RequestField's order. Each name
    // becomes the object name of that field's edit.
    static const char *const names[kRequestFieldCount] = { "firmaadi", "adres1", "adres2", "ilce", "sehir",
        "telefon", "fax", "vd", "vn", "yetkili", "kullaniciadi", "sifre", "mail", "kargoambar" };
    return names[static_cast<std::size_t>(f)];
}

QLabel *heading(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(u"heading"_s);
    QFont bold = label->font();
    bold.setBold(true);
    // The heading is bold and 15% larger, with 8 px above and 2 px below to separate the sections.
    bold.setPointSizeF(bold.pointSizeF() * 1.15);
    label->setFont(bold);
    label->setContentsMargins(0, 8, 0, 2);
    return label;
}

} // namespace

Tkullanicikayit::Tkullanicikayit(QWidget *owner, const TSonucBilgisi &session, const DataSnapConnection &bagc,
    MessagesEnvironment env, Durum durum)
    : QDialog(owner)
    , m_env(std::move(env))
    , m_durum(durum)
    , m_session(std::make_unique<TSonucBilgisi>())
    , m_connection(std::make_unique<RemoteClone>(bagc, m_env.openerPause))
    , m_identity(m_env.computerIdentity())
{
    m_session->Kopyala(session);
    setObjectName(u"kullanicikayit"_s);
    setWindowTitle(
        durum == Durum::teski ? messagestexts::passwordChangeCaption() : messagestexts::newUserCaption());

    auto *grid = new QGridLayout(this);
    // Column 0 holds labels, and columns 1 and 2 hold edits at least 210 wide each. Row 0 is the
    // computer id across all three columns.
    grid->setColumnMinimumWidth(1, 210);
    grid->setColumnMinimumWidth(2, 210);
    m_computerId = new QLabel(messagestexts::computerIdPrefix() + m_identity, this);
    m_computerId->setObjectName(u"bilgisayarid"_s);
    m_computerId->setTextInteractionFlags(Qt::TextSelectableByMouse);
    grid->addWidget(m_computerId, 0, 0, 1, 3);
    int row = 1;
    for (const FormRow &r : kRows) {
        if (r.kind == FormRow::Heading) {
            grid->addWidget(heading(r.heading(), this), row++, 0, 1, 3);
            continue;
        }
        grid->addWidget(new QLabel(messagestexts::requestLabel(r.first), this), row, 0);
        // A single field goes in column 1 and spans both edit columns; a pair puts one field in
        // each. For example, ilce and sehir share a row, while firmaadi alone spans columns 1..2
        // and its empty second is skipped.
        for (const auto &[f, column, span] :
            { std::tuple { std::optional(r.first), 1, r.second ? 1 : 2 }, std::tuple { r.second, 2, 1 } }) {
            if (!f)
                continue;
            auto *edit = new QLineEdit(this);
            edit->setObjectName(QString::fromLatin1(fieldName(*f)));
            m_fields[static_cast<std::size_t>(*f)] = edit;
            grid->addWidget(edit, row, column, 1, span);
        }
        ++row;
    }
    m_gonder = new QPushButton(messagestexts::send(), this);
    m_gonder->setObjectName(u"gonder"_s);
    m_kapat = new QPushButton(messagestexts::close(), this);
    m_kapat->setObjectName(u"kapat"_s);
    auto *buttons = new QHBoxLayout;
    for (QPushButton *b : { m_gonder, m_kapat }) {
        // With auto-default off, pressing Enter in a field does not trigger either button.
        b->setAutoDefault(false);
        b->setMinimumWidth(110);
    }
    buttons->addWidget(m_gonder);
    buttons->addStretch(1);
    buttons->addWidget(m_kapat);
    // kRows has thirteen entries, so row is 14 here: it becomes an 8 px spacer and the buttons go
    // on row 15.
    grid->setRowMinimumHeight(row++, 8);
    grid->addLayout(buttons, row, 0, 1, 3);

    connect(m_gonder, &QPushButton::clicked, this, &Tkullanicikayit::send);
    connect(m_kapat, &QPushButton::clicked, this, &Tkullanicikayit::close);
}

Tkullanicikayit::~Tkullanicikayit() = default;

std::unique_ptr<Tkullanicikayit> Tkullanicikayit::Ac(QWidget *owner, const TSonucBilgisi &session,
    const DataSnapConnection &bagc, const MessagesEnvironment &env)
{
    std::unique_ptr<Tkullanicikayit> window(new Tkullanicikayit(owner, session, bagc, env, Durum::teski));
    // The user and company names come from the session, before the remote prefill fills the
    // address block.
    window->field(RequestField::kullaniciadi)->setText(window->m_session->ADI());
    window->field(RequestField::firmaadi)->setText(window->m_session->CariAdi());
    // Only a failure during the remote call cancels opening; no connection or no account still
    // returns the window.
    if (!window->prefill())
        return nullptr;
    return window;
}

std::unique_ptr<Tkullanicikayit> Tkullanicikayit::Yeni(QWidget *owner, const TSonucBilgisi &session,
    const DataSnapConnection &bagc, const MessagesEnvironment &env)
{
    return std::unique_ptr<Tkullanicikayit>(new Tkullanicikayit(owner, session, bagc, env, Durum::tyeni));
}

Tkullanicikayit::Outcome Tkullanicikayit::runRemote(const std::function<void(TServerMethods1Client &)> &call)
{
    MessageBoxes &messages = *m_env.messages;
    // Any std::exception from the call is caught here, so prefill and send end with a message
    // rather than by exception.
    try {
        // A false result from run becomes NotOpened. The callback passed along shows the
        // connection failure message when run invokes it.
        return m_connection->run(call, [&messages] { showConnectionFailure(messages); }) ? Outcome::Done
                                                                                         : Outcome::NotOpened;
    } catch (const std::exception &) {
        // The server or the connection failed during the call.
        showConnectionFailure(messages);
        return Outcome::Failed;
    }
}

bool Tkullanicikayit::prefill()
{
    std::unique_ptr<TMobilCariBilgisi> account;
    const Outcome outcome = runRemote(
        [&](TServerMethods1Client &proxy) { account = proxy.MobilCariBilgisiGetir(0, m_identity); });
    if (outcome == Outcome::Failed)
        return false;
    if (!account)
        return true; // no connection, or no account for this computer: the address block stays empty
    using F = RequestField;
    const std::pair<F, QString> values[]
        = { { F::adres1, account->ADRES1() }, { F::adres2, account->ADRES2() }, { F::ilce, account->ILCE() },
              { F::sehir, account->SEHIR() }, { F::telefon, account->TEL1() }, { F::fax, account->FAX1() },
              { F::vd, account->VERGIDAIRESI() }, { F::vn, account->VERGINO() } };
    for (const auto &[f, value] : values)
        field(f)->setText(value);
    return true;
}

RequestTexts Tkullanicikayit::texts() const
{
    RequestTexts t;
    // Reads the edits by field index, so position i of the result holds the text of the
    // RequestField whose value is i.
    for (std::size_t i = 0; i < t.size(); ++i)
        t[i] = m_fields[i]->text();
    return t;
}

void Tkullanicikayit::send()
{
    const RequestTexts typed = texts();
    // The first empty mandatory field gets focus with its text selected, the warning is shown, and
    // nothing is sent.
    if (const auto missing = firstMissingRequestField(typed)) {
        QLineEdit *edit = field(*missing);
        edit->selectAll();
        edit->setFocus();
        showWarning(*m_env.messages, messagestexts::requestFieldMissing(*missing));
        return;
    }
    const MailFields request = requestMail(m_identity, m_durum, typed);
    // Success is reported only on Done. On NotOpened or Failed, the failure message comes from
    // runRemote's paths instead.
    if (runRemote([&request](TServerMethods1Client &proxy) { sendRequestMail(proxy, request); })
        == Outcome::Done)
        showInformation(*m_env.messages, messagestexts::requestSent());
}

void openPasswordChangeRequest(const MessagesEnvironment &env, QWidget *parent, const TSonucBilgisi &session,
    const DataSnapConnection &bagc)
{
    // Ac returns null when the prefill fails, and then no window opens. Otherwise the window runs
    // modally and is destroyed when the pointer goes out of scope.
    if (const auto window = Tkullanicikayit::Ac(parent, session, bagc, env))
        window->exec();
}

void openNewAccountRequest(const MessagesEnvironment &env, QWidget *parent, const TSonucBilgisi &session,
    const DataSnapConnection &bagc)
{
    // Yeni always returns a window, so it is dereferenced directly; the temporary pointer destroys
    // the dialog after exec returns.
    Tkullanicikayit::Yeni(parent, session, bagc, env)->exec();
}

} // namespace morvex
