#include "gui/files/Tdosyaindir.h"

#include "core/files/FilesTexts.h"
#include "core/files/UpdateRules.h"
#include "gui/common/MessageBoxes.h"

#include <QDir>
#include <QEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QLocale>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QProgressBar>
#include <QSaveFile>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

#include <limits>

using namespace Qt::StringLiterals;

namespace morvex {

namespace {

QNetworkRequest setupRequest(const QUrl &url)
{
    QNetworkRequest request(url);
    request.setRawHeader(
        "Accept", "text/html,application/xhtml+xml,application/xml;q=0.9,image/webp,image/apng,*/*;q=0.8");
    // Accept-Encoding stays Qt's own ("gzip, deflate" and any other coding this Qt can unpack):
    // naming it here would stop Qt from unpacking a compressed answer, and the packed bytes
    // would be saved as the setup program.
    request.setRawHeader("Accept-Language", "en-US,tr-TR;q=0.8,tr;q=0.6,en;q=0.4");
    request.setRawHeader("User-Agent",
        "Mozilla/5.0 (Windows NT 10.0; Win64; x64) AppleWebKit/537.36 (KHTML, like Gecko) "
        "Chrome/60.0.3112.32 Safari/537.36");
    request.setAttribute(QNetworkRequest::CookieLoadControlAttribute, QNetworkRequest::Manual);
    request.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Manual);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    // Covers both the connection and the answer: the request fails after 60 s without data.
    request.setTransferTimeout(60000);
    return request;
}

} // namespace

Tdosyaindir::Tdosyaindir(int serverVersion, DataSnapConnection &bag, UpdateSettings settings, QWidget *parent)
    : QDialog(parent)
    , m_bag(bag)
    , m_settings(std::move(settings))
{
    setObjectName(u"Tdosyaindir"_s);
    m_settings.files.completeWithDefaults();
    setWindowTitle(filestexts::updateCaption());
    setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::CustomizeWindowHint);
    setFixedSize(543, 309);

    m_message = new QLabel(update::message(serverVersion).replace(u"\r\n"_s, u"\n"_s), this);
    m_message->setObjectName(u"mesaj"_s);
    m_message->setAlignment(Qt::AlignCenter);
    m_message->setWordWrap(true);
    QFont big = m_message->font();
    big.setPointSize(12);
    big.setBold(true);
    m_message->setFont(big);

    m_bilgi = new QLabel(filestexts::updateInfoStart(), this);
    m_bilgi->setObjectName(u"bilgi"_s);
    m_progress = new QProgressBar(this);
    m_progress->setObjectName(u"ilerleme"_s);
    m_progress->setRange(0, 1); // empty until the length is known
    m_progress->setValue(0);
    m_progress->setTextVisible(false);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 16, 16, 16);
    layout->setSpacing(10);
    layout->addWidget(m_message, 1);
    layout->addWidget(m_bilgi);
    layout->addWidget(m_progress);

    m_network = new QNetworkAccessManager(this);

    if (const QScreen *screen = parent ? parent->screen() : QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

Tdosyaindir::~Tdosyaindir()
{
    // A window closed mid-download neither reports the aborted request nor ends the process.
    if (m_reply) {
        m_reply->disconnect(this);
        m_reply->abort();
    }
}

QString Tdosyaindir::targetPath() const
{
    return QDir(m_settings.files.documentsFolder()).filePath(update::setupFileName());
}

void Tdosyaindir::changeEvent(QEvent *event)
{
    QDialog::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        startDownload();
}

void Tdosyaindir::startDownload()
{
    if (m_basladi)
        return;
    m_basladi = true;
    QFile::remove(targetPath());
    m_reply = m_network->get(setupRequest(m_settings.url));
    connect(m_reply, &QNetworkReply::downloadProgress, this, &Tdosyaindir::received);
    connect(m_reply, &QNetworkReply::finished, this, &Tdosyaindir::replyFinished);
}

void Tdosyaindir::received(qint64 bytes, qint64 total)
{
    const QString text = update::progressText(bytes, total, QLocale());
    if (text.isEmpty())
        return;
    m_bilgi->setText(text);
    // The bar counts bytes; beyond what an int holds it counts kilobytes.
    const qint64 unit = total > std::numeric_limits<int>::max() ? 1024 : 1;
    m_progress->setRange(0, int(total / unit));
    m_progress->setValue(int(bytes / unit));
}

void Tdosyaindir::replyFinished()
{
    QNetworkReply *reply = m_reply;
    reply->deleteLater();
    if (reply->error() != QNetworkReply::NoError) {
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        fail(update::failureText(reply->error(), status));
        return;
    }
    const QByteArray body = reply->readAll();
    const QString path = targetPath();
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(body) != body.size() || !file.commit()) {
        fail(filestexts::cannotSave(path));
        return;
    }
    // The setup program is started directly, so it needs to be executable here.
    QFile::setPermissions(path, QFile::permissions(path) | QFileDevice::ExeOwner | QFileDevice::ExeUser);
    if (!m_settings.files.startProgram(path, { u"/silent"_s })) {
        fail(filestexts::updateCannotStart(path));
        return;
    }
    end();
}

void Tdosyaindir::fail(const QString &error)
{
    showError(*m_settings.messages, filestexts::updateFailed(error));
    end();
}

void Tdosyaindir::end()
{
    m_settings.exitProcess(0);
    Q_EMIT ended(0);
    done(QDialog::Accepted);
}

void runProgramUpdate(
    QWidget *parent, int serverVersion, DataSnapConnection &bag, const UpdateSettings &settings)
{
    Tdosyaindir window(serverVersion, bag, settings, parent);
    QTimer::singleShot(0, &window, [&window] {
        // Where no window manager hands out activation, the shown window starts on its own.
        if (!window.basladi())
            window.startDownload();
    });
    window.exec();
}

} // namespace morvex
