/*
 * Sets up the fixture for tests of the dispatch statistics window's outputs. SetUp logs in, makes
 * two clients and the issuing firm's row, and seeds four March dispatches plus one from February
 * that a March search must leave out. A test drives the window as a user would: open, then
 * searchMarch, party and tickRows. It collects the single statement document shown since the last
 * call with takePreview. formOf names the statement layout a document uses, and TearDown deletes
 * both windows before the base fixture tears down.
 */
#pragma once

// The statistics window over March 2024 dispatches of two clients, two partner firms, two
// tonnages and two job sites, with the own firm as the issuing company: the fixture of the
// tests of its outputs (statements, sheets, pictures, spreadsheets).

#include "DispatchFixture.h"
#include "SeededDispatches.h"
#include "StatisticsWindow.h"

#include "dispatch/FmCarRun.h"
#include "dispatch/FmFixPrint.h"
#include "data/dispatch/Statement.h"
#include "dispatch/StatisticsForm.h"
#include "platform/os/Today.h"
#include "platform/report/preview/Preview.h"
#include "platform/ui/DateEdit.h"
#include "platform/ui/Fonts.h"
#include "platform/ui/RadioGroup.h"

#include <QComboBox>
#include <QPointer>

#include <gtest/gtest.h>

namespace qz::test {

using namespace Qt::StringLiterals;
using qz::report::Document;
using qz::report::Page;
using qz::report::PageItem;
using qz::report::PreviewScript;

// Which of the statement layouts a document is, told by its column titles.
inline std::string formOf(const Document &doc) {
    // An empty document counts as "none", so a test can tell that nothing was previewed. The first
    // page's titles are checked in order: the B title wins over the tonnage one.
    if (doc.isEmpty()) return "none";
    const Page &page = doc.pages[0];
    const QStringList texts = page.texts();
    if (texts.contains(u"장비명"_s)) return "B";
    if (texts.contains(u"거래처명"_s)) return "tonnage";
    const PageItem *ton = page.find(u"Ton");
    // A page with neither title is told apart by its Ton item: centred means the job-site layout;
    // missing or aligned otherwise means layout A.
    return ton && ton->alignment == Qt::AlignCenter ? "job site" : "A";
}

// Turns UTF-16 literals into a QStringList, for expected texts written inline.
inline QStringList list(std::initializer_list<const char16_t *> texts) {
    QStringList out;
    for (const char16_t *t : texts) out << QString::fromUtf16(t);
    return out;
}

// The issue date as statements print it, taken from the current day that qz::os::today gives.
inline QString today() { return StatementDateText(qz::os::today()); }

class StatisticsOutputs : public qz::test::DispatchFixture {
public:
    // Runs once per suite, before any test renders a page, so rendered text has glyphs for the
    // Korean titles.
    static void SetUpTestSuite() { qz::ui::Fonts::installKoreanSubstitutes(); }

    void SetUp() override {
        app.loginAs(u"A1"_s, u"HI"_s);
        makeClient(u"대한건설"_s, u"2024-01-01-00001"_s);
        makeClient(u"동해토건"_s, u"2024-01-01-00002"_s);
        // The issuing company's row; statements take their issuer from it.
        exec(u"insert into CarUser (SangHo, SaupNo, DaePyo) values ('대한중기(주)', '123-45-67890', '김대표')"_s);
        // The four March dispatches are kept by tag for ticking and lookups. s1 and s4 share
        // client, partner, tonnage and site, so a grouped statement sums them: 100000 + 55000 =
        // 155000 billed and 80000 + 40000 = 120000 payable.
        ids[u"s1"_s] = add(u"s1", u"2024-03-02", u"대한건설", u"협력중기", u"25톤", u"판교 현장", 100000, 80000);
        ids[u"s2"_s] = add(u"s2", u"2024-03-05", u"대한건설", u"한빛중기", u"50톤", u"수원 현장", 200000, 150000);
        ids[u"s3"_s] = add(u"s3", u"2024-03-09", u"동해토건", u"협력중기", u"25톤", u"판교 현장", 300000, 250000);
        ids[u"s4"_s] = add(u"s4", u"2024-03-15", u"대한건설", u"협력중기", u"25톤", u"판교 현장", 55000, 40000);
        // Dated before the searched period, so any March output that shows its 1000 has ignored
        // the date bounds.
        add(u"old", u"2024-02-20", u"대한건설", u"협력중기", u"25톤", u"판교 현장", 1000, 500);
    }

    void TearDown() override {
        // A QPointer's data() is null once its window is gone, and deleting null does nothing. The
        // windows go before the base TearDown runs.
        delete w.data();
        delete daily.data();
        DispatchFixture::TearDown();
    }

    qint64 add(const char16_t *tag, const char16_t *day, const char16_t *client, const char16_t *partner,
               const char16_t *ton, const char16_t *spot, qint64 billed, qint64 payable) {
        // Copies the literals into a Dispatch and returns the id that makeDispatch gives the
        // stored row.
        Dispatch d;
        d.tag = QString::fromUtf16(tag);
        d.day = QString::fromUtf16(day);
        d.client = QString::fromUtf16(client);
        d.partner = QString::fromUtf16(partner);
        d.ton = QString::fromUtf16(ton);
        d.spot = QString::fromUtf16(spot);
        d.billed = billed;
        d.payable = payable;
        return qz::test::makeDispatch(conn(), d);
    }

    void open() { w = qz::test::openStatisticsWindow(); }

    static void click(QAbstractButton *b) {
        // A disabled button would swallow the click silently, so this fails first and names the
        // button by its object name. Being an ASSERT in a void helper, it leaves only click, not
        // the test.
        ASSERT_TRUE(b->isEnabled()) << b->objectName().toStdString();
        QTest::mouseClick(b, Qt::LeftButton);
    }

    void searchMarch() {
        typeDate(w->Form->DeGiGan1, u"2024-03-01"_s);
        typeDate(w->Form->DeGiGan2, u"2024-03-31"_s);
        click(w->Form->btnPreview);
    }

    // The party choice and its text as the user sets them.
    void party(int kind, const QString &name) {
        // kind is the index in cbBiz. When name is empty, typing nothing would leave any earlier
        // text, so the field is cleared.
        w->Form->cbBiz->setCurrentIndex(kind);
        type(w->Form->EdBusiness, name);
        if (name.isEmpty()) w->Form->EdBusiness->clear();
    }

    void tickRows(const QStringList &tags) { qz::test::tickTagged(w, tags); }

    // The one statement previewed since the last call; none when nothing was shown.
    Document takePreview() {
        // More than one preview since the last call is flagged but the test goes on with the last
        // one. Clearing makes the next call see only newer previews.
        const QList<Document> shown = PreviewScript::previewed();
        EXPECT_LE(shown.size(), 1);
        Document doc = shown.isEmpty() ? Document() : shown.last();
        PreviewScript::clear();
        return doc;
    }

    // The statistics window that open sets; the daily-run window is deleted in TearDown in the
    // same way if a test opens it.
    QPointer<TFmFixPrint> w;
    QPointer<TFmCarRun> daily;
    // Database ids of the March dispatches, keyed by their tags.
    QHash<QString, qint64> ids;
};

} // namespace qz::test
