#include "gui/shell/EmbeddedEngine.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLibrary>
#include <QStringList>
#include <QUrl>
#include <QWidget>

#if QT_CONFIG(opengl)
#include <QOpenGLContext>
QT_BEGIN_NAMESPACE
// The context every OpenGL context of the application shares with (exported by Qt GUI).
Q_GUI_EXPORT void qt_gl_set_global_share_context(QOpenGLContext *context);
Q_GUI_EXPORT QOpenGLContext *qt_gl_global_share_context();
QT_END_NAMESPACE
#endif

using namespace Qt::StringLiterals;

namespace morvex::embeddedengine {

namespace {

struct Module
{
    int (*version)() = nullptr;
    QWidget *(*createView)(QWidget *parent) = nullptr;
    void (*load)(QWidget *view, const QUrl &url) = nullptr;
};

#ifdef MORVEX_WITH_WEBENGINE
// The engine draws with OpenGL contexts shared with the application's. The client's application
// object makes the shared one (its attribute is set before it is built); a program that did not
// set it gets one here, just before the engine loads.
void prepareSharedContext()
{
#if QT_CONFIG(opengl)
    if (qt_gl_global_share_context())
        return;
    auto *context = new QOpenGLContext(qApp);
    context->create(); // without OpenGL the engine draws in software
    qt_gl_set_global_share_context(context);
#endif
}

Module loadModule()
{
    // Installed under <prefix>/lib/morvex beside the program's <prefix>/bin, else where this
    // build put it.
    const QString file = QStringLiteral(MORVEX_ENGINE_MODULE_FILE);
    const QStringList candidates { QCoreApplication::applicationDirPath() + u"/../lib/morvex/"_s + file,
        QStringLiteral(MORVEX_ENGINE_MODULE_DIR) + u'/' + file };
    for (const QString &path : candidates) {
        if (!QFile::exists(path))
            continue;
        prepareSharedContext();
        // Stays loaded for the rest of the process, reachable from here (not a leak).
        static QLibrary *library = nullptr;
        library = new QLibrary(path);
        Module m;
        m.version = reinterpret_cast<int (*)()>(library->resolve("morvexEngineVersion"));
        m.createView = reinterpret_cast<QWidget *(*)(QWidget *)>(library->resolve("morvexCreateView"));
        m.load = reinterpret_cast<void (*)(QWidget *, const QUrl &)>(library->resolve("morvexLoad"));
        if (m.version && m.createView && m.load)
            return m;
        qWarning(
            "morvex: the embedded web engine could not be loaded: %s", qPrintable(library->errorString()));
        return {};
    }
    qWarning("morvex: the embedded web engine's module %s is missing", qPrintable(file));
    return {};
}
#endif

const Module &module()
{
#ifdef MORVEX_WITH_WEBENGINE
    static const Module loaded = loadModule();
#else
    static const Module loaded;
#endif
    return loaded;
}

} // namespace

int version()
{
    return module().version ? module().version() : 0;
}

QWidget *createView(QWidget *parent)
{
    return module().createView ? module().createView(parent) : nullptr;
}

void load(QWidget *view, const QUrl &url)
{
    if (module().load && view)
        module().load(view, url);
}

} // namespace morvex::embeddedengine
