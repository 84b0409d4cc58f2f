#pragma once

// Forms that the report tests lay out in several ways and compare page by page.

#include "platform/report/Layout.h"
#include "platform/report/Report.h"
#include "support/DescribePage.h"

#include <QDate>
#include <QString>

#include <algorithm>
#include <chrono>
#include <thread>

namespace qz::test {

using namespace qz::report;

// A year's ledger as the firms print it: grouped by vehicle with subtotals, a running balance
// that a hook keeps (started again in onStart), rows a hook makes taller or leaves out, a text
// hook, page numbers, and the totals kept together with their last rows.
struct Ledger {
    Report report;
    TableRows rows{{QStringLiteral("CarNo"), QStringLiteral("WorkDay"), QStringLiteral("Memo"), QStringLiteral("Money")}};
    Text *pageNo = nullptr;
    qint64 balance = 0;

    Ledger(int count, const QString &pageFormat) {
        for (int i = 0; i < count; ++i)
            rows.append({QStringLiteral("경기%1가%2").arg(10 + i / 97).arg(1000 + i / 97),
                         QDate(2025, 1, 1).addDays(i * 365 / std::max(count, 1)).toString(Qt::ISODate),
                         i % 11 == 0 ? QStringLiteral("엔진오일 교환\n브레이크 점검") : QStringLiteral("주유"),
                         // Amounts that never come again, as mileages and balances are.
                         qint64(10000 + 7 * i) * (i % 13 == 0 ? -1 : 1)});
        report.setTitle(QStringLiteral("차량별 경비 원장"));
        report.setPage(PageSetup::a4(QPageLayout::Portrait, QMarginsF(10, 12, 10, 10)));
        report.pageHeader().setHeight(12).addText(QRectF(0, 0, 150, 10), QStringLiteral("차량별 경비 원장")).setName(QStringLiteral("title"))
            .setFont(reportFont(QStringLiteral("굴림"), 16, true));
        pageNo = &report.pageHeader().addPageNumber(QRectF(150, 0, 40, 10), pageFormat).setName(QStringLiteral("pageNo"));
        report.columnHeader().setHeight(6).addGrid({0, 40, 70, 150, 190}, {0, 6});

        Band &detail = report.detail().setHeight(6);
        detail.addField(QRectF(0, 0, 40, 6), QStringLiteral("WorkDay")).setName(QStringLiteral("day"));
        detail.addField(QRectF(40, 0, 30, 6), QStringLiteral("CarNo")).setName(QStringLiteral("car")).setShrinkToFit(true);
        detail.addField(QRectF(70, 0, 80, 6), QStringLiteral("Memo")).setName(QStringLiteral("memo")).setFont(reportFont(QStringLiteral("돋움"), 8));
        detail.addField(QRectF(150, 0, 40, 6), QStringLiteral("Money"), QStringLiteral("#,0")).setName(QStringLiteral("money"))
            .setAlignment(Qt::AlignRight | Qt::AlignVCenter)
            .beforePrint([](Text &item, BandContext &ctx) {
                item.setColor(ctx.value(QStringLiteral("Money")).toLongLong() < 0 ? Qt::red : Qt::black);
            });
        Text &running = detail.addText(QRectF(190, 0, 0.1, 6)).setName(QStringLiteral("balance"));
        detail.addGrid({0, 40, 70, 150, 190}, {0});
        detail.beforePrint([this, &detail, &running](BandContext &ctx) {
            const qint64 money = ctx.value(QStringLiteral("Money")).toLongLong();
            if (money % 100 == 21) {
                ctx.skip();
                return;
            }
            // Two-line memos take a taller row.
            detail.setHeight(ctx.value(QStringLiteral("Memo")).toString().contains(u'\n') ? 10 : 6);
            balance += money;
            running.setText(QString::number(balance));
        });
        running.onPrint([this](QString &text) { text = QStringLiteral("잔액 ") + text + (balance < 0 ? QStringLiteral("△") : QString()); });

        Group &byCar = report.addGroup(QStringLiteral("CarNo"));
        byCar.header().setHeight(7).addField(QRectF(0, 0, 60, 7), QStringLiteral("CarNo")).setName(QStringLiteral("groupCar"));
        Band &sub = byCar.footer().setHeight(7);
        sub.addText(QRectF(0, 0, 40, 7), QStringLiteral("소   계"));
        sub.addSum(QRectF(150, 0, 40, 7), QStringLiteral("Money"), QStringLiteral("#,0")).setName(QStringLiteral("subMoney"));
        report.summary().setHeight(14).addSum(QRectF(150, 0, 40, 7), QStringLiteral("Money"), QStringLiteral("#,0")).setName(QStringLiteral("total"));
        report.summary().addText(QRectF(0, 7, 40, 7)).setCount().setName(QStringLiteral("count"));
        report.pageFooter().setHeight(8).addText(QRectF(0, 0, 190, 8), QStringLiteral("대한중기(주)")).setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        report.setKeepSummaryWith(2);
        report.setPageFrame(Pen{0.3});
        report.onStart([this, pageFormat](Report &) {
            balance = 0;
            pageNo->setPageNumber(pageFormat);
        });
        report.setRows(&rows);
    }
};

// A ruled list in landscape: twenty rows a page, the last page filled with empty rows.
struct RuledList {
    Report report;
    TableRows rows{{QStringLiteral("Name")}};

    RuledList(int count, const QString &pageFormat) {
        for (int i = 0; i < count; ++i) rows.append({QStringLiteral("거래처 %1").arg(i + 1)});
        report.setTitle(QStringLiteral("거래처 목록"));
        report.setPage(PageSetup::a4(QPageLayout::Landscape, QMarginsF(10, 10, 10, 10)));
        report.titleBand().setHeight(15).addText(QRectF(0, 0, 277, 12), QStringLiteral("거래처 목록")).setAlignment(Qt::AlignCenter);
        report.detail().setHeight(8).addField(QRectF(0, 0, 100, 8), QStringLiteral("Name")).setName(QStringLiteral("name"));
        report.detail().addGrid({0, 100, 277}, {0, 8});
        report.pageFooter().setHeight(8).addPageNumber(QRectF(0, 0, 277, 8), pageFormat).setAlignment(Qt::AlignCenter);
        report.setRowsPerPage(20, true);
        report.setRows(&rows);
    }
};

// Rows that take a while, as rows a hook reads more for do: a count then runs over many slices.
inline void slowRows(Report &report) {
    report.detail().afterPrint([](BandContext &) { std::this_thread::sleep_for(std::chrono::microseconds(40)); });
}

} // namespace qz::test
