/*
 * Keeps three code lists side by side in one dialog: repair shops, filling stations and fuel
 * prices. buildGroups makes one Group per list, holding its query, grid, edits, messages and the
 * key and row version of the row last loaded. The per-group button handlers are one-liners that
 * pass their Group to the shared load, save, remove and clear methods. Saves and deletes go
 * through SaveCodeRowAction and DeleteCodeRowAction, which receive the loaded key and version. A
 * TableWatch per table rereads its grid while its query is open, and for grade B every save and
 * delete button is disabled.
 */
#include "registers/FmOil.h"

#include "platform/ui/ByteLimit.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DecimalEdit.h"
#include "platform/ui/Fonts.h"
#include "platform/ui/Guarded.h"
#include "platform/ui/KeyNav.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/TableWatch.h"
#include "platform/ui/WindowKit.h"
#include "app/DM.h"
#include "app/LoginState.h"
#include "registers/CodeRowActions.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

using qz::ui::GridColumn;
using qz::ui::MessageBox;

namespace {

// A unit price as the database gives it ("1650.5"), shown "#,0.#".
QString priceShown(const qz::db::Field &f) {
    // Parses to tenths, so "1650.5" becomes 16505 and is formatted back with one decimal place.
    // Text that does not parse is shown as it is.
    const std::optional<qint64> tenths = qz::ui::DecimalEdit::parse(f.asText(), 1);
    return tenths ? qz::ui::DecimalEdit::format(*tenths, 1) : f.asText();
}

} // namespace

// One group of the window: its table, grid, edits and buttons.
struct TFmOil::Group {
    CodeList list;
    CodeTable table;   // where the list's rows are, for the grid
    // Points at one of the three query members; it is not owned by the Group.
    qz::db::Query *query = nullptr;
    qz::ui::DataGrid *grid = nullptr;
    QLineEdit *name = nullptr;
    // tel and addr stay null in the fuel group, and price stays null in the other two. The methods
    // below pick their branch by testing g.price.
    QLineEdit *tel = nullptr;            // shops and stations
    QLineEdit *addr = nullptr;
    qz::ui::DecimalEdit *price = nullptr;   // fuel
    // Shown when the name is empty on save.
    QString emptyMessage;
    // Given to SaveCodeRowAction as the message for a failed save.
    QString failMessage;
    // Empty when no row is loaded; "수정저장" is then refused.
    QString loadedKey;
    qz::db::RowVersion loadedVersion;   // the loaded row's state, for the save's check
};

TFmOil::TFmOil(QWidget *parent)
    : QDialog(parent), QyFixCom(DM->AdoConnR), QyOilCom(DM->AdoConnR), QyOil(DM->AdoConnR) {
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QStringLiteral("FmOil"));
    setWindowTitle(QStringLiteral("수리업체/주유소/연료단가 등록"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint
                   | Qt::WindowCloseButtonHint);
    setFont(qz::ui::Fonts::gulim(12));
    buildGroups();
    qz::ui::KeyNav::installCloseOnF12(this);

    // The grade is read once, when the dialog is built.
    if (CurrentUserGrade == GradeB())
        for (QPushButton *b : {btnASave_Fix, BtnESave_Fix, BtnDel_Fix, btnASave_Oil, BtnESave_Oil, BtnDel_Oil, btnASave,
                               BtnESave, BtnDel})
            b->setEnabled(false);

    // Fuel first, then stations, then shops; a list that cannot be read leaves the
    // ones after it closed.
    qz::ui::runReported(this, [this] {
        for (int g : {FuelGroup, OilComGroup, FixGroup}) {
            // m_groups is indexed by GroupId, so FixGroup, OilComGroup and FuelGroup must equal
            // the push order in buildGroups: shops, then stations, then fuel.
            Group &group = *m_groups[size_t(g)];
            group.grid->reload([&group] { ReadCodeList(*group.query, group.list); });
        }
    });
}

