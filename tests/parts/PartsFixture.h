#pragma once

// A program folder with its database for the parts windows: classes, suppliers,
// parts, purchases, repairs and issued parts as other windows or PCs wrote them,
// and the moves of a user in the windows.

#include "fleet/FleetFixture.h"

#include "data/fleet/CostRecords.h"
#include "data/parts/PartLines.h"
#include "data/parts/PartRecords.h"
#include "platform/ui/ItemCombo.h"
#include "platform/ui/PickList.h"

#include <QApplication>
#include <QPointer>

namespace qz::test {

// Two vehicles the repairs are for.
inline const QString kCar = QStringLiteral("경기12가3456");
inline const QString kCar2 = QStringLiteral("경기34나5678");

class PartsFixture : public FleetFixture {
protected:
    void SetUp() override { app.loginAs(QStringLiteral("KIM"), QStringLiteral("HI")); }
    void TearDown() override {
        for (const QPointer<QWidget> &w : windows) delete w.data();
        windows.clear();
        FleetFixture::TearDown();
    }

    void makeClass(const QString &name) { exec(QStringLiteral("insert into BupumClass (BupumClass) values (:P1)"), {name}); }
    void makeSupplier(const QString &code, const QString &name, const QString &tel = QString()) {
        exec(QStringLiteral("insert into BupumCom (CUSTNO, CUSTCOM, TEL) values (:P1, :P2, :P3)"), {code, name, tel});
    }
    void makePart(const QString &code, const QString &cls, const QString &name, const QString &size = QString(),
                  qint64 price = 0, const QString &supplier = QString(), qint64 opening = 0, qint64 proper = 0) {
        PartRow p{code, cls, name, size, supplier, price, opening, proper};
        committed([&] { AddPart(conn(), p); });
    }
    qint64 makePurchase(const QString &day, const QString &code, qint64 quantity, qint64 price = 1000) {
        PurchaseLine l;
        l.day = day;
        l.part = *ReadPart(conn(), code);
        l.values = {quantity, price, quantity * price};
        return committed([&] { return AddPurchase(conn(), l); });
    }
    // A repair as the repair window writes it; a link given is set as the issue window would.
    qint64 makeRepair(const QString &day, const QString &carNo, const QString &link = QString()) {
        RepairRecord r;
        r.workDay = day;
        r.carNo = carNo;
        r.carName = QStringLiteral("크레인");
        r.userNo = QStringLiteral("KIM");
        const qint64 id = committed([&] { return AddRepair(conn(), r); });
        if (!link.isEmpty()) exec(QStringLiteral("update CarFix set ID=:P1 where FIXID=%1").arg(id), {link});
        return id;
    }
    qint64 makeIssue(const QString &day, const QString &link, const QString &code, qint64 quantity,
                     const QString &carNo = kCar) {
        IssueLine l;
        l.day = day;
        l.link = link;
        l.part = *ReadPart(conn(), code);
        l.values = {quantity, 1000, quantity * 1000};
        l.carNo = carNo;
        l.userNo = QStringLiteral("KIM");
        return committed([&] { return AddIssueLine(conn(), l); });
    }

    // Shows a window as the user finds it, and keeps it to be closed at the end.
    template <class W>
    W *showWindow(W *w) {
        w->resize(1300, 800);
        w->show();
        QApplication::setActiveWindow(w);
        EXPECT_TRUE(QTest::qWaitForWindowExposed(w));
        windows << w;
        return w;
    }

    // Types into a class box as the input method commits, and leaves it.
    static void chooseClass(qz::ui::ItemCombo *box, const QString &cls) {
        box->setFocus();
        box->lineEdit()->selectAll();
        typeText(box->lineEdit(), cls);
    }
    // Enter in a pick list's edit after typing, then Enter on the row of the field's value.
    static void pick(qz::ui::PickList *list, const QString &typed, const QString &field = QString(),
                     const QString &value = QString()) {
        type(list->edit(), typed);
        QTest::keyClick(list->edit(), Qt::Key_Return);
        ASSERT_TRUE(list->isOpen()) << typed.toStdString();
        if (!field.isEmpty()) {
            const qz::ui::GridModel *m = list->grid()->model();
            const int row = m->findRow([&](int r) { return m->field(r, field).asText().trimmed() == value; });
            ASSERT_GE(row, 0) << value.toStdString();
            list->grid()->setCurrentRow(row);
        }
        QTest::keyClick(list->grid()->view(), Qt::Key_Return);
    }

    QList<QPointer<QWidget>> windows;
};

} // namespace qz::test
