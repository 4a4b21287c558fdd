/*
 * A frameless modal window that pages through the opening advertisements one at a time, fetching
 * each one by page number over its own connection clone. loadPage starts a background worker that
 * reads the count and one advertisement into a shared Page. The continuation hands it to showPage,
 * which records the page, count and target and draws the picture through showPicture at the zoom
 * slider's scale. The arrow keys and buttons step through pages with steppedPage, any other key
 * closes the window, and a picture click accepts when the page has a search target. The caller
 * reads arama after exec.
 */
#include "gui/notices/Tacilisreklam.h"

#include "core/notices/NoticeRules.h"
#include "core/records/TAcilisEkran.h"
#include "core/remote/TServerMethods1Client.h"
#include "gui/common/BackgroundLoad.h"
#include "gui/common/BusyIndicator.h"
#include "gui/common/MessageBoxes.h"
#include "gui/common/ShellContext.h"
#include "gui/notices/NoticePictures.h"
#include "gui/notices/NoticesTexts.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMetaObject>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QSlider>
#include <QStyle>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace morvex {

namespace {

// The size of the picture area; the label inside is never made smaller than this minus two pixels.
constexpr QSize kPictureSize { 600, 400 };

// The picture: a click on it is the window's answer.
class PictureLabel : public QLabel
{
public:
    using QLabel::QLabel;
    // Set by the window; a click with no handler set still gets the label's normal handling.
    std::function<void()> clicked;

protected:
    void mousePressEvent(QMouseEvent *event) override
    {
        QLabel::mousePressEvent(event);
        if (clicked)
            clicked();
    }
};

} // namespace

// What a page load brings from the server, decoded on the worker.
struct Tacilisreklam::Page
{
    // False when the clone could not be opened; the continuation then keeps the page already
    // shown.
    bool opened = false;
    // The advertisement count, read again with every page, so the page label and stepping follow
    // the server's current number.
    qint32 adet = 0;
    QString baslik;
    QString arama;
    QImage picture;
};

