/*
 * Builds the modal message box that DialogMessageBoxes shows: an optional standard icon for the
 * kind, the text as plain text, and one button per requested flag in a fixed order. Each button
 * closes the box with its ModalResult code, except Help, which only emits helpRequested. The
 * default button takes Enter and the first focus. Escape returns the code of Cancel, No or Ok,
 * whichever is present first, and the window's close button returns Cancel. The box keeps a fixed
 * size and centres itself on the primary screen each time it is shown.
 */
#include "gui/common/MessageDialog.h"

#include <QApplication>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QVBoxLayout>

namespace morvex {

namespace {

// Button order on the box, as users of the old client know it.
constexpr MessageButton kButtonOrder[] = {
    MessageButton::Yes,
    MessageButton::No,
    MessageButton::Ok,
    MessageButton::Cancel,
    MessageButton::Abort,
    MessageButton::Retry,
    MessageButton::Ignore,
    MessageButton::NoToAll,
    MessageButton::YesToAll,
    MessageButton::Help,
};

// SP_CustomBase stands for no icon; the constructor leaves the icon out when it gets it.
QStyle::StandardPixmap iconFor(MessageKind kind)
{
    switch (kind) {
    case MessageKind::Warning: return QStyle::SP_MessageBoxWarning;
    case MessageKind::Error: return QStyle::SP_MessageBoxCritical;
    case MessageKind::Information: return QStyle::SP_MessageBoxInformation;
    case MessageKind::Question: return QStyle::SP_MessageBoxQuestion;
    case MessageKind::Plain: break;
    }
    return QStyle::SP_CustomBase;
}

} // namespace

MessageDialog::MessageDialog(const QString &text, MessageKind kind, MessageButtons buttons,
    MessageButton defaultButton, QWidget *parent)
    : QDialog(parent,
        Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
    , m_kind(kind)
{
    setObjectName(QStringLiteral("messageBox"));
    setModal(true);
    setWindowTitle(MessageTexts::title(kind));

    auto *textRow = new QHBoxLayout;
    if (iconFor(kind) != QStyle::SP_CustomBase) {
        auto *icon = new QLabel(this);
        icon->setObjectName(QStringLiteral("icon"));
        icon->setPixmap(style()->standardIcon(iconFor(kind)).pixmap(48, 48));
        icon->setAlignment(Qt::AlignTop);
        textRow->addWidget(icon);
    }
    auto *label = new QLabel(text, this);
    label->setObjectName(QStringLiteral("text"));
    QFont font = label->font();
    font.setPointSize(kTextPointSize);
    label->setFont(font);
    // Plain text, so markup characters in a message are shown as typed.
    label->setTextFormat(Qt::PlainText);
    // Texts of up to 60 characters stay on one line and widen the box instead.
    label->setWordWrap(text.size() > 60);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    textRow->addWidget(label, 1);

    auto *buttonRow = new QHBoxLayout;
    buttonRow->addStretch();
    // An empty set of buttons becomes OK, so m_buttons is never empty when front() is used below.
    if (!buttons)
        buttons = MessageButton::Ok;
    for (MessageButton which : kButtonOrder) {
        if (!buttons.testFlag(which))
            continue;
        auto *b = new QPushButton(MessageTexts::caption(which), this);
        b->setMinimumWidth(90);
        // Without auto-default, Enter always goes to the one default button, not to whichever
        // button has focus.
        b->setAutoDefault(false);
        buttonRow->addWidget(b);
        m_buttons.append({ which, b });
        if (which == MessageButton::Help) {
            connect(b, &QPushButton::clicked, this, &MessageDialog::helpRequested);
        } else {
            const int code = MessageTexts::result(which);
            // Each lambda keeps its own copy of the code for its button.
            connect(b, &QPushButton::clicked, this, [this, code] { done(code); });
        }
    }
    // If the requested default is not among the buttons, the first button in kButtonOrder order
    // takes its place.
    m_default = button(defaultButton);
    if (!m_default)
        m_default = m_buttons.front().second;
    m_default->setDefault(true);
    // The default button comes first in the focus chain so that it has the focus when the box opens.
    QWidget *previous = m_default;
    // The default button first, then the others in box order; for Yes|No with No as the default,
    // the chain is No, Yes.
    for (const auto &[which, b] : m_buttons) {
        if (b == m_default)
            continue;
        setTabOrder(previous, b);
        previous = b;
    }

    // For Yes|No, Escape gives No. With none of the three buttons, such as Yes alone, the result
    // keeps its initial value.
    if (buttons.testFlag(MessageButton::Cancel))
        m_escapeResult = ModalResult::Cancel;
    else if (buttons.testFlag(MessageButton::No))
        m_escapeResult = ModalResult::No;
    else if (buttons.testFlag(MessageButton::Ok))
        m_escapeResult = ModalResult::Ok;

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(18, 16, 18, 12);
    layout->setSpacing(16);
    layout->addLayout(textRow);
    layout->addLayout(buttonRow);
    // The dialog takes its layout's size hint and cannot be resized.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

QPushButton *MessageDialog::button(MessageButton which) const
{
    for (const auto &[w, b] : m_buttons) {
        if (w == which)
            return b;
    }
    return nullptr;
}

void MessageDialog::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Without a primary screen the box stays where the window system put it.
    if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        QRect frame = frameGeometry();
        frame.moveCenter(screen->availableGeometry().center());
        move(frame.topLeft());
    }
    // Set after the move, so the default button has focus however the window system placed the
    // box.
    m_default->setFocus(Qt::OtherFocusReason);
}

void MessageDialog::reject()
{
    // Escape (QDialog routes it here).
    done(m_escapeResult);
}

void MessageDialog::closeEvent(QCloseEvent *event)
{
    // Closing gives Cancel even when the box has no Cancel button, so a closed Yes/No box does not
    // give No.
    event->accept();
    done(ModalResult::Cancel);
}

int DialogMessageBoxes::show(
    const QString &text, MessageKind kind, MessageButtons buttons, MessageButton defaultButton)
{
    // Sounds: the desktop offers one beep, played for every kind except a plain box.
    if (kind != MessageKind::Plain)
        QApplication::beep();
    // A stack object with no parent; exec runs a nested event loop until a button, Escape or close
    // calls done.
    MessageDialog box(text, kind, buttons, defaultButton);
    return box.exec();
}

void DialogMessageBoxes::errorBeep()
{
    QApplication::beep();
}

} // namespace morvex
