#pragma once

#include "dispatch/FmFixPrint.h"
#include "dispatch/StatisticsForm.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/MessageBox.h"

#include <QApplication>
#include <QTest>

#include <gtest/gtest.h>

namespace qz::test {

// The dispatch statistics window as the user has it: shown at a working size, active, and
// with no message pending from its start.
inline TFmFixPrint *openStatisticsWindow() {
    auto *w = new TFmFixPrint;
    w->resize(1600, 900);
    w->show();
    QApplication::setActiveWindow(w);
    EXPECT_TRUE(QTest::qWaitForWindowExposed(w));
    qz::ui::MessageBox::Script::clear();
    return w;
}

// The grid row of the dispatch a test tagged in JOBDETAIL, or -1.
inline int rowOfTag(const TFmFixPrint *w, const QString &tag) {
    const qz::ui::GridModel *m = w->Form->GridCarFix->model();
    return m->findRow([&](int r) { return m->field(r, QStringLiteral("JOBDETAIL")).asText() == tag; });
}

// Ticks the tagged rows as the user does: onto the row, then Space.
inline void tickTagged(TFmFixPrint *w, const QStringList &tags) {
    w->Form->GridCarFix->view()->setFocus();
    for (const QString &t : tags) {
        const int r = rowOfTag(w, t);
        ASSERT_GE(r, 0) << t.toStdString();
        w->Form->GridCarFix->setCurrentRow(r);
        QTest::keyClick(w->Form->GridCarFix->view(), Qt::Key_Space);
    }
}

} // namespace qz::test
