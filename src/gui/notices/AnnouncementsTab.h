#pragma once

#include "gui/common/ShellTab.h"

#include <memory>

class QTableWidget;

namespace morvex {

class BackgroundLoad;
class WidgetLoadView;

// Tab "Duyurular": the distributor's announcements as pictures, one per row 405 pixels high,
// loaded in the background each time the tab is shown (not while a load runs). The grid holds
// its rows itself: picture, title (hidden) and search target (hidden). A load that fails
// leaves the previous rows; an announcement whose picture text is not hexadecimal fails the
// load with a message that names it. A double-click leads where the row's target points. The
// tab's badge is the advertisement count of the start-up load, not the number of rows.
class AnnouncementsTab : public ShellTab
{
    Q_OBJECT
public:
    static constexpr int kRowHeight = 405;
    static constexpr int kPictureWidth = 605;
    enum Column { Picture, Title, Target, kColumnCount };

    explicit AnnouncementsTab(ShellContext &shell, QWidget *parent = nullptr);
    ~AnnouncementsTab() override;

    QString caption() const override;
    void tabShown() override { startLoad(); }

    // False while the previous load still runs.
    bool startLoad();
    // Double-click: navigates by the focused row's search target.
    void openFocusedRow();

    QTableWidget *grid() const { return m_grid; }
    BackgroundLoad *load() const { return m_load.get(); }

Q_SIGNALS:
    // After a load's continuation has run.
    void loadFinished(bool succeeded);

private:
    struct Loaded;
    void fill(const Loaded &loaded);

    QTableWidget *m_grid = nullptr;
    std::unique_ptr<WidgetLoadView> m_view;
    std::unique_ptr<BackgroundLoad> m_load;
};

} // namespace morvex
