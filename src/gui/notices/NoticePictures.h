#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

#include <optional>

class QLabel;

namespace morvex {

// A picture sent as hexadecimal text, decoded on a worker: nothing when the text is not
// hexadecimal; a null image when the bytes are not a picture of `format` (any format the
// image readers recognise when `format` is null).
std::optional<QImage> pictureFromHex(const QString &hex, const char *format = nullptr);

// Shows `gif` in `label` as an animated picture; false (and the label unchanged) when the
// bytes are not a GIF picture. UI thread only.
bool showAnimatedGif(QLabel *label, const QByteArray &gif);

} // namespace morvex
