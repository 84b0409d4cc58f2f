#pragma once

#include "accounts/FmOutstanding.h"

#include <QPointer>

// "거래처별 미수금 현황": per registered client, the billed amount and tax of its
// dispatch rows against what the rows record as collected, over all dates or a period.
class TFmTotalBiz : public TFmOutstanding {
    Q_OBJECT
public:
    explicit TFmTotalBiz(QWidget *parent = nullptr);
    static OutstandingWindowSetup Setup();
};

// "차주별 미지급금 현황": per vehicle of the dispatch rows, the amounts payable to its
// owner against those of the rows marked paid, with or without tax.
class TFmTotalBizSupp : public TFmOutstanding {
    Q_OBJECT
public:
    explicit TFmTotalBizSupp(QWidget *parent = nullptr);
    static OutstandingWindowSetup Setup();
};
