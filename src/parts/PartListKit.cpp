/*
 * Builds the controls the part list windows share: a period picker, a drop-down part picker tied
 * to a name field and a number field, an "all parts or one part" switch around that picker, and a
 * holder for a list's last search. A search first passes PeriodChoice::checkedSearch with the
 * SearchNeed from PartChoice::need. SearchedList then runs it, reruns it when a watched table gets
 * a commit, and prints it. Any failed run resets its totals and labels.
 */
#include "parts/PartListKit.h"

#include "data/parts/PartNumbers.h"
#include "data/parts/PartRecords.h"
#include "listwindows/SummaryList.h"
#include "platform/os/Today.h"
#include "platform/report/RowSource.h"
#include "platform/ui/ByteLimit.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DateEdit.h"
#include "platform/ui/Guarded.h"
#include "platform/ui/KeyNav.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/MoneyEdit.h"
#include "platform/ui/RadioGroup.h"
#include "platform/ui/TableWatch.h"
#include "app/DM.h"

#include <QButtonGroup>
#include <QDate>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

using qz::ui::GridColumn;

// The widgets are parented to `parent`, not to this object, so they live and lay out with the
// window; this object owns only the button group.
PeriodChoice::PeriodChoice(QWidget *parent) : QObject(parent) {
    DateEdit = new qz::ui::DateEdit(parent);
    DateEdit->setObjectName(QStringLiteral("DateEdit"));
    const auto radio = [&](const QString &name, const QString &caption) {
        auto *b = new QRadioButton(caption, parent);
        b->setObjectName(name);
        return b;
    };
    TodayRB = radio(QStringLiteral("TodayRB"), QStringLiteral("오늘"));
    MonthRB = radio(QStringLiteral("MonthRB"), QStringLiteral("금월"));
    AllRB = radio(QStringLiteral("AllRB"), QStringLiteral("전체 "));
    GiGanRB = radio(QStringLiteral("GiGanRB"), QStringLiteral("기간"));
    auto *group = new QButtonGroup(this);
    for (QRadioButton *b : {TodayRB, MonthRB, AllRB, GiGanRB}) {
        group->addButton(b);
        // clicked fires only on a user's click, not on setChecked, so a preset set in code emits
        // no presetClicked.
        connect(b, &QRadioButton::clicked, this, [this] {
            enableRange();
            emit presetClicked();
        });
    }
    GiGan1Edit = new qz::ui::DateEdit(parent);
    GiGan1Edit->setObjectName(QStringLiteral("GiGan1Edit"));
    GiGan2Edit = new qz::ui::DateEdit(parent);
    GiGan2Edit->setObjectName(QStringLiteral("GiGan2Edit"));
    FromLabel = new QLabel(QStringLiteral("부터"), parent);

    m_layout = new QHBoxLayout;
    m_layout->addWidget(new QLabel(QStringLiteral("금일날짜"), parent));
    m_layout->addWidget(DateEdit);
    for (QRadioButton *b : {TodayRB, MonthRB, AllRB, GiGanRB}) m_layout->addWidget(b);
    m_layout->addWidget(GiGan1Edit);
    m_layout->addWidget(FromLabel);
    m_layout->addWidget(GiGan2Edit);
    reset();
}

// setChecked emits no clicked, so the range fields are enabled or disabled here by hand; with "오늘"
// chosen they end disabled. Example: on the 17th the range runs from the 1st to the 17th of the
// month.
void PeriodChoice::reset() {
    const QDate today = qz::os::today();
    DateEdit->setDate(today);
    GiGan1Edit->setDate(QDate(today.year(), today.month(), 1));
    GiGan2Edit->setDate(today);
    TodayRB->setChecked(true);
    enableRange();
}

void PeriodChoice::enableRange() {
    const bool range = GiGanRB->isChecked();
    for (QWidget *w : {static_cast<QWidget *>(GiGan1Edit), static_cast<QWidget *>(GiGan2Edit), static_cast<QWidget *>(FromLabel)})
        w->setEnabled(range);
}

PeriodPreset PeriodChoice::preset() const {
    if (MonthRB->isChecked()) return PeriodPreset::Month;
    if (AllRB->isChecked()) return PeriodPreset::All;
    if (GiGanRB->isChecked()) return PeriodPreset::Range;
    return PeriodPreset::Today;
}

