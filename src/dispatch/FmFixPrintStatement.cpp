// Transaction statements of the statistics window: of the searched rows, of the ticked rows
// and of one job site, shown in the print preview (print and PDF from there), and written as
// page pictures.

#include "dispatch/FmFixPrint.h"
#include "dispatch/FmPrKiMyeongSe.h"
#include "platform/os/FileNames.h"
#include "platform/report/JobOutput.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DateEdit.h"
#include "platform/ui/Guarded.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Progress.h"
#include "platform/ui/RadioGroup.h"
#include "app/DM.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include <algorithm>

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

// ---- page pictures ----

QString TFmFixPrint::PictureFolder() { return TDM::AppFolder() + QStringLiteral("pdf"); }

void TFmFixPrint::RxSpeedButton1Click() {
    Timer1Timer();
    if (!StatementNameGiven() || !StatementIssueDateReady()) return;
    if (!BuildOutputQuery(DispatchOutput::Other)) return;
    qz::report::QueryRows rows(QyTemp);
    WriteStatementPictures(StatementOf::SearchResult, rows, QPoint(218, 250));
}

void TFmFixPrint::RxSpeedButton2Click() {
    Timer1Timer();
    if (!TickedRowsReady(QStringLiteral("선택된 자료가 없습니다. 거래명세서 출력할 자료를 체크해주세요."))) return;
    if (!StatementNameGiven() || !StatementIssueDateReady()) return;
    qz::report::TableRows rows = TickedStatementRows();
    WriteStatementPictures(StatementOf::CheckedRows, rows, QPoint(btnMagam->mapTo(this, QPoint(0, 0)).x(), 246));
}

void TFmFixPrint::Timer1Timer() {
    JpgDisplay->hide();
    Timer1->stop();
}

void TFmFixPrint::ShowJpgNotice(const QString &text, const QPoint &at) {
    Label8->setText(text);
    JpgDisplay->adjustSize();
    JpgDisplay->move(std::clamp(at.x(), 0, std::max(0, width() - JpgDisplay->width())), at.y());
    JpgDisplay->show();
    JpgDisplay->raise();
    Timer1->start(2000);
}

void TFmFixPrint::WriteStatementPictures(StatementOf of, qz::report::RowSource &rows, const QPoint &noticeAt) {
    // The statement takes the issue date before the field lets go of today's date.
    const StatementInputs inputs = CurrentStatementInputs();
    ResetStatementIssueDate();

    const QString folder = PictureFolder();
    if (!QDir().mkpath(folder)) {
        MessageBox::error(this, QStringLiteral("거래명세서 그림을 저장할 폴더를 만들 수 없습니다.\r%1").arg(QDir::toNativeSeparators(folder)));
        return;
    }
    // The name the user typed never leads out of the folder and never holds what a disk refuses.
    const QString base = QDir(folder).filePath(qz::os::safeFileStem(inputs.business.trimmed(), 9));
    qz::report::JpegResult written;
    bool stopped = false;
    // Each page is written as it is laid out, never the whole statement held; the pages are
    // counted first for the panel. A refusal of the form shows its own text, as any other error.
    if (!qz::ui::guarded(this, DM->AdoConnR, QString(), [&] {
            WithStatement(DM->AdoConnR, of, inputs, rows, [&](qz::report::Report &statement) {
                qz::ui::Progress progress(PlDisplay, QStringLiteral("거래명세서를 그림으로 저장하는 중입니다. 잠시 대기하세요."),
                                          qz::report::countPages(statement));
                try {
                    written = qz::report::writeJpegPages(statement, base, {}, [&progress](int done) { progress.setDone(done); });
                } catch (const qz::ui::ProgressStopped &) {
                    stopped = true;   // the program is ending: the pictures that were there stay as they were
                }
            });
        }))
        return;
    if (stopped) return;
    if (!written.ok) {
        MessageBox::error(this, QStringLiteral("거래명세서 그림을 저장하지 못했습니다. 전에 저장한 그림은 그대로 있습니다.\r%1")
                                    .arg(QDir::toNativeSeparators(written.failedFile)));
        return;
    }
    ShowJpgNotice(QStringLiteral("%1 폴더에 %2장을 저장하였습니다.").arg(QDir::toNativeSeparators(folder)).arg(written.pagesWritten),
                  noticeAt);
}
