#pragma once

#include "registers/CodeListWindow.h"

#include <QPointer>

// The members of the code-list family. Each tells the windows that offer its
// names when it changed them (codeListChanged), after every save and delete.

// "작업시간 등록": work time classes (CarGubun) of the dispatch windows. Grade B reads only.
class TFmCarGubun : public TFmCodeList {
    Q_OBJECT
public:
    explicit TFmCarGubun(QWidget *parent = nullptr);
};

// "수리 내용 등록": standard repair texts (CarRepair), keyed by the database. Grade B reads only.
class TFmBaseSet : public TFmCodeList {
    Q_OBJECT
public:
    explicit TFmBaseSet(QWidget *parent = nullptr);
};

// "경비 항목 등록": expense items (CarFeeList) of the other-expense window. Grade B reads only.
class TFmCarFeeList : public TFmCodeList {
    Q_OBJECT
public:
    explicit TFmCarFeeList(QWidget *parent = nullptr);
};

// "지급 항목 등록": payment items (CarPayList) of the monthly payments. Only users who
// see all rows write (grade B does; grade C reads only).
class TFmCarPayList : public TFmCodeList {
    Q_OBJECT
public:
    explicit TFmCarPayList(QWidget *parent = nullptr);
};
