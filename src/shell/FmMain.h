#pragma once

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
class MainEntries;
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

    // Menu "기초자료"
    QMenu *MnBase = nullptr;
    QAction *NBase = nullptr, *N2 = nullptr, *N17 = nullptr, *N38 = nullptr, *N15 = nullptr, *N4 = nullptr,
            *N5 = nullptr, *N10 = nullptr, *N11 = nullptr, *N18 = nullptr, *N3 = nullptr, *N16 = nullptr,
            *N37 = nullptr;
    // Menu "차량 관리"
    QMenu *MnCar = nullptr;
    QAction *N6 = nullptr, *N8 = nullptr, *N9 = nullptr, *N29 = nullptr, *N43 = nullptr, *N32 = nullptr,
            *N36 = nullptr, *N42 = nullptr, *N44 = nullptr, *t1 = nullptr, *N46 = nullptr;
    // Menu "보험 관리" (never shown)
    QMenu *MnBoHeom = nullptr;
    QAction *N13 = nullptr, *N33 = nullptr;
    // Menu "부품 관리" (vehicle management)
    QMenu *MnParts = nullptr;
    QAction *N20 = nullptr, *N21 = nullptr, *N22 = nullptr, *N25 = nullptr, *N23 = nullptr, *N24 = nullptr,
            *N26 = nullptr, *N35 = nullptr;
    // Menu "만기일 관리" (vehicle management)
    QMenu *MnExpiry = nullptr;
    QAction *N28 = nullptr, *N30 = nullptr, *N31 = nullptr, *N34 = nullptr;
    // Entry "엑셀업로드"
    QAction *N47 = nullptr;
    // Menu "실적 현황" (never shown)
    QMenu *MnResults = nullptr;
    QAction *N40 = nullptr, *N41 = nullptr;
    // Menu "시스템정보"
    QMenu *MnSystem = nullptr;
    QAction *NBackup = nullptr, *NCheck = nullptr;
    // Entry "상황판" (never shown)
    QAction *N45 = nullptr;

    QFrame *SpeedBar1 = nullptr;
    QToolButton *sbBusiness = nullptr, *RxSbCarAdd = nullptr, *sbBaljucher = nullptr, *SbCarRun = nullptr,
                *RxSpeedButton1 = nullptr, *RxSpeedButton6 = nullptr, *RxSpeedButton5 = nullptr,
                *RxSpeedButton7 = nullptr, *SbFix = nullptr, *SbCarOil = nullptr, *sbCarFee = nullptr,
                *SpBoHeom = nullptr, *sbCarFind = nullptr, *RxSpClose = nullptr, *RxSpeedButton3 = nullptr,
                *RxSpeedButton4 = nullptr, *RxSpeedButton2 = nullptr, *SbOil = nullptr;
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

    // The class of the window a menu entry or speed button opens ("N38" -> "TFmBusiness").
    static QString WindowOfEntry(const QString &name);

    void Timer1Timer();
    // The shut-down after the exit confirmation; false keeps the program open.
    bool ShutDown();

    // Any MDI child; any MDI child or any other visible window of the program.
    bool ChildWindowsOpen() const;
    bool OtherWindowsOpen() const;

    // Menu "기초자료"
    void NBaseClick();
    void N2Click();
    void N17Click();
    void N38Click();
    void N15Click();
    void N5Click();
    void N10Click();
    void N11Click();
    void N3Click();
    void N16Click();
    void N37Click();
    // Menu "차량 관리"
    void N6Click();
    void N8Click();
    void N9Click();
    void N29Click();
    void N43Click();
    void N32Click();
    void N36Click();
    void N42Click();
    void N44Click();
    void t1Click();
    void N46Click();
    // Menu "보험 관리"
    void N13Click();
    void N33Click();   // the insurance window calls it too
    // Menu "부품 관리"
    void N20Click();
    void N21Click();
    void N22Click();
    void N25Click();
    void N23Click();
    void N24Click();
    void N26Click();
    void N35Click();
    // Menu "만기일 관리"
    void N28Click();
    void N30Click();
    void N31Click();
    void N34Click();
    // "엑셀업로드", "실적 현황", "시스템정보", "상황판"
    void N47Click();
    void N40Click();
    void N41Click();
    void NBackupClick();
    void NCheckClick();
    void N45Click();
    // Speed bar
    void sbBusinessClick();
    void RxSbCarAddClick();
    void sbBaljucherClick();
    void SbCarRunClick();
    void RxSpeedButton1Click();
    void RxSpeedButton6Click();
    void RxSpeedButton5Click();
    void RxSpeedButton7Click();
    void SbFixClick();
    void SbCarOilClick();
    void sbCarFeeClick();
    void SpBoHeomClick();
    void sbCarFindClick();
    void RxSpCloseClick();
    void RxSpeedButton3Click();
    void RxSpeedButton4Click();
    void RxSpeedButton2Click();
    void SbOilClick();

protected:
    // The exit confirmation, then the shut-down.
    void closeEvent(QCloseEvent *event) override;
    // F12 anywhere closes the frame while nothing else is open.
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void BuildMenu();
    void BuildSpeedBar();
    // Runs an entry's row of the entries' table: its check, then its window.
    void RunEntry(const char16_t *name);
    // Where the work windows go; the window table and the entries open them through it.
    std::unique_ptr<WindowPlacer> m_windows;
    // What each menu entry and speed button checks and opens.
    std::unique_ptr<MainEntries> m_entries;

    // Entries and buttons that the vehicle-management switch shows and hides.
    QList<QAction *> m_switchedActions;
    QList<QWidget *> m_switchedButtons;
};
