#pragma once

#include "platform/db/Query.h"

#include <QPointer>
#include <QWidget>

class QComboBox;
class QLineEdit;
class QPushButton;

namespace qz::ui {
class DataGrid;
class DateEdit;
}

// "검사 및 보험 만기 현황": per vehicle, the latest inspection expiry, insurance expiry
// or instalment date that falls inside a period, listed and printed. The list it
// starts with is given when it opens ("GUMSA", "BOHEOM" or "BUNNAP"); an open window
// keeps it. A list is printed only as searched: after another item is picked the
// print asks for a new search.
class TFmExpirCheck : public QWidget {
    Q_OBJECT
public:
    explicit TFmExpirCheck(const QString &mode, QWidget *parent = nullptr);
    ~TFmExpirCheck() override;

    QComboBox *cBoxFilter = nullptr;
    qz::ui::DateEdit *EdDay1 = nullptr, *EdDay2 = nullptr;
    QPushButton *btnPreview = nullptr, *BtnPrint = nullptr, *BtnClose = nullptr;
    QLineEdit *Edit1 = nullptr;   // hidden: the item last chosen
    qz::ui::DataGrid *DgSafe = nullptr;
    qz::db::Query qryCust;

    enum class Searched { Unset, Searched, Changed };
    Searched SearchedMark() const { return m_searched; }

    void cBoxFilterChange();
    void btnPreviewClick();
    void BtnPrintClick();

    // The item a mode opens with: 0 inspection, 1 insurance expiry, 2 instalment.
    static int ItemOfMode(const QString &mode);

protected:
    void showEvent(QShowEvent *event) override;

private:
    void setTitles(int item);

    Searched m_searched = Searched::Unset;
};
