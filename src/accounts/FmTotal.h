#pragma once

#include "accounts/FmOutstanding.h"

#include <QPointer>

// The summaries against the ledgers, over all dates: what each registered party's
// dispatch rows owe or earn against the lump sums of its ledger. A ledger save
// brings an open one up to date.

// "거래처별 미수금 현황": per client, the billed amount (with or without the stored
// tax) against the collections ledger.
class TFmTotal : public TFmOutstanding {
    Q_OBJECT
public:
    explicit TFmTotal(QWidget *parent = nullptr);
    static OutstandingWindowSetup Setup();
};

// "지급차주별 미지급금 현황": per vehicle, the payable amounts (with or without the
// payables' tax) against the owner payments ledger.
class TFmTotalSupply : public TFmOutstanding {
    Q_OBJECT
public:
    explicit TFmTotalSupply(QWidget *parent = nullptr);
    static OutstandingWindowSetup Setup();
};

// "협력사별 미지급금 현황": per partner firm, the payable amounts of the rows that name
// it against the partner payments ledger. It has no printed form.
class TFmTotalYong : public TFmOutstanding {
    Q_OBJECT
public:
    explicit TFmTotalYong(QWidget *parent = nullptr);
    static OutstandingWindowSetup Setup();
};