TFmOil::~TFmOil() {
    // The query members are destroyed before QWidget deletes the child grids, so each grid is
    // detached first, while both still exist.
    for (auto &g : m_groups) g->grid->setQuery(nullptr);
}

void TFmOil::showEvent(QShowEvent *event) {
    QDialog::showEvent(event);
    // Centres the dialog on its current screen's available area each time it is shown, after the
    // base class has shown it.
    if (QScreen *s = screen()) move(s->availableGeometry().center() - rect().center());
}

QString TFmOil::loadedKey(GroupId group) const { return m_groups[size_t(group)]->loadedKey; }

void TFmOil::buildGroups() {
    const auto button = [this](const QString &name, const QString &caption) { return NamedButton(this, name, caption); };
    const auto edit = [this](const QString &name, int bytes) {
        auto *e = new QLineEdit(this);
        e->setObjectName(name);
        qz::ui::limitBytes(e, bytes);
        return e;
    };
    // Phone edits ask for Latin input without prediction.
    const auto latin = [](QLineEdit *e) { e->setInputMethodHints(Qt::ImhPreferLatin | Qt::ImhNoPredictiveText); };

    struct Kind {
        QString title, suffix, nameLabel;
        CodeList list;
        qz::db::Query *query;
        QString emptyMessage, failMessage;
    };
    // This order fixes both the left-to-right order of the boxes and the order of m_groups.
    const Kind kinds[] = {
        {QStringLiteral("수리업체등록"), QStringLiteral("_Fix"), QStringLiteral("수리업체명"),
         CodeList::RepairShops, &QyFixCom,
         QStringLiteral("수리업체명을 입력하세요."), QStringLiteral("중복된 수리업체명을 입력하였거나 저장중 오류가 발생하였습니다.")},
        {QStringLiteral("주유소등록"), QStringLiteral("_Oil"), QStringLiteral("주유소명"),
         CodeList::FillingStations, &QyOilCom,
         QStringLiteral("주유소명을 입력하세요."), QStringLiteral("중복된 주유소명을 입력하였거나 저장중 오류가 발생하였습니다.")},
        {QStringLiteral("연료단가등록"), QString(), QStringLiteral("연료명"),
         CodeList::FuelPrices, &QyOil,
         QStringLiteral("연료명을 입력하세요."), QStringLiteral("중복된 연료명을 입력하였거나 저장중 오류가 발생하였습니다.")},
    };

    auto *row = new QHBoxLayout(this);
    for (const Kind &kind : kinds) {
        auto g = std::make_unique<Group>();
        g->list = kind.list;
        // CodeTableOf supplies the table name and the key and name columns the grid, the load and
        // the TableWatch use.
        g->table = CodeTableOf(kind.list);
        g->query = kind.query;
        g->emptyMessage = kind.emptyMessage;
        g->failMessage = kind.failMessage;
        // Only the fuel and shop cases are tested; the stations take every remaining branch.
        const bool fuel = kind.list == CodeList::FuelPrices;
        const bool shops = kind.list == CodeList::RepairShops;

        auto *box = new QGroupBox(kind.title, this);
        box->setObjectName(fuel ? QStringLiteral("GbOil") : shops ? QStringLiteral("GbFixCom") : QStringLiteral("GbOilCom"));
        g->grid = new qz::ui::DataGrid(box);
        if (fuel) {
            g->grid->setObjectName(QStringLiteral("GridOil"));
            g->grid->setColumns({GridColumn::text(QStringLiteral("OIL"), QStringLiteral("연료명"), 120),
                                 GridColumn::text(QStringLiteral("DANGA"), QStringLiteral("금 액"), 90)
                                     .align(Qt::AlignRight | Qt::AlignVCenter)
                                     .shownAs(priceShown)
                                     .noSort()});
            g->name = edit(QStringLiteral("EdOil"), 20);
            g->price = new qz::ui::DecimalEdit(1, this);
            g->price->setObjectName(QStringLiteral("CeDanGa"));
        } else {
            g->grid->setObjectName(shops ? QStringLiteral("GridFixCom") : QStringLiteral("GridOilCom"));
            g->grid->setColumns({GridColumn::text(QStringLiteral("DOCUMENT"), kind.nameLabel, 120),
                                 GridColumn::text(QStringLiteral("TEL"), QStringLiteral("전화번호"), 90),
                                 GridColumn::text(QStringLiteral("ADDR"), QStringLiteral("주 소"), 160)});
            g->name = edit(shops ? QStringLiteral("EdFixCom") : QStringLiteral("EdOilCom"), 30);
            g->tel = edit(shops ? QStringLiteral("EdFixTel") : QStringLiteral("EdOilTel"), 20);
            latin(g->tel);
            g->addr = edit(shops ? QStringLiteral("EdFixAddr") : QStringLiteral("EdOilAddr"), 100);
        }
        // currentKey and locateKey use the table's key column.
        g->grid->setKeyField(g->table.keyColumn);
        g->grid->setQuery(g->query);

        QPushButton *add = button(QStringLiteral("btnASave") + kind.suffix, QStringLiteral("추가저장(&S)"));
        QPushButton *change = button(QStringLiteral("BtnESave") + kind.suffix, QStringLiteral("수정저장(&A)"));
        QPushButton *clearButton = button(QStringLiteral("BtnClear") + kind.suffix, QStringLiteral("화면지우기(&E)"));
        QPushButton *del = button(QStringLiteral("BtnDel") + kind.suffix, QStringLiteral("삭 제(&D)"));
        QPushButton *closeButton = button(QStringLiteral("BtnClose") + kind.suffix, QStringLiteral("종료(F12)"));

        auto *hint = new QLabel(QStringLiteral(" 선택 : 더블클릭, 엔터키"), box);
        hint->setStyleSheet(QStringLiteral("color: blue"));
        auto *fields = new QGridLayout;
        fields->addWidget(new QLabel(kind.nameLabel, box), 0, 0);
        fields->addWidget(g->name, 0, 1);
        if (fuel) {
            fields->addWidget(new QLabel(QStringLiteral("금  액"), box), 1, 0);
            fields->addWidget(g->price, 1, 1);
        } else {
            fields->addWidget(new QLabel(QStringLiteral("전화번호"), box), 1, 0);
            fields->addWidget(g->tel, 1, 1);
            fields->addWidget(new QLabel(QStringLiteral("주     소"), box), 2, 0);
            fields->addWidget(g->addr, 2, 1);
        }
        auto *buttons = new QGridLayout;
        buttons->addWidget(add, 0, 0);
        buttons->addWidget(change, 0, 1);
        buttons->addWidget(clearButton, 1, 0);
        buttons->addWidget(del, 1, 1);
        buttons->addWidget(closeButton, 2, 0, 1, 2);
        auto *lay = new QVBoxLayout(box);
        lay->addWidget(hint, 0, Qt::AlignRight);
        lay->addWidget(g->grid, 1);
        lay->addLayout(fields);
        lay->addLayout(buttons);
        row->addWidget(box);

        // Enter and Down to the next field, Up back; Enter in the price goes to "추가저장(&S)".
        QList<QWidget *> order{g->name};
        if (fuel) order << g->price;
        else order << g->tel << g->addr;
        for (int i = 0; i < order.size(); ++i) {
            qz::ui::KeyNavOptions keys;
            // Up moves back only from the second field onward.
            keys.upMovesBack = i > 0;
            if (order[i] == g->price) {
                // The price is the last field of the fuel group, so Enter moves focus to its
                // "추가저장" button instead.
                keys.onEnter = [add] {
                    add->setFocus();
                    return true;
                };
            }
            qz::ui::KeyNav::install(order[i], keys);
            // The Tab order follows the same sequence as Enter and Down.
            if (i > 0) setTabOrder(order[i - 1], order[i]);
        }

        // The Group object itself does not move when the unique_ptr is moved into m_groups, so
        // this pointer stays valid in the lambda.
        Group *raw = g.get();
        connect(g->grid, &qz::ui::DataGrid::rowChosen, this, [this, raw] { load(*raw); });
        connect(closeButton, &QPushButton::clicked, this, &QDialog::close);
        if (fuel) {
            GbOil = box;
            GridOil = g->grid;
            EdOil = g->name;
            CeDanGa = g->price;
            btnASave = add, BtnESave = change, BtnClear = clearButton, BtnDel = del, BtnClose = closeButton;
            connect(add, &QPushButton::clicked, this, [this, add] { btnASaveClick(add); });
            connect(change, &QPushButton::clicked, this, [this, change] { btnASaveClick(change); });
            connect(del, &QPushButton::clicked, this, &TFmOil::BtnDelClick);
            connect(clearButton, &QPushButton::clicked, this, &TFmOil::BtnClearClick);
        } else if (shops) {
            GbFixCom = box;
            GridFixCom = g->grid;
            EdFixCom = g->name, EdFixTel = g->tel, EdFixAddr = g->addr;
            btnASave_Fix = add, BtnESave_Fix = change, BtnClear_Fix = clearButton, BtnDel_Fix = del, BtnClose_Fix = closeButton;
            connect(add, &QPushButton::clicked, this, [this, add] { btnASave_FixClick(add); });
            connect(change, &QPushButton::clicked, this, [this, change] { btnASave_FixClick(change); });
            connect(del, &QPushButton::clicked, this, &TFmOil::BtnDel_FixClick);
            connect(clearButton, &QPushButton::clicked, this, &TFmOil::BtnClear_FixClick);
        } else {
            GbOilCom = box;
            GridOilCom = g->grid;
            EdOilCom = g->name, EdOilTel = g->tel, EdOilAddr = g->addr;
            btnASave_Oil = add, BtnESave_Oil = change, BtnClear_Oil = clearButton, BtnDel_Oil = del, BtnClose_Oil = closeButton;
            connect(add, &QPushButton::clicked, this, [this, add] { btnASave_OilClick(add); });
            connect(change, &QPushButton::clicked, this, [this, change] { btnASave_OilClick(change); });
            connect(del, &QPushButton::clicked, this, &TFmOil::BtnDel_OilClick);
            connect(clearButton, &QPushButton::clicked, this, &TFmOil::BtnClear_OilClick);
        }
        // The callback captures the grid, query and list by value rather than the Group.
        new qz::ui::TableWatch(this, {g->table.table}, [grid = g->grid, query = g->query, list = g->list] {
            if (query->isOpen()) grid->reload([query, list] { ReadCodeList(*query, list); });
        });
        m_groups.push_back(std::move(g));
    }
    resize(1100, 520);
}

