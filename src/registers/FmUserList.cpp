/*
 * Keeps the further company names the firm issues documents under: a grid of rows read by
 * ReadIssuingFirmList, with fields and a seal editor below it. Choosing a grid row loads it into
 * the fields, puts its SEQNO in a hidden edit and records its row version. Add and change both go
 * through SaveRegisterRowAction with a business-number duplicate check. Delete works on the grid's
 * current row. "선택한 상호로 변경하기" emits companyChosen with the fields and seal, then closes. A table
 * watch rereads the list after any write to CARUSERLIST.
 */
#include "registers/FmUserList.h"

#include "platform/ui/DataGrid.h"
#include "platform/ui/Fonts.h"
#include "platform/ui/Guarded.h"
#include "platform/ui/KeyNav.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/TableWatch.h"
#include "data/registers/CompanyRecords.h"
#include "rowedit/RegisterRowActions.h"
#include "platform/ui/WindowKit.h"
#include "registers/SealPicture.h"
#include "app/DM.h"
#include "app/LoginState.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using qz::ui::GridColumn;
using qz::ui::MessageBox;

TFmUserList::TFmUserList(QWidget *parent)
    : QDialog(parent), Fields(this, false),
      QyUserList(DM->AdoConnR) {
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QStringLiteral("FmUserList"));
    setWindowTitle(QStringLiteral("상호(회사명) 추가등록"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::MSWindowsFixedSizeDialogHint);
    setModal(true);
    setFont(qz::ui::Fonts::gulim(12));

    gridUserList = new qz::ui::DataGrid(this);
    gridUserList->setObjectName(QStringLiteral("gridUserList"));
    gridUserList->setColumns({
        GridColumn::text(QStringLiteral("SANGHO"), QStringLiteral("상 호"), 120),
        GridColumn::text(QStringLiteral("SAUPNO"), QStringLiteral("사업자등록번호"), 100),
        GridColumn::text(QStringLiteral("DAEPYO"), QStringLiteral("대 표"), 70),
        GridColumn::text(QStringLiteral("BEONINNO"), QStringLiteral("법인등록번호"), 100),
        GridColumn::text(QStringLiteral("TEL"), QStringLiteral("전화번호"), 90),
        GridColumn::text(QStringLiteral("FAX"), QStringLiteral("팩스번호"), 90),
        GridColumn::text(QStringLiteral("ZIPCODE"), QStringLiteral("우편번호"), 60),
        GridColumn::text(QStringLiteral("JUSO1"), QStringLiteral("주 소"), 180),
        GridColumn::text(QStringLiteral("UPTAE"), QStringLiteral("업 태"), 80),
        GridColumn::text(QStringLiteral("JONGMOK"), QStringLiteral("종 목"), 80),
        GridColumn::text(QStringLiteral("JUSO2"), QStringLiteral("은행계좌정보"), 150),
        GridColumn::text(QStringLiteral("SEQNO"), QStringLiteral("일련번호"), 110),
        GridColumn::text(QStringLiteral("STAMP"), QStringLiteral("직 인"), 50).noSort().shownAs([](const qz::db::Field &f) {
            // Only whether a seal exists is shown; the picture bytes never appear in the grid.
            return f.isNull() ? QString() : QStringLiteral("있음");
        }),
    });
    // locateKey and currentKey both work through this field.
    gridUserList->setKeyField(QStringLiteral("SEQNO"));
    gridUserList->setQuery(&QyUserList);
    gridUserList->setMinimumHeight(160);

    Seal = new TSealBox(QStringLiteral("btnCut"), this);
    // Holds the SEQNO of the row loaded into the fields. Empty means none is loaded, and a change
    // save is then refused.
    CodeEdit = new QLineEdit(this);
    CodeEdit->setObjectName(QStringLiteral("CodeEdit"));
    CodeEdit->setReadOnly(true);
    CodeEdit->hide();

    BtnASave = NamedButton(this, QStringLiteral("BtnASave"), QStringLiteral("추가 저장(&S)"));
    BtnESave = NamedButton(this, QStringLiteral("BtnESave"), QStringLiteral("수정 저장(&A)"));
    BtnClear = NamedButton(this, QStringLiteral("BtnClear"), QStringLiteral("화면지우기(&C)"));
    BtnDel = NamedButton(this, QStringLiteral("BtnDel"), QStringLiteral("삭제(&D)"));
    BtnPicture = NamedButton(this, QStringLiteral("BtnPicture"), QStringLiteral("선택한 상호로 변경하기"));
    btnClose = NamedButton(this, QStringLiteral("btnClose"), QStringLiteral("종료(F12)"));
    auto *buttons = new QVBoxLayout;
    for (QPushButton *b : {BtnASave, BtnESave, BtnClear, BtnDel, BtnPicture, btnClose}) buttons->addWidget(b);
    buttons->addStretch();

    auto *entry = new QHBoxLayout;
    entry->addLayout(Fields.layout(), 1);
    entry->addWidget(Seal, 0, Qt::AlignTop);
    entry->addLayout(buttons);
    auto *lay = new QVBoxLayout(this);
    lay->addWidget(gridUserList, 1);
    lay->addLayout(entry);
    resize(860, 640);

    connect(gridUserList, &qz::ui::DataGrid::rowChosen, this, &TFmUserList::gridUserListDblClick);
    // Both save buttons share one handler; the sender decides between adding and changing.
    connect(BtnASave, &QPushButton::clicked, this, [this] { BtnASaveClick(BtnASave); });
    connect(BtnESave, &QPushButton::clicked, this, [this] { BtnASaveClick(BtnESave); });
    connect(BtnClear, &QPushButton::clicked, this, &TFmUserList::BtnClearClick);
    connect(BtnDel, &QPushButton::clicked, this, &TFmUserList::BtnDelClick);
    connect(BtnPicture, &QPushButton::clicked, this, &TFmUserList::BtnPictureClick);
    connect(btnClose, &QPushButton::clicked, this, &TFmUserList::close);
    qz::ui::KeyNav::installCloseOnF12(this);

    // Grade B can only browse and close.
    if (CurrentUserGrade == GradeB())
        for (QPushButton *b : {BtnASave, BtnESave, BtnClear, BtnDel, BtnPicture}) b->setEnabled(false);

    // The first read runs under guarded, so a connection failure does not leave a half-built
    // window.
    qz::ui::guarded(this, DM->AdoConnR, QString(), [this] { gridUserList->reload([this] { ReadIssuingFirmList(QyUserList); }); });
    // Read again after other windows' writes and after a refused save; the fields keep what is typed.
    new qz::ui::TableWatch(this, {u"CARUSERLIST"}, [this] { reloadList({}); });
    Fields.EdSangHo->setFocus();
}