std::optional<PartPeriod> PeriodChoice::period(QString *refusal) const {
    const PeriodPreset p = preset();
    const auto result = PeriodPresetCondition(p, DateEdit->date(), GiGan1Edit->date(), GiGan2Edit->date(), refusal);
    return result;
}

// Needs are tried in the order given and the first failing one stops the search, so the period is
// checked only once every need is met.
std::optional<PartPeriod> PeriodChoice::checkedSearch(QWidget *window, std::initializer_list<SearchNeed> needs) const {
    for (const SearchNeed &need : needs) {
        // A need that is not chosen, or whose field has non-blank text, is met; only a chosen need
        // with a blank field refuses.
        if (!need.chosen || !need.field->text().trimmed().isEmpty()) continue;
        // Example: one part chosen, the number blank and a name typed in the name field: the
        // notTaken words are shown instead of `message`.
        const bool typed = !need.notTaken.isEmpty() && !need.mend->text().trimmed().isEmpty();
        qz::ui::MessageBox::information(window, typed ? need.notTaken : need.message);
        need.mend->setFocus();
        return std::nullopt;
    }
    QString refusal;
    std::optional<PartPeriod> p = period(&refusal);
    // A bad period sends the focus to the first range date while "기간" is chosen, otherwise to the
    // today date.
    if (!p) {
        qz::ui::MessageBox::information(window, refusal);
        (GiGanRB->isChecked() ? GiGan1Edit : DateEdit)->setFocus();
    }
    return p;
}

// The grid is a child of the window, so it floats over the other widgets as a drop-down under the
// name field; it starts hidden and gets its rows from open().
PartPicker::PartPicker(QWidget *window, QLineEdit *name, QLineEdit *code, PartChoiceColumns columns)
    : QObject(window), SangpumQY(DM->AdoConnR), m_window(window), m_columns(columns), m_name(name), m_code(code) {
    JePumGrid = new qz::ui::DataGrid(window);
    JePumGrid->setObjectName(QStringLiteral("JePumGrid"));
    JePumGrid->setColumns({GridColumn::text(QStringLiteral("SCODE"), QStringLiteral("부품번호"), 100).fitted(),
                           GridColumn::text(QStringLiteral("SNAME"), QStringLiteral("부품명"), 180),
                           GridColumn::text(QStringLiteral("SSIZE"), QStringLiteral("규격"), 100)});
    JePumGrid->setKeyField(QStringLiteral("SCODE"));
    JePumGrid->setSortingByTitle(false);
    JePumGrid->setFooterVisible(false);
    JePumGrid->setQuery(&SangpumQY);
    JePumGrid->view()->setSelectionBehavior(QAbstractItemView::SelectRows);
    JePumGrid->resize(420, 220);
    JePumGrid->hide();

    name->setAttribute(Qt::WA_InputMethodEnabled, true);
    for (QLineEdit *e : {name, code}) e->installEventFilter(this);
    JePumGrid->view()->installEventFilter(this);
    // textEdited fires only on typing, not on take()'s setText, so a pick never clears its own
    // number, while any typed change to the name drops the number picked before.
    connect(name, &QLineEdit::textEdited, this, [this](const QString &text) {
        m_code->clear();
        position(QStringLiteral("SNAME"), text, &m_nameMatched);
    });
    connect(code, &QLineEdit::textEdited, this, [this](const QString &text) {
        position(QStringLiteral("SCODE"), text, &m_codeMatched);
    });
    // While the list is shown, moving its cursor copies the row into both fields; m_copying keeps
    // the moves made by position() and open() from doing so.
    connect(JePumGrid, &qz::ui::DataGrid::currentRowChanged, this, [this] {
        if (isShown() && !m_copying) take();
    });
    connect(JePumGrid, &qz::ui::DataGrid::rowChosen, this, [this] {
        take();
        hide();
        emit chosen();
    });
    // Escape is consumed only when it closes the shown list; otherwise it is left to the window.
    qz::ui::KeyNav::addEscapeHandler(window, [this] {
        if (!isShown()) return false;
        hide();
        return true;
    });
    // The register renumbered or renamed a part: the list offers it as it is now (or at
    // last, when the window was opened while the server was away).
    new qz::ui::TableWatch(window, {u"BUPUM"}, [self = QPointer<PartPicker>(this)] {
        // The watch is a child of the window and may outlive this picker, so the reread goes
        // through a QPointer.
        if (self) qz::ui::guarded(self->m_window, DM->AdoConnR, QString(), [&] { self->open(); });
    });
}

