#pragma once

#include "platform/db/Query.h"
#include "platform/ui/GridModel.h"

#include <QList>
#include <QWidget>

#include <initializer_list>
#include <memory>

class QGroupBox;
class QLayout;
class QLineEdit;
class QPushButton;
class PartChoice;
class PartPicker;
class PeriodChoice;
class SearchedList;
class SummaryList;

namespace qz::ui {
class DataGrid;
class MoneyEdit;
class RadioGroup;
} // namespace qz::ui

// What the purchase and the issue lists share: the period, the part choice, the total
// quantity and amount, "검 색(F2)", "인 쇄(&P)" and "종료(F12)", and the list with its last
// search, laid out as the period with the buttons over the window's own choices, its
// totals and the list. The window opens maximised in the workspace.
class TPartListWindow : public QWidget {
    Q_OBJECT
public:
    ~TPartListWindow() override;

    PeriodChoice *Period = nullptr;
    PartChoice *PartBox = nullptr;           // the part choice below
    qz::ui::RadioGroup *JePumRB = nullptr;   // "전체 ..." / "한개 ..."
    QGroupBox *JePumGB = nullptr;
    QLineEdit *JePumCodeEdit = nullptr;      // "부품번호": the part the list filters on
    QLineEdit *JePumEdit = nullptr;          // "부 품 명"
    PartPicker *Parts = nullptr;
    qz::ui::MoneyEdit *MaeIb1Edit = nullptr; // total quantity
    QPushButton *SearchBtn = nullptr;
    QPushButton *BitBtn1 = nullptr;          // "인 쇄(&P)"
    QPushButton *BitBtn2 = nullptr;          // "종료(F12)"
    SummaryList *List = nullptr;             // MaeIbGrid over the list
    qz::ui::DataGrid *MaeIbGrid = nullptr;

    qz::db::Query MaeIbQY;
    // The last search: its rows, totals and labels.
    std::unique_ptr<SearchedList> Searched;

    virtual void SearchBtnClick() = 0;
    virtual void BitBtn1Click() = 0;

protected:
    // The window and its period. The window makes the rest in the order Tab and Enter
    // go through it, its own fields between: addPartChoice, addList, then layOut.
    TPartListWindow(QWidget *parent, const QString &objectName, const QString &caption);

    void addPartChoice(const QString &allCaption, const QString &oneCaption);
    // The totals (the amount's field named `amountName`, which it returns), the buttons
    // and the list over `columns`. The search runs when the window is first shown (the
    // period reset, the pick lists read) and again after a commit to one of `tables`.
    qz::ui::MoneyEdit *addList(const QString &amountName, const QList<qz::ui::GridColumn> &columns,
                               std::initializer_list<const char16_t *> tables);
    // The period and the buttons over `choices` and `totals`, the list under them.
    void layOut(QLayout *choices, QLayout *totals);
    // The pick lists the first search reads first: the parts.
    virtual void openPickLists();

    void showEvent(QShowEvent *event) override;

private:
    bool m_shownOnce = false;
};
