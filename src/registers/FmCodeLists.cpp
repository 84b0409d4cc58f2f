/*
 * Turns the shared code-list window TFmCodeList into four registers: work times, repair contents,
 * expense items and payment items. Each helper fills a CodeListForm with the window's object name,
 * caption, list, empty-field message and name byte limit, and each constructor passes one form to
 * the base. Write access is read from the login state at the moment the form is built.
 */
#include "registers/FmCodeLists.h"

#include "app/LoginState.h"

namespace {

CodeListForm workTimes() {
    CodeListForm f;
    f.objectName = QStringLiteral("FmCarGubun");
    f.caption = QStringLiteral("작업시간 등록");
    f.word = QStringLiteral("작업시간");
    f.list = CodeList::WorkTimes;
    f.emptyMessage = QStringLiteral("작업시간 항목을 입력하세요.");
    f.nameBytes = 30;
    // Every grade except B may write here; grade B gets the list read-only.
    f.writable = CurrentUserGrade != GradeB();
    f.reportsOpenError = true;
    f.highlightsCurrent = true;
    return f;
}

CodeListForm repairContents() {
    CodeListForm f;
    f.objectName = QStringLiteral("FmBaseSet");
    f.caption = QStringLiteral("수리 내용 등록");
    f.word = QStringLiteral("수리내용");
    f.list = CodeList::RepairContents;
    f.emptyMessage = QStringLiteral("수리내용을 입력하세요.");
    f.nameBytes = 154;
    f.writable = CurrentUserGrade != GradeB();
    f.showsKey = true;
    f.deleteCaption = QStringLiteral("삭 제");
    return f;
}

CodeListForm expenseItems() {
    CodeListForm f;
    f.objectName = QStringLiteral("FmCarFeeList");
    f.caption = QStringLiteral("경비 항목 등록");
    f.word = QStringLiteral("경비항목");
    f.list = CodeList::ExpenseItems;
    f.emptyMessage = QStringLiteral("경비 항목을 입력하세요.");
    f.nameBytes = 20;
    f.writable = CurrentUserGrade != GradeB();
    return f;
}

CodeListForm paymentItems() {
    CodeListForm f;
    f.objectName = QStringLiteral("FmCarPayList");
    f.caption = QStringLiteral("지급 항목 등록");
    f.word = QStringLiteral("지급항목");
    f.list = CodeList::PaymentItems;
    f.emptyMessage = QStringLiteral("지급 항목을 입력하세요.");
    f.nameBytes = 20;
    // Unlike the other three registers, write access follows SeeAllUsers rather than the grade.
    f.writable = SeeAllUsers;
    return f;
}

} // namespace

TFmCarGubun::TFmCarGubun(QWidget *parent) : TFmCodeList(workTimes(), parent) {}
TFmBaseSet::TFmBaseSet(QWidget *parent) : TFmCodeList(repairContents(), parent) {}
TFmCarFeeList::TFmCarFeeList(QWidget *parent) : TFmCodeList(expenseItems(), parent) {}
TFmCarPayList::TFmCarPayList(QWidget *parent) : TFmCodeList(paymentItems(), parent) {}
