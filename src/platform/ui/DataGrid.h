#pragma once

#include "platform/ui/GridModel.h"

#include <QFrame>
#include <QPointer>
#include <QSet>
#include <QTableView>

#include <functional>

class QHeaderView;
class QScrollBar;

namespace qz::ui {

class GridFooter;
class GridFindDialog;

// The width a column needs to show its title whole in `header`: bold where the header
// marks the columns of the selection in bold, with the sort mark's room where it shows.
int TitleWidth(const QHeaderView *header, int logical);
// Widens every shown column of `view` that is narrower than its title; a window
// whose default widths come from elsewhere keeps them where the titles fit.
void FitColumnsToTitles(QTableView *view);

// The table part of a DataGrid. Enter on a row is reported like a double click,
// and the first columns can stay in place while the rest scroll sideways.
//
// With a tick column, rows are also ticked as other programs select several rows:
// Ctrl+click ticks or unticks one row; Shift+click and Shift+Up/Down/PageUp/PageDown
// tick every row from the anchor (the row last reached without Shift) to the new
// current row. Moving back within such a range unticks the rows it ticked, never a
// row that was ticked before. The tick boxes and Space work as ever beside it.
class GridView : public QTableView {
    Q_OBJECT
public:
    explicit GridView(QWidget *parent = nullptr);

    void setFrozenColumns(int count);
    int frozenColumns() const { return m_frozenCount; }
    // Width the frozen columns take at the left of the viewport (0 when none).
    int frozenWidth() const;
    QTableView *frozenView() const { return m_frozen; }

    // Columns can be dragged to another place by their titles (off by default);
    // the frozen columns stay first and in their order.
    void setColumnsMovable(bool movable);
    bool columnsMovable() const;
    // Puts every column back at its own place (the order setColumns() gave).
    void resetColumnOrder();
    // Ctrl+F and F3 are reported (findRequested, findAgainRequested) instead of passed on.
    void setFindKeysEnabled(bool enabled) { m_findKeys = enabled; }

    void setModel(QAbstractItemModel *model) override;
    void scrollTo(const QModelIndex &index, ScrollHint hint = EnsureVisible) override;
    // Whether any of the row of `index` shows in the viewport now.
    bool rowInView(const QModelIndex &index) const;
    // Scrolled down by `offset` (a value of the scroll bar down the side, as read before a
    // reload), or as near as the rows reach; with the row of `current` brought into view
    // when it is not, if `current` is given.
    void showFrom(int offset, const QModelIndex &current = {});

signals:
    void enterPressed();
    void findRequested();        // Ctrl+F
    void findAgainRequested();   // F3
    // A row double clicked, in either part, told once the button is up again (see
    // chooseOnDoubleClick).
    void doubleClickedAndReleased(const QModelIndex &index);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void updateGeometries() override;
    QModelIndex moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers) override;

private:
    void setUpFrozen();
    void updateFrozenColumns();
    void updateFrozenGeometry();
    void keepFrozenFirst(int from, int to);
    GridModel *gridModel() const;
    bool tickByClick(QTableView *view, const QMouseEvent *event);
    void extendTicksTo(const QModelIndex &index);
    void anchorAt(int row);

    QTableView *m_frozen = nullptr;
    int m_frozenCount = 0;
    bool m_restoringOrder = false;
    bool m_findKeys = false;
    int m_anchorRow = -1;
    bool m_extending = false;
    QSet<QString> m_rangeTicked;    // keys ticked by the Shift range from the current anchor
    bool m_swallowRelease = false;
};

// A grid over a query: the table with sortable titles, optional row numbers and
// row check boxes, and a footer strip under it whose cells line up with the
// columns (sums, counts, texts). Every window's list is one of these.
//
//   GridCarFix = new qz::ui::DataGrid(this);
//   GridCarFix->setColumns({
//       GridColumn::date(QStringLiteral("STARTDAY"), QStringLiteral("배차일자")).footerLabel(QStringLiteral("합계")),
//       GridColumn::text(QStringLiteral("ENTERNAME"), QStringLiteral("거래처명"), 140),
//       GridColumn::money(QStringLiteral("REQKEUM"), QStringLiteral("청구금액")).sum(),
//       GridColumn::tick(QStringLiteral("CVAT"), QStringLiteral("부가세")),
//   });
//   GridCarFix->setKeyField(QStringLiteral("ID"));
//   GridCarFix->setTickColumn(0);
//   GridCarFix->setQuery(&QyCarMile);
//   GridCarFix->reload([&] { QyCarMile.close(); QyCarMile.open(); });
class DataGrid : public QFrame {
    Q_OBJECT
public:
    explicit DataGrid(QWidget *parent = nullptr);
    ~DataGrid() override;

