/*
 * Builds the MDI main frame: a speed bar, a tab bar of open windows and a workspace that paints a
 * centred picture over bands of the frame colour. ComputeBackground holds the geometry, so
 * painting only loads the picture and fills what it returns. A WindowPlacer made in the
 * constructor is shared by the menu entries and the window table; the menu, speed bar and
 * registration are built before FormCreate, which applies the vehicle-management switch, starts
 * the keep-alive timer and installs an application-wide key filter that the destructor removes.
 */
#include "shell/FmMain.h"

#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include "platform/ui/Fonts.h"
#include "platform/ui/MdiTabBar.h"
#include "platform/ui/MessageBox.h"
#include "app/VehicleManagement.h"
#include "app/ConnectionProbe.h"
#include "app/DM.h"
#include "shell/MenuEntries.h"
#include "shell/WindowPlacer.h"
#include "shell/WindowTable.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QImage>
#include <QKeyEvent>
#include <QPainter>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

using qz::ui::MessageBox;

namespace {

const QColor kFrameColor(155, 155, 155);
// Ten minutes between the keep-alive calls on the connection.
constexpr int kKeepAliveMs = 600000;

} // namespace

BackgroundLayout ComputeBackground(QSize client, QSize picture) {
    const int W = client.width(), H = client.height();
    const int w = picture.width(), h = picture.height();
    // Integer division drops the remainder towards zero, also for a picture larger than the area.
    const int x = (W - w) / 2;
    const int y = (H - h) / 2;
    BackgroundLayout lay;
    lay.origin = QPoint(x, y);
    const QRect bands[] = {
        QRect(QPoint(0, 0), QPoint(W - 1, y - 1)),              // above
        QRect(QPoint(0, y), QPoint(x - 1, y + h - 1)),          // left
        QRect(QPoint(x + w, y), QPoint(W - 1, y + h - 1)),      // right
        QRect(QPoint(0, y + h), QPoint(W - 1, H - 1)),          // below
    };
    // With a negative x the left band runs from 0 to x-1, so its width is not positive and it is
    // dropped, as is every other band the picture reaches or passes.
    for (const QRect &band : bands)
        if (band.width() > 0 && band.height() > 0) lay.bands.append(band);
    return lay;
}

TMdiClient::TMdiClient(QWidget *parent) : QMdiArea(parent), m_bandColor(kFrameColor) {
    setObjectName(QStringLiteral("MdiArea"));
}

QString TMdiClient::PictureFile() { return TDM::SettingsFile(QStringLiteral("VESKTITLE.gif")); }

void TMdiClient::paintEvent(QPaintEvent *event) {
    // Read at every paint, so a picture put into the folder shows without a restart.
    QImage picture;
    if (!picture.load(PictureFile()) || picture.width() <= 0 || picture.height() <= 0) {
        QMdiArea::paintEvent(event);
        return;
    }
    // Origin and bands are in viewport coordinates, as the painter draws on the viewport, not on
    // the area itself.
    const BackgroundLayout lay = ComputeBackground(viewport()->size(), picture.size());
    QPainter painter(viewport());
    for (const QRect &band : lay.bands) painter.fillRect(band, m_bandColor);
    painter.drawImage(lay.origin, picture);
}

