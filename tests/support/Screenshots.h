#pragma once

// Where the render tests put their pictures, and how they take them: one folder per area under
// <build>/screens, each picture taken after the window's last repaint and named in the log.
#include <QDir>
#include <QImage>
#include <QString>
#include <QTest>
#include <QWidget>

namespace morvex::test {

// <build>/screens/<area>, created if missing; empty when the folder cannot be made.
inline QString screensFolder(const QString &area)
{
    const QString folder = qEnvironmentVariable("MORVEX_BINARY_DIR") + QStringLiteral("/screens/") + area;
    return QDir().mkpath(folder) ? folder : QString();
}

inline bool writeScreenshot(const QImage &image, const QString &folder, const QString &file)
{
    const QString path = folder + u'/' + file;
    const bool ok = !folder.isEmpty() && !image.isNull() && image.save(path);
    qInfo("%s %s", ok ? "wrote" : "could not write", qPrintable(path));
    return ok;
}

inline bool saveScreenshot(QWidget *window, const QString &folder, const QString &file)
{
    QTest::qWait(200); // let the last repaint through
    return writeScreenshot(window->grab().toImage(), folder, file);
}

} // namespace morvex::test
