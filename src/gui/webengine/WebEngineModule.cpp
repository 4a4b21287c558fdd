// The embedded web engine as a module of its own, which the client loads when it first shows a
// page (gui/shell/EmbeddedEngine.h), so that nothing of the engine is loaded at its start.

#include <QByteArray>
#include <QUrl>
#include <QWebEngineView>
#include <QtWebEngineCore/qtwebenginecoreglobal.h>

extern "C" {

Q_DECL_EXPORT int morvexEngineVersion()
{
    return QByteArray(qWebEngineChromiumVersion()).split('.').value(0).toInt();
}

Q_DECL_EXPORT QWidget *morvexCreateView(QWidget *parent)
{
    return new QWebEngineView(parent);
}

Q_DECL_EXPORT void morvexLoad(QWidget *view, const QUrl &url)
{
    static_cast<QWebEngineView *>(view)->load(url);
}

} // extern "C"
