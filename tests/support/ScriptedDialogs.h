#pragma once

#include "gui/grid/ExportDialogs.h"

#include <QStringList>

namespace morvex::test {

// Answers the save dialog with a prepared name and records what the grid asked and reported.
class ScriptedDialogs : public ExportDialogs
{
public:
    QString answer;
    QString askedTitle;
    QString askedFilter;
    QStringList errors;

    QString askSaveFileName(QWidget *, const QString &title, const QString &filter) override
    {
        askedTitle = title;
        askedFilter = filter;
        return answer;
    }
    void showError(QWidget *, const QString &, const QString &message) override { errors << message; }
};

} // namespace morvex::test
