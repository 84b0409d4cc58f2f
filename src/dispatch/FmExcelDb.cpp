/*
 * Reads the first sheet of a workbook into a grid, then hands its rows to DispatchImport to be
 * stored. BitBtn1Click picks a file, reads it behind a progress panel and passes the result to
 * ShowSheet, which keeps a copy in m_sheet, feeds the model and enables "DB 저장" unless the user
 * has the read-only grade. BitBtn2Click first checks the kept sheet against the database and asks
 * before storing a sheet that is already stored. It then adds the rows one progress step each and
 * names the failing client cell and row when a row is refused. m_loaded is the only thing that
 * lets the save start.
 */
#include "dispatch/FmExcelDb.h"

#include "platform/db/DbError.h"
#include "platform/os/Today.h"
#include "platform/ui/DateEdit.h"
#include "platform/ui/FileDialog.h"
#include "platform/ui/Fonts.h"
#include "platform/ui/Guarded.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Progress.h"
#include "platform/ui/WindowKit.h"
#include "app/DM.h"
#include "app/LoginState.h"
#include "data/dispatch/DispatchImport.h"

#include <QAbstractTableModel>
#include <QCheckBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

using qz::ui::MessageBox;

// The sheet shown as read: its first row as the column titles, one grid row per
// sheet row below them. Before a sheet is read, five empty columns. The model keeps a
// copy of its own (the rows are shared, not copied): it lives as long as the grid,
// which asks for the titles while the dialog's base destructor hides it, after the
// window's own members are gone.
class TSheetModel : public QAbstractTableModel {
public:
    using QAbstractTableModel::QAbstractTableModel;

    // The reset makes the grid ask again for every count and title. m_shown switches it from the
    // five-column placeholder to the sheet's own layout.
    void setSheet(const qz::sheet::SheetTable &sheet) {
        beginResetModel();
        m_sheet = sheet;
        m_shown = true;
        endResetModel();
    }
    // Sheet row 0 holds the titles, so a sheet of 10 rows shows 9, one of titles only shows none,
    // and an empty sheet gives -1, held at 0. The model is flat: a valid parent has no children.
    int rowCount(const QModelIndex &parent = {}) const override {
        return parent.isValid() || !m_shown ? 0 : std::max(0, m_sheet.rowCount() - 1);
    }
    int columnCount(const QModelIndex &parent = {}) const override {
        return parent.isValid() ? 0 : (m_shown ? m_sheet.columns : 5);
    }
    // Grid row 0 is sheet row 1, the first row below the titles.
    QVariant data(const QModelIndex &index, int role) const override {
        if (!m_shown || role != Qt::DisplayRole) return {};
        return m_sheet.cell(index.row() + 1, index.column());
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
        if (role != Qt::DisplayRole) return {};
        // Row headers stay blank; column headers come from the sheet's title row.
        if (orientation == Qt::Vertical) return QString();
        return m_shown ? m_sheet.cell(0, section) : QString();
    }

private:
    qz::sheet::SheetTable m_sheet;
    bool m_shown = false;
};

namespace {

// The same busy text is shown while a file is read and while rows are stored.
const QString kBusy = QStringLiteral("자료 처리중!   잠시 대기하세요.");

// The grade is checked twice: when a sheet is shown, to enable the button, and again when the save
// is pressed.
bool readOnlyGrade() { return CurrentUserGrade == GradeB(); }

} // namespace

