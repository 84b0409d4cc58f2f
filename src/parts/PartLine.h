#pragma once

#include "data/parts/PartLines.h"
#include "platform/db/RowVersion.h"
#include "platform/ui/GridModel.h"

#include <QObject>
#include <QPointer>
#include <QStringList>

#include <optional>

class QLineEdit;
class QWidget;

namespace qz::db {
class Connection;
}

namespace qz::ui {
class DataGrid;
class ItemCombo;
class MoneyEdit;
class PickList;
} // namespace qz::ui

// The part and the figures of one line, as the purchase window and the parts
// issue window enter them: the class box ("전체" and the classes) narrows the part
// search; Enter in the part name opens the parts whose name holds the typed text;
// the part picked gives the line its number (and size, price); quantity x price
// proposes the amount, which may be typed over. A quantity or price whose product
// the amount's column cannot hold is refused as it is typed (a price picked so is
// told at once). Each window lays the fields out and says what differs in its texts.
//
// A line always names one registered part: typing in the name after a pick lets
// go of the picked number, and the save then takes the one part of that name.
struct PartLineFields {
    qz::ui::ItemCombo *classBox = nullptr;
    QLineEdit *name = nullptr;
    QLineEdit *number = nullptr;   // read-only or hidden: the picked part's number
    QLineEdit *size = nullptr;     // may be null
    qz::ui::MoneyEdit *price = nullptr;
    qz::ui::MoneyEdit *quantity = nullptr;
    qz::ui::MoneyEdit *amount = nullptr;
};

struct PartLineTexts {
    QString nothingNamed;      // no part holds the typed name; %1 is the name
    QString nothingAtAll;      // no part at all (an empty name found none)
    QString noClass;           // the search needs a class first (empty: it searches anyway)
    QString priceLabel;        // as the messages name the fields
    QString quantityLabel;
    QString amountLabel;
    bool negativeAllowed = false;
};

class PartLine : public QObject {
    Q_OBJECT
public:
    PartLine(QWidget *window, const PartLineFields &fields, const PartLineTexts &texts, qz::db::Connection &conn);

    static QString AllClasses();   // "전체"

    qz::ui::PickList *partList() const { return m_parts; }

    // "전체" and the classes; `keep` chosen while it is one of them, else "전체". The
    // line's part stays: a refill is no choice of another class.
    void setClasses(const QStringList &classes, const QString &keep = QString());
    // The class chosen ("전체" counts); empty when none is.
    QString chosenClass() const;

    // A stored line into the fields; the amount goes in last, so that an amount
    // typed over stays as it was stored.
    void load(const QString &partClass, const QString &name, const QString &number, const QString &size,
              const LineValues &values);
    // No part, figures 0, the class given chosen (none when empty).
    void clear(const QString &partClass = QString());

    // The figures, checked against what their columns hold; nothing after a message
    // (`focus` gets the field to go back to).
    std::optional<LineValues> values(QString *refusal, QWidget **focus = nullptr) const;

    // The save's checks of the line, each with its message and the focus back on its
    // field: a class chosen ("전체" counts) and a part name.
    bool checkPart() const;
    // The figures as values() reads them, or nothing after the message.
    std::optional<LineValues> checkedValues() const;
    // The figures of a save: a change needs a line loaded from the list, else
    // "등록된 자료가 없어서 자료를 수정 할 수 없습니다."; then checkedValues().
    std::optional<LineValues> valuesToSave(bool change, bool lineLoaded) const;

signals:
    // A part was picked and its values are in the fields.
    void picked(const qz::ui::RowValues &row);

private:
    void classChosen();
    void propose();
    // The amount field's message when quantity x price passes its column; empty when it fits.
    QString amountRefusal(qint64 quantity, qint64 price) const;

    PartLineFields m_f;
    PartLineTexts m_texts;
    QPointer<QWidget> m_window;
    qz::ui::PickList *m_parts = nullptr;
    QString m_lastClass;
    bool m_loading = false;
    bool m_pastTold = false;   // the message of an amount past its column is on its way
};

// The list's line a delete takes, as the list shows it: the user is asked first, then
// told when the list has no line. Nothing when he said no or there is none.
struct ShownLine {
    qint64 key = 0;
    qz::db::RowVersion shown;   // a line changed on another PC since is not deleted unseen
};
std::optional<ShownLine> LineToDelete(QWidget *window, const qz::ui::DataGrid &grid);
