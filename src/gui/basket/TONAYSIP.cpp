/*
 * Builds the modal order confirmation window: a boxed summary in a bold fixed-pitch font, the
 * question below it, and Evet and Hayır wired to accept and reject. setSummary keeps the text
 * exactly as given for summary() and shows a copy with CR LF turned into plain line breaks. When a
 * parent is given, the window is sized and then centred over the parent's top-level window.
 */
#include "gui/basket/TONAYSIP.h"

#include "gui/basket/BasketTexts.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace morvex {

TONAYSIP::TONAYSIP(QWidget *parent)
    : QDialog(parent, Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName(u"ONAYSIP"_s);
    setWindowTitle(baskettexts::confirmationCaption());
    setModal(true);

    auto *frame = new QFrame(this);
    frame->setObjectName(u"summaryFrame"_s);
    frame->setFrameShape(QFrame::Box);
    // The label is placed by hand inside this frame, not by a layout, so its room follows this
    // fixed size.
    frame->setFixedSize(470, 171);
    m_summary = new QLabel(frame);
    m_summary->setObjectName(u"summary"_s);
    QFont mono(u"Courier New"_s);
    mono.setStyleHint(QFont::TypeWriter);
    mono.setFixedPitch(true);
    mono.setBold(true);
    mono.setPixelSize(13);
    m_summary->setFont(mono);
    // Plain text keeps a summary that contains '<' from being read as rich text.
    m_summary->setTextFormat(Qt::PlainText);
    m_summary->setWordWrap(false);
    m_summary->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_summary->setGeometry(frame->contentsRect().adjusted(4, 4, -4, -4));

    auto *question = new QLabel(baskettexts::confirmationQuestion(), this);
    question->setObjectName(u"question"_s);
    QFont bold = question->font();
    bold.setBold(true);
    question->setFont(bold);
    question->setAlignment(Qt::AlignCenter);
    question->setWordWrap(true);

    m_evet = new QPushButton(baskettexts::yes(), this);
    m_evet->setObjectName(u"evet"_s);
    m_hayir = new QPushButton(baskettexts::no(), this);
    m_hayir->setObjectName(u"hayir"_s);
    connect(m_evet, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_hayir, &QPushButton::clicked, this, &QDialog::reject);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_evet);
    buttons->addSpacing(40);
    buttons->addWidget(m_hayir);
    buttons->addStretch(1);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(10, 10, 10, 10);
    layout->addWidget(frame);
    layout->addWidget(question);
    layout->addLayout(buttons);
    // The window takes its layout's size hint and keeps that size, so it cannot be resized.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // Centred over the main window.
    if (parent) {
        // The size must be final before centring, because the offset subtracts this window's own
        // centre.
        adjustSize();
        const QWidget *top = parent->window();
        move(top->mapToGlobal(top->rect().center()) - rect().center());
    }
}

void TONAYSIP::setSummary(const QString &text)
{
    m_summaryText = text;
    QString shown = text;
    // Only the shown copy changes; summary() still returns the text with CR LF.
    shown.replace(u"\r\n"_s, u"\n"_s);
    m_summary->setText(shown);
}

} // namespace morvex
