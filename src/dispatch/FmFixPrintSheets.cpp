// The spreadsheets the statistics window lays out itself: the transaction statement, the
// lists for vehicle owners and the performance report of its never-shown "실적신고".

#include "dispatch/FmFixPrint.h"
#include "dispatch/StatementSheets.h"
#include "dispatch/TaxInvoice.h"
#include "common/ExcelExport.h"
#include "platform/ui/RadioGroup.h"
#include "app/DM.h"

#include <QCheckBox>
#include <QLineEdit>

namespace {
const QString kProcessing = QStringLiteral("자료를 처리중.   잠시 대기하세요.");
}

void TFmFixPrint::RxSpeedButton3Click() {
    if (!StatementNameGiven() || !StatementIssueDateReady()) return;
    if (!BuildOutputQuery(DispatchOutput::Other)) return;
    const StatementInputs inputs = CurrentStatementInputs();
    const bool hideRemarks = StatementRemarksHidden();
    qz::report::QueryRows rows(QyTemp);
    ExportSheetFile(this, QStringLiteral("거래명세서"), QyTemp.rowCount(),
                    [&](const QString &file, const std::function<void(int)> &progress) {
                        const std::optional<StatementIssuer> issuer = FindStatementIssuer(DM->AdoConnR, inputs.issuerSaupNo);
                        // The sheet has the date already (in the inputs); the field does not keep today's.
                        ResetStatementIssueDate();
                        WriteStatementSheet(file, inputs, issuer, hideRemarks, rows, progress);
                    },
                    PlDisplay, kProcessing);
}

void TFmFixPrint::BtnSearchClick() { BuildOwnerSheet(false); }

void TFmFixPrint::RxSpeedButton4Click() { BuildOwnerSheet(true); }

void TFmFixPrint::BuildOwnerSheet(bool withTax) {
    if (!BuildOutputQuery(DispatchOutput::Other)) return;
    const QString title = OwnerSheetTitle(RgCar->itemIndex() == 1, EdCarNo->text());
    qz::report::QueryRows rows(QyTemp);
    ExportSheetFile(this, QStringLiteral("개인배차"), QyTemp.rowCount(),
                    [&](const QString &file, const std::function<void(int)> &progress) {
                        WriteOwnerSheet(file, withTax ? OwnerSheetKind::SupplyAndTax : OwnerSheetKind::Payable, title, rows,
                                        progress);
                    },
                    PlDisplay, kProcessing);
}

void TFmFixPrint::btnTaxClick() {
    if (!BuildOutputQuery(DispatchOutput::TaxReport)) return;
    const bool vatSeparate = CbVat->isChecked();
    qz::report::QueryRows rows(QyTemp);
    ExportSheetFile(this, QStringLiteral("실적신고"), QyTemp.rowCount(),
                    [&](const QString &file, const std::function<void(int)> &progress) {
                        // The number as the client register holds it, bound by the client's name.
                        WriteTaxReportSheet(file, rows, vatSeparate,
                                            [](const QString &client) { return ClientParty(DM->AdoConnR, client).number; },
                                            progress);
                    },
                    PlDisplay, kProcessing);
}
