#include "fleet/FmCarFee.h"

#include "data/fleet/CostCodeLists.h"
#include "registers/ItemBox.h"
#include "platform/db/DbError.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/ItemCombo.h"
#include "platform/ui/KeyNav.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/MoneyEdit.h"
#include "platform/ui/TableWatch.h"
#include "app/ConnectionProbe.h"
#include "app/DM.h"
#include "app/LoginState.h"
#include "app/WindowOpen.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

using qz::ui::GridColumn;
using qz::ui::MessageBox;

namespace {

TCostDayWindow::Setup expenseWindowSetup() {
    TCostDayWindow::Setup s;
    s.table = CostTable::Expenses;
    s.objectName = QStringLiteral("FmCarFee");
    s.caption = QStringLiteral("기타 경비");
    s.dayLabel = QStringLiteral("사용 일자");
    s.listName = QStringLiteral("GridCarFix");
    s.columns = {GridColumn::text(u"CARNO", u"차량번호", 110), GridColumn::text(u"CARNAME", u"차   명", 116),
                 GridColumn::text(u"FEELIST", u"경비항목", 99),
                 GridColumn::money(QStringLiteral("FEE"), QStringLiteral("경비금액"), 97),
                 GridColumn::text(u"FEECONTENT", u"세부사항", 167), GridColumn::text(u"FEEMEMO", u"비 고", 150)};
    s.badDayOnSave = QStringLiteral("사용일자를 바르게 입력하세요");
    s.dayMoved = QStringLiteral("사용일자 변경시에는 저장과 동시에 변경된 일자의 자료를 불러옵니다.");
    s.notChosen = QStringLiteral("수정할 자료를 하단의 목록에서 더블클릭하여 선택한후에 수정을 해주세요.");
    s.lostWhileSaving = QStringLiteral("네트웍이 순간적으로 끊긴것 같습니다. 다시 추가 혹은 수정해 주십시오.");
    s.printKind = 4;
    s.hintLine = QStringLiteral("*. 선택 : 더블클릭, 엔터키.  이전 이동: 상향 방향키.  다음이동: 하향방향키, 엔터키");
    return s;
}

} // namespace

TFmCarFee::TFmCarFee(QWidget *parent) : TCostDayWindow(expenseWindowSetup(), parent), QyCarFix(listQuery()), ADOQuery1(DM->AdoConnR) {
    GridCarFix = list();
    new qz::ui::TableWatch(this, {u"CARFEELIST"}, [this] { RefillFeeList(); });

    const ItemBoxRow item = MakeItemBox(this, QStringLiteral("경비 항목 등록"));
    CbFeeList = item.box;
    Sb_AsGoJang = item.button;
    CeFee = moneyEdit(QStringLiteral("CeFee"));
    EdFeeContent = lineEdit(QStringLiteral("EdFeeContent"), 40);
    EdMemo = lineEdit(QStringLiteral("EdMemo"), 50);

    addField(2, 0, QStringLiteral("경비항목"), item.row);
    addField(0, 1, QStringLiteral("경비금액"), CeFee);
    addField(1, 1, QStringLiteral("세부사항"), EdFeeContent);
    addField(2, 1, QStringLiteral("비     고"), EdMemo);
    auto *note = new QLabel(QStringLiteral("※경비항목  추가: 경비항목 옆 아이콘 클릭"), this);
    fields()->addWidget(note, 3, 0, 1, 4);

    for (QWidget *w : std::initializer_list<QWidget *>{CbFeeList, CeFee, EdFeeContent, EdMemo}) qz::ui::KeyNav::install(w);
    connect(Sb_AsGoJang, &QToolButton::clicked, this, &TFmCarFee::Sb_AsGoJangClick);

    finishSetup({CbFeeList, CeFee, EdFeeContent, EdMemo});
    try {
        fillFeeList();
    } catch (const std::exception &e) {
        // Silent here: the searches try again. Nothing can be saved without an item
        // chosen from the box, so an empty box writes nothing.
        qz::db::logEngineText(e, "expense items");
        ItemsNotLoaded = true;
    }
}

void TFmCarFee::fillFeeList() { FillItemBox(CbFeeList, ADOQuery1, ExpenseItemNamesSql()); }

bool TFmCarFee::RefillFeeList() {
    if (!RefillItemBox(CbFeeList, ADOQuery1, ExpenseItemNamesSql())) return false;
    ItemsNotLoaded = false;
    return true;
}

void TFmCarFee::beforeSearch() {
    if (!ItemsNotLoaded) return;
    // Before the row is loaded, so that the box's first item never stands in for the row's own.
    // Once filled, the code list's notices keep it.
    try {
        fillFeeList();
        ItemsNotLoaded = false;
    } catch (const std::exception &e) {
        // Nothing is lost: the box keeps what it had, the list's own read reports a lost link (and
        // its reconnecting retry comes back here), and the next search tries again.
        qz::db::logEngineText(e, "expense items");
    }
}

void TFmCarFee::Sb_AsGoJangClick() {
    if (!qz::app::ConnectionAnswers()) {
        MessageBox::information(this, QStringLiteral("네트웍이 순간적으로 끊긴것 같습니다.\r\r상단의 \"검색\"을 눌러 재접속 "
                                                     "하신후 다시 불러오세요."));
        return;
    }
    // What the list saves reaches the item box through the box's table watch.
    qz::app::OpenWindow(QStringLiteral("TFmCarFeeList"));
}

void TFmCarFee::loadRow(int row) {
    const qz::ui::GridModel *m = GridCarFix->model();
    const auto field = [&](const char *name) { return m->field(row, QString::fromLatin1(name)); };
    // An item no longer in the code list leaves the box without a choice.
    CbFeeList->chooseText(field("FEELIST").asText());
    CeFee->setValue(field("FEE").asMoney());
    EdFeeContent->setText(field("FEECONTENT").asText());
    EdMemo->setText(field("FEEMEMO").asText());
}

void TFmCarFee::clearFields() {
    CbFeeList->choose(-1);
    CeFee->setValue(0);
    EdFeeContent->clear();
    EdMemo->clear();
}

bool TFmCarFee::checkEntry() {
    if (CbFeeList->chosenIndex() >= 0) return true;
    MessageBox::information(this, QStringLiteral("경비항목을 입력하세요."));
    CbFeeList->setFocus();
    return false;
}

ExpenseRecord TFmCarFee::entry(const QString &day, const QString &carName) const {
    ExpenseRecord r;
    r.workDay = day;
    r.carNo = EdCarNo->text();
    r.carName = carName;
    r.feeList = CbFeeList->chosenText();
    r.fee = CeFee->value();
    r.feeContent = EdFeeContent->text();
    r.feeMemo = EdMemo->text();
    r.userNo = CurrentUserId;
    return r;
}

qint64 TFmCarFee::insertEntry(qz::db::Connection &conn, const QString &day, const QString &carName) {
    return AddExpense(conn, entry(day, carName));
}

bool TFmCarFee::updateEntry(qz::db::Connection &conn, qint64 key, qz::db::RowVersion loaded, const QString &day,
                          const QString &carName) {
    return ChangeExpense(conn, key, loaded, entry(day, carName));
}
