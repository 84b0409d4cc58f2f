/*
 * A bar that keeps one tab per added window and stores the window's pointer as the tab's data.
 * Selection runs both ways: choosing a tab brings its window forward through tabChosen, and a
 * window's own activation selects its tab. That activation is seen either through this bar's event
 * filter or through its MDI area's subWindowActivated. When the bar changes the selection itself,
 * m_syncing stops the change from moving windows back. A destroyed window loses its tab, and a
 * window added without a caption has its tab text follow its title.
 */
#include "platform/ui/MdiTabBar.h"

#include "platform/ui/Fonts.h"
#include "platform/ui/WindowFront.h"

#include <QEvent>
#include <QMdiArea>
#include <QMdiSubWindow>

namespace qz::ui {

MdiTabBar::MdiTabBar(QWidget *parent)
    : QTabBar(parent) {
    setFont(Fonts::gulimChe(13, true));
    setDrawBase(false);
    setExpanding(false);
    setUsesScrollButtons(true);
    setElideMode(Qt::ElideNone);
    // The 16px tab height of the style sheet plus its 1px top and bottom margins gives 18.
    setFixedHeight(18);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(217, 217, 255));
    setPalette(pal);
    // Flat button-like tabs in one row, highlighted under the mouse.
    setStyleSheet(QStringLiteral(
        "QTabBar { background: rgb(217, 217, 255); }"
        "QTabBar::tab { height: 16px; padding: 0px 6px; margin: 1px 1px 1px 0px;"
        "  border: 1px solid transparent; border-radius: 2px; background: transparent; color: black; }"
        "QTabBar::tab:hover { border-color: rgb(120, 120, 200); background: rgb(236, 236, 255); }"
        "QTabBar::tab:selected { border-color: rgb(80, 80, 160); background: white; }"));

    // currentChanged also fires on the bar's own selection changes; tabChosen ignores those while
    // m_syncing is set.
    connect(this, &QTabBar::currentChanged, this, &MdiTabBar::tabChosen);
    // A click on the tab that is already selected still brings its window forward.
    connect(this, &QTabBar::tabBarClicked, this, &MdiTabBar::tabChosen);
}

void MdiTabBar::AddMdiTab(QWidget *window, const QString &caption, const QIcon &image) {
    if (!window || tabIndexOf(window) >= 0) return;
    const QString text = caption.isEmpty() ? window->windowTitle() : caption;
    // Only a window with no caption of its own follows its title; a given caption stays as it is.
    if (caption.isEmpty()) m_titleFollowers.insert(window);

    // addTab and setCurrentIndex must not call tabChosen here; the window is brought forward once,
    // after watch.
    m_syncing = true;
    const int index = addTab(image, text);
    // Stored as QObject* so that removeWindow can match the bare pointer that destroyed() passes.
    setTabData(index, QVariant::fromValue(static_cast<QObject *>(window)));
    setTabToolTip(index, text);
    setCurrentIndex(index);
    m_syncing = false;

    watch(window);
    bringToFront(window);
}

int MdiTabBar::tabIndexOf(const QWidget *window) const {
    if (!window) return -1;
    for (int i = 0; i < count(); ++i)
        if (tabData(i).value<QObject *>() == window) return i;
    return -1;
}

QWidget *MdiTabBar::windowAt(int index) const {
    if (index < 0 || index >= count()) return nullptr;
    // Only widgets are stored; a window leaves the bar as it is destroyed.
    return static_cast<QWidget *>(tabData(index).value<QObject *>());
}

void MdiTabBar::watch(QWidget *window) {
    // destroyed() fires after the widget part is gone, so removeWindow only compares pointers and
    // never casts.
    connect(window, &QObject::destroyed, this, &MdiTabBar::removeWindow);
    window->installEventFilter(this);
    if (QMdiSubWindow *sub = mdiSubWindowOf(window)) watchArea(sub);
}

void MdiTabBar::watchArea(QMdiSubWindow *sub) {
    QMdiArea *area = sub->mdiArea();
    // Each area is connected once; a destroyed area is forgotten, so an area created later at the
    // same address is connected again.
    if (!area || m_areas.contains(area)) return;
    m_areas.insert(area);
    connect(area, &QMdiArea::subWindowActivated, this, [this](QMdiSubWindow *active) {
        // The area reports the QMdiSubWindow frame, which selectWindowTab matches through
        // mdiSubWindowOf.
        if (active) selectWindowTab(active);
    });
    connect(area, &QObject::destroyed, this, [this, area] { m_areas.remove(area); });
}

bool MdiTabBar::eventFilter(QObject *watched, QEvent *event) {
    const QEvent::Type type = event->type();
    if (type != QEvent::WindowActivate && type != QEvent::ParentChange && type != QEvent::WindowTitleChange)
        return QTabBar::eventFilter(watched, event);
    auto *window = qobject_cast<QWidget *>(watched);
    const int index = tabIndexOf(window);
    if (index < 0) return QTabBar::eventFilter(watched, event);

    if (type == QEvent::WindowActivate) {
        // Children of a window get this event too; MDI children are followed through their area.
        if (window->isWindow()) selectWindowTab(window);
    } else if (type == QEvent::ParentChange) {
        // A form put into an MDI area after it got its tab.
        if (QMdiSubWindow *sub = mdiSubWindowOf(window)) watchArea(sub);
    } else if (m_titleFollowers.contains(window)) {
        setTabText(index, window->windowTitle());
        setTabToolTip(index, window->windowTitle());
    }
    return QTabBar::eventFilter(watched, event);
}

void MdiTabBar::selectWindowTab(QObject *windowOrFrame) {
    for (int i = 0; i < count(); ++i) {
        QWidget *w = windowAt(i);
        if (w == windowOrFrame || mdiSubWindowOf(w) == windowOrFrame) {
            m_syncing = true;
            setCurrentIndex(i);
            m_syncing = false;
            return;
        }
    }
}

void MdiTabBar::removeWindow(QObject *window) {
    for (int i = 0; i < count(); ++i) {
        if (tabData(i).value<QObject *>() != window) continue;
        m_titleFollowers.remove(window);
        // The window that becomes active next selects its own tab.
        m_syncing = true;
        // removeTab moves the selection to a neighbouring tab; with m_syncing set that does not
        // bring its window forward.
        removeTab(i);
        m_syncing = false;
        return;
    }
}

void MdiTabBar::tabChosen(int index) {
    // The index is -1 once the last tab is gone.
    if (m_syncing || index < 0) return;
    bringToFront(windowAt(index));
}

} // namespace qz::ui
