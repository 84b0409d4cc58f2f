#pragma once

#include "platform/db/Query.h"
#include "platform/ui/GridModel.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantList>

#include <functional>

class QLabel;
class QLineEdit;
class QProgressBar;
class QWidget;

namespace qz::ui {
class DataGrid;
class MoneyEdit;
class ProgressPanel;
} // namespace qz::ui

// The list of a summary window (the stock, the parts' purchases, issues and
// movements, the outstanding balances): a grid over the window's query that only
// reads, whole rows selected, filled by a search and standing on its first row; the
// progress panel a long search shows; the check before a print or a spreadsheet; and,
// where the window has them, the name search and the arrows that scroll sideways.
// Each window keeps its own search, its totals and its outputs.
class SummaryList : public QObject {
    Q_OBJECT
public:
    // The grid is a child of `parent` (the window, or a page of it), over `rows`.
    SummaryList(QWidget *window, QWidget *parent, const QString &gridName, const QList<qz::ui::GridColumn> &columns,
                qz::db::Query &rows);

    // The window it was made for, also inside the workspace: not the grid's top-level,
    // which there is the frame. Its searches and messages are that window's.
    QWidget *window() const { return m_window; }
    qz::ui::DataGrid *grid() const { return m_grid; }
    qz::db::Query &rows() const { return m_rows; }

    // "PlDisplay" with its text "LbProcess" and its bar "PbProce", over the window.
    qz::ui::ProgressPanel *progressPanel();
    QLabel *progressLabel() const;
    QProgressBar *progressBar() const;

    // Enter in `edit` moves the list to the first row whose `field` begins with the
    // text typed (blanks around it ignored): findTyped(). Nothing before a search.
    void findWith(QLineEdit *edit, const QString &field);
    void findTyped();
    // ← and → in the list scroll it sideways instead of moving between cells.
    void scrollSideways();

    // A search's rows into the list as a table in memory; the list stands on its first row.
    void fill(const QList<qz::db::LocalField> &fields, const std::function<void(qz::db::Query &)> &append);
    // Puts the list on its first row, where it has one.
    void toFirstRow();

    // Whether a search filled the list.
    bool searched() const { return m_rows.isOpen(); }
    // Whether there is something to print or export; otherwise says why and gives false:
    // `searchFirst` before any search (empty: the same as for no rows), then
    // "등록된 자료가 없습니다." for a search without rows.
    bool ready(const QString &searchFirst = QString()) const;
    // Runs a print or an export (its failure told over the window) and puts the list
    // back on the row it stood on, or on its first row.
    enum class After { SameRow, FirstRow };
    void output(const std::function<void()> &run, After after = After::SameRow);

    static QString NoRowsMessage();   // "등록된 자료가 없습니다."

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QPointer<QWidget> m_window;
    qz::ui::DataGrid *m_grid;
    qz::db::Query &m_rows;
    qz::ui::ProgressPanel *m_panel = nullptr;
    QPointer<QLineEdit> m_find;
    QString m_findField;
    bool m_sideways = false;
};

// A read-only total beside a list ("#,0"; it may be below 0 and never takes the focus).
qz::ui::MoneyEdit *SummaryTotalEdit(QWidget *parent, const QString &name);
