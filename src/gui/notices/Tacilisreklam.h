#pragma once

#include "core/remote/RemoteClone.h"

#include <QDialog>
#include <QImage>

#include <memory>

class QLabel;
class QPushButton;
class QScrollArea;
class QSlider;

namespace morvex {

class BackgroundLoad;
class BusyIndicator;
class ShellContext;

// The opening advertisements: one page at a time (title, picture, page label), over the
// window's own connection clone `con`. Pages load in the background;
// while one loads the arrows and buttons do nothing, so two loads never share `con`. The left
// and right arrows page (and go no further); every other key closes the window with the cancel
// result, as does "Kapat". A click on the picture closes it with OK when the page has a search
// target, else with cancel.
class Tacilisreklam : public QDialog
{
    Q_OBJECT
public:
    static constexpr QSize kClientSize { 606, 480 };

    Tacilisreklam(ShellContext &shell, QWidget *parent = nullptr);
    ~Tacilisreklam() override;

    // The search target of the page shown.
    QString arama() const { return m_arama; }
    int sirasi() const { return m_sirasi; }
    int adet() const { return m_adet; }
    bool isLoading() const;

    // Previous and next page (buttons and arrows); nothing at either end or while a page loads.
    void previousPage();
    void nextPage();
    void pictureClicked();

    QLabel *baslik() const { return m_baslik; }
    QLabel *resim() const { return m_resim; }
    QLabel *sayfa() const { return m_sayfa; }
    QPushButton *onceki() const { return m_onceki; }
    QPushButton *sonraki() const { return m_sonraki; }
    QPushButton *kapat() const { return m_kapat; }
    QSlider *zoom() const { return m_zoom; }
    BusyIndicator *busy() const { return m_busy; }

Q_SIGNALS:
    // After a page load's continuation has run.
    void pageLoaded(bool succeeded);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    struct Page;
    // Loads `page` (1-based); the page becomes current only once it has arrived.
    void loadPage(int page);
    void showPage(int page, const Page &loaded);
    void showPicture();
    // True when the key was consumed here.
    bool handleKey(QKeyEvent *event);

    ShellContext &m_shell;
    RemoteClone m_con;
    int m_sirasi = 1;
    int m_adet = 0;
    QString m_arama;
    QImage m_picture;

    QLabel *m_baslik = nullptr;
    QScrollArea *m_pictureArea = nullptr;
    QLabel *m_resim = nullptr;
    QPushButton *m_onceki = nullptr;
    QPushButton *m_sonraki = nullptr;
    BusyIndicator *m_busy = nullptr;
    QSlider *m_zoom = nullptr;
    QLabel *m_sayfa = nullptr;
    QPushButton *m_kapat = nullptr;
    // Declared last: its destructor waits for a running page load, which uses m_con.
    std::unique_ptr<BackgroundLoad> m_load;
};

} // namespace morvex
