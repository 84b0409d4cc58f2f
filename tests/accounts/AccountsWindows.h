#pragma once

// Fixtures for the windows of the ledgers and their summaries: a ledger window opened
// as the user sees it, with the moves of a user in its fields and list, and the lines
// of a summary as its grid shows them.

#include "dispatch/DispatchFixture.h"

#include "accounts/FmLedger.h"
#include "accounts/FmOutstanding.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DateEdit.h"

#include <QPointer>

namespace qz::test {

// One line of a summary: name, owed, settled, outstanding.
struct SummaryLine {
    QString name;
    qint64 owed, settled, outstanding;
    bool operator==(const SummaryLine &) const = default;
};

inline std::ostream &operator<<(std::ostream &os, const SummaryLine &l) {
    return os << l.name.toStdString() << " " << l.owed << " " << l.settled << " " << l.outstanding;
}

inline QList<SummaryLine> summaryLines(const TFmOutstanding &w) {
    QList<SummaryLine> out;
    const qz::ui::GridModel *m = w.GridJaeKo->model();
    for (int r = 0; r < m->rowCount(); ++r)
        out << SummaryLine{m->cell(r, 0).asText(), m->cell(r, 1).asMoney(), m->cell(r, 2).asMoney(), m->cell(r, 3).asMoney()};
    return out;
}

// A ledger window of type W, freed after each test.
template <class W>
class LedgerWindowFixture : public DispatchFixture {
protected:
    void TearDown() override {
        delete w.data();
        DispatchFixture::TearDown();
    }

    void open() {
        w = new W;
        w->resize(1300, 900);
        w->show();
        QApplication::setActiveWindow(w);
        ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    }
    void period(const QString &from, const QString &to) {
        typeDate(w->DeGiGan_1, from);
        typeDate(w->DeGiGan_2, to);
    }
    // Puts the list on the row and loads it with Enter, as the user does.
    void chooseRow(int row) {
        w->GridCarFix->setCurrentRow(row);
        w->GridCarFix->view()->setFocus();
        QTest::keyClick(w->GridCarFix->view(), Qt::Key_Return);
    }
    // Types the text over what the field holds; an empty text erases it.
    static void retype(QLineEdit *edit, const QString &text) {
        edit->setFocus();
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Delete);
        typeText(edit, text);
    }

    QPointer<W> w;
};

} // namespace qz::test
