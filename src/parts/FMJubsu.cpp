/*
 * Enters part purchases: a day is chosen, its purchases are listed, one is loaded into the entry
 * fields, and lines are added, changed or deleted. PartLine owns the fields from class to amount,
 * checks the part and produces the values to save; a PickList proposes suppliers for the supplier
 * edit. m_supplierCode holds the code of a supplier taken from a list and is cleared whenever the
 * name is typed or replaced, so a save then finds the supplier by name. m_loadedId and
 * m_loadedVersion record which stored line, in which state, the fields show, so a change is
 * refused when another PC altered it. m_listDay is the day the list was last read, used by
 * refreshes after table changes, saves and deletes.
 */
#include "parts/FMJubsu.h"

#include "parts/PartLine.h"
#include "data/parts/PartLines.h"
#include "data/parts/SupplierRecords.h"
#include "platform/db/Formats.h"
#include "platform/os/Today.h"
#include "platform/ui/ByteLimit.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DateEdit.h"
#include "platform/ui/Fonts.h"
#include "platform/ui/Guarded.h"
#include "platform/ui/ItemCombo.h"
#include "platform/ui/KeyNav.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/MoneyEdit.h"
#include "platform/ui/PickList.h"
#include "platform/ui/TableWatch.h"
#include "platform/ui/WindowFront.h"
#include "platform/ui/WindowKit.h"
#include "app/DM.h"
#include "app/LoginState.h"
#include "rowedit/RowEditTexts.h"

#include <QDate>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using qz::ui::GridColumn;
using qz::ui::MessageBox;

namespace {

// The same message serves the search and the save when the date field holds no valid date.
QString badDay() { return QStringLiteral("날짜를 바르게 입력하세요"); }

} // namespace