    GridView *view() const { return m_view; }
    GridModel *model() const { return m_model; }

    // Columns with their widths and hidden flags; the sort marker is cleared. A column
    // is never narrower than its title (nor, when fitted(), than its widest value, nor a
    // date column than a date).
    void setColumns(const QList<GridColumn> &columns);
    void setKeyField(const QString &field) { m_model->setKeyField(field); }
    void setQuery(qz::db::Query *query) { m_model->setQuery(query); }
    void setTickColumn(int column) { m_model->setTickColumn(column); }
    void setStyleRule(GridModel::StyleRule rule) { m_model->setStyleRule(std::move(rule)); }
    void setColumnHidden(int column, bool hidden);
    bool isColumnHidden(int column) const;

    void setFooterVisible(bool visible);
    bool isFooterVisible() const;
    void setRowNumbersVisible(bool visible);
    void setFrozenColumns(int count);
    // A list of a few columns beside a window's fields: the grid is never narrower than
    // its shown columns with room for the scroll bar down its side, so that it never
    // scrolls sideways (off by default).
    void setEveryColumnShown(bool shown);
    // Titles can be clicked to sort (on by default); a title whose column is not
    // sortable ignores the click.
    void setSortingByTitle(bool enabled);
    // The user may drag columns to another place by their titles (off by default).
    // The order stays across reloads; setColumns() starts again from the given one.
    void setColumnsMovable(bool movable) { m_view->setColumnsMovable(movable); }
    // Logical columns in the order they are shown, hidden ones left out.
    QList<int> shownColumns() const;

    // Rows grouped by a field under heading rows that span the grid (GridModel::setGroupField):
    //   DBGridEh1->setGroupField(QStringLiteral("T_COMPANY"),
    //                            [](const QString &firm, int rows) { return QStringLiteral("%1 (%2건)").arg(firm).arg(rows); });
    // A double click or Enter on a heading chooses nothing.
    void setGroupField(const QString &field, GridModel::GroupCaption caption = {});

    // The find dialog: Ctrl+F in the grid opens it, F3 finds the next row again
    // (off by default).
    void setFindEnabled(bool enabled);
    bool isFindEnabled() const { return m_findEnabled; }
    void showFindDialog();
    GridFindDialog *findDialog() const;   // nullptr until first shown
    // Makes the next (forward) or previous row from the current one whose text as
    // shown in `column` (-1: any shown column) holds `text`, any letter case, the
    // current row; -1 when there is none (nothing moves). Follows the shown order.
    int findNext(const QString &text, int column = -1, bool forward = true);

    // Reopens the query through `reopen` (or only re-reads it when none is given).
    // The current row stays on the same key when that row is still there, else at
    // the same position; exceptions of `reopen` pass on to the caller. While the
    // current row is still there, the rows in view stay in view (the same first row
    // at the top), also when the user scrolled away from the current row; a current
    // row that was in view and no longer is comes back into view.
    void reload(const std::function<void()> &reopen = {});
    // The same for a new search: the current row is the first one afterwards.
    void reloadFromFirstRow(const std::function<void()> &reopen);

    int currentRow() const;                   // -1 when there is none
    bool hasCurrentRow() const { return currentRow() >= 0; }
    QString currentKey() const;
    void setCurrentRow(int row);
    bool locateKey(const QString &key);       // false (and nothing moves) when absent
    // A field of the current row; throws qz::db::DbError when there is none.
    qz::db::Field currentField(const QString &name) const;
    int rowCount() const { return m_model->rowCount(); }

    // The footer as drawn, for tests and exports.
    QString footerText(int column) const { return m_model->footerText(column); }

signals:
    // A double click on a row, or Enter in the grid while a row is current.
    void rowChosen(int row);
    void currentRowChanged(int row);

private:
    void rememberCurrent();
    void restoreCurrent();
    void makeCurrent(int row, bool scroll);
    void fitColumns();
    int valueWidth(int column) const;
    void syncScrollBar();
    void keepEveryColumnShown();
    void titleClicked(int column);
    void spanGroupHeadings();

    GridModel *m_model = nullptr;
    GridView *m_view = nullptr;
    GridFooter *m_footer = nullptr;
    QScrollBar *m_hbar = nullptr;
    bool m_sortByTitle = true;
    bool m_findEnabled = false;
    QPointer<GridFindDialog> m_find;
    QPointer<QObject> m_titleWatch;
    QString m_keptKey;
    int m_keptRow = -1;
    int m_keptScroll = 0;          // the rows in view before the reload
    bool m_keptInView = false;     // and whether the current row was among them
    bool m_fromFirstRow = false;   // the reload in progress lands on the first row
    bool m_spansGroups = false;
    bool m_everyColumnShown = false;
};

} // namespace qz::ui
