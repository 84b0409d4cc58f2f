/*
 * Pops a DataGrid under a line edit and fills it from a LIKE query on the typed text. The
 * constructor builds the hidden grid on the edit's form. It routes the edit's Enter, Up and Down
 * through KeyNav to search and moveInList, and registers a form-wide Esc handler that reaches
 * closeOnEscape. search closes any open list, binds the escaped pattern, reloads the grid inside a
 * Guarded run and narrows its rows with a filter built on matches. place then sizes the grid to
 * its shown columns and rows and sets it under the edit, with the hint below it. pick copies the
 * current row's values before close shuts the query, then emits picked.
 */
#include "platform/ui/PickList.h"

#include "platform/db/DbError.h"
#include "platform/db/Formats.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/KeyNav.h"
#include "platform/ui/Guarded.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/WindowFront.h"

#include <QEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QScrollBar>

#include <stdexcept>

namespace qz::ui {

namespace {

// Throws unless the statement holds "like :param escape '\'" in any letter case, with any spaces
// between the words. The parameter name is regex-escaped so it is matched literally. Both setSql
// and each search check this, since a before-search hook may set a new statement.
void requireEscapedLike(const QString &sql, const QString &param) {
    const QRegularExpression form(QStringLiteral("like\\s+:%1\\s+escape\\s+'\\\\'").arg(QRegularExpression::escape(param)),
                                  QRegularExpression::CaseInsensitiveOption);
    if (!form.match(sql).hasMatch())
        throw std::invalid_argument("a pick list statement must compare its pattern with \"like :PARAM escape '\\'\"");
}

// Up on the list's first row goes back to the edit.
class ListKeys : public QObject {
public:
    // Parented to the view, so the filter goes with it; the edit is held by a QPointer because it
    // may be destroyed first.
    ListKeys(QAbstractItemView *view, QLineEdit *edit) : QObject(view), m_view(view), m_edit(edit) {}

protected:
    bool eventFilter(QObject *, QEvent *event) override {
        if (event->type() != QEvent::KeyPress) return false;
        auto *key = static_cast<QKeyEvent *>(event);
        // row() <= 0 also covers a list with no current row (-1). Only an unmodified Up is taken;
        // every other key goes on to the view.
        if (key->key() == Qt::Key_Up && key->modifiers() == Qt::NoModifier && m_view->currentIndex().row() <= 0 && m_edit) {
            m_edit->setFocus(Qt::OtherFocusReason);
            return true;
        }
        return false;
    }

private:
    QAbstractItemView *m_view;
    QPointer<QLineEdit> m_edit;
};

} // namespace

PickList::PickList(QLineEdit *edit, qz::db::Connection &conn, QObject *parent)
    : QObject(parent ? parent : edit), m_edit(edit), m_conn(conn), m_query(std::make_unique<qz::db::Query>(conn)) {
    QWidget *form = formOf(edit);
    m_grid = new DataGrid(form);
    m_grid->setObjectName(edit->objectName() + QStringLiteral("_PickList"));
    m_grid->hide();
    m_grid->setSortingByTitle(false);
    m_grid->setQuery(m_query.get());
    m_grid->view()->installEventFilter(new ListKeys(m_grid->view(), edit));
    connect(m_grid, &DataGrid::rowChosen, this, &PickList::pick);

    KeyNavOptions keys;
    keys.onEnter = [this] {
        search();
        return true;
    };
    keys.onUp = [this] { return moveInList(-1); };
    keys.onDown = [this] { return moveInList(1); };
    KeyNav::install(edit, keys);
    // The hub outlives this object only as long as the form; the pointer guards the rest.
    QPointer<PickList> self(this);
    KeyNav::addEscapeHandler(form, [self] { return self && self->closeOnEscape(); });
}

PickList::~PickList() {
    // The grid shows this object's query: it must not outlive it.
    delete m_grid.data();
    delete m_hint.data();
}

QLabel *PickList::hint() const { return m_hint.data(); }

void PickList::setHint(const QString &text) {
    // The label is made on first use, on the grid's parent; without a grid the text is dropped.
    if (!m_hint && m_grid) {
        m_hint = new QLabel(m_grid->parentWidget());
        m_hint->setObjectName(m_grid->objectName() + QStringLiteral("_Hint"));
        m_hint->setAutoFillBackground(true);
        m_hint->setFrameShape(QFrame::Box);
        // Room between the lines and the frame: the last line's syllables reach its foot.
        m_hint->setMargin(2);
        m_hint->hide();
    }
    // The older program's hints break their lines with "\r\n"; a label breaks at "\n" alone.
    if (m_hint) m_hint->setText(QString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
}

void PickList::setSql(const qz::db::BoundSql &statement, const QString &patternParam) {
    requireEscapedLike(statement.sql(), patternParam);
    // Hides any open list and closes the query before the statement under it changes.
    close();
    m_param = patternParam;
    statement.applyTo(*m_query);
}

void PickList::setColumns(const QList<GridColumn> &columns) { m_grid->setColumns(columns); }

void PickList::setMatchField(const QString &field) { m_matchField = field; }

void PickList::setBeforeSearch(std::function<bool(qz::db::Query &)> hook) { m_beforeSearch = std::move(hook); }

void PickList::setFailMessage(const QString &text) { m_failMessage = text; }

void PickList::setShowWhenEmpty(bool show) { m_showWhenEmpty = show; }

// A count below one becomes one, so place always reserves at least a row.
void PickList::setVisibleRows(int rows) { m_visibleRows = std::max(1, rows); }

QString PickList::likePattern(const QString &typed) { return qz::db::likeContaining(typed); }

bool PickList::matches(const QString &value, const QString &typed) { return qz::db::holdsText(value, typed); }

bool PickList::isOpen() const { return m_grid && !m_grid->isHidden(); }

void PickList::close() {
    if (!m_grid) return;
    m_grid->hide();
    if (m_hint) m_hint->hide();
    // The query is closed through the grid's reload, just as search opens it through one.
    m_grid->reload([this] { m_query->close(); });
}

bool PickList::search() {
    if (!m_edit || !m_grid) return false;
    // Noted before close hides the list: an empty result gives the focus back to the edit only
    // when a list was open, since its view then held the focus.
    const bool hadList = isOpen();
    close();
    m_typed = m_edit->text().trimmed();
    bool cancelled = false;
    // The window the edit is part of, also inside the workspace, where the top-level is the
    // frame: what that window could not read is read before its list is searched.
    Guarded guard(formOf(m_edit), m_failMessage);
    guard.watching(m_conn).onFailure([this] { close(); });
    if (!m_failMessage.isEmpty()) guard.whenConnectionLost(m_failMessage);
    // searched is false when the block failed, and the onFailure handler has then closed the list.
    // A hook returning false sets cancelled instead. Either way the search ends without a signal.
    const bool searched = guard.run([&] {
        if (m_beforeSearch && !m_beforeSearch(*m_query)) {
            cancelled = true;
            return;
        }
        requireEscapedLike(m_query->sql(), m_param);
        m_query->bind(m_param, likePattern(m_typed));
        const QString typed = m_typed;
        QString matchField = m_matchField;
        if (matchField.isEmpty() && m_grid->model()->columnCount() > 0) matchField = m_grid->model()->column(0).field;
        m_grid->reload([&] {
            m_query->open();
            const int f = m_query->fieldIndex(matchField);
            // With nothing typed, or a match field the result does not have (f < 0), every row is
            // kept. Otherwise rows that the byte-wise LIKE kept only through bytes straddling two
            // characters fail matches and are hidden.
            if (typed.isEmpty() || f < 0) {
                m_grid->model()->setRowFilter({});
            } else {
                m_grid->model()->setRowFilter(
                    [f, typed](const qz::db::Query &q, int row) { return matches(q.at(row, f).asText(), typed); });
            }
        });
    });
    if (!searched || cancelled) return false;

    // With setShowWhenEmpty the empty list still opens, and place sizes it for one row.
    if (m_grid->rowCount() == 0 && !m_showWhenEmpty) {
        close();
        if (hadList) m_edit->setFocus(Qt::OtherFocusReason);
        emit nothingFound(m_typed);
        return false;
    }
    place();
    m_grid->show();
    m_grid->raise();
    if (m_hint && !m_hint->text().isEmpty()) {
        m_hint->show();
        m_hint->raise();
    }
    // The first row is made current and the view gets the focus, so Enter or a double click takes
    // it at once.
    m_grid->setCurrentRow(0);
    m_grid->view()->setFocus(Qt::OtherFocusReason);
    return true;
}

bool PickList::moveInList(int step) {
    if (!isOpen()) return false;
    const int rows = m_grid->rowCount();
    m_grid->view()->setFocus(Qt::OtherFocusReason);
    if (rows > 0) {
        const int current = m_grid->currentRow();
        // With no current row, any step lands on row 0. Otherwise the step is clamped: Down on the
        // last of 5 rows stays at 4, and Up on row 0 stays at 0.
        m_grid->setCurrentRow(std::clamp(current < 0 ? 0 : current + step, 0, rows - 1));
    }
    return true;
}

void PickList::pick() {
    // The values are copied before close, which closes the query the model reads from.
    const int row = m_grid->currentRow();
    if (row < 0) return;
    const RowValues values = m_grid->model()->rowValues(row);
    close();
    if (m_edit) m_edit->setFocus(Qt::OtherFocusReason);
    emit picked(values);
}

bool PickList::closeOnEscape() {
    if (!isOpen()) return false;
    // The focus goes back to the edit only when the list held it; Esc pressed elsewhere in the
    // form leaves the focus where it is. Returns false when no list is open.
    const bool listHadFocus = m_grid->view()->hasFocus();
    close();
    if (listHadFocus && m_edit) m_edit->setFocus(Qt::OtherFocusReason);
    return true;
}

void PickList::place() {
    QWidget *form = m_grid->parentWidget();
    if (!form || !m_edit) return;
    QTableView *view = m_grid->view();
    // Width is both frames, a vertical scroll bar and 2 spare pixels, plus every shown column. For
    // example, frames of 1, a 17-pixel bar and columns of 160 and 100 give 2+17+2+260 = 281.
    int width = 2 * m_grid->frameWidth() + view->verticalScrollBar()->sizeHint().width() + 2;
    for (int c = 0; c < m_grid->model()->columnCount(); ++c)
        if (!view->isColumnHidden(c)) width += view->columnWidth(c);
    // Between 1 and m_visibleRows rows: 3 found with the default 10 gives 3. None gives 1, sized
    // by the default section height.
    const int rows = std::min(m_visibleRows, std::max(1, m_grid->rowCount()));
    // Rows as tall as the font makes them: a list one row short shows a scroll bar,
    // which takes the width the columns need and a scroll bar across besides.
    int rowsHeight = 0;
    for (int r = 0; r < rows; ++r)
        rowsHeight += r < m_grid->rowCount() ? view->rowHeight(r) : view->verticalHeader()->defaultSectionSize();
    int height = 2 * m_grid->frameWidth() + view->horizontalHeader()->sizeHint().height() + rowsHeight + 2;

    const int hintHeight = m_hint && !m_hint->text().isEmpty() ? m_hint->sizeHint().height() : 0;
    QPoint at = m_edit->mapTo(form, QPoint(0, m_edit->height()));
    // A list that would pass the form's right edge is moved left to end at it, but never left of
    // 0.
    if (at.x() + width > form->width()) at.setX(std::max(0, form->width() - width));
    // When list and hint would pass the form's foot, the list is shortened to fit above the hint,
    // to no less than 60. For example, a form 400 high, the list at y 300 and a hint 20 high give
    // max(80, 60) = 80. An edit whose foot is already below the form leaves the height as it was.
    if (at.y() + height + hintHeight > form->height() && form->height() > at.y())
        height = std::max(form->height() - at.y() - hintHeight, 60);
    m_grid->setGeometry(QRect(at, QSize(width, height)));
    // A hint wider than the list keeps its lines whole, within the form.
    const int hintWidth = hintHeight > 0 ? std::min(std::max(width, m_hint->sizeHint().width()), form->width()) : 0;
    // The hint starts under the list but shifts left so that its right edge stays inside the form.
    const int hintX = std::max(0, std::min(at.x(), form->width() - hintWidth));
    if (hintHeight > 0) m_hint->setGeometry(QRect(hintX, at.y() + height, hintWidth, hintHeight));
}

} // namespace qz::ui