// The grid belongs to the window and can outlive SangpumQY, a member that dies with this object,
// so the grid is detached from it first.
PartPicker::~PartPicker() {
    if (JePumGrid) JePumGrid->setQuery(nullptr);
}

void PartPicker::open() {
    // The list is reread and put back on the part whose number is in the number field, without
    // writing into the fields.
    m_copying = true;
    JePumGrid->reload([this] { ReadPartChoiceList(SangpumQY, m_columns); });
    const QString code = m_code->text().trimmed();
    if (!code.isEmpty()) JePumGrid->locateKey(code);
    m_copying = false;
}

bool PartPicker::isShown() const { return JePumGrid->isVisible(); }

void PartPicker::hide() { JePumGrid->hide(); }

void PartPicker::clear() {
    m_name->clear();
    m_code->clear();
    m_nameMatched = m_codeMatched = false;
    hide();
}

void PartPicker::position(const QString &field, const QString &prefix, bool *matched) {
    *matched = false;
    // Empty text matches nothing: the cursor stays where it was and Enter takes no part.
    if (prefix.isEmpty()) return;
    const qz::ui::GridModel *m = JePumGrid->model();
    // The first row in list order whose field starts with the text, compared exactly: "AB" finds
    // "AB-12" but not "XAB" or "ab-1".
    const int row = m->findRow([&](int r) { return m->field(r, field).asText().startsWith(prefix); });
    if (row < 0) return;
    *matched = true;
    m_copying = true;
    JePumGrid->setCurrentRow(row);
    m_copying = false;
}

void PartPicker::take() {
    if (!JePumGrid->hasCurrentRow()) return;
    // The number is trimmed, as chosenCode() trims it too; the name is copied untrimmed. Both
    // flags then hold, so Enter takes this row again.
    m_code->setText(JePumGrid->currentField(QStringLiteral("SCODE")).asText().trimmed());
    m_name->setText(JePumGrid->currentField(QStringLiteral("SNAME")).asText());
    m_nameMatched = m_codeMatched = true;
}

void PartPicker::show() {
    QWidget *anchor = m_name;
    // Mapped into the window's coordinates, since the grid is the window's child.
    const QPoint at = anchor->mapTo(m_window, QPoint(0, anchor->height()));
    JePumGrid->move(at);
    JePumGrid->show();
    JePumGrid->raise();
}

bool PartPicker::eventFilter(QObject *watched, QEvent *event) {
    if (event->type() != QEvent::KeyPress) return QObject::eventFilter(watched, event);
    const int key = static_cast<QKeyEvent *>(event)->key();
    const bool inField = watched == m_name || watched == m_code;
    // Enter in either field is always consumed; it takes the part and opens the list only when
    // that field's last typing matched and the parts have been read.
    if (inField && (key == Qt::Key_Return || key == Qt::Key_Enter)) {
        // Only a part the typed text begins is taken.
        const bool byName = watched == m_name;
        const bool matched = byName ? m_nameMatched : m_codeMatched;
        if (matched && SangpumQY.isOpen()) {
            take();
            show();
        }
        return true;
    }
    // With the list shown, Up and Down move the focus into it and step one row within bounds;
    // since the list is shown, that row is taken. With the list hidden, they go to the previous or
    // next field.
    if (inField && (key == Qt::Key_Up || key == Qt::Key_Down)) {
        if (isShown()) {
            JePumGrid->view()->setFocus();
            const int row = JePumGrid->currentRow() + (key == Qt::Key_Down ? 1 : -1);
            if (row >= 0 && row < JePumGrid->rowCount()) JePumGrid->setCurrentRow(row);
        } else {
            qz::ui::KeyNav::moveFocus(static_cast<QWidget *>(watched), key == Qt::Key_Down);
        }
        return true;
    }
    return QObject::eventFilter(watched, event);
}

