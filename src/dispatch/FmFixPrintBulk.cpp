// Bulk collection, payment and delete of the rows ticked in the statistics grid.

#include "dispatch/CarMileRecord.h"
#include "app/Changes.h"
#include "dispatch/FmFixPrint.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DateEdit.h"
#include "platform/ui/Guarded.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Progress.h"
#include "app/DM.h"

#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QPushButton>

using qz::ui::MessageBox;

bool TFmFixPrint::TickedRowsReady(const QString &nothingTicked) {
    if (!qyTourSearch.isOpen()) {
        MessageBox::information(this, QStringLiteral(" '검색하기'를 눌러 자료를 불러오세요."));
        return false;
    }
    if (GridCarFix->model()->tickedCount() == 0) {
        MessageBox::information(this, nothingTicked);
        return false;
    }
    return true;
}

bool TFmFixPrint::OpenDatePanel(QFrame *panel, qz::ui::DateEdit *day, const QString &nothingTicked) {
    if (!TickedRowsReady(nothingTicked)) return false;
    HideDatePanels();
    day->setDate(QDate::currentDate());
    panel->adjustSize();
    // Beside the buttons, inside the window however narrow it is.
    const QPoint at(panel == plSuKeum ? 794 : 934, 246);
    panel->move(std::max(0, std::min(at.x(), width() - panel->width())), std::max(0, std::min(at.y(), height() - panel->height())));
    panel->show();
    panel->raise();
    day->setFocus();
    return true;
}

void TFmFixPrint::HideDatePanels() {
    plSuKeum->hide();
    plPay->hide();
}

void TFmFixPrint::btnSuKeumClick() {
    OpenDatePanel(plSuKeum, deSuday,
                  QStringLiteral("선택된 자료가 없습니다. 수금처리할 자료를 선택(체크박스에 체크표시)해 주세요."));
}

void TFmFixPrint::btnPayClick() {
    OpenDatePanel(plPay, dePayDay,
                  QStringLiteral("선택된 자료가 없습니다. 지급처리할 자료를 선택(체크박스에 체크표시)해 주세요."));
}

void TFmFixPrint::btnApp_SuKeumClick() { RunMarking(Bulk::Collect, deSuday, QStringLiteral("수금일을 바르게 입력하세요")); }

void TFmFixPrint::btnApp_payClick() { RunMarking(Bulk::Pay, dePayDay, QStringLiteral("지급일자를 바르게 입력하세요")); }

void TFmFixPrint::RunMarking(Bulk action, qz::ui::DateEdit *day, const QString &badDate) {
    // A whole date: "2024-3-5" is refused.
    if (!day->isValidDate()) {
        MessageBox::information(this, badDate);
        day->setFocus();
        return;
    }
    RunBulk(action, day->dateText());
}

void TFmFixPrint::BtnDel2Click() {
    if (!TickedRowsReady(QStringLiteral("선택된 자료가 없습니다. 삭제할 자료를 선택해주세요."))) return;
    if (!MessageBox::question(this, QStringLiteral("지금 선택한 자료를 삭제하면 복구가 불가능합니다.\r\r정말로 삭제하시겠습니까?"),
                              QStringLiteral("질문"), true))
        return;
    RunBulk(Bulk::Delete, QString());
}

void TFmFixPrint::RunBulk(Bulk action, const QString &day) {
    // Grade B only reads; the buttons are off for him already.
    if (DispatchReadOnly()) return;
    HideDatePanels();
    const QList<qint64> ids = TickedIds();
    if (ids.isEmpty()) return;

    QString working, failed, done;
    switch (action) {
    case Bulk::Collect:
        working = QStringLiteral("수금처리를 하는중입니다. 잠시 대기하세요.");
        failed = QStringLiteral("수금처리중 오류가 발생하였습니다. 다시 시도하세요.");
        done = QStringLiteral("선택한 자료를 수금처리하였습니다.");
        break;
    case Bulk::Pay:
        working = QStringLiteral("지급처리를 하는중입니다. 잠시 대기하세요.");
        failed = QStringLiteral("지급처리중 오류가 발생하였습니다. 다시 시도하세요.");
        done = QStringLiteral("선택한 자료를 지금처리하였습니다.");
        break;
    case Bulk::Delete:
        working = QStringLiteral("선택한 자료를 삭제하는 중입니다. 잠시 대기하세요.");
        failed = QStringLiteral("삭제처리중 오류가 발생하였습니다. 다시 시도하세요.");
        done = QStringLiteral("선택한 자료를 삭제하였습니다.");
        break;
    }

    qz::ui::Progress progress(PlDisplay, working, int(ids.size()), {.frozen = GridCarFix});
    // A C-grade user changes only his own rows, whatever was ticked.
    const QString owner = DispatchRowOwner();
    const auto step = [&] { progress.step(); };
    // One transaction: every ticked row or none; the grid keeps its rows and ticks on failure.
    const bool committed =
        qz::ui::Guarded(this, failed)
            .inTransaction(DM->AdoConnR)
            .onFailure([&] {
                progress.end();
                MessageBox::information(this, QStringLiteral("선택한 자료가 다른PC에서 변경되어 변경된 최신자료를 불러옵니다"));
            })
            .run([&] {
                switch (action) {
                case Bulk::Collect: MarkCarMileCollected(DM->AdoConnR, ids, day, step, owner); break;
                case Bulk::Pay: MarkCarMilePaid(DM->AdoConnR, ids, day, step, owner); break;
                case Bulk::Delete: DeleteCarMileRows(DM->AdoConnR, ids, step, owner); break;
                }
            });
    if (!committed) return;

    // The rows are changed for good; what follows only shows them.
    ReopenGrid();
    progress.end();
    if (action == Bulk::Delete && GridCarFix->model()->tickedCount() > 0) {
        // Rows left ticked were not deleted (not the user's own): untick them and stay on the first.
        const QString first = GridCarFix->model()->tickedKeys().value(0);
        GridCarFix->model()->tickAll(false);
        GridCarFix->locateKey(first);
    }
    MessageBox::information(this, done);
}
