/*
 * Wraps one window's read-only grid over a query that the window owns. The constructor builds the
 * grid over that query, fill() reloads it as an in-memory table, and ready() and output() check
 * for rows and then run a print or export around the current row. Keyboard behaviour comes from
 * this object's event filter: findWith() watches a line edit for Enter, and scrollSideways()
 * watches the grid's view for the left and right arrows. The progress panel is built on the first
 * progressPanel() call and reused after that.
 */
#include "listwindows/SummaryList.h"

#include "platform/ui/DataGrid.h"
#include "platform/ui/Guarded.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/MoneyEdit.h"
#include "platform/ui/Progress.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QScrollBar>
#include <QTableView>

QString SummaryList::NoRowsMessage() { return QStringLiteral("등록된 자료가 없습니다."); }

SummaryList::SummaryList(QWidget *window, QWidget *parent, const QString &gridName, const QList<qz::ui::GridColumn> &columns,
                         qz::db::Query &rows)
    : QObject(window), m_window(window), m_rows(rows) {
    m_grid = new qz::ui::DataGrid(parent);
    m_grid->setObjectName(gridName);
    m_grid->setColumns(columns);
    m_grid->setQuery(&rows);
    m_grid->view()->setSelectionBehavior(QAbstractItemView::SelectRows);
}

qz::ui::ProgressPanel *SummaryList::progressPanel() {
    // Built once; later calls return the same panel.
    if (m_panel) return m_panel;
    m_panel = new qz::ui::ProgressPanel(m_window, QStringLiteral("PlDisplay"));
    m_panel->label()->setObjectName(QStringLiteral("LbProcess"));
    m_panel->bar()->setObjectName(QStringLiteral("PbProce"));
    return m_panel;
}

// Null until progressPanel() has built the panel; the bar getter below behaves the same way.
QLabel *SummaryList::progressLabel() const { return m_panel ? m_panel->label() : nullptr; }

QProgressBar *SummaryList::progressBar() const { return m_panel ? m_panel->bar() : nullptr; }

void SummaryList::findWith(QLineEdit *edit, const QString &field) {
    m_find = edit;
    m_findField = field;
    // Enter in the edit reaches eventFilter() through this filter.
    edit->installEventFilter(this);
}

void SummaryList::scrollSideways() {
    // A second call installs no second filter.
    if (m_sideways) return;
    m_sideways = true;
    m_grid->view()->installEventFilter(this);
}

void SummaryList::findTyped() {
    // Does nothing without a find edit, or before any search has opened the query.
    if (!m_find || !searched()) return;
    const QString text = m_find->text().trimmed();
    const qz::ui::GridModel *m = m_grid->model();
    // Case-sensitive prefix match on the field's text. For example, " AB " trims to "AB" and
    // matches a row whose field reads "ABC". An empty text matches any row.
    const int found = m->findRow([&](int row) { return m->field(row, m_findField).asText().startsWith(text); });
    if (found >= 0) m_grid->setCurrentRow(found);
}

bool SummaryList::eventFilter(QObject *watched, QEvent *event) {
    if (event->type() != QEvent::KeyPress) return QObject::eventFilter(watched, event);
    const int key = static_cast<QKeyEvent *>(event)->key();
    // The key is consumed by returning true, so the edit never sees Enter.
    if (m_find && watched == m_find && (key == Qt::Key_Return || key == Qt::Key_Enter)) {
        findTyped();
        return true;
    }
    if (m_sideways && watched == m_grid->view() && (key == Qt::Key_Right || key == Qt::Key_Left)) {
        QScrollBar *bar = m_grid->view()->horizontalScrollBar();
        // One single step per press: Right adds the bar's step and Left subtracts it. The slider
        // clamps the value to its range, so scrolling stops at either end.
        bar->setValue(bar->value() + (key == Qt::Key_Right ? 1 : -1) * bar->singleStep());
        return true;
    }
    return QObject::eventFilter(watched, event);
}

void SummaryList::fill(const QList<qz::db::LocalField> &fields, const std::function<void(qz::db::Query &)> &append) {
    // The local table is opened and filled inside the grid's reload callback.
    m_grid->reload([&] {
        m_rows.openLocal(fields);
        append(m_rows);
    });
    // Runs after the reload so that the new rows are counted; with no rows the current row is left
    // as it is.
    toFirstRow();
}

void SummaryList::toFirstRow() {
    if (m_grid->rowCount() > 0) m_grid->setCurrentRow(0);
}

bool SummaryList::ready(const QString &searchFirst) const {
    if (!searched() || m_rows.isEmpty()) {
        // Before a search, a non-empty searchFirst is shown. In every other refusal, including an
        // opened search with no rows, the no-rows message is shown.
        qz::ui::MessageBox::information(m_window, !searched() && !searchFirst.isEmpty() ? searchFirst : NoRowsMessage());
        return false;
    }
    return true;
}

void SummaryList::output(const std::function<void()> &run, After after) {
    // Taken before the run, because the run may move the list.
    const int current = m_grid->currentRow();
    qz::ui::guarded(m_window, QString(), run);
    // SameRow restores only a real row; when nothing was current (-1), nothing moves.
    if (after == After::SameRow && current >= 0) m_grid->setCurrentRow(current);
    else if (after == After::FirstRow) toFirstRow();
}

qz::ui::MoneyEdit *SummaryTotalEdit(QWidget *parent, const QString &name) {
    auto *e = new qz::ui::MoneyEdit(parent);
    e->setObjectName(name);
    e->setReadOnly(true);
    e->setNegativeAllowed(true);
    e->setFocusPolicy(Qt::NoFocus);
    return e;
}
