#pragma once

#include <QApplication>
#include <QTimer>

#include <functional>

namespace morvex::test {

// Acts on a modal window of type W as soon as it is open (its exec() is running), from the event
// loop that exec() runs. One answer at a time; a window that never opens is never acted on.
template <class W> class ModalAnswer
{
public:
    ModalAnswer()
    {
        m_timer.setInterval(5);
        QObject::connect(&m_timer, &QTimer::timeout, &m_timer, [this] {
            if (auto *window = qobject_cast<W *>(QApplication::activeModalWidget())) {
                m_timer.stop();
                m_act(*window);
            }
        });
    }

    void operator()(std::function<void(W &)> act)
    {
        m_act = std::move(act);
        m_timer.start();
    }
    void stop() { m_timer.stop(); }

private:
    QTimer m_timer;
    std::function<void(W &)> m_act;
};

} // namespace morvex::test