// The add button passes adding true; the change button, the only other sender, passes false.
void TFmOil::btnASave_FixClick(QAbstractButton *sender) { save(*m_groups[FixGroup], sender == btnASave_Fix); }
void TFmOil::BtnDel_FixClick() { remove(*m_groups[FixGroup]); }
void TFmOil::BtnClear_FixClick() { clear(*m_groups[FixGroup]); }
void TFmOil::btnASave_OilClick(QAbstractButton *sender) { save(*m_groups[OilComGroup], sender == btnASave_Oil); }
void TFmOil::BtnDel_OilClick() { remove(*m_groups[OilComGroup]); }
void TFmOil::BtnClear_OilClick() { clear(*m_groups[OilComGroup]); }
void TFmOil::btnASaveClick(QAbstractButton *sender) { save(*m_groups[FuelGroup], sender == btnASave); }
void TFmOil::BtnDelClick() { remove(*m_groups[FuelGroup]); }
void TFmOil::BtnClearClick() { clear(*m_groups[FuelGroup]); }

void TFmOil::load(Group &g) {
    // A closed query means the list was never read, for example after it failed to read when the
    // dialog opened.
    if (!g.query->isOpen()) return;
    const int row = g.grid->currentRow();
    if (row < 0) return;
    const auto value = [&](const QString &field) { return g.grid->model()->field(row, field).asText(); };
    g.name->setText(value(g.table.nameColumn));
    if (g.price) {
        // A price that does not parse loads as 0.
        if (!g.price->setValueText(value(QStringLiteral("DANGA")))) g.price->setValue(0);
    } else {
        g.tel->setText(value(QStringLiteral("TEL")));
        g.addr->setText(value(QStringLiteral("ADDR")));
    }
    // Trimmed, like the grid key that remove compares it with.
    g.loadedKey = value(g.table.keyColumn).trimmed();
    g.loadedVersion = g.grid->model()->rowVersion(row);
}

