#pragma once

// The shell tests' support is the shared one.
#include "gui/notices/Tacilisreklam.h"
#include "support/MainWindowFixture.h"
#include "support/ReferenceServer.h"
#include "support/ScriptedMessageBoxes.h"

#include <QApplication>
#include <QPushButton>
#include <QTimer>

#include <functional>

namespace morvex::test {
using namespace Qt::StringLiterals;

// Watches for the opening advertisements, which the start-up load shows modally when the server
// has any, and answers them: by default with "Kapat" once the first page is there. Counts how
// often they were shown.
class AdvertisementWatcher : public QObject
{
public:
    using Answer = std::function<void(Tacilisreklam &)>;

    explicit AdvertisementWatcher(Answer answer = {})
        : m_answer(std::move(answer))
    {
        m_timer.setInterval(10);
        connect(&m_timer, &QTimer::timeout, this, [this] {
            auto *window = qobject_cast<Tacilisreklam *>(QApplication::activeModalWidget());
            if (!window || window == m_answered || window->isLoading())
                return;
            m_answered = window;
            ++shown;
            if (m_answer)
                m_answer(*window);
            else
                window->kapat()->click();
        });
        m_timer.start();
    }

    int shown = 0;

private:
    Answer m_answer;
    QTimer m_timer;
    QPointer<Tacilisreklam> m_answered;
};

} // namespace morvex::test