// QyMaeip is bound to DM->AdoConnR before the grid below is handed it as its query.
TFMJubsu::TFMJubsu(QWidget *parent) : QWidget(parent), QyMaeip(DM->AdoConnR) {
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QStringLiteral("FMJubsu"));
    setWindowTitle(QStringLiteral("부품매입"));
    setFont(qz::ui::Fonts::gulim(12));
    const auto button = [this](const QString &name, const QString &caption) { return NamedButton(this, name, caption); };

    // Top group
    DeWorkDay = new qz::ui::DateEdit(this);
    DeWorkDay->setObjectName(QStringLiteral("DeWorkDay"));
    BtnSearch = button(QStringLiteral("BtnSearch"), QStringLiteral("검 색(F2)"));
    BtnSave = button(QStringLiteral("BtnSave"), QStringLiteral("추가저장(&S)"));
    Btn_Edit = button(QStringLiteral("Btn_Edit"), QStringLiteral("수정저장(&A)"));
    BtnClear = button(QStringLiteral("BtnClear"), QStringLiteral("화면지우기"));
    BtnDel = button(QStringLiteral("BtnDel"), QStringLiteral("삭 제(&D)"));
    Btn_Close = button(QStringLiteral("Btn_Close"), QStringLiteral("종료(F12)"));
    auto *top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("매입일자"), this));
    top->addWidget(DeWorkDay);
    top->addWidget(BtnSearch);
    top->addStretch();
    for (QPushButton *b : {BtnSave, Btn_Edit, BtnClear, BtnDel, Btn_Close}) top->addWidget(b);

    // Entry group
    auto *entry = new QGroupBox(this);
    CbHighClass = new qz::ui::ItemCombo(entry);
    CbHighClass->setObjectName(QStringLiteral("CbHighClass"));
    CbHighClass->setMaxVisibleItems(20);
    CbHighClass->view()->setMinimumWidth(280);
    EdBupum = new QLineEdit(entry);
    EdBupum->setObjectName(QStringLiteral("EdBupum"));
    EdBupumNo = new QLineEdit(entry);
    EdBupumNo->setObjectName(QStringLiteral("EdBupumNo"));
    EdSize = new QLineEdit(entry);
    EdSize->setObjectName(QStringLiteral("EdSize"));
    // Part number and size are read-only; PartLine fills them from the part picked by name.
    for (QLineEdit *e : {EdBupumNo, EdSize}) e->setReadOnly(true);
    const auto number = [entry](const QString &name) {
        auto *e = new qz::ui::MoneyEdit(entry);
        e->setObjectName(name);
        return e;
    };
    EdMaeipDan = number(QStringLiteral("EdMaeipDan"));
    EdNum = number(QStringLiteral("EdNum"));
    EdMaeip = number(QStringLiteral("EdMaeip"));
    EdMaeipCom = new QLineEdit(entry);
    EdMaeipCom->setObjectName(QStringLiteral("EdMaeipCom"));
    qz::ui::limitBytes(EdMaeipCom, 30);
    // An input method is enabled on the two name fields so names in Hangul can be composed in
    // them.
    for (QLineEdit *e : {EdBupum, EdMaeipCom}) e->setAttribute(Qt::WA_InputMethodEnabled, true);
    {
        auto *g = new QGridLayout(entry);
        // Each field takes two grid columns, label then widget: field(1, 3) puts "매 입 처" in column
        // 6 and EdMaeipCom in column 7.
        const auto field = [&](int row, int col, const QString &label, QWidget *w) {
            g->addWidget(new QLabel(label, entry), row, col * 2);
            g->addWidget(w, row, col * 2 + 1);
        };
        field(0, 0, QStringLiteral("분 류 명"), CbHighClass);
        field(0, 1, QStringLiteral("부 품 명"), EdBupum);
        field(0, 2, QStringLiteral("부품번호"), EdBupumNo);
        field(0, 3, QStringLiteral("부품규격"), EdSize);
        field(1, 0, QStringLiteral("매입단가"), EdMaeipDan);
        field(1, 1, QStringLiteral("수    량"), EdNum);
        field(1, 2, QStringLiteral("매입금액"), EdMaeip);
        field(1, 3, QStringLiteral("매 입 처"), EdMaeipCom);
        auto *hint = new QLabel(QStringLiteral("선택 : 더블클릭, 엔터키"), entry);
        hint->setStyleSheet(QStringLiteral("color: blue"));
        // Column 7 is the last widget column of the four field pairs, so the hint lines up under
        // the supplier edit.
        g->addWidget(hint, 2, 7, Qt::AlignRight);
    }

    GridJubsu = new qz::ui::DataGrid(this);
    GridJubsu->setObjectName(QStringLiteral("GridJubsu"));
    GridJubsu->setColumns({GridColumn::text(QStringLiteral("WORKDAY"), QStringLiteral("매입일자"), 82),
                           GridColumn::text(QStringLiteral("SBUNRYU"), QStringLiteral("부품분류"), 100),
                           GridColumn::text(QStringLiteral("SNAME"), QStringLiteral("부품명"), 160),
                           GridColumn::text(QStringLiteral("SCODE"), QStringLiteral("부품번호"), 100).fitted(),
                           GridColumn::text(QStringLiteral("SSIZE"), QStringLiteral("규격"), 100),
                           GridColumn::money(QStringLiteral("SDANGA"), QStringLiteral("매입단가"), 90),
                           GridColumn::integer(QStringLiteral("SNUM"), QStringLiteral("수량"), 60),
                           GridColumn::money(QStringLiteral("SKEUM"), QStringLiteral("매입금액"), 100),
                           GridColumn::text(QStringLiteral("CUSTCOM"), QStringLiteral("매입처"), 160)});
    // ORDERID is the grid's key, which lets locateKey find a saved line again after the list is
    // reread.
    GridJubsu->setKeyField(QStringLiteral("ORDERID"));
    GridJubsu->setFooterVisible(false);
    GridJubsu->setQuery(&QyMaeip);
    auto *bottom = new QLabel(QStringLiteral("선택 : 더블클릭 , 엔터키"), this);

    auto *lay = new QVBoxLayout(this);
    lay->addLayout(top);
    lay->addWidget(entry);
    lay->addWidget(GridJubsu, 1);
    lay->addWidget(bottom);

    PartLineTexts texts;
    texts.nothingNamed = QStringLiteral("등록이 안된 부품입니다. 부품관리->부품등록 메뉴에서 등록하여 이용하세요");
    texts.nothingAtAll = QStringLiteral("부품관리->부품등록 메뉴에서 부품을 등록하여 이용하세요");
    texts.priceLabel = QStringLiteral("매입단가");
    texts.quantityLabel = QStringLiteral("수량");
    texts.amountLabel = QStringLiteral("매입금액");
    // PartLine receives the seven fields in this order together with the texts for its messages
    // and labels.
    m_line = new PartLine(this, {CbHighClass, EdBupum, EdBupumNo, EdSize, EdMaeipDan, EdNum, EdMaeip}, texts, DM->AdoConnR);
    // The part's usual supplier is proposed; the user may pick another.
    connect(m_line, &PartLine::picked, this, [this](const qz::ui::RowValues &row) {
        // The name comes from the part's GUIPCHER field; the code is cleared so the save looks the
        // supplier up by that name.
        EdMaeipCom->setText(row.text(QStringLiteral("GUIPCHER")));
        m_supplierCode.clear();
        EdMaeipDan->setFocus();
    });

    SupplierList = new qz::ui::PickList(EdMaeipCom, DM->AdoConnR, this);
    SupplierList->setSql(SupplierPickSql());
    SupplierList->setColumns({GridColumn::text(QStringLiteral("CUSTNO"), QStringLiteral("고객번호"), 130),
                              GridColumn::text(QStringLiteral("CUSTCOM"), QStringLiteral("거래처명"), 160),
                              GridColumn::text(QStringLiteral("TEL"), QStringLiteral("전화번호"), 110)});
    SupplierList->setMatchField(QStringLiteral("CUSTCOM"));
    connect(SupplierList, &qz::ui::PickList::picked, this, [this](const qz::ui::RowValues &row) {
        EdMaeipCom->setText(row.text(QStringLiteral("CUSTCOM")));
        // The code is kept so the save can reread the supplier's current name by it.
        m_supplierCode = row.text(QStringLiteral("CUSTNO")).trimmed();
        BtnSave->setFocus();
    });
    connect(SupplierList, &qz::ui::PickList::nothingFound, this, [this](const QString &typed) {
        // An empty entry means no supplier is registered at all; a typed one means that name is
        // not registered.
        MessageBox::information(this, typed.isEmpty()
                                          ? QStringLiteral("부품관리->부품매입처등록 메뉴에서 매입처를 등록하여 이용하세요")
                                          : QStringLiteral("등록이 안된 매입처입니다. 부품관리->부품매입처등록 메뉴에서 등록하여 이용하세요"));
        EdMaeipCom->clear();
        m_supplierCode.clear();
    });
    // A supplier typed by hand is found by its name when saved.
    connect(EdMaeipCom, &QLineEdit::textEdited, this, [this] { m_supplierCode.clear(); });

    connect(BtnSearch, &QPushButton::clicked, this, &TFMJubsu::BtnSearchClick);
    connect(BtnSave, &QPushButton::clicked, this, [this] { BtnSaveClick(BtnSave); });
    connect(Btn_Edit, &QPushButton::clicked, this, [this] { BtnSaveClick(Btn_Edit); });
    connect(BtnClear, &QPushButton::clicked, this, &TFMJubsu::BtnClearClick);
    connect(BtnDel, &QPushButton::clicked, this, &TFMJubsu::BtnDelClick);
    connect(Btn_Close, &QPushButton::clicked, this, [this] { qz::ui::closeWindowOf(this); });
    connect(GridJubsu, &qz::ui::DataGrid::rowChosen, this, &TFMJubsu::GridJubSuDblClick);
    // The class list is refilled whenever BUPUMCLASS changes.
    new qz::ui::TableWatch(this, {u"BUPUMCLASS"}, [this] {
        qz::ui::guarded(this, DM->AdoConnR, QString(), [this] { fillClasses(); });
    });
    // The day's purchases as stored; the entry fields keep what is typed in them.
    (new qz::ui::TableWatch(this, {u"BUPUMORDER"}, [this] {
        // A list no search could read yet (the server was away) is read for the day as typed.
        if (!QyMaeip.isOpen() && !DeWorkDay->isValidDate()) return;
        // With a list open, the refresh rereads m_listDay, not the date now typed, so an edited
        // date does not swap the list under the loaded line.
        const QString day = QyMaeip.isOpen() ? m_listDay : DeWorkDay->dateText();
        qz::ui::guarded(this, DM->AdoConnR, QString(), [this, day] { openList(day); });
    }))->searchOnFirstShow([this] {
        // On first show the date becomes today; the search runs only if the classes could be read,
        // so a server error is reported once.
        DeWorkDay->setDate(qz::os::today());
        // The server away: said once; the list is read once it is back.
        if (qz::ui::guarded(this, DM->AdoConnR, QString(), [this] { fillClasses(); })) BtnSearchClick();
    });

    qz::ui::KeyNavOptions classKeys;
    classKeys.upMovesBack = false;   // Up is the list's
    qz::ui::KeyNav::install(CbHighClass, classKeys);
    for (QWidget *w : std::initializer_list<QWidget *>{DeWorkDay, EdBupumNo, EdSize, EdMaeipDan, EdNum, EdMaeip})
        qz::ui::KeyNav::install(w);
    setTabOrder(CbHighClass, EdBupum);
    setTabOrder(EdBupum, EdMaeipDan);
    setTabOrder(EdMaeipDan, EdNum);
    setTabOrder(EdNum, EdMaeip);
    setTabOrder(EdMaeip, EdMaeipCom);
    setTabOrder(EdMaeipCom, BtnSave);
    qz::ui::KeyNav::installSearchOnF2(this, [this] { BtnSearchClick(); });
    qz::ui::KeyNav::installCloseOnF12(this);

    // Users whose grade equals GradeB() get the four changing buttons disabled; search and close
    // stay available.
    if (CurrentUserGrade == GradeB())
        for (QPushButton *b : {BtnSave, Btn_Edit, BtnClear, BtnDel}) b->setEnabled(false);
}