void TFmOil::clear(Group &g) {
    g.name->clear();
    // The price edit is reset to 0 rather than emptied.
    if (g.price) g.price->setValue(0);
    else {
        g.tel->clear();
        g.addr->clear();
    }
    // Forgetting the key makes a following "수정저장" stop at the loaded-row check in save.
    g.loadedKey.clear();
    g.loadedVersion = {};
    g.name->setFocus();
}

void TFmOil::reload(Group &g, const QString &key) {
    qz::ui::runReported(this, [&] {
        g.grid->reload([&g] { ReadCodeList(*g.query, g.list); });
        // With an empty key, the cursor stays wherever reload left it.
        if (!key.isEmpty()) g.grid->locateKey(key);
    });
}

void TFmOil::save(Group &g, bool adding) {
    const QString name = g.name->text().trimmed();
    if (name.isEmpty()) {
        MessageBox::information(this, g.emptyMessage);
        g.name->setFocus();
        return;
    }
    // A change needs a row chosen from the grid first.
    if (!adding && g.loadedKey.isEmpty()) {
        MessageBox::information(this, QStringLiteral("수정할 자료내역을 더블클릭하여 선택해 주십시오"));
        return;
    }
    CodeRowSave save;
    save.list = g.list;
    save.values.name = name;
    if (g.price) {
        save.values.price = g.price->valueText();
    } else {
        save.values.tel = g.tel->text().trimmed();
        save.values.address = g.addr->text().trimmed();
    }
    // Adding sends an empty key whatever row is loaded; changing sends the loaded row's key.
    save.loadedKey = adding ? QString() : g.loadedKey;
    save.loaded = g.loadedVersion;
    save.failMessage = g.failMessage;
    const CodeRowSaved written = SaveCodeRowAction(this, save);
    // Nothing written: the lists, their rows and what was typed stay (a refusal over
    // another PC's change has the lists read again by itself).
    if (written.key.isEmpty()) return;
    // The edits keep what was saved; that row is now the one loaded, as this save left it.
    g.loadedKey = written.key;
    g.loadedVersion = written.version;
    reload(g, written.key);
}

void TFmOil::remove(Group &g) {
    // A closed query means this list was never read, so no row can be chosen.
    if (!g.query->isOpen()) {
        MessageBox::information(this, QStringLiteral("자료를 먼저 검색하세요."));
        return;
    }
    if (!MessageBox::question(this, QStringLiteral("지금 선택한 자료를 삭제 하시겠습니까?"), QStringLiteral("질문"))) return;
    if (g.grid->rowCount() == 0 || !g.grid->hasCurrentRow()) {
        MessageBox::information(this, QStringLiteral("등록된 자료가 없어서 자료를 삭제 할 수 없습니다."));
        return;
    }
    // Trimmed so it can be compared with loadedKey, which load also trimmed.
    const QString key = g.grid->currentKey().trimmed();
    // A row kept (changed on another PC since, or the delete failed) stays loaded with what was typed.
    if (!DeleteCodeRowAction(this, g.list, key, g.grid->model()->rowVersion(g.grid->currentRow()))) return;
    // Deleting the loaded row forgets it, so a later "수정저장" cannot aim at a row that is gone.
    if (key == g.loadedKey) {
        g.loadedKey.clear();
        g.loadedVersion = {};
    }
    // Rereads without locating a row.
    reload(g, QString());
}
