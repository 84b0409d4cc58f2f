// Transaction statements of the statistics window: of the searched rows, of the ticked rows
// and of one job site, shown in the print preview (print and PDF from there).

#include "dispatch/FmFixPrint.h"
#include "dispatch/FmPrKiMyeongSe.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DateEdit.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/RadioGroup.h"
#include "app/DM.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>

using qz::ui::MessageBox;

bool TFmFixPrint::StatementNameGiven() {
    if (!EdBusiness->text().trimmed().isEmpty()) return true;
    switch (SelectedParty()) {
    case PartyKind::Client: MessageBox::information(this, QStringLiteral("거래처명을 입력하세요")); break;
    case PartyKind::Partner: MessageBox::information(this, QStringLiteral("협력사명을 입력하세요")); break;
    case PartyKind::Tonnage: MessageBox::information(this, QStringLiteral("톤수를 입력하세요")); break;
    }
    EdBusiness->setFocus();
    return false;
}

bool TFmFixPrint::StatementIssueDateReady() {
    if (deMyeongSe->isEmpty()) {
        deMyeongSe->setDate(QDate::currentDate());
        return true;
    }
    if (deMyeongSe->isValidDate()) return true;
    MessageBox::information(this, QStringLiteral("발행일자를 바르게 입력하세요"));
    deMyeongSe->setFocus();
    return false;
}

void TFmFixPrint::ResetStatementIssueDate() {
    // Also a typed date that happens to be today: the field only keeps other days.
    if (deMyeongSe->date() == QDate::currentDate()) deMyeongSe->clearDate();
}

qz::report::TableRows TFmFixPrint::TickedStatementRows() {
    const QList<qint64> ids = TickedIds();
    if (!ids.isEmpty()) {
        const int last = GridCarFix->model()->rowOfKey(QString::number(ids.last()));
        if (last >= 0) GridCarFix->setCurrentRow(last);
    }
    return StatementCheckedRows(qyTourSearch, ids);
}

StatementInputs TFmFixPrint::CurrentStatementInputs() const {
    StatementInputs in;
    switch (SelectedParty()) {
    case PartyKind::Client: in.party = StatementParty::Client; break;
    case PartyKind::Partner: in.party = StatementParty::Partner; break;
    case PartyKind::Tonnage: in.party = StatementParty::Tonnage; break;
    }
    in.layout = rgType->itemIndex() == 1 ? StatementLayout::B : StatementLayout::A;
    in.vatSeparate = CbVat->isChecked();
    in.business = EdBusiness->text();
    in.jobSpot = EdJobSpot->text();
    in.issueDate = StatementIssueDate();
    in.issuerSaupNo = SelectedSaupNo();
    return in;
}

void TFmFixPrint::ShowStatement(StatementOf of, qz::report::RowSource &rows) {
    // A statement that could not be made leaves the issue date as the check set it.
    if (PreviewStatement(this, DM->AdoConnR, of, CurrentStatementInputs(), rows)) ResetStatementIssueDate();
}

void TFmFixPrint::BtnPictureClick() {
    if (!StatementNameGiven() || !StatementIssueDateReady()) return;
    if (!BuildOutputQuery(DispatchOutput::Other)) return;
    qz::report::QueryRows rows(QyTemp);
    ShowStatement(StatementOf::SearchResult, rows);
}

void TFmFixPrint::btnMagamClick() {
    if (!TickedRowsReady(QStringLiteral("선택된 자료가 없습니다. 거래명세서 출력할 자료를 체크해주세요."))) return;
    // The name only heads the statement: ticked rows of other parties stay on it.
    if (!StatementNameGiven() || !StatementIssueDateReady()) return;
    qz::report::TableRows rows = TickedStatementRows();
    ShowStatement(StatementOf::CheckedRows, rows);
}

void TFmFixPrint::JobSpotPrtClick() {
    if (SelectedParty() == PartyKind::Partner) {
        MessageBox::information(this, QStringLiteral("거래처에서만 미리보기(출력)가 가능합니다. 위의 콤보박스를 클릭하여 거래처로 바꾸세요"));
        cbBiz->setFocus();
        return;
    }
    if (EdJobSpot->text().trimmed().isEmpty()) {
        MessageBox::information(this, QStringLiteral("작업장소를 입력하세요"));
        EdJobSpot->setFocus();
        return;
    }
    if (!StatementIssueDateReady()) return;
    if (!BuildOutputQuery(DispatchOutput::Other)) return;
    qz::report::QueryRows rows(QyTemp);
    ShowStatement(StatementOf::JobSite, rows);
}
