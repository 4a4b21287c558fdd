/*
 * Decodes hexadecimal picture text into an image, and plays GIF bytes as a movie in a label.
 */
#include "gui/notices/NoticePictures.h"

#include "core/notices/NoticeRules.h"

#include <QBuffer>
#include <QLabel>
#include <QMovie>

namespace morvex {

std::optional<QImage> pictureFromHex(const QString &hex, const char *format)
{
    const std::optional<QByteArray> bytes = notices::decodeHexPicture(hex);
    if (!bytes)
        return std::nullopt;
    // Empty bytes give a null image straight away, without asking any image reader.
    if (bytes->isEmpty())
        return QImage();
    return QImage::fromData(*bytes, format);
}

bool showAnimatedGif(QLabel *label, const QByteArray &gif)
{
    // The buffer and the movie are parented to the label, so they live as long as the label.
    auto *buffer = new QBuffer(label);
    buffer->setData(gif);
    buffer->open(QIODevice::ReadOnly);
    auto *movie = new QMovie(buffer, "gif", label);
    if (!movie->isValid() || !movie->jumpToFrame(0)) {
        // On failure both are deleted at once, and the label keeps its previous movie.
        delete movie;
        delete buffer;
        return false;
    }
    // The previous movie is deleted later through the event loop, after the label has switched to
    // the new one.
    if (QMovie *previous = label->movie())
        previous->deleteLater();
    label->setMovie(movie);
    movie->start();
    return true;
}

} // namespace morvex
