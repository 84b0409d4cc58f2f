#pragma once

#include "data/parts/PartLists.h"
#include "data/parts/PartRecords.h"
#include "platform/db/Query.h"

#include <QObject>
#include <QPointer>
#include <QStringList>

#include <functional>
#include <initializer_list>
#include <optional>

class QGroupBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QRadioButton;
class QWidget;
class SummaryList;

namespace qz::report {
class RowSource;
}

namespace qz::ui {
class DataGrid;
class DateEdit;
class MoneyEdit;
class RadioGroup;
} // namespace qz::ui

// The pieces the purchase list, the issue list and the movements of one part share
// beside the summary list (listwindows/SummaryList.h).

// A field a search cannot go without while its choice is made (one part: the part
// number): left empty, it refuses the search with `message` and the focus goes to `mend`;
// with text typed into `mend` (a name not taken from the pick list), with `notTaken`
// where the need has one.
struct SearchNeed {
    bool chosen = false;
    QLineEdit *field = nullptr;
    QString message;
    QLineEdit *mend = nullptr;
    QString notTaken = {};
};

// "금일날짜" with the presets "오늘", "금월", "전체 " and "기간" and the range dates
// ("부터" between them), enabled only while "기간" is chosen.
class PeriodChoice : public QObject {
    Q_OBJECT
public:
    explicit PeriodChoice(QWidget *parent);

    qz::ui::DateEdit *DateEdit = nullptr;
    QRadioButton *TodayRB = nullptr;
    QRadioButton *MonthRB = nullptr;
    QRadioButton *AllRB = nullptr;
    QRadioButton *GiGanRB = nullptr;
    qz::ui::DateEdit *GiGan1Edit = nullptr;
    qz::ui::DateEdit *GiGan2Edit = nullptr;
    QLabel *FromLabel = nullptr;

    QHBoxLayout *layout() const { return m_layout; }
    PeriodPreset preset() const;
    // The period chosen, or nothing with the message in `refusal` (a date that is no
    // date).
    std::optional<PartPeriod> period(QString *refusal) const;
    // The checks of a search: each need in its order, then the period. The first
    // refusal is shown over `window` and the focus goes to what is to mend (the
    // date, for the period).
    std::optional<PartPeriod> checkedSearch(QWidget *window, std::initializer_list<SearchNeed> needs) const;
    // Today, the range from the first of the month to today, "오늘" chosen.
    void reset();

signals:
    void presetClicked();

private:
    void enableRange();
    QHBoxLayout *m_layout = nullptr;
};

// The part pick of the lists: "부품번호" and "부 품 명" over every registered part
// (SangpumQY, by name). Typing in the name or the number moves the list to the
// first part whose name or number begins with the text; Enter takes that part into
// both fields and shows the list, where moving takes the row under the cursor and
// Enter or a double click closes it. A typed name that begins no part's name takes
// nothing, and typing in the name lets go of a part taken before, so a search never
// runs on a part the user no longer names. A part number typed by hand is used as typed.
class PartPicker : public QObject {
    Q_OBJECT
public:
    // `columns`: whether the price and opening stock are read with the parts.
    PartPicker(QWidget *window, QLineEdit *name, QLineEdit *code, PartChoiceColumns columns = PartChoiceColumns::Plain);
    ~PartPicker() override;

    qz::ui::DataGrid *JePumGrid = nullptr;
    qz::db::Query SangpumQY;

    // Opens (again) the parts; the list stays on the part of the number field.
    void open();
    bool isShown() const;
    void hide();
    // Both fields empty, the list hidden.
    void clear();

signals:
    // Enter or a double click in the list.
    void chosen();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void position(const QString &field, const QString &prefix, bool *matched);
    void take();
    void show();

    QPointer<QWidget> m_window;
    PartChoiceColumns m_columns;
    QPointer<QLineEdit> m_name;
    QPointer<QLineEdit> m_code;
    bool m_nameMatched = false;
    bool m_codeMatched = false;
    bool m_copying = false;
};

// "전체 ..." or "한개 ...": the part box (JePumGB) shows only for one part; choosing one
// part empties the box and puts the focus in the part name.
class PartChoice : public QObject {
    Q_OBJECT
public:
    PartChoice(QWidget *window, const QString &allCaption, const QString &oneCaption);

    qz::ui::RadioGroup *JePumRB = nullptr;
    QGroupBox *JePumGB = nullptr;
    QLineEdit *JePumCodeEdit = nullptr;
    QLineEdit *JePumEdit = nullptr;
    PartPicker *Parts = nullptr;

    bool onePart() const;
    // The part number a search filters on: empty for every part.
    QString chosenCode() const;
    // What a search needs of the choice: while one part is chosen, its number; left
    // empty, it refuses with `message` (or, with a name typed and not taken from the
    // pick list, with the words that say to take it from there) and the focus goes to
    // the part name. Asked as the search runs, it closes the pick list, which would stand
    // over the rows found or over the message.
    SearchNeed need(const QString &message);
};

// A list a search fills, with the totals and the labels it prints with. A search that
// fails leaves it empty with zero totals and no labels, so nothing prints with the
// labels of another search.
class SearchedList {
public:
    SearchedList(SummaryList *list, qz::ui::MoneyEdit *quantity, qz::ui::MoneyEdit *amount);

    // Opens the list through `open` (errors shown over the window); the totals go to
    // their fields and the list stands on its first row. True when it went through.
    bool search(const std::function<void(qz::db::Query &)> &open, const QStringList &labels);
    // The window searches when it is first shown, and the last search runs again (on
    // the row it stood on) when a commit changed one of these tables.
    void watch(std::initializer_list<const char16_t *> tables, std::function<void()> firstSearch);
    // The last search again, as it was made; its labels stay.
    void refresh();
    const ListTotals &totals() const { return m_totals; }
    QString label(int i) const { return m_labels.value(i); }
    // "등록된 자료가 없습니다." unless a search filled rows; else `preview` shows the
    // report over them, and the list goes back to its first row.
    void print(const std::function<void(qz::report::RowSource &rows)> &preview);

private:
    SummaryList *m_list;
    qz::ui::MoneyEdit *m_quantity;
    qz::ui::MoneyEdit *m_amount;
    ListTotals m_totals;
    QStringList m_labels;
    bool m_searched = false;
};
