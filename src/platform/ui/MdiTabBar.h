#pragma once

#include <QIcon>
#include <QSet>
#include <QTabBar>

class QMdiArea;
class QMdiSubWindow;

namespace qz::ui {

// The main window's bar of open windows: one tab per window added to it. The tab
// follows its window (activating the window selects the tab, destroying it removes
// the tab) and selecting a tab brings its window forward.
class MdiTabBar : public QTabBar {
    Q_OBJECT
public:
    explicit MdiTabBar(QWidget *parent = nullptr);

    // Adds a tab for the window unless one holds it already (then nothing happens).
    // The caption defaults to the window's title and then follows title changes.
    // The new tab is selected and its window brought to the front.
    void AddMdiTab(QWidget *window, const QString &caption = {}, const QIcon &image = {});

    int tabIndexOf(const QWidget *window) const;
    QWidget *windowAt(int index) const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void watch(QWidget *window);
    void watchArea(QMdiSubWindow *sub);
    void selectWindowTab(QObject *windowOrFrame);
    void removeWindow(QObject *window);
    void tabChosen(int index);

    QSet<QMdiArea *> m_areas;
    // Windows whose tab shows their title (no caption was given), kept up to date.
    QSet<QObject *> m_titleFollowers;
    // Set while the bar changes its selection itself, so that it does not move windows.
    bool m_syncing = false;
};

} // namespace qz::ui
