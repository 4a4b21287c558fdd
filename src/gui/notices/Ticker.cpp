/*
 * Scrolls a row of pictures to the left: addText draws each text once into a transparent pixmap,
 * so painting only copies pixmaps. A timer moves an offset that scrollBy keeps within one cycle,
 * and paintEvent starts drawing whole cycles back so the row wraps without a seam. start and stop
 * record whether scrolling is wanted; the show and hide events decide whether the timer actually
 * ticks.
 */
#include "gui/notices/Ticker.h"

#include <QAbstractTextDocumentLayout>
#include <QPainter>
#include <QTextDocument>

using namespace Qt::StringLiterals;

namespace morvex {

namespace {
constexpr int kGap = 5;
constexpr int kStepPixels = 2;
} // namespace

Ticker::Ticker(int height, QWidget *parent)
    : QWidget(parent)
{
    setFixedHeight(height);
    // The panel behind shows through: a light background in either theme.
    m_timer.setInterval(30);
    // 2 pixels every 30 ms, about 67 pixels a second.
    connect(&m_timer, &QTimer::timeout, this, [this] { scrollBy(kStepPixels); });
}

void Ticker::scrollBy(int pixels)
{
    const int cycle = cycleWidth();
    if (cycle > 0) {
        // The modulo keeps the offset below one cycle: with items 100 and 50 wide the cycle is
        // 160, so an offset of 158 plus 2 wraps to 0. With no items the offset stays as it is.
        m_offset = (m_offset + pixels) % cycle;
        update();
    }
}

void Ticker::clear()
{
    m_items.clear();
    m_texts.clear();
    m_offset = 0;
    update();
}

void Ticker::addPixmap(const QPixmap &pixmap)
{
    m_items.append(pixmap);
    // An empty entry keeps m_texts index-aligned with m_items, so text(i) is empty for a picture.
    m_texts.append(QString());
    update();
}

void Ticker::addText(const QString &html)
{
    // 24-pixel Arial (DejaVu Sans where Arial is missing), on the ticker's own background.
    QTextDocument doc;
    QFont f(u"Arial"_s);
    f.setPixelSize(24);
    doc.setDefaultFont(f);
    doc.setDocumentMargin(0);
    if (Qt::mightBeRichText(html))
        doc.setHtml(html);
    else
        doc.setPlainText(html);
    const QSizeF size = doc.size();
    // At least 1 by 1, so an empty text still gives a valid pixmap.
    QPixmap pixmap(qMax(1, qCeil(doc.idealWidth())), qMax(1, qCeil(size.height())));
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    doc.drawContents(&p);
    p.end();
    m_items.append(pixmap);
    m_texts.append(html);
    update();
}

void Ticker::start()
{
    m_running = true;
    // While hidden only the flag is set; showEvent starts the timer later.
    if (isVisible())
        m_timer.start();
}

void Ticker::stop()
{
    m_running = false;
    m_timer.stop();
}

void Ticker::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (m_running)
        m_timer.start();
}

void Ticker::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    // m_running stays set, so the next show resumes scrolling.
    m_timer.stop();
}

int Ticker::cycleWidth() const
{
    int w = 0;
    for (const QPixmap &item : m_items)
        w += item.width() + kGap;
    return w;
}

void Ticker::paintEvent(QPaintEvent *)
{
    const int cycle = cycleWidth();
    if (cycle <= 0)
        return;
    QPainter p(this);
    // Items enter from the right edge and repeat for as long as the line is wider than a cycle.
    int x = width() - m_offset;
    while (x > 0)
        x -= cycle;
    for (int i = 0; x < width(); i = (i + 1) % int(m_items.size())) {
        const QPixmap &item = m_items[i];
        p.drawPixmap(x, (height() - item.height()) / 2, item);
        x += item.width() + kGap;
    }
}

} // namespace morvex