Tacilisreklam::Tacilisreklam(ShellContext &shell, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint)
    , m_shell(shell)
    , m_con(shell.mainConnection(), shell.openerPause())
{
    setObjectName(u"acilisreklam"_s);
    setFixedSize(kClientSize);
    setStyleSheet(u"#acilisreklam { border: 1px solid #7a8ca8; background: #f4f7fb; }"
                  "#reklamBaslik { font-size: 17px; font-weight: bold; color: #15428b; }"
                  "#reklamSayfa { font-size: 14px; font-weight: bold; }"_s);

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(3, 3, 3, 3);
    column->setSpacing(2);

    m_baslik = new QLabel(this);
    m_baslik->setObjectName(u"reklamBaslik"_s);
    m_baslik->setFixedHeight(32);
    m_baslik->setAlignment(Qt::AlignCenter);
    column->addWidget(m_baslik);

    m_pictureArea = new QScrollArea(this);
    m_pictureArea->setFixedSize(kPictureSize);
    m_pictureArea->setFrameShape(QFrame::NoFrame);
    m_pictureArea->setAlignment(Qt::AlignCenter);
    auto *picture = new PictureLabel(m_pictureArea);
    picture->setObjectName(u"reklamResim"_s);
    picture->setAlignment(Qt::AlignCenter);
    picture->setCursor(Qt::PointingHandCursor);
    picture->clicked = [this] { pictureClicked(); };
    m_resim = picture;
    m_pictureArea->setWidget(m_resim);
    // Not resizable: the label keeps the size showPicture gives it, and the area scrolls when the
    // label is larger.
    m_pictureArea->setWidgetResizable(false);
    column->addWidget(m_pictureArea, 0, Qt::AlignHCenter);

    auto *bar = new QHBoxLayout;
    bar->setSpacing(6);
    m_onceki = new QPushButton(style()->standardIcon(QStyle::SP_ArrowLeft), QString(), this);
    m_onceki->setToolTip(noticestexts::previousHint());
    m_sonraki = new QPushButton(style()->standardIcon(QStyle::SP_ArrowRight), QString(), this);
    m_sonraki->setToolTip(noticestexts::nextHint());
    for (QPushButton *b : { m_onceki, m_sonraki }) {
        b->setFixedSize(40, 32);
        b->setIconSize(QSize(20, 20));
        bar->addWidget(b);
    }
    connect(m_onceki, &QPushButton::clicked, this, &Tacilisreklam::previousPage);
    connect(m_sonraki, &QPushButton::clicked, this, &Tacilisreklam::nextPage);
    m_busy = new BusyIndicator(24, this);
    m_busy->hide();
    bar->addWidget(m_busy);
    bar->addStretch(1);
    m_zoom = new QSlider(Qt::Horizontal, this);
    // Zoom in percent, from 50 to 200, which showPicture reads as a scale; every change redraws
    // the picture.
    m_zoom->setRange(50, 200);
    m_zoom->setValue(100);
    m_zoom->setFixedWidth(140);
    m_zoom->setToolTip(noticestexts::zoomHint());
    connect(m_zoom, &QSlider::valueChanged, this, &Tacilisreklam::showPicture);
    bar->addWidget(m_zoom);
    bar->addStretch(1);
    m_sayfa = new QLabel(this);
    m_sayfa->setObjectName(u"reklamSayfa"_s);
    m_sayfa->setMinimumWidth(70);
    m_sayfa->setAlignment(Qt::AlignCenter);
    bar->addWidget(m_sayfa);
    m_kapat = new QPushButton(noticestexts::close(), this);
    m_kapat->setFixedSize(90, 32);
    connect(m_kapat, &QPushButton::clicked, this, &QDialog::reject);
    bar->addWidget(m_kapat);
    column->addLayout(bar);

    // The window sees every key before its controls do.
    for (QWidget *child : findChildren<QWidget *>())
        child->installEventFilter(this);

    m_load = std::make_unique<BackgroundLoad>(shell.messages());
    // The opener reports a clone that cannot be opened; the continuation reports a raise.
    m_load->setReportsFailure(false);
    m_load->setBusyIndicator(m_busy);
    // The first page loads as soon as the window is built; pages are counted from 1.
    loadPage(1);
}

Tacilisreklam::~Tacilisreklam()
{
    // A running page load still uses m_con: wait for it before anything goes.
    m_load.reset();
}

bool Tacilisreklam::isLoading() const
{
    return m_load->isRunning();
}

void Tacilisreklam::previousPage()
{
    if (isLoading())
        return;
    // Nothing happens while a load runs, or when steppedPage gives no page to step to.
    if (const std::optional<int> page = notices::steppedPage(m_sirasi, m_adet, -1))
        loadPage(*page);
}

void Tacilisreklam::nextPage()
{
    if (isLoading())
        return;
    if (const std::optional<int> page = notices::steppedPage(m_sirasi, m_adet, +1))
        loadPage(*page);
}

void Tacilisreklam::pictureClicked()
{
    // A page without a target closes the window as rejected, so the caller navigates nowhere.
    if (m_arama.trimmed().isEmpty())
        reject();
    else
        accept();
}