TFmUserList::~TFmUserList() = default;

void TFmUserList::reloadList(const QString &locateKey) {
    gridUserList->reload([this] { ReadIssuingFirmList(QyUserList); });
    if (!locateKey.isEmpty()) gridUserList->locateKey(locateKey);
}

void TFmUserList::gridUserListDblClick() {
    const int row = gridUserList->currentRow();
    if (row < 0) return;
    // The grid row is mapped to the query row because sorting can reorder the view.
    const int queryRow = gridUserList->model()->queryRow(row);
    CodeEdit->setText(QyUserList.at(queryRow, QStringLiteral("SEQNO")).asText().trimmed());
    // The version read now is what a later change claims as the state it edits.
    m_loadedVersion = qz::db::RowVersionAt(QyUserList, queryRow);
    Fields.load(QyUserList, queryRow);
    const qz::db::Field stamp = QyUserList.at(queryRow, QStringLiteral("STAMP"));
    Seal->setData(stamp.isNull() ? QByteArray() : stamp.asBytes());
}

void TFmUserList::BtnClearClick() {
    Fields.clear();
    CodeEdit->clear();
    // Resetting the version means no row is claimed until another one is loaded.
    m_loadedVersion = {};
    Seal->clear();
    Fields.EdSangHo->setFocus();
}

