#pragma once

class QUrl;
class QWidget;

namespace morvex::embeddedengine {

// The embedded web engine, loaded from a module of its own when a page is first shown rather
// than when the program starts: its libraries are large, and loading them would hold up the
// login window.

// The engine's major version; 0 when the client was built without it or its module cannot be
// loaded (a warning then says why).
int version();

// A view that shows web pages, a child of `parent`; null without the engine.
QWidget *createView(QWidget *parent);

// Opens `url` in a view made by createView.
void load(QWidget *view, const QUrl &url);

} // namespace morvex::embeddedengine
