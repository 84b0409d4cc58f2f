/*
 * Exercises the operator record functions against a fixture database, reading CONSULTANT and
 * EDUCATION back as one '|'-joined text per row so that each expectation compares whole rows.
 * Writes run inside qz::db::Transaction blocks: the ones that commit keep their rows, while a
 * block left without commit shows that a thrown error leaves nothing behind.
 */
#include "RegisterKit.h"

#include "platform/db/DbError.h"
#include "data/registers/OperatorRecords.h"
#include "support/AppFixture.h"
#include "platform/db/key/StatementKey.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

class OperatorRecordsTest : public ::testing::Test {
protected:
    qz::db::Connection &conn() { return app.conn(); }
    QStringList rows(const QString &sql) { return app.rows(sql); }
    QStringList operators() {
        // coalesce turns null into '-', so an empty column and an unwritten one differ:
        // "002|박기사||-|KIM" has DEPART written empty and MEMO never written.
        return rows(QStringLiteral("select SCODE, NAME, coalesce(DEPART, '-'), coalesce(MEMO, '-'), USERNO from CONSULTANT "
                                   "order by SCODE"));
    }
    QStringList family() {
        return rows(QStringLiteral("select CONSULNO, NAME, FAMILYNAME, AGE, coalesce(REL, '-') from EDUCATION order by SEQ_ID"));
    }
    static OperatorRecord person(const QString &name, const QString &depart = QString()) {
        return {{{QStringLiteral("NAME"), name}, {QStringLiteral("DEPART"), depart}}};
    }
    // Commits its own transaction and returns the new row's key; the assigned SCODE goes to code
    // when one is given.
    qint64 add(const OperatorRecord &r, QString *code = nullptr) {
        qz::db::Transaction t(conn());
        const qint64 key = AddOperator(conn(), r, QStringLiteral("KIM"), code);
        t.commit();
        return key;
    }

    qz::test::AppFixture app;
};

TEST_F(OperatorRecordsTest, OperatorsTakeTheNextCodeAndAreChangedAndDeletedByKey) {
    QString code;
    // The padded name and department are expected back trimmed, as 김기사 and 배차부.
    const qint64 kim = add(person(QStringLiteral(" 김기사 "), QStringLiteral(" 배차부 ")), &code);
    EXPECT_EQ(code, QStringLiteral("001"));
    const qint64 park = add(person(QStringLiteral("박기사")), &code);
    EXPECT_EQ(code, QStringLiteral("002"));
    EXPECT_EQ(operators(), (QStringList{QStringLiteral("001|김기사|배차부|-|KIM"), QStringLiteral("002|박기사||-|KIM")}));

    {
        // This transaction is never committed, so the two refused adds cannot leave a row even if
        // one got partway; the count below stays 2.
        qz::db::Transaction t(conn());
        EXPECT_THROW(AddOperator(conn(), person(QStringLiteral("김기사")), QStringLiteral("KIM"), &code), qz::db::DbError)
            << "a name another operator has";
        const OperatorRecord code777{{{QStringLiteral("SCODE"), QStringLiteral("777")}}};
        EXPECT_THROW(AddOperator(conn(), code777, QStringLiteral("KIM"), &code), std::invalid_argument)
            << "a column the window does not write";
    }
    EXPECT_EQ(operators().size(), 2);

    OperatorRecord changed = person(QStringLiteral("김기사"), QStringLiteral("정비부"));
    changed.texts.append({QStringLiteral("MEMO"), QStringLiteral("야간")});
    {
        qz::db::Transaction t(conn());
        EXPECT_TRUE(ChangeOperator(conn(), kim, {}, changed));
        // A key no row has makes ChangeOperator return false instead of throwing.
        EXPECT_FALSE(ChangeOperator(conn(), park + 100, {}, changed)) << "deleted on another PC";
        t.commit();
    }
    // The change rewrites DEPART and MEMO, while SCODE 001 and USERNO KIM stay as they were.
    EXPECT_EQ(operators().first(), QStringLiteral("001|김기사|정비부|야간|KIM")) << "the code and the maker stay";

    AddDetailRow(conn(), FamilyList(), {park, QStringLiteral("박기사"), {QStringLiteral("박아들"), QStringLiteral("12")}});
    {
        qz::db::Transaction t(conn());
        EXPECT_TRUE(DeleteOperator(conn(), park, {}));
        EXPECT_FALSE(DeleteOperator(conn(), park, {})) << "gone already";
        t.commit();
    }
    // DeleteOperator removes only the CONSULTANT row; the family row added for park is still
    // there.
    EXPECT_EQ(family().size(), 1) << "his details stay";

    // Every code taken up to 999: no operator can be added.
    qz::db::Query full(conn(), qz::db::kStatementKey, QStringLiteral("update CONSULTANT set SCODE='999' where CONSULNO=:K"));
    // With park deleted, kim is the only operator and now holds 999, so the next add has no code
    // left; the catch checks the message, not just the type.
    full.bindInt(QStringLiteral("K"), kim).exec();
    try {
        add(person(QStringLiteral("최기사")));
        ADD_FAILURE() << "an operator added past 999";
    } catch (const qz::db::DbError &e) {
        EXPECT_EQ(e.message(), QStringLiteral("더이상 사원을 추가할 수 없습니다"));
    }
}