void TFmUserList::BtnASaveClick(QAbstractButton *sender) {
    const bool adding = sender == BtnASave;
    if (!Fields.check(this)) return;
    const QString loadedKey = CodeEdit->text().trimmed();
    // Changing needs a row chosen first; adding ignores any loaded key.
    if (!adding && loadedKey.isEmpty()) {
        MessageBox::information(this, QStringLiteral("수정할 자료내역을 더블클릭하여 선택해 주십시오"));
        return;
    }
    const QString saupNo = Fields.EdNum->text().trimmed();
    const CompanyRecord firm = Fields.record(Seal->data());

    RegisterRowSave save;
    save.failMessage = QStringLiteral("자료를 저장 중 오류가 발생하였습니다.");
    save.check = [&](qz::db::Connection &conn) {
        // When changing, the loaded row is excluded, so its own number is not seen as a duplicate.
        // An empty return lets the save go ahead; any other text is the refusal message.
        const std::optional<QString> stored = FindIssuingFirmNumber(conn, saupNo, adding ? QString() : loadedKey);
        if (!stored) return QString();
        return adding ? QStringLiteral("동일한 사업자등록번호가 이미 등록되어 있습니다.\r\r사업자번호:") + *stored
                      : QStringLiteral("동일한 사업자등록번호가 존재합니다.");
    };
    save.add = [&](qz::db::Connection &conn) { return AddIssuingFirm(conn, firm); };
    save.change = [&](qz::db::Connection &conn, const QString &key, qz::db::RowVersion loaded) {
        return ChangeIssuingFirm(conn, key, loaded, firm);
    };
    save.reload = [this] { reloadList({}); };
    // Changing writes the row loaded into the fields, whichever row the list shows as current.
    const RegisterRowSaved saved = SaveRegisterRowAction(this, save, adding ? QString() : loadedKey, m_loadedVersion);
    // An empty key means the save was refused or failed; the fields keep what was typed.
    if (saved.key.isEmpty()) return;
    // The fields now stand for the saved row, and the list is reread and positioned on it.
    CodeEdit->setText(saved.key);
    m_loadedVersion = saved.version;
    qz::ui::guarded(this, DM->AdoConnR, QString(), [&] { reloadList(saved.key); });
}

void TFmUserList::BtnDelClick() {
    // The question comes before the emptiness check, so it is asked even when the list is empty.
    if (!MessageBox::question(this, QStringLiteral("지금 선택한 사업자를 삭제하시겠습니까?"), QStringLiteral("질문"))) return;
    if (gridUserList->rowCount() == 0) {
        MessageBox::information(this, QStringLiteral("등록된 자료가 없어서 자료를 삭제 할 수 없습니다."));
        return;
    }
    // Deletion takes the grid's current row and the version the grid shows for it, not the row
    // loaded into the fields.
    const QString key = gridUserList->currentKey();
    const qz::db::RowVersion shown = gridUserList->model()->rowVersion(gridUserList->currentRow());
    if (!DeleteRegisterRowAction(
            this, [&](qz::db::Connection &conn) { return DeleteIssuingFirm(conn, key, shown); },
            [this] { reloadList({}); }))
        return;
    qz::ui::guarded(this, DM->AdoConnR, QString(), [this] {
        // After the reload, if a row now sits at the deleted row's place, it is loaded into the
        // fields.
        reloadList({});   // stays at the deleted row's place
        Fields.clear();
        Seal->clear();
        CodeEdit->clear();
        m_loadedVersion = {};
        if (gridUserList->hasCurrentRow()) gridUserListDblClick();
    });
}

void TFmUserList::BtnPictureClick() {
    if (gridUserList->rowCount() == 0) {
        MessageBox::information(this, QStringLiteral("자료가 없어 선택할 수 없습니다. 상호를 추가하여 주세요."));
        return;
    }
    // The trade name is checked rather than CodeEdit, so typed but unsaved fields can also be
    // passed on.
    if (Fields.EdSangHo->text().trimmed().isEmpty()) {
        MessageBox::information(this, QStringLiteral("상호목록에서 더블클릭하여 상호를 선택해주세요"));
        return;
    }
    // A missing seal is sent as an empty array, which TFmUser::TakeChosenCompany treats as keeping
    // the main record's seal.
    emit companyChosen(Fields.texts(), Seal->isEmpty() ? QByteArray() : Seal->data());
    close();
}