TFmMain::TFmMain(QWidget *parent) : QMainWindow(parent) {
    setObjectName(QStringLiteral("FmMain"));
    setWindowTitle(QStringLiteral("eQINT reze") + QStringLiteral(" (") + QStringLiteral(QZ_VERSION) + QStringLiteral(")"));
    setFont(qz::ui::Fonts::gulimChe(12));
    QPalette pal = palette();
    pal.setColor(QPalette::Window, kFrameColor);
    setPalette(pal);

    auto *central = new QWidget(this);
    auto *column = new QVBoxLayout(central);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    SpeedBar1 = new QFrame(central);
    SpeedBar1->setObjectName(QStringLiteral("SpeedBar1"));
    SpeedBar1->setFixedHeight(45);
    SpeedBar1->setFrameShape(QFrame::Box);
    SpeedBar1->setStyleSheet(QStringLiteral(
        "#SpeedBar1 { background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 rgb(74, 104, 160), stop:1 rgb(28, 48, 96));"
        "  border: 1px solid rgb(20, 30, 60); }"
        "QToolButton { color: white; background: transparent; border: 1px solid transparent; border-radius: 2px; }"
        "QToolButton:hover { border-color: rgb(200, 210, 255); }"
        "QToolButton:pressed { background: rgba(255, 255, 255, 48); }"));
    column->addWidget(SpeedBar1);

    CoolBar1 = new QFrame(central);
    CoolBar1->setObjectName(QStringLiteral("CoolBar1"));
    CoolBar1->setFixedHeight(23);
    auto *band = new QHBoxLayout(CoolBar1);
    band->setContentsMargins(2, 2, 2, 3);
    MDITab = new qz::ui::MdiTabBar(CoolBar1);
    MDITab->setObjectName(QStringLiteral("MDITab"));
    band->addWidget(MDITab);
    band->addStretch();
    column->addWidget(CoolBar1);

    MdiArea = new TMdiClient(central);
    column->addWidget(MdiArea, 1);
    setCentralWidget(central);

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    connect(Timer1, &QTimer::timeout, this, &TFmMain::Timer1Timer);

    // The placer is made before the entries, which keep a reference to it; both exist before
    // BuildMenu and BuildSpeedBar run.
    m_windows = std::make_unique<WindowPlacer>(this, MdiArea, MDITab);
    m_entries = std::make_unique<MenuEntries>(*m_windows);
    BuildMenu();
    BuildSpeedBar();
    RegisterWorkWindows(*m_windows);
    FormCreate();
    // From now on the options switch vehicle management.
    connect(&qz::app::vehicleManagementNotifier(), &qz::app::VehicleManagementNotifier::vehicleManagementChanged,
            this, [this](bool on) { ApplyVehicleManagement(on); });
}

TFmMain::~TFmMain() {
    qApp->removeEventFilter(this);
    qz::app::UnregisterWindows();
    qz::app::ForgetVehicleManagement();
}

void TFmMain::FormCreate() {
    const bool vehicleManagement = qz::app::VehicleManagementOn();
    // Applied directly here because the notifier connection is made only after FormCreate returns.
    ApplyVehicleManagement(vehicleManagement);
    qz::app::SetVehicleManagementOn(vehicleManagement);
    // The workspace paints its own background (TMdiClient); Qt widgets are double-buffered already.
    Timer1->setInterval(kKeepAliveMs);
    Timer1->start();
    // Dates are written "yyyy-MM-dd" by the program's own helpers; there is no process-wide format to set.
    qApp->installEventFilter(this);
}

void TFmMain::ApplyVehicleManagement(bool on) {
    for (QAction *a : std::as_const(m_switchedActions)) a->setVisible(on);
    for (QWidget *b : std::as_const(m_switchedButtons)) b->setVisible(on);
    // The exit button goes just right of the last visible button: sbCarFind with a 2-pixel gap
    // when on, RxSpeedButton7 with 3 pixels when off.
    const QToolButton *anchor = on ? sbCarFind : RxSpeedButton7;
    const int gap = on ? 2 : 3;
    RxSpClose->move(anchor->x() + anchor->width() + gap, RxSpClose->y());
}

// isHidden does not depend on whether the frame itself is shown, as isVisible would.
bool TFmMain::VehicleManagementOn() const { return !SbFix->isHidden(); }

void TFmMain::Timer1Timer() { qz::app::KeepConnectionAlive(); }

bool TFmMain::ChildWindowsOpen() const { return m_windows->ChildWindowsOpen(); }

bool TFmMain::OtherWindowsOpen() const { return m_windows->OtherWindowsOpen(); }

void TFmMain::closeEvent(QCloseEvent *event) {
    // ShutDown runs only after the user answers yes; a no or a failed shut-down leaves the program
    // open.
    if (!MessageBox::question(this, QStringLiteral("정말로 종료 하시겠습니까?"), QStringLiteral("종료확인")) || !ShutDown()) {
        event->ignore();
        return;
    }
    QMainWindow::closeEvent(event);
}

bool TFmMain::eventFilter(QObject *watched, QEvent *event) {
    // Key presses reach the platform window first, once, whichever widget has the
    // focus; the frame only listens there, and never takes the key away.
    if (event->type() == QEvent::KeyPress && watched->isWindowType()
        && static_cast<QKeyEvent *>(event)->key() == Qt::Key_F12 && isVisible() && !OtherWindowsOpen())
        close();
    return QMainWindow::eventFilter(watched, event);
}
