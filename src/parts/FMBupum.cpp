/*
 * Dialog that issues parts to one repair. The constructor lays out the fields, the list of issued
 * parts over QyMaeip and a PartLine that drives the class, part, price, quantity and amount
 * fields. The classes and the list are read on the first showing and read again whenever the issue
 * table changes. Choosing a row loads it into the fields and records its USEID and row version.
 * The save buttons then add a new issue or change the loaded one against that version, reload the
 * list and stand on the key just written.
 */
#include "parts/FMBupum.h"

#include "parts/PartLine.h"
#include "data/parts/PartLines.h"
#include "platform/db/DbError.h"
#include "platform/db/Formats.h"
#include "platform/os/Today.h"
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
#include "platform/ui/WindowKit.h"
#include "app/DM.h"
#include "app/LoginState.h"
#include "rowedit/RowEditTexts.h"

#include <QDate>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using qz::ui::GridColumn;
using qz::ui::MessageBox;

IssueTarget IssueTargetOf(const qz::app::WindowArgs &args) {
    IssueTarget t;
    t.fixId = args.value(QStringLiteral("fixId")).toLongLong();
    // Trimmed, so a link made only of blanks counts as empty, which openList() takes as a repair
    // with nothing to list.
    t.link = args.value(QStringLiteral("partsLink")).toString().trimmed();
    t.workDay = args.value(QStringLiteral("workDay")).toString();
    t.carNo = args.value(QStringLiteral("carNo")).toString();
    return t;
}