TFMJubsu::~TFMJubsu() = default;

void TFMJubsu::showEvent(QShowEvent *event) {
    QWidget::showEvent(event);
    if (m_shownOnce) return;
    m_shownOnce = true;
    MaximiseInWorkspace(this);
}

void TFMJubsu::fillClasses() {
    // The current choice is handed back with the new names so the refill can keep it.
    m_line->setClasses(ReadPartClassNames(DM->AdoConnR), m_line->chosenClass());
}

void TFMJubsu::openList(const QString &day) {
    GridJubsu->reload([&] { ReadPurchaseDayList(QyMaeip, day); });
    // m_listDay is set only after the reload, so a failed read inside guarded leaves it at the
    // previous day.
    m_listDay = day;
}

void TFMJubsu::BtnSearchClick() {
    if (!DeWorkDay->isValidDate()) {
        MessageBox::information(this, badDay());
        DeWorkDay->setFocus();
        return;
    }
    const QString day = DeWorkDay->dateText();
    if (!qz::ui::guarded(this, DM->AdoConnR, QString(), [&] {
            openList(day);
            // Row 0 is made current so the GridJubSuDblClick call below loads the day's first line
            // into the fields.
            GridJubsu->setCurrentRow(0);
        }))
        return;
    // This is reached only when the read succeeded; a failed read leaves the fields as they were.
    GridJubSuDblClick();
    CbHighClass->setFocus();
}

