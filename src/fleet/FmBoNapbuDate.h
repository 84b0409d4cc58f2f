#pragma once

#include "platform/db/Query.h"

#include <QPointer>
#include <QWidget>

class QComboBox;
class QPushButton;

namespace qz::ui {
class DataGrid;
class DateEdit;
}

// "보험 납부일자 조회": the premium payments made within a period, each with its
// ordinal among its contract's payments ("납부횟수"), listed and printed.
class TFmBoNapbuDate : public QWidget {
    Q_OBJECT
public:
    explicit TFmBoNapbuDate(QWidget *parent = nullptr);
    ~TFmBoNapbuDate() override;

    QComboBox *CbItem = nullptr;
    qz::ui::DateEdit *EdDay1 = nullptr, *EdDay2 = nullptr;
    QPushButton *btnPreview = nullptr, *BtnPrint = nullptr, *BtnClose = nullptr;
    qz::ui::DataGrid *DgSafe = nullptr;
    qz::db::Query QyNapbu;   // the rows shown, with their ordinal IMSINAPBUCNT

    void btnPreviewClick();
    void BtnPrintClick();

protected:
    void showEvent(QShowEvent *event) override;
};

// The ordinal of each payment date among the contract's payments, from 1; two
// payments on one date share the smaller number.
QList<int> PaymentOrdinals(const QStringList &paymentDatesInOrder, const QStringList &datesAsked);