TFMBupum::TFMBupum(const IssueTarget &target, QWidget *parent)
    : QDialog(parent), m_target(target), m_link(target.link), QyMaeip(DM->AdoConnR) {
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QStringLiteral("FMBupum"));
    setWindowTitle(QStringLiteral("부품출고"));
    setFont(qz::ui::Fonts::gulim(12));
    const auto button = [this](const QString &name, const QString &caption) { return NamedButton(this, name, caption); };

    BtnSave = button(QStringLiteral("BtnSave"), QStringLiteral("추가저장(&S)"));
    Btn_Edit = button(QStringLiteral("Btn_Edit"), QStringLiteral("수정저장(&A)"));
    BtnClear = button(QStringLiteral("BtnClear"), QStringLiteral("화면지우기"));
    BtnDel = button(QStringLiteral("BtnDel"), QStringLiteral("삭 제(&D)"));
    Btn_Close = button(QStringLiteral("Btn_Close"), QStringLiteral("종료(F12)"));
    // Shows the starting link; after each save it is set again from m_link.
    EdJubsuID = new QLineEdit(m_link, this);
    EdJubsuID->setObjectName(QStringLiteral("EdJubsuID"));
    EdJubsuID->setReadOnly(true);
    EdJubsuID->setFocusPolicy(Qt::NoFocus);
    DeWorkDay = new qz::ui::DateEdit(this);
    DeWorkDay->setObjectName(QStringLiteral("DeWorkDay"));
    DeWorkDay->setDateText(target.workDay);
    CbHighClass = new qz::ui::ItemCombo(this);
    CbHighClass->setObjectName(QStringLiteral("CbHighClass"));
    CbHighClass->view()->setMinimumWidth(280);
    EdBupum = new QLineEdit(this);
    EdBupum->setObjectName(QStringLiteral("EdBupum"));
    EdBupum->setAttribute(Qt::WA_InputMethodEnabled, true);
    EdBupumNo = new QLineEdit(this);
    EdBupumNo->setObjectName(QStringLiteral("EdBupumNo"));
    // Hidden, but read at save time: its text goes to FindPickedPart together with the typed name.
    EdBupumNo->hide();
    const auto number = [this](const QString &name) {
        auto *e = new qz::ui::MoneyEdit(this);
        e->setObjectName(name);
        return e;
    };
    EdMaeipGa = number(QStringLiteral("EdMaeipGa"));
    EdNum = number(QStringLiteral("EdNum"));
    EdKeum = number(QStringLiteral("EdKeum"));

    auto *head = new QHBoxLayout;
    for (QPushButton *b : {BtnSave, Btn_Edit, BtnClear, BtnDel, Btn_Close}) head->addWidget(b);
    head->addStretch();
    head->addWidget(new QLabel(QStringLiteral("I    D"), this));
    head->addWidget(EdJubsuID);
    auto *entry = new QGridLayout;
    const QList<QPair<QString, QWidget *>> fields = {
        {QStringLiteral("사용일자"), DeWorkDay}, {QStringLiteral("분류명"), CbHighClass}, {QStringLiteral("부품명"), EdBupum},
        {QStringLiteral("단가"), EdMaeipGa},     {QStringLiteral("수량"), EdNum},         {QStringLiteral("금액"), EdKeum}};
    for (int i = 0; i < fields.size(); ++i) {
        entry->addWidget(new QLabel(fields[i].first, this), 0, i);
        entry->addWidget(fields[i].second, 1, i);
    }
    // Column 2 holds the part name, which gets the extra width.
    entry->setColumnStretch(2, 2);

    GridJubsu = new qz::ui::DataGrid(this);
    GridJubsu->setObjectName(QStringLiteral("GridJubsu"));
    GridJubsu->setColumns({GridColumn::text(QStringLiteral("WORKDAY"), QStringLiteral("사용일자"), 82),
                           GridColumn::text(QStringLiteral("SBUNRYU"), QStringLiteral("부품분류"), 90),
                           GridColumn::text(QStringLiteral("SNAME"), QStringLiteral("부품명"), 150),
                           GridColumn::text(QStringLiteral("SSIZE"), QStringLiteral("규격"), 90),
                           GridColumn::money(QStringLiteral("SDANGA"), QStringLiteral("단가"), 80),
                           GridColumn::integer(QStringLiteral("SNUM"), QStringLiteral("수량"), 50).align(Qt::AlignCenter),
                           GridColumn::money(QStringLiteral("SKEUM"), QStringLiteral("금액"), 90).sum()});
    // USEID is the key that locateKey() matches after a save.
    GridJubsu->setKeyField(QStringLiteral("USEID"));
    GridJubsu->setFooterVisible(false);
    GridJubsu->setQuery(&QyMaeip);
    ceKeumHap = new QLineEdit(this);
    ceKeumHap->setObjectName(QStringLiteral("ceKeumHap"));
    ceKeumHap->setReadOnly(true);
    ceKeumHap->setFocusPolicy(Qt::NoFocus);
    ceKeumHap->setAlignment(Qt::AlignRight);
    auto *bottom = new QHBoxLayout;
    bottom->addWidget(new QLabel(QStringLiteral("선택 : 더블클릭 , 엔터키"), this));
    bottom->addStretch();
    bottom->addWidget(new QLabel(QStringLiteral("금액합계"), this));
    bottom->addWidget(ceKeumHap);

    auto *lay = new QVBoxLayout(this);
    lay->addLayout(head);
    lay->addLayout(entry);
    lay->addWidget(GridJubsu, 1);
    lay->addLayout(bottom);
    resize(820, 520);

    PartLineTexts texts;
    texts.nothingNamed = QStringLiteral("\"%1\"로 시작하는 부품명이 없습니다.\r\r부품관리->부품등록 메뉴로 가서 부품등록 후 이용하십시오.");
    texts.nothingAtAll = QStringLiteral("부품이 등록되어 있지 않습니다.\r\r부품관리->부품등록 메뉴로 가서 부품등록 후 이용하십시오.");
    texts.noClass = QStringLiteral("분류명을 선택하세요");
    texts.priceLabel = QStringLiteral("단가");
    texts.quantityLabel = QStringLiteral("수량");
    texts.amountLabel = QStringLiteral("금액");
    // Parts given back are written as they are typed, below 0 too.
    texts.negativeAllowed = true;
    // The nullptr fills the fourth slot of the PartLine's field list, which this dialog does not
    // use.
    m_line = new PartLine(this, {CbHighClass, EdBupum, EdBupumNo, nullptr, EdMaeipGa, EdNum, EdKeum}, texts, DM->AdoConnR);
    // Once a part is picked, the focus moves to the price.
    connect(m_line, &PartLine::picked, this, [this] { EdMaeipGa->setFocus(); });

    // Both save buttons share one handler, and the sender decides between adding and changing.
    connect(BtnSave, &QPushButton::clicked, this, [this] { BtnSaveClick(BtnSave); });
    connect(Btn_Edit, &QPushButton::clicked, this, [this] { BtnSaveClick(Btn_Edit); });
    connect(BtnClear, &QPushButton::clicked, this, &TFMBupum::BtnClearClick);
    connect(BtnDel, &QPushButton::clicked, this, &TFMBupum::BtnDelClick);
    connect(Btn_Close, &QPushButton::clicked, this, &QDialog::close);
    connect(GridJubsu, &qz::ui::DataGrid::rowChosen, this, &TFMBupum::GridJubsuDblClick);

    qz::ui::KeyNavOptions classKeys;
    classKeys.upMovesBack = false;   // Up is the list's
    qz::ui::KeyNav::install(CbHighClass, classKeys);
    for (QWidget *w : std::initializer_list<QWidget *>{DeWorkDay, EdMaeipGa, EdNum}) qz::ui::KeyNav::install(w);
    qz::ui::KeyNavOptions amountKeys;
    // Enter or Down in the amount moves to the add button; returning true marks the key as
    // handled.
    amountKeys.onEnter = amountKeys.onDown = [this] {
        BtnSave->setFocus();
        return true;
    };
    qz::ui::KeyNav::install(EdKeum, amountKeys);
    setTabOrder(DeWorkDay, CbHighClass);
    setTabOrder(CbHighClass, EdBupum);
    setTabOrder(EdBupum, EdMaeipGa);
    setTabOrder(EdMaeipGa, EdNum);
    setTabOrder(EdNum, EdKeum);
    setTabOrder(EdKeum, BtnSave);
    qz::ui::KeyNav::installCloseOnF12(this);
    // Esc closes the pick list only, never the window.
    qz::ui::KeyNav::addEscapeHandler(this, [] { return true; });

    // When the user's grade equals GradeB(), the buttons that write or clear are disabled, leaving
    // only viewing and closing.
    if (CurrentUserGrade == GradeB())
        for (QPushButton *b : {BtnSave, Btn_Edit, BtnClear, BtnDel}) b->setEnabled(false);
    (new qz::ui::TableWatch(this, {u"BUPUMUSE"}, [this] {
        qz::ui::guarded(this, DM->AdoConnR, QString(), [this] {
            // Opened while the server was away: the classes come with the list.
            if (!m_classesRead) readClasses();
            openList();
        });
        // Runs outside the guard, so the total is refreshed even after a failed reload; a closed
        // query shows 0.
        showTotal();
    }))->searchOnFirstShow([this] {
        qz::ui::guarded(this, DM->AdoConnR, QString(), [this] {
            readClasses();
            openList();
        });
        showTotal();
    });
}