TfmExcelDb::TfmExcelDb(QWidget *parent) : QDialog(parent) {
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QStringLiteral("fmExcelDb"));
    setWindowTitle(QStringLiteral("엑셀자료 DB변환"));
    setModal(true);
    setFont(qz::ui::Fonts::gulim(12));

    LbTitle = new QLabel(QStringLiteral("엑셀데이타 DB 업로드"), this);
    LbTitle->setObjectName(QStringLiteral("LbTitle"));
    LbTitle->setAlignment(Qt::AlignCenter);
    LbTitle->setFont(qz::ui::Fonts::gulim(14, true));

    StringGrid1 = new QTableView(this);
    StringGrid1->setObjectName(QStringLiteral("StringGrid1"));
    // The grid, not the dialog, is the model's parent.
    m_model = new TSheetModel(StringGrid1);
    StringGrid1->setModel(m_model);
    StringGrid1->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    StringGrid1->verticalHeader()->setDefaultSectionSize(22);

    auto *usage = new QLabel(
        QStringLiteral("※ 사용요령: ① 엑셀상단에 배차일자, 거래처명, 톤수, 작업시간, 작업장소, 작업내용, 차량번호, 기사, 청구금액, "
                       "지급금액, 수수료, 협력사명, 비고, 메모 를 기입하여 사용하십시오.(순서무관) \n"
                       "② 배차일자, 거래처명 데이타는 필수 입력요.\n"
                       "③ 거래처명을 제외한 다른 항목들은 엑셀상단에 제목만 기입만하고 빈칸으로 나둬도 됨.\n"
                       "④ 아래 배차일자를 체크하면 엑셀의 배차일자 대신 선택한 날짜로 모든 자료가 저장됩니다."),
        this);
    usage->setWordWrap(true);
    cbBaeCha = new QCheckBox(QStringLiteral("배차일자"), this);
    cbBaeCha->setObjectName(QStringLiteral("cbBaeCha"));
    DeBaeChaDay = new qz::ui::DateEdit(this);
    DeBaeChaDay->setObjectName(QStringLiteral("DeBaeChaDay"));
    DeBaeChaDay->setDate(qz::os::today());
    // The fixed day stays disabled until "배차일자" is ticked (the toggled connection below).
    DeBaeChaDay->setEnabled(false);
    cbCarReg = new QCheckBox(QStringLiteral("차량등록사용"), this);
    cbCarReg->setObjectName(QStringLiteral("cbCarReg"));
    cbCarReg->setChecked(true);
    cbVat = new QCheckBox(QStringLiteral("부가세별도"), this);
    cbVat->setObjectName(QStringLiteral("cbVat"));
    cbVat->setChecked(true);
    BitBtn1 = NamedButton(this, QStringLiteral("BitBtn1"), QStringLiteral("Excel 화일 불러오기"));
    BitBtn2 = NamedButton(this, QStringLiteral("BitBtn2"), QStringLiteral("DB 저장"));
    BitBtn3 = NamedButton(this, QStringLiteral("BitBtn3"), QStringLiteral("종료"));
    // Nothing can be stored until a sheet has been shown.
    BitBtn2->setEnabled(false);

    auto *boxes = new QHBoxLayout;
    boxes->addWidget(cbBaeCha);
    boxes->addWidget(DeBaeChaDay);
    boxes->addSpacing(20);
    boxes->addWidget(cbCarReg);
    boxes->addWidget(cbVat);
    boxes->addStretch();
    for (QPushButton *b : {BitBtn1, BitBtn2, BitBtn3}) boxes->addWidget(b);
    auto *lay = new QVBoxLayout(this);
    lay->addWidget(LbTitle);
    lay->addWidget(StringGrid1, 1);
    lay->addWidget(usage);
    lay->addLayout(boxes);
    resize(1000, 640);

    PlProcess = new qz::ui::ProgressPanel(this, QStringLiteral("PlProcess"));

    connect(cbBaeCha, &QCheckBox::toggled, DeBaeChaDay, &QWidget::setEnabled);
    connect(BitBtn1, &QPushButton::clicked, this, &TfmExcelDb::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &TfmExcelDb::BitBtn2Click);
    connect(BitBtn3, &QPushButton::clicked, this, &TfmExcelDb::close);
}

TfmExcelDb::~TfmExcelDb() = default;

// The dialog keeps its own copy for the save, apart from the model's copy for the grid.
void TfmExcelDb::ShowSheet(const qz::sheet::SheetTable &sheet) {
    m_sheet = sheet;
    m_loaded = true;
    m_model->setSheet(m_sheet);
    // A user who may not add dispatches reads a sheet but never stores it.
    BitBtn2->setEnabled(!readOnlyGrade());
}

void TfmExcelDb::BitBtn1Click() {
    const QString file = qz::ui::FileDialog::openFile(this, QStringLiteral("Excel 화일 불러오기"), m_lastFile,
                                                      QStringLiteral("엑셀 화일 (*.xlsx *.xlsm *.xls *.XLSX *.XLS);;모든 화일 (*)"));
    // A cancelled file dialog leaves the shown sheet and the last file unchanged.
    if (file.isEmpty()) return;
    // The file is remembered as the next starting point even when reading it fails.
    m_lastFile = file;
    qz::sheet::SheetTable sheet;
    try {
        // The progress lives only inside the try, so it is gone before any message box opens.
        qz::ui::Progress progress(PlProcess, kBusy, 100);
        qz::sheet::ReadOptions options;
        // Percent of rows read: 250 of 1000 gives 25. The product is taken in 64 bits so done*100
        // cannot overflow, and a sheet reporting 0 rows shows 0.
        options.progress = [&](int done, int rows) { progress.setDone(rows > 0 ? int(qint64(done) * 100 / rows) : 0); };
        sheet = qz::sheet::readFirstSheet(file, options);
    } catch (const qz::sheet::SheetReadError &e) {
        MessageBox::information(this, QStringLiteral("작업이 취소되었습니다. Data확인요망-") + e.message());
        return;
    } catch (const qz::ui::ProgressStopped &) {
        return;   // stopped by the user, or the program is ending: only read, nothing written
    }
    ShowSheet(sheet);
    // The count leaves out the title row, the same as the grid.
    MessageBox::information(this, QString::number(std::max(0, m_sheet.rowCount() - 1))
                                      + QStringLiteral("건의 자료를 불러왔습니다.") + QStringLiteral("\r")
                                      + QStringLiteral("\r") + QStringLiteral("DB저장을 클릭해 업로드 하세요."));
}