PartChoice::PartChoice(QWidget *window, const QString &allCaption, const QString &oneCaption) : QObject(window) {
    JePumRB = new qz::ui::RadioGroup(QString(), {allCaption, oneCaption}, 2, window);
    JePumRB->setObjectName(QStringLiteral("JePumRB"));
    JePumRB->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    JePumGB = new QGroupBox(window);
    JePumGB->setObjectName(QStringLiteral("JePumGB"));
    JePumCodeEdit = new QLineEdit(JePumGB);
    JePumCodeEdit->setObjectName(QStringLiteral("JePumCodeEdit"));
    JePumEdit = new QLineEdit(JePumGB);
    JePumEdit->setObjectName(QStringLiteral("JePumEdit"));
    qz::ui::limitBytes(JePumCodeEdit, kPartNumberWidth);   // Bupum.SCODE
    qz::ui::limitBytes(JePumEdit, 30);                     // Bupum.SNAME
    auto *g = new QHBoxLayout(JePumGB);
    g->addWidget(new QLabel(QStringLiteral("부품번호"), JePumGB));
    g->addWidget(JePumCodeEdit);
    g->addWidget(new QLabel(QStringLiteral("부 품 명"), JePumGB));
    g->addWidget(JePumEdit);
    Parts = new PartPicker(window, JePumEdit, JePumCodeEdit);
    // The first item is set before the connection below, so no handler runs for it, and the box is
    // hidden by hand.
    JePumRB->setItemIndex(0);
    JePumGB->hide();
    // One part starts from empty fields and the name; going back to all parts only closes the pick
    // list, and chosenCode() ignores whatever the fields still hold.
    connect(JePumRB, &qz::ui::RadioGroup::itemChanged, this, [this](int item) {
        JePumGB->setVisible(item == 1);
        if (item != 1) {
            Parts->hide();
            return;
        }
        Parts->clear();
        JePumEdit->setFocus();
    });
}

bool PartChoice::onePart() const { return JePumRB->itemIndex() == 1; }

QString PartChoice::chosenCode() const { return onePart() ? JePumCodeEdit->text().trimmed() : QString(); }

// The need checks the number and sends the focus to the name, so a name typed but not picked gets
// the ChoosePartFromListText words.
SearchNeed PartChoice::need(const QString &message) {
    Parts->hide();
    return {onePart(), JePumCodeEdit, message, JePumEdit, ChoosePartFromListText()};
}

SearchedList::SearchedList(SummaryList *list, qz::ui::MoneyEdit *quantity, qz::ui::MoneyEdit *amount)
    : m_list(list), m_quantity(quantity), m_amount(amount) {}

bool SearchedList::search(const std::function<void(qz::db::Query &)> &open, const QStringList &labels) {
    qz::db::Query &rows = m_list->rows();
    // On a failed reload the totals and labels are cleared below, so both total fields show 0.
    m_searched = qz::ui::guarded(m_list->window(), DM->AdoConnR, QString(),
                                 [&] { m_list->grid()->reload([&] { open(rows); }); });
    m_totals = m_searched ? TotalsOf(rows) : ListTotals{};
    m_labels = m_searched ? labels : QStringList{};
    m_quantity->setValue(m_totals.quantity);
    m_amount->setValue(m_totals.amount);
    m_list->toFirstRow();
    return m_searched;
}

// Commits to `tables` call refresh(), which does nothing until a search has gone through;
// `firstSearch` runs on the window's first showing.
void SearchedList::watch(std::initializer_list<const char16_t *> tables, std::function<void()> firstSearch) {
    (new qz::ui::TableWatch(m_list->window(), tables, [this] { refresh(); }))->searchOnFirstShow(std::move(firstSearch));
}

void SearchedList::refresh() {
    qz::db::Query &rows = m_list->rows();
    if (!m_searched || !rows.isOpen()) return;
    try {
        // Closing and reopening reruns the query as it was last opened, so the last search's
        // filters hold; its labels are left as they were.
        m_list->grid()->reload([&] {
            rows.close();
            rows.open();
        });
        m_totals = TotalsOf(rows);
    } catch (...) {
        // As after a failed search: nothing prints with figures that no longer agree.
        m_searched = false;
        m_totals = {};
        m_labels.clear();
        m_quantity->setValue(0);
        m_amount->setValue(0);
        // The state is cleared before the error goes on, so print() then answers with the no-rows
        // message.
        throw;
    }
    m_quantity->setValue(m_totals.quantity);
    m_amount->setValue(m_totals.amount);
}

void SearchedList::print(const std::function<void(qz::report::RowSource &rows)> &preview) {
    if (!m_searched) {
        qz::ui::MessageBox::information(m_list->window(), SummaryList::NoRowsMessage());
        return;
    }
    // A list that is not ready ends the print here with no message of this method's own.
    if (!m_list->ready()) return;
    m_list->output(
        [&] {
            qz::report::QueryRows rows(m_list->rows());
            preview(rows);
        },
        SummaryList::After::FirstRow);
}