TFMBupum::~TFMBupum() = default;

void TFMBupum::readClasses() {
    // The current choice is passed along with the new names, so the re-read can keep it.
    m_line->setClasses(ReadPartClassNames(DM->AdoConnR), m_line->chosenClass());
    // Set only after the read succeeded; if it throws, the table watch reads the classes again on
    // its next run.
    m_classesRead = true;
}

void TFMBupum::showEvent(QShowEvent *event) {
    QDialog::showEvent(event);
    // Only the first showing moves the dialog to the top-left corner.
    if (m_shownOnce) return;
    m_shownOnce = true;
    move(0, 0);
}

void TFMBupum::openList() {
    GridJubsu->reload([this] {
        // Closed first, so with an empty link the list is left empty and its total is 0.
        QyMaeip.close();
        // A repair without parts has no list.
        if (m_link.isEmpty()) return;
        ReadRepairPartsList(QyMaeip, m_link);
    });
}

void TFMBupum::showTotal() {
    // SKEUM is the column marked sum(), so the footer sum is the total of amounts even though the
    // footer is hidden; a closed query gives 0.
    const int column = GridJubsu->model()->columnOf(QStringLiteral("SKEUM"));
    ceKeumHap->setText(qz::db::formatWon(QyMaeip.isOpen() ? GridJubsu->model()->footerSum(column) : 0));
}

void TFMBupum::GridJubsuDblClick() {
    const int row = GridJubsu->currentRow();
    // No current row: the fields, the loaded id and the version are cleared, so a change save has
    // nothing to target.
    if (row < 0) {
        m_line->clear();
        DeWorkDay->clearDate();
        m_loadedId = 0;
        m_loadedVersion = {};
        return;
    }
    const auto field = [&](const char *name) { return GridJubsu->model()->field(row, QString::fromLatin1(name)); };
    DeWorkDay->setDateText(field("WORKDAY").asText());
    m_line->load(field("SBUNRYU").asText(), field("SNAME").asText(), field("SCODE").asText(), QString(),
                 {field("SNUM").asInt(), field("SDANGA").asMoney(), field("SKEUM").asMoney()});
    // Kept for a change save: the row's key, and the version the row must still have.
    m_loadedId = field("USEID").asInt();
    m_loadedVersion = GridJubsu->model()->rowVersion(row);
}

void TFMBupum::BtnClearClick() {
    // Clearing resets the date to today but keeps m_loadedId, so a change save still targets the
    // last loaded part.
    DeWorkDay->setDate(qz::os::today());
    m_line->clear();
}

