#pragma once

#include <QHash>
#include <QIcon>
#include <QList>
#include <QMainWindow>
#include <QMdiArea>
#include <QPointer>
#include <QRect>

#include <memory>

class QAction;
class QFrame;
class QMenu;
class QTimer;
class QToolButton;
class MenuEntries;
class WindowPlacer;

namespace qz::ui {
class MdiTabBar;
}

// Where the background picture goes in the workspace and which bands around it
// are filled with the frame's colour. Bands that would be empty (the picture
// reaches or passes that edge) are left out.
struct BackgroundLayout {
    QPoint origin;        // the picture's top left corner; negative when it is larger than the area
    QList<QRect> bands;   // above, left of, right of and below the picture, in this order
};
BackgroundLayout ComputeBackground(QSize client, QSize picture);

// The workspace of the main window: the picture VESKTITLE.gif of the program
// folder, read anew at every paint, centred on the frame's colour; the standard
// workspace when the picture is missing or unreadable.
class TMdiClient : public QMdiArea {
    Q_OBJECT
public:
    explicit TMdiClient(QWidget *parent = nullptr);

    void setBandColor(const QColor &color) { m_bandColor = color; }
    static QString PictureFile();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QColor m_bandColor;
};

// The main window: an MDI frame with the main menu, the speed bar and the tab
// bar of open windows. It routes every entry to the window it opens; the windows
// themselves do the work.
class TFmMain : public QMainWindow {
    Q_OBJECT
public:
    explicit TFmMain(QWidget *parent = nullptr);
    ~TFmMain() override;

    // The menus of the menu bar ("기초자료", "차량 관리", "보험 관리" never shown, "부품 관리" and
    // "만기일 관리" with vehicle management, "실적 현황" never shown, "시스템정보"). Their entries
    // and the speed bar's buttons are found by their object names ("N38", "sbBusiness").
    QMenu *MnBase = nullptr, *MnCar = nullptr, *MnBoHeom = nullptr, *MnParts = nullptr, *MnExpiry = nullptr,
          *MnResults = nullptr, *MnSystem = nullptr;

    QFrame *SpeedBar1 = nullptr;
    // The buttons the frame moves or asks: the exit button follows "엑셀업로드", or "차량 통계"
    // with vehicle management, which "정비 현황" shows.
    QToolButton *RxSpeedButton7 = nullptr, *SbFix = nullptr, *sbCarFind = nullptr, *RxSpClose = nullptr;
    QFrame *CoolBar1 = nullptr;
    qz::ui::MdiTabBar *MDITab = nullptr;
    TMdiClient *MdiArea = nullptr;
    QTimer *Timer1 = nullptr;

    void FormCreate();

    // Shows or hides the vehicle-management entries and moves the exit button: what
    // the window does when it hears the switch (qz::app::SetVehicleManagementOn).
    void ApplyVehicleManagement(bool on);
    // Whether "정비 현황" is on the speed bar.
    bool VehicleManagementOn() const;

    // The class of the window a menu entry or speed button opens ("N38" -> "TFmBusiness");
    // empty for none.
    QString WindowOfEntry(const QString &name) const;

    void Timer1Timer();
    // The shut-down after the exit confirmation; false keeps the program open.
    bool ShutDown();

    // Any MDI child; any MDI child or any other visible window of the program.
    bool ChildWindowsOpen() const;
    bool OtherWindowsOpen() const;

protected:
    // The exit confirmation, then the shut-down.
    void closeEvent(QCloseEvent *event) override;
    // F12 anywhere closes the frame while nothing else is open.
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void BuildMenu();
    void BuildSpeedBar();
    // Where the work windows go; the window table and the entries open them through it.
    std::unique_ptr<WindowPlacer> m_windows;
    // Runs what each menu entry and speed button checks and opens.
    std::unique_ptr<MenuEntries> m_entries;
    // The window each entry opens, by the entry's object name.
    QHash<QString, QString> m_entryWindows;

    // Entries and buttons that the vehicle-management switch shows and hides.
    QList<QAction *> m_switchedActions;
    QList<QWidget *> m_switchedButtons;
};
