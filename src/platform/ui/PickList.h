#pragma once

#include "platform/db/BoundSql.h"
#include "platform/db/Query.h"
#include "platform/ui/GridModel.h"

#include <QObject>
#include <QPointer>

#include <functional>
#include <memory>

class QLabel;
class QLineEdit;

namespace qz::ui {

class DataGrid;

// A pop-up pick list under an edit (clients, vehicles, partner firms ...):
// Enter in the edit searches for the typed text and opens the list; Up and Down
// move between the edit and the list; Enter or a double click in the list takes
// the row (picked); Esc anywhere in the window closes every open list.
//
// The statement is the data library's (a qz::db::BoundSql). It compares the pattern
// parameter with LIKE and must name the escape character, so that '%' and '_' typed
// by the user are matched as themselves:
//   ClientLookup = new qz::ui::PickList(EdEnterName, DM->AdoConnR);
//   ClientLookup->setSql(ClientPickSql());   // "... where CarNo like :TEXT escape '\\' ..."
//   ClientLookup->setColumns({GridColumn::text(QStringLiteral("CarNo"), QStringLiteral("거래처명"), 160),
//                             GridColumn::text(QStringLiteral("Tel"), QStringLiteral("전화번호"), 100)});
//   connect(ClientLookup, &qz::ui::PickList::picked, this, [this](const qz::ui::RowValues &row) { ... });
//
// Text is stored as CP949 bytes, and LIKE compares bytes: the second byte of one
// syllable and the first of the next can spell a third. The list therefore keeps
// only rows whose match field holds the typed text as whole characters.
class PickList : public QObject {
    Q_OBJECT
public:
    // The list lives on the edit's form, hidden until a search opens it. The edit's
    // Enter, Up and Down are the list's; do not give the edit a KeyNav of its own.
    PickList(QLineEdit *edit, qz::db::Connection &conn, QObject *parent = nullptr);
    ~PickList() override;

    // The statement of the data library with the pattern parameter (":TEXT" unless
    // named otherwise) in "like :TEXT escape '\'", and any values it binds. Throws
    // std::invalid_argument when that is missing.
    void setSql(const qz::db::BoundSql &statement, const QString &patternParam = QStringLiteral("TEXT"));
    void setColumns(const QList<GridColumn> &columns);
    // The field the pattern is compared with; the first column's when none is set.
    void setMatchField(const QString &field);
    // Runs before each search with the query (bind more parameters, or set another
    // statement of the same form); returning false cancels the search.
    void setBeforeSearch(std::function<bool(qz::db::Query &)> hook);
    // Shown when the search fails; the error's own text when empty.
    void setFailMessage(const QString &text);
    // An empty result still opens the (empty) list instead of reporting nothingFound.
    void setShowWhenEmpty(bool show);
    // Rows the list is high (the width follows the columns).
    void setVisibleRows(int rows);
    // A line under the list while it is open ("선  택  : 더블클릭, 엔터키,     취 소: Esc키").
    void setHint(const QString &text);
    QLabel *hint() const;

    // Searches for the edit's text (as Enter does); true when the list opened.
    bool search();
    // Hides the list and closes its query.
    void close();
    bool isOpen() const;

    QLineEdit *edit() const { return m_edit; }
    DataGrid *grid() const { return m_grid; }
    qz::db::Query &query() { return *m_query; }

    // The LIKE pattern for a typed text: trimmed, '\', '%' and '_' escaped, in '%...%'.
    static QString likePattern(const QString &typed);
    // Whether a value holds the typed text as whole characters (what the list keeps).
    static bool matches(const QString &value, const QString &typed);

signals:
    // The chosen row's fields, taken before the list closes its query. The edit
    // has the focus; a slot moves it on.
    void picked(const qz::ui::RowValues &row);
    // The search found nothing; the list stays closed.
    void nothingFound(const QString &typed);

private:
    bool moveInList(int step);
    void pick();
    bool closeOnEscape();
    void place();

    QPointer<QLineEdit> m_edit;
    qz::db::Connection &m_conn;
    std::unique_ptr<qz::db::Query> m_query;
    QPointer<DataGrid> m_grid;
    QPointer<QLabel> m_hint;
    QString m_param = QStringLiteral("TEXT");
    QString m_matchField;
    QString m_failMessage;
    QString m_typed;
    std::function<bool(qz::db::Query &)> m_beforeSearch;
    bool m_showWhenEmpty = false;
    int m_visibleRows = 10;
};

} // namespace qz::ui
