#include "parts/PartLine.h"

#include "data/parts/PartRecords.h"
#include "data/parts/PartValues.h"
#include "platform/db/Query.h"
#include "platform/ui/ByteLimit.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/ItemCombo.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/MoneyEdit.h"
#include "platform/ui/PickList.h"
#include "rowedit/RowEditTexts.h"

#include <QLineEdit>
#include <QTimer>

using qz::ui::GridColumn;

QString PartLine::AllClasses() { return QStringLiteral("전체"); }

PartLine::PartLine(QWidget *window, const PartLineFields &fields, const PartLineTexts &texts, qz::db::Connection &conn)
    : QObject(window), m_f(fields), m_texts(texts), m_window(window) {
    qz::ui::limitBytes(m_f.name, 30);
    for (qz::ui::MoneyEdit *e : {m_f.price, m_f.quantity, m_f.amount}) e->setNegativeAllowed(m_texts.negativeAllowed);
    // Typing stops where the columns do, with the messages the save would give.
    m_f.price->setLimit(kMaxPartWon, m_texts.priceLabel);
    m_f.quantity->setLimit(kMaxPartQuantity, m_texts.quantityLabel);
    m_f.amount->setLimit(kMaxPartWon, m_texts.amountLabel);
    // A quantity or a price whose product would pass the amount's column is refused
    // as it is typed, with the message the amount field gives such a number.
    m_f.quantity->setTypedBound([this](qint64 quantity) { return amountRefusal(quantity, m_f.price->value()); });
    m_f.price->setTypedBound([this](qint64 price) { return amountRefusal(m_f.quantity->value(), price); });

    m_parts = new qz::ui::PickList(m_f.name, conn, this);
    m_parts->setSql(PartPickSql());
    m_parts->setColumns({GridColumn::text(QStringLiteral("SCODE"), QStringLiteral("부품번호"), 90).fitted(),
                         GridColumn::text(QStringLiteral("SNAME"), QStringLiteral("부품명"), 160),
                         GridColumn::text(QStringLiteral("SSIZE"), QStringLiteral("규격"), 90),
                         GridColumn::money(QStringLiteral("MAEIPGA"), QStringLiteral("단가"), 80)});
    m_parts->setMatchField(QStringLiteral("SNAME"));
    m_parts->setHint(QStringLiteral("선택 : 더블클릭 , 엔터키"));
    m_parts->setBeforeSearch([this](qz::db::Query &q) {
        const QString cls = chosenClass();
        if (cls.isEmpty() && !m_texts.noClass.isEmpty()) {
            qz::ui::MessageBox::information(m_window, m_texts.noClass);
            m_f.classBox->setFocus();
            return false;
        }
        const bool oneClass = !cls.isEmpty() && cls != AllClasses();
        PartPickSql(oneClass ? cls : QString()).applyTo(q);
        return true;
    });
    connect(m_parts, &qz::ui::PickList::nothingFound, this, [this](const QString &typed) {
        const QString &named = m_texts.nothingNamed;
        qz::ui::MessageBox::information(m_window, typed.isEmpty()                       ? m_texts.nothingAtAll
                                                  : named.contains(QLatin1String("%1")) ? named.arg(typed)
                                                                                        : named);
        m_f.name->clear();
        m_f.number->clear();
        if (m_f.size) m_f.size->clear();
    });
    connect(m_parts, &qz::ui::PickList::picked, this, [this](const qz::ui::RowValues &row) {
        m_f.name->setText(row.text(QStringLiteral("SNAME")));
        m_f.number->setText(row.text(QStringLiteral("SCODE")).trimmed());
        if (m_f.size) m_f.size->setText(row.text(QStringLiteral("SSIZE")));
        // The price goes in after the part, so the amount follows the part picked.
        m_f.price->setValue(row.text(QStringLiteral("MAEIPGA")).toLongLong());
        propose();
        emit picked(row);
    });
    // Typing another name lets go of the part picked before.
    connect(m_f.name, &QLineEdit::textEdited, this, [this] {
        m_f.number->clear();
        if (m_f.size) m_f.size->clear();
    });
    // Typed with the input method too: the class counts once the text is an item's own.
    connect(m_f.classBox, &QComboBox::currentTextChanged, this, [this] { classChosen(); });
    connect(m_f.price, &qz::ui::MoneyEdit::valueChanged, this, [this] { propose(); });
    connect(m_f.quantity, &qz::ui::MoneyEdit::valueChanged, this, [this] { propose(); });
}

void PartLine::setClasses(const QStringList &classes, const QString &keep) {
    m_loading = true;
    // Typed while the box had no items (the list could not be read): chosen now if it names one.
    const QString typed = m_f.classBox->count() == 0 ? m_f.classBox->currentText().trimmed() : QString();
    m_f.classBox->setItems(QStringList{AllClasses()} + classes);
    if ((keep.isEmpty() || !m_f.classBox->chooseText(keep)) && (typed.isEmpty() || !m_f.classBox->chooseText(typed)))
        m_f.classBox->choose(0);
    m_lastClass = m_f.classBox->chosenText();
    m_loading = false;
}

QString PartLine::chosenClass() const { return m_f.classBox->chosenText(); }