void TfmExcelDb::BitBtn2Click() {
    if (readOnlyGrade()) {
        MessageBox::information(this, QStringLiteral("'B급 사용자'는 엑셀 자료를 저장할 수 없습니다."));
        return;
    }
    // m_loaded is set only by ShowSheet, so a save before any read stops here.
    if (!m_loaded) {
        MessageBox::information(this, QStringLiteral("변환할 Excel 자료를 불러오세요"));
        return;
    }
    DispatchImportOptions options;
    options.fixedDay = cbBaeCha->isChecked();
    options.day = DeBaeChaDay->date();
    options.addVehicles = cbCarReg->isChecked();
    options.vatOnTop = cbVat->isChecked();
    options.userId = CurrentUserId;

    DispatchImport upload;
    QString problem;
    bool dayAtFault = false;
    bool stored = false;
    // The checks read first, as the save's own first step: a lost server says what the save says.
    if (!qz::ui::Guarded::checkBeforeSave(this).run([&] {
            problem = upload.check(m_sheet, options, DM->AdoConnR, &dayAtFault);
            if (problem.isEmpty()) stored = upload.allStoredAlready(DM->AdoConnR);
        }))
        return;
    if (!problem.isEmpty()) {
        MessageBox::information(this, problem);
        // When the fixed day caused the problem, focus goes to the date so the user can change it.
        if (dayAtFault) DeBaeChaDay->setFocus();
        return;
    }
    // A sheet of titles only passes the checks but has nothing to add.
    if (upload.rowCount() == 0) {
        MessageBox::information(this, QStringLiteral("저장할 자료가 없습니다. 엑셀의 둘째 줄부터 자료를 입력하세요."));
        return;
    }
    // The same sheet a second time adds its dispatches again: only when the user says so.
    if (stored
        && !MessageBox::question(this,
                                 QStringLiteral("이 엑셀 자료의 %1건 모두가 같은 배차일자, 거래처, 차량, 청구금액으로 이미 저장되어 있습니다."
                                                "\r\r그래도 다시 저장하시겠습니까?")
                                     .arg(upload.rowCount()),
                                 QStringLiteral("중복 확인"), true))
        return;

    // One step per row, matching the callback that addRows calls once per row.
    qz::ui::Progress progress(PlProcess, kBusy, upload.rowCount());
    bool rowFailed = false;
    const bool saved =
        qz::ui::Guarded::save(this, DM->AdoConnR)
            .onFailure([&](qz::ui::ActionFailure kind) {
                // The progress panel is closed before any message, so the message is not left
                // under it.
                progress.end();
                // Which row to look at comes first; a lost connection says only that.
                if (rowFailed && kind != qz::ui::ActionFailure::ConnectionLost) {
                    QString text = QStringLiteral("거래처명:") + upload.failedClientCell() + QStringLiteral("\r") + QStringLiteral("\r")
                                   + QStringLiteral("엑셀자료 ") + QString::number(upload.failedRow()) + QStringLiteral("번째를 확인해주세요.");
                    if (!upload.failedTitle().isEmpty()) text += QStringLiteral("(") + upload.failedTitle() + QStringLiteral(")");
                    MessageBox::information(this, text);
                }
            })
            .run([&] {
                try {
                    upload.addRows(DM->AdoConnR, [&] { progress.step(); });
                } catch (const qz::db::DbError &) {
                    // Only a database error from addRows marks a row as at fault; the error is
                    // thrown on so the guarded save still sees the failure and reports it.
                    rowFailed = true;
                    throw;
                }
            });
    if (!saved) return;
    progress.end();
    MessageBox::information(this, QStringLiteral("DB저장을 완료하였습니다.") + QStringLiteral("\r") + QStringLiteral("\r")
                                      + QStringLiteral("일일배차 또는 배차통계에서 검색하기를 눌러 업로드된 자료를 확인하세요."));
    // After a successful save the button stays off until another sheet is shown, so a second click
    // cannot add the same rows again.
    BitBtn2->setEnabled(false);
}