void TFMJubsu::GridJubSuDblClick() {
    // Before any list has been read there is nothing to load.
    if (!QyMaeip.isOpen()) return;
    const int row = GridJubsu->currentRow();
    // No current row: the part fields and supplier are emptied, and m_loadedId 0 marks that no
    // stored line is shown, which the change path of the save checks.
    if (row < 0) {
        // An empty list leaves the class as it is.
        m_line->load(m_line->chosenClass(), QString(), QString(), QString(), {});
        EdMaeipCom->clear();
        m_supplierCode.clear();
        m_loadedId = 0;
        m_loadedVersion = {};
        return;
    }
    const auto field = [&](const char *name) { return GridJubsu->model()->field(row, QString::fromLatin1(name)); };
    m_line->load(field("SBUNRYU").asText(), field("SNAME").asText(), field("SCODE").asText(), field("SSIZE").asText(),
                 {field("SNUM").asInt(), field("SDANGA").asMoney(), field("SKEUM").asMoney()});
    EdMaeipCom->setText(field("CUSTCOM").asText());
    m_supplierCode = field("CUSTNO").asText().trimmed();
    m_loadedId = field("ORDERID").asInt();
    // The row's version is kept for ChangePurchase, which refuses the change when the stored row
    // no longer matches it.
    m_loadedVersion = GridJubsu->model()->rowVersion(row);
}