TEST_F(OperatorRecordsTest, DetailRowsAreWrittenWithTheOperatorAndAFailedRowUndoesTheSave) {
    const qint64 kim = add(person(QStringLiteral("김기사")));
    const qint64 wife = AddDetailRow(conn(), FamilyList(),
                                     {kim, QStringLiteral("김기사"), {QStringLiteral(" 이부인 "), QStringLiteral("40"), {}, {}, {}, QStringLiteral("처")}});
    EXPECT_GT(wife, 0);
    // The sixth text, after three empty ones, lands in REL as 처; the name is trimmed as well.
    EXPECT_EQ(family(), QStringList{QString::number(kim) + QStringLiteral("|김기사|이부인|40|처")});
    {
        qz::db::Transaction t(conn());
        EXPECT_TRUE(ChangeDetailRow(conn(), FamilyList(), wife, {},
                                    {kim, QStringLiteral("김기사"), {QStringLiteral("이부인"), QStringLiteral("41")}}));
        t.commit();
    }
    // The change passes only two texts, so REL becomes empty rather than null and shows as nothing
    // instead of '-'.
    EXPECT_EQ(family(), QStringList{QString::number(kim) + QStringLiteral("|김기사|이부인|41|")});
    {
        qz::db::Transaction t(conn());
        EXPECT_FALSE(ChangeDetailRow(conn(), FamilyList(), wife + 100, {}, {kim, QStringLiteral("김기사"), {}}))
            << "deleted on another PC";
        // The key is looked up only in the given list's table, so the family key under CareerList
        // deletes nothing.
        EXPECT_FALSE(DeleteDetailRow(conn(), CareerList(), wife, {})) << "the key of another list";
        EXPECT_TRUE(DeleteDetailRow(conn(), FamilyList(), wife, {}));
        t.commit();
    }
    EXPECT_TRUE(family().isEmpty());

    // An operator added with a licence row the table refuses: nothing of him stays.
    conn().executeRaw(qz::db::kStatementKey, QStringLiteral("create exception QZ_TEST_LICENSE 'refused'"));
    // From here on, every LICENSE insert raises the exception, so any licence row fails.
    conn().executeRaw(qz::db::kStatementKey, QStringLiteral("create trigger QZ_TEST_LICENSE for LICENSE before insert as begin exception QZ_TEST_LICENSE; end"));
    {
        qz::db::Transaction t(conn());
        // Without a commit, the thrown licence error also undoes this AddOperator, and only 김기사
        // remains.
        const qint64 park = AddOperator(conn(), person(QStringLiteral("박기사")), QStringLiteral("KIM"), nullptr);
        EXPECT_THROW(AddDetailRow(conn(), LicenseList(), {park, QStringLiteral("박기사"), {QStringLiteral("기중기")}}), qz::db::DbError);
    }
    EXPECT_EQ(operators(), QStringList{QStringLiteral("001|김기사||-|KIM")});
}

} // namespace
