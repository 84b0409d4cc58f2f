#pragma once

// Driving the register windows as a user does: typing, clicking, picking rows.

#include "platform/db/Query.h"
#include "platform/os/Today.h"
#include "platform/ui/DataGrid.h"
#include "support/Typing.h"
#include "platform/db/key/StatementKey.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDate>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

namespace regtest {

inline QString today() { return qz::os::today().toString(QStringLiteral("yyyy-MM-dd")); }

inline void type(QLineEdit *edit, const QString &text) {
    edit->setFocus();
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Delete);
    qz::test::typeText(edit, text);
}

inline void click(QAbstractButton *button) { QTest::mouseClick(button, Qt::LeftButton); }

inline void show(QWidget *w) {
    w->resize(1200, 800);
    w->show();
    QApplication::setActiveWindow(w);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
}

// The grid row whose field holds the text (trimmed), or -1.
inline int rowOf(const qz::ui::DataGrid *grid, const QString &field, const QString &value) {
    const qz::ui::GridModel *m = grid->model();
    return m->findRow([&](int r) { return m->field(r, field).asText().trimmed() == value; });
}

// A click on the row, as the user picks it in the list.
inline void selectRow(qz::ui::DataGrid *grid, int row) {
    ASSERT_GE(row, 0);
    qz::ui::GridView *view = grid->view();
    const QModelIndex idx = view->model()->index(row, view->frozenColumns());
    view->scrollTo(idx);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(idx).center());
    ASSERT_EQ(grid->currentRow(), row);
}

inline void selectRow(qz::ui::DataGrid *grid, const QString &field, const QString &value) {
    selectRow(grid, rowOf(grid, field, value));
}

// Selects the row and takes it into the fields with Enter.
inline void chooseRow(qz::ui::DataGrid *grid, const QString &field, const QString &value) {
    selectRow(grid, field, value);
    grid->view()->setFocus();
    QTest::keyClick(grid->view(), Qt::Key_Return);
}

// One text of a one-row query.
inline QString scalar(qz::db::Connection &conn, const QString &sql, const QString &param = {}) {
    qz::db::Query q(conn, qz::db::kStatementKey, sql);
    if (!param.isNull()) q.bind(QStringLiteral("P"), param);
    q.open();
    return q.isEmpty() ? QString() : q.field(0).asText();
}

} // namespace regtest