void TFMJubsu::BtnSaveClick(QAbstractButton *sender) {
    // Both save buttons share this handler; only BtnSave adds, Btn_Edit changes the loaded line.
    const bool adding = sender == BtnSave;
    if (!qz::ui::Guarded::readBeforeSave(this)) return;
    if (!DeWorkDay->isValidDate()) {
        MessageBox::information(this, badDay());
        DeWorkDay->setFocus();
        return;
    }
    // A list must have been read first, since a change needs a loaded line and the refresh after
    // saving needs m_listDay.
    if (!QyMaeip.isOpen()) {
        MessageBox::information(this, QStringLiteral("작업영역을 설정하지 않았습니다. 먼저 작업일을 설정하고 검색/등록(F2) 버튼을\r"
                                                     "눌러 자료 불러오기를 하세요"));
        return;
    }
    if (!m_line->checkPart()) return;
    if (EdMaeipCom->text().trimmed().isEmpty()) {
        MessageBox::information(this, QStringLiteral("매입처가 누락 되었습니다."));
        EdMaeipCom->setFocus();
        return;
    }
    // A change writes the line loaded into the fields.
    const auto values = m_line->valuesToSave(!adding, GridJubsu->rowCount() > 0 && m_loadedId != 0);
    // No values come back when PartLine's checks fail, for example a change with no line loaded.
    if (!values) return;
    // Lookups inside the save set refusal and return early instead of writing; the message is
    // shown once the save has ended.
    QString refusal;

    PurchaseLine line;
    line.day = DeWorkDay->dateText();
    line.values = *values;
    // Adding starts from 0 and takes the id AddPurchase returns; a change keeps the loaded line's
    // id.
    qint64 key = adding ? 0 : m_loadedId;
    qz::db::RowVersion written;
    // A line changed or deleted on another PC since it was loaded is refused whole; the
    // fields keep what was typed.
    const bool ran = qz::ui::Guarded::save(this, DM->AdoConnR).run([&] {
        // The line names one registered part and one registered supplier, as they are stored now.
        const auto part = FindPickedPart(DM->AdoConnR, EdBupumNo->text(), EdBupum->text(), &refusal);
        if (!part) return;
        line.part = *part;
        // A supplier picked from the list is reread by its code so the stored name is its current
        // one; if it is gone, the save is refused.
        if (!m_supplierCode.isEmpty()) {
            const auto name = FindSupplierName(DM->AdoConnR, m_supplierCode);
            if (!name) {
                refusal = SupplierMissingMessage();
                return;
            }
            line.supplierCode = m_supplierCode;
            line.supplier = *name;
        } else {
            // A supplier typed by hand is looked up by name; when none matches, refusal is filled
            // and nothing is written.
            const auto code = FindSupplierCode(DM->AdoConnR, EdMaeipCom->text(), &refusal);
            if (!code) return;
            line.supplierCode = *code;
            line.supplier = EdMaeipCom->text().trimmed();
        }
        if (adding) key = AddPurchase(DM->AdoConnR, line);
        else if (!ChangePurchase(DM->AdoConnR, key, m_loadedVersion, line)) throw qz::ui::RowGone(NoRowToChangeText());
        // The version just written becomes m_loadedVersion below, so a further change of this same
        // line passes the version check.
        written = qz::db::WrittenVersion(DM->AdoConnR);
    });
    if (!ran) return;
    if (!refusal.isEmpty()) {
        MessageBox::information(this, refusal);
        return;
    }
    // The fields show what was stored, in the state this save gave it.
    m_line->load(line.part.partClass, line.part.name, line.part.code, line.part.size, line.values);
    EdMaeipCom->setText(line.supplier);
    m_supplierCode = line.supplierCode;
    m_loadedId = key;
    m_loadedVersion = written;
    // A line saved under another day than the listed one is announced, and the list below is read
    // for the saved day.
    if (line.day != m_listDay)
        MessageBox::information(this, QStringLiteral("매입일자 변경시에는 저장과 동시에 변경된 일자의 자료를 불러옵니다."));
    qz::ui::guarded(this, DM->AdoConnR, QString(), [&] {
        openList(line.day);
        // The saved line is selected again by its ORDERID, whether it was added or changed.
        GridJubsu->locateKey(QString::number(key));
    });
}

void TFMJubsu::BtnDelClick() {
    if (!QyMaeip.isOpen()) return;
    // Nothing is returned when no line is to be deleted, and then the list and fields stay
    // unchanged.
    const std::optional<ShownLine> chosen = LineToDelete(this, *GridJubsu);
    if (!chosen) return;
    // Refused (another PC's change since the list showed the line): the fields stay as they are.
    if (!qz::ui::Guarded::remove(this, DM->AdoConnR).run([&] { DeletePurchase(DM->AdoConnR, chosen->key, chosen->shown); }))
        return;
    // After the delete the same day is reread and the now current row is loaded into the fields.
    qz::ui::guarded(this, DM->AdoConnR, QString(), [this] { openList(m_listDay); });
    GridJubSuDblClick();
}

void TFMJubsu::BtnClearClick() {
    DeWorkDay->setDate(qz::os::today());
    // The class goes back to all classes and the date to today; the list itself is not reread.
    m_line->clear(PartLine::AllClasses());
    EdMaeipCom->clear();
    m_supplierCode.clear();
    CbHighClass->setFocus();
}