void TFMBupum::BtnSaveClick(QAbstractButton *sender) {
    // Adding only for BtnSave; any other sender changes the loaded part.
    const bool adding = sender == BtnSave;
    if (!qz::ui::Guarded::readBeforeSave(this)) return;
    if (!DeWorkDay->isValidDate()) {
        MessageBox::information(this, QStringLiteral("날짜를 바르게 입력하세요"));
        DeWorkDay->setFocus();
        return;
    }
    if (!m_line->checkPart()) return;
    // A change writes the part loaded into the fields.
    const auto values = m_line->valuesToSave(!adding, GridJubsu->rowCount() > 0 && m_loadedId != 0);
    // Empty when the values were refused; nothing is written.
    if (!values) return;
    QString refusal;

    IssueLine line;
    line.day = DeWorkDay->dateText();
    line.values = *values;
    line.userNo = CurrentUserId;
    // Adding starts from 0 and AddIssue fills in the new key; a change writes the loaded row.
    qint64 key = adding ? 0 : m_loadedId;
    qz::db::RowVersion written;
    // Only a second repair drawing the same link is a duplicate; the link is read
    // and written inside the transaction, so a failure leaves the repair as it was.
    // A part changed on another PC since it was loaded is refused whole; the fields
    // keep what was typed.
    const bool ran = qz::ui::Guarded::save(this, DM->AdoConnR)
                         .whenDuplicate(QStringLiteral("동일한 ID가 존재합니다"))
                         .run([&] {
                             // The part is looked up again inside the save. If it is not found,
                             // nothing is written and any reason is left in refusal.
                             const auto part = FindPickedPart(DM->AdoConnR, EdBupumNo->text(), EdBupum->text(), &refusal);
                             if (!part) return;
                             line.part = *part;
                             IssueSaved saved = IssueSaved::Written;
                             try {
                                 // A change passes m_loadedVersion, so a row altered elsewhere
                                 // since loading is not overwritten.
                                 saved = adding ? AddIssue(DM->AdoConnR, m_target.fixId, line, &key)
                                                : ChangeIssue(DM->AdoConnR, key, m_loadedVersion, m_target.fixId, line);
                             } catch (const qz::db::DbError &e) {
                                 // Refused before anything was written: every link of the date is used.
                                 if (!e.isDateKeyRefusal()) throw;
                                 // Shown to the user as a refusal, not reported as a save error.
                                 refusal = e.message();
                                 return;
                             }
                             switch (saved) {
                             case IssueSaved::Written:
                                 // The version just written becomes the loaded one, so a further
                                 // change without reloading passes the check.
                                 written = qz::db::WrittenVersion(DM->AdoConnR);
                                 break;
                             case IssueSaved::RepairGone:
                                 refusal = QStringLiteral("다른 PC에서 정비내역이 삭제되어 부품을 출고할 수 없습니다.\r"
                                                          "정비 현황을 다시 검색해 주십시오.");
                                 break;
                             case IssueSaved::IssueGone:
                                 // Thrown so that the guarded save reports it: the loaded issue no
                                 // longer exists.
                                 throw qz::ui::RowGone(NoRowToChangeText());
                             }
                         });
    // False: the guarded save failed and has already said so; the fields keep their contents.
    if (!ran) return;
    if (!refusal.isEmpty()) {
        MessageBox::information(this, refusal);
        return;
    }
    // Taken from line, where the add or change left the link it used.
    m_link = line.link;
    EdJubsuID->setText(m_link);
    m_loadedId = key;
    m_loadedVersion = written;
    // The fields show the part as it was written.
    m_line->load(line.part.partClass, line.part.name, line.part.code, QString(), line.values);
    qz::ui::guarded(this, DM->AdoConnR, QString(), [&] {
        openList();
        // After the reload, the list stands on the row just written, found by its USEID.
        GridJubsu->locateKey(QString::number(key));
    });
    showTotal();
}

void TFMBupum::BtnDelClick() {
    // No list opened, so there is nothing to delete.
    if (!QyMaeip.isOpen()) return;
    const std::optional<ShownLine> chosen = LineToDelete(this, *GridJubsu);
    // Empty: nothing is deleted and nothing changes.
    if (!chosen) return;
    // The repair keeps its link, also when its last part goes. Refused (another PC's
    // change since the list showed the part): the fields stay as they are.
    if (!qz::ui::Guarded::remove(this, DM->AdoConnR).run([&] { DeleteIssue(DM->AdoConnR, chosen->key, chosen->shown); }))
        return;
    qz::ui::guarded(this, DM->AdoConnR, QString(), [this] { openList(); });
    // Loads whichever row is current after the reload; with an empty list it clears the fields and
    // the loaded id.
    GridJubsuDblClick();
    showTotal();
}
