#pragma once

#include <QString>
#include <QStringList>

#include <functional>

namespace morvex {

// What the documents tab and the update window take from the computer: the folders files are
// saved to and the ways a saved file is opened or started. Tests point the folders at a
// temporary folder and record what would be opened.
struct FilesEnvironment
{
    std::function<QString()> desktopFolder; // downloaded documents
    std::function<QString()> documentsFolder; // the update's setup program
    // Opens a saved document with the program the desktop associates with it.
    std::function<void(const QString &path)> openDocument;
    // Starts a program detached from this one; false when it could not be started.
    std::function<bool(const QString &program, const QStringList &arguments)> startProgram;
    std::function<void()> informationSound;

    // Fills every empty member with the application's real implementation.
    void completeWithDefaults();
};

} // namespace morvex