void Tacilisreklam::loadPage(int page)
{
    // Both buttons stay disabled until the continuation runs, whether the load succeeds or not.
    m_onceki->setEnabled(false);
    m_sonraki->setEnabled(false);
    auto loaded = std::make_shared<Page>();
    // The message for a clone that cannot be opened goes through the main window, which
    // outlives this one: the worker never waits for a window that may be closing.
    QPointer<QWidget> main = m_shell.mainWindow();
    MessageBoxes *messages = &m_shell.messages();
    FailureReporter report = [main, messages] {
        QMetaObject::invokeMethod(
            main.data(), [messages] { showConnectionFailure(*messages); }, Qt::QueuedConnection);
    };
    RemoteClone *con = &m_con;
    // The server counts advertisements from zero, so page 1 asks for index 0.
    const qint32 sira = page - 1;
    m_load->start(
        [con, loaded, sira, report] {
            loaded->opened = con->run(
                [&](TServerMethods1Client &proxy) {
                    // The count is read even when no advertisement comes back for this index.
                    loaded->adet = proxy.AcilisReklamAdet();
                    const std::unique_ptr<TAcilisEkran> ad = proxy.AcilisREklamVer(sira);
                    // With no advertisement, the title, target and picture stay empty, and the
                    // page shows the missing-picture text.
                    if (!ad)
                        return;
                    loaded->baslik = ad->Baslik();
                    loaded->arama = ad->Arama();
                    // Picture text that is not hexadecimal also becomes a null image, shown as
                    // missing rather than failing the page.
                    loaded->picture = pictureFromHex(ad->Resim(), "JPEG").value_or(QImage());
                },
                report);
            // The worker returns true even when the clone could not be opened; opened carries that
            // case, which report has already announced.
            return true;
        },
        [this, page, loaded](bool succeeded) {
            m_onceki->setEnabled(true);
            m_sonraki->setEnabled(true);
            // A raise during the call shows the connection-failure message, and the page on screen
            // stays.
            if (!succeeded)
                showConnectionFailure(m_shell.messages());
            else if (loaded->opened)
                showPage(page, *loaded);
            // pageLoaded is true only when a page was actually shown.
            Q_EMIT pageLoaded(succeeded && loaded->opened);
        });
}

void Tacilisreklam::showPage(int page, const Page &loaded)
{
    // The page number is set only here, so stepping always starts from the page on screen, not
    // from one that failed to load.
    m_sirasi = page;
    m_adet = loaded.adet;
    m_arama = loaded.arama;
    m_baslik->setText(loaded.baslik);
    m_picture = loaded.picture;
    showPicture();
    m_sayfa->setText(noticestexts::pageLabel(m_sirasi, m_adet));
}

void Tacilisreklam::showPicture()
{
    // A null picture, whether missing or undecodable, leaves the label showing text at the area's
    // size.
    if (m_picture.isNull()) {
        m_resim->setPixmap(QPixmap());
        m_resim->setText(noticestexts::pictureMissing());
        m_resim->resize(kPictureSize);
        return;
    }
    const double scale = m_zoom->value() / 100.0;
    // For example, a 600 by 400 picture at zoom 150 becomes 900 by 600, and the area scrolls.
    const QSize shown = (QSizeF(m_picture.size()) * scale).toSize();
    m_resim->setPixmap(
        QPixmap::fromImage(m_picture.scaled(shown, Qt::KeepAspectRatio, Qt::SmoothTransformation)));
    // Never smaller than 598 by 398, so a small picture is centred by the label's alignment
    // instead of sitting in a corner.
    m_resim->resize(shown.expandedTo(kPictureSize - QSize(2, 2)));
}

bool Tacilisreklam::handleKey(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Left: previousPage(); return true;
    case Qt::Key_Right: nextPage(); return true;
    // Every other key closes the window, and every key is consumed.
    default: reject(); return true;
    }
}

void Tacilisreklam::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Centred on the main window (which is maximised on a dealer's desktop).
    if (QWidget *main = parentWidget() ? parentWidget()->window() : nullptr)
        move(main->geometry().center() - QPoint(width() / 2, height() / 2));
}

bool Tacilisreklam::eventFilter(QObject *watched, QEvent *event)
{
    // Key presses aimed at any child come here first; because handleKey always returns true, the
    // child never sees them, so even Space on a focused button closes the window.
    if (event->type() == QEvent::KeyPress)
        return handleKey(static_cast<QKeyEvent *>(event));
    return QDialog::eventFilter(watched, event);
}

void Tacilisreklam::keyPressEvent(QKeyEvent *event)
{
    // Keys that reach the window itself take the same path.
    handleKey(event);
}

} // namespace morvex