void PartLine::classChosen() {
    if (m_loading) return;
    const QString cls = chosenClass();
    if (cls.isEmpty() || cls == m_lastClass) return;
    m_lastClass = cls;
    // A part of another class no longer fits the line.
    m_f.name->clear();
    m_f.number->clear();
    if (m_f.size) m_f.size->clear();
    if (m_parts->isOpen()) m_parts->search();
}

QString PartLine::amountRefusal(qint64 quantity, qint64 price) const {
    if (LineAmount(quantity, price)) return {};
    return m_f.amount->limitText((quantity < 0) != (price < 0));
}

void PartLine::propose() {
    if (m_loading) return;
    const qint64 quantity = m_f.quantity->value();
    const qint64 price = m_f.price->value();
    if (const auto amount = LineAmount(quantity, price)) {
        m_f.amount->setValue(*amount);
        return;
    }
    // Only a price the program put in (the part picked) gets here: typed figures are
    // refused first. Said once, as soon as the pick is done with, and back to the quantity.
    if (m_pastTold) return;
    m_pastTold = true;
    QTimer::singleShot(0, this, [this] {
        m_pastTold = false;
        const QString text = amountRefusal(m_f.quantity->value(), m_f.price->value());
        if (!m_window || text.isEmpty()) return;
        qz::ui::MessageBox::information(m_window, text);
        m_f.quantity->setFocus();
    });
}

void PartLine::load(const QString &partClass, const QString &name, const QString &number, const QString &size,
                    const LineValues &values) {
    m_loading = true;
    // A class no longer in the list leaves the box without one.
    m_f.classBox->chooseText(partClass.trimmed());
    m_lastClass = chosenClass();
    m_f.name->setText(name);
    m_f.number->setText(number.trimmed());
    if (m_f.size) m_f.size->setText(size);
    m_f.price->setValue(values.price);
    m_f.quantity->setValue(values.quantity);
    m_f.amount->setValue(values.amount);
    m_loading = false;
}

void PartLine::clear(const QString &partClass) {
    m_loading = true;
    m_f.classBox->chooseText(partClass);
    m_lastClass = chosenClass();
    m_f.name->clear();
    m_f.number->clear();
    if (m_f.size) m_f.size->clear();
    for (qz::ui::MoneyEdit *e : {m_f.price, m_f.quantity, m_f.amount}) e->setValue(0);
    m_loading = false;
}

std::optional<LineValues> PartLine::values(QString *refusal, QWidget **focus) const {
    const auto read = [&](qz::ui::MoneyEdit *edit, const QString &label, qint64 max) -> std::optional<qint64> {
        auto v = NumberOf({label, edit->text(), max, m_texts.negativeAllowed}, refusal);
        if (!v && focus) *focus = edit;
        return v;
    };
    const auto price = read(m_f.price, m_texts.priceLabel, kMaxPartWon);
    if (!price) return std::nullopt;
    const auto quantity = read(m_f.quantity, m_texts.quantityLabel, kMaxPartQuantity);
    if (!quantity) return std::nullopt;
    const auto amount = read(m_f.amount, m_texts.amountLabel, kMaxPartWon);
    if (!amount) return std::nullopt;
    // An amount proposed from figures past its column, either way, was never shown:
    // refused as the amount field refuses such a number typed.
    if (const QString past = amountRefusal(*quantity, *price); !past.isEmpty()) {
        *refusal = past;
        if (focus) *focus = m_f.quantity;
        return std::nullopt;
    }
    return LineValues{*quantity, *price, *amount};
}

bool PartLine::checkPart() const {
    const auto refuse = [&](const QString &text, QWidget *field) {
        qz::ui::MessageBox::information(m_window, text);
        field->setFocus();
        return false;
    };
    if (chosenClass().isEmpty()) return refuse(QStringLiteral("분류명을 먼저 입력하세요!"), m_f.classBox);
    if (m_f.name->text().trimmed().isEmpty()) return refuse(QStringLiteral("부품명이 누락 되었습니다."), m_f.name);
    return true;
}

std::optional<LineValues> PartLine::checkedValues() const {
    QString refusal;
    QWidget *back = nullptr;
    const auto v = values(&refusal, &back);
    if (v) return v;
    qz::ui::MessageBox::information(m_window, refusal);
    if (back) back->setFocus();
    return std::nullopt;
}

std::optional<LineValues> PartLine::valuesToSave(bool change, bool lineLoaded) const {
    if (change && !lineLoaded) {
        qz::ui::MessageBox::information(m_window, NoRowToChangeText());
        return std::nullopt;
    }
    return checkedValues();
}

std::optional<ShownLine> LineToDelete(QWidget *window, const qz::ui::DataGrid &grid) {
    using qz::ui::MessageBox;
    if (!MessageBox::question(window, QStringLiteral("지금 \"선택한 항목\"을 삭제 하시겠습니까?"), QStringLiteral("삭제여부")))
        return std::nullopt;
    if (!grid.hasCurrentRow()) {
        MessageBox::information(window, QStringLiteral("등록된 자료가 없이는 자료를 삭제 할 수 없습니다."));
        return std::nullopt;
    }
    return ShownLine{grid.currentKey().toLongLong(), grid.model()->rowVersion(grid.currentRow())};
}
