/*
 * Tests the part class window TFmCodeAdd and the supplier window TFmUpChe against the PartsFixture
 * database. It checks what their adds, renames and deletes write, which inputs are refused and
 * with what message, where each list stands after a save, and what a grade B login may press. Each
 * fixture opens its window through open() and keeps it in w, and its helpers type into the name
 * field and press a button. Tests that play another PC open a second Connection to the same file,
 * either holding an uncommitted transaction or committing a change between loads. New supplier
 * codes are checked as today's date followed by a five-digit serial.
 */
#include "PartsFixture.h"

#include "parts/FmCodeAdd.h"
#include "parts/FmUpChe.h"
#include "platform/db/RowVersion.h"
#include "platform/db/TableChanges.h"
#include "platform/db/key/StatementKey.h"
#include "platform/os/Today.h"
#include "support/TempDb.h"
#include "app/LoginState.h"

#include <QDate>
#include <QSignalSpy>

namespace {

using qz::ui::MessageBox;

// Formats today as yyyy-MM-dd, the leading part of every new supplier code, so the expectations
// hold on any day.
QString today() { return qz::os::today().toString(QStringLiteral("yyyy-MM-dd")); }

// Has no data of its own: each test makes the classes and parts it needs before calling open().
class PartClassesTest : public qz::test::PartsFixture {
protected:
    TFmCodeAdd *open() {
        w = showWindow(new TFmCodeAdd);
        return w;
    }
    // Types the name and then clicks the given button, so the same helper serves BtnSave for an
    // add and BtnEdit for a rename.
    void save(QPushButton *button, const QString &name) {
        type(w->EdBupumClass, name);
        click(button);
    }
    TFmCodeAdd *w = nullptr;
};

TEST_F(PartClassesTest, ClassesAreAddedAndRenamedWithTheirParts) {
    makeClass(QStringLiteral("엔진"));
    makePart(QStringLiteral("A-1"), QStringLiteral("엔진"), QStringLiteral("오일필터"));
    makePart(QStringLiteral("A-2"), QStringLiteral("엔진"), QStringLiteral("점화플러그"));
    open();
    EXPECT_EQ(w->windowTitle(), QStringLiteral("부품 분류 등록"));
    // On opening, the list stands on the class and its name is loaded into the field.
    EXPECT_EQ(w->EdBupumClass->text(), QStringLiteral("엔진")) << "the current class is in the field";

    // The spy starts after opening, so it counts only the notices from the saves below.
    QSignalSpy lists(&qz::db::TableChanges::instance(), &qz::db::TableChanges::tablesChanged);
    // The padded name is stored trimmed. Two adds give two notices, and the first names only
    // BUPUMCLASS.
    save(w->BtnSave, QStringLiteral("  제동  "));
    save(w->BtnSave, QStringLiteral("타이어"));
    EXPECT_TRUE(shown().isEmpty()) << shown().join(u'|').toStdString();
    EXPECT_EQ(ReadPartClassNames(conn()), (QStringList{QStringLiteral("엔진"), QStringLiteral("제동"), QStringLiteral("타이어")}));
    EXPECT_EQ(w->DBGrid1->currentKey(), QStringLiteral("타이어")) << "the list stands on the class saved";
    EXPECT_EQ(lists.count(), 2);
    EXPECT_EQ(lists.at(0).at(0).value<QSet<QString>>(), QSet<QString>{QStringLiteral("BUPUMCLASS")});

    // "수정저장" renames the class the list stands on, and its parts with it.
    w->DBGrid1->locateKey(QStringLiteral("엔진"));
    EXPECT_EQ(w->EdBupumClass->text(), QStringLiteral("엔진"));
    save(w->BtnEdit, QStringLiteral("엔진부품"));
    EXPECT_EQ(ReadPartClassNames(conn()), (QStringList{QStringLiteral("엔진부품"), QStringLiteral("제동"), QStringLiteral("타이어")}));
    // Both parts of the old class now carry the new name, and the third notice also names BUPUM.
    EXPECT_EQ(app.count(QStringLiteral("Bupum"), QStringLiteral("SBUNRYU='엔진부품'")), 2);
    ASSERT_EQ(lists.count(), 3);
    EXPECT_EQ(lists.at(2).at(0).value<QSet<QString>>(), (QSet<QString>{QStringLiteral("BUPUMCLASS"), QStringLiteral("BUPUM")}))
        << "the register hears of its renamed parts";

    // A name another class has: nothing changes.
    save(w->BtnEdit, QStringLiteral("제동"));
    EXPECT_EQ(shown(), QStringList{QStringLiteral("중복된 분류명을 입력하였거나 저장중 오류가 발생하였습니다.")});
    EXPECT_EQ(app.count(QStringLiteral("Bupum"), QStringLiteral("SBUNRYU='엔진부품'")), 2);
    MessageBox::Script::clear();
    // A name of spaces only counts as empty: it is refused and the field takes focus.
    save(w->BtnSave, QStringLiteral("   "));
    EXPECT_EQ(shown(), QStringList{QStringLiteral("부품 분류명을 입력하세요.")});
    EXPECT_TRUE(w->EdBupumClass->hasFocus());

    // Fifteen syllables fill the 30 bytes of the class columns.
    type(w->EdBupumClass, QString(16, u'가'));
    EXPECT_EQ(w->EdBupumClass->text(), QString(15, u'가'));
}

TEST_F(PartClassesTest, AClassThatPartsCarryStays) {
    makeClass(QStringLiteral("엔진"));
    makeClass(QStringLiteral("제동"));
    makePart(QStringLiteral("A-1"), QStringLiteral("엔진"), QStringLiteral("오일필터"));
    open();
    w->DBGrid1->locateKey(QStringLiteral("엔진"));
    script.queueYes();
    // 엔진 has a part, so after the Yes the delete is refused with the message asking for its parts
    // to be deleted first.
    click(w->BtnDel);
    EXPECT_EQ(shown(), (QStringList{QStringLiteral("지금 선택한 자료를 삭제 하시겠습니까?"),
                                    QStringLiteral("삭제하려고 하는 분류명과 연결된 부품들이 존재하여 삭제 할 수 없습니다.\r"
                                                   "품목등록 메뉴에서 분류명과 연결된 부품들을 삭제 한 후에 분류명을 삭제하십시오")}));
    EXPECT_EQ(app.count(QStringLiteral("BupumClass")), 2);

    w->DBGrid1->locateKey(QStringLiteral("제동"));
    // For the unused class, No keeps it, and Yes deletes it and loads the class that remains.
    script.queueNo();
    click(w->BtnDel);
    EXPECT_EQ(app.count(QStringLiteral("BupumClass")), 2) << "No keeps it";
    script.queueYes();
    click(w->BtnDel);
    EXPECT_EQ(ReadPartClassNames(conn()), QStringList{QStringLiteral("엔진")});
    EXPECT_EQ(w->EdBupumClass->text(), QStringLiteral("엔진")) << "the class in its place is loaded";
    // The window is deleted before the second login, because open() replaces w and the new window
    // has to read the new grade.
    delete w;

    app.loginAs(QStringLiteral("LEE"), GradeB());
    open();
    // A grade B login disables both saves, the delete and BtnClear_Oil.
    for (QPushButton *b : {w->BtnSave, w->BtnEdit, w->BtnDel, w->BtnClear_Oil}) EXPECT_FALSE(b->isEnabled());
}

// Another PC is writing a part of the class and has not committed yet: renaming or
// deleting the class here fails whole instead of leaving that part with a class the
// list no longer has.
TEST_F(PartClassesTest, AClassBeingGivenToAPartElsewhereIsNeitherRenamedNorDeleted) {
    makeClass(QStringLiteral("엔진"));
    open();
    ASSERT_TRUE(w->DBGrid1->locateKey(QStringLiteral("엔진")));
    qz::db::Connection other;
    other.setParams(qz::test::embeddedParams(app.databaseFile()));
    other.connect();
    {
        // The other PC's part of class 엔진 stays uncommitted while the rename and the delete are
        // tried. The rename shows the duplicate-or-error message, and the delete fails after its
        // question.
        qz::db::Transaction t(other);
        AddPart(other, PartRow{QStringLiteral("A-1"), QStringLiteral("엔진"), QStringLiteral("오일필터"), QString(), QString()});
        save(w->BtnEdit, QStringLiteral("엔진부품"));
        EXPECT_EQ(shown(), QStringList{QStringLiteral("중복된 분류명을 입력하였거나 저장중 오류가 발생하였습니다.")});
        MessageBox::Script::clear();
        ASSERT_TRUE(w->DBGrid1->locateKey(QStringLiteral("엔진")));
        script.queueYes();
        click(w->BtnDel);
        EXPECT_EQ(shown().size(), 2) << "the question, then the failure";
        t.commit();
    }
    // After the commit, the class list and the part both still hold 엔진.
    EXPECT_EQ(ReadPartClassNames(conn()), QStringList{QStringLiteral("엔진")});
    EXPECT_EQ(column(QStringLiteral("select SBUNRYU from Bupum")), QStringList{QStringLiteral("엔진")});
}

// add() clears first, so each call makes a new supplier instead of changing the one loaded.
class SuppliersTest : public qz::test::PartsFixture {
protected:
    TFmUpChe *open() {
        w = showWindow(new TFmUpChe);
        return w;
    }
    void add(const QString &name, const QString &tel = QString()) {
        click(w->BtnClear);
        type(w->KeraeEdit, name);
        if (!tel.isEmpty()) type(w->EdOfficeTel, tel);
        click(w->AddBtn);
    }
    // One string per supplier: code, name and phone, in code order.
    QStringList suppliers() { return column(QStringLiteral("select CUSTNO, CUSTCOM, TEL from BupumCom order by CUSTNO")); }
    TFmUpChe *w = nullptr;
};

TEST_F(SuppliersTest, CodesAreTodayAndItsSerialAndSameNamesAreAskedFor) {
    // An existing code from another day with serial 00009 does not carry into today's series,
    // which starts at 00001.
    makeSupplier(QStringLiteral("2001-01-01-00009"), QStringLiteral("옛 상사"));
    open();
    EXPECT_EQ(w->windowTitle(), QStringLiteral("부품매입처 등록"));
    QSignalSpy lists(&qz::db::TableChanges::instance(), &qz::db::TableChanges::tablesChanged);
    add(QStringLiteral("한빛부품"), QStringLiteral("02-111-2222"));
    add(QStringLiteral("두리상사"));
    EXPECT_TRUE(shown().isEmpty()) << shown().join(u'|').toStdString();
    EXPECT_EQ(suppliers(), (QStringList{QStringLiteral("2001-01-01-00009|옛 상사|"), today() + QStringLiteral("-00001|한빛부품|02-111-2222"),
                                        today() + QStringLiteral("-00002|두리상사|")}));
    EXPECT_EQ(w->CodeEdit->text(), today() + QStringLiteral("-00002"));
    EXPECT_EQ(w->GridUpChe->currentKey(), today() + QStringLiteral("-00002"));
    // Two adds give two change notices.
    EXPECT_EQ(lists.count(), 2);

    // The same phone number under another name: asked, No writes nothing.
    script.queueNo();
    add(QStringLiteral("새상사"), QStringLiteral("02-111-2222"));
    EXPECT_EQ(shown(), QStringList{QStringLiteral("동일한 매입처가 이미 있습니다. 신규 등록할까요?\r매입처명:한빛부품, 전화번호:02-111-2222")});
    EXPECT_EQ(MessageBox::Script::shown().first().caption, QStringLiteral("질문"));
    EXPECT_EQ(suppliers().size(), 3);
    // The same name with an empty phone asks by the name; Yes stores a second one.
    MessageBox::Script::clear();
    // With no phone, the duplicate check goes by name. Yes stores a second 두리상사 with serial 00003.
    script.queueYes();
    add(QStringLiteral("두리상사"));
    EXPECT_EQ(shown().size(), 1);
    EXPECT_EQ(suppliers().last(), today() + QStringLiteral("-00003|두리상사|"));

    // Fields hold what their columns hold.
    type(w->KeraeEdit, QString(16, u'가'));
    EXPECT_EQ(w->KeraeEdit->text(), QString(15, u'가'));
    type(w->EtcEdit, QString(60, u'나'));
    EXPECT_EQ(w->EtcEdit->text(), QString(50, u'나'));
}

// Each entry field goes into its own column, trimmed, when added and when changed.
TEST_F(SuppliersTest, EveryFieldIsWrittenIntoItsOwnColumn) {
    // Each entry pairs a member pointer to a line edit with its column, an added value and a
    // changed value. The added name is padded with spaces to show the trimming.
    const struct {
        QLineEdit *TFmUpChe::*edit;
        const char *column, *added, *changed;
    } fields[] = {
        {&TFmUpChe::KeraeEdit, "CUSTCOM", " 가나부품 ", "가나부품"},
        {&TFmUpChe::EdOfficeTel, "TEL", "02-1", "031-1"},
        {&TFmUpChe::EdOfficeFax, "FAX", "02-2", "031-2"},
        {&TFmUpChe::JusoEdit1, "ADDR", "서울", "부산"},
        {&TFmUpChe::EtcEdit, "CUSTINFO", "기타1", "기타2"},
    };
    QStringList columns;
    for (const auto &f : fields) columns << QString::fromLatin1(f.column);
    // Selects the columns in the table's order, so the one pipe-joined row lines up with the
    // expected row built from the same table.
    const auto stored = [&] { return column(QStringLiteral("select %1 from BupumCom").arg(columns.join(QStringLiteral(", ")))); };
    // fill and expected both take a chooser of value, so one table serves both the add and the
    // change.
    const auto fill = [&](auto value) {
        for (const auto &f : fields) type(w->*f.edit, QString::fromUtf8(value(f)));
    };
    const auto expected = [&](auto value) {
        QStringList row;
        for (const auto &f : fields) row << QString::fromUtf8(value(f)).trimmed();
        return QStringList{row.join(u'|')};
    };
    open();
    click(w->BtnClear);
    fill([](const auto &f) { return f.added; });
    click(w->AddBtn);
    EXPECT_TRUE(shown().isEmpty()) << shown().join(u'|').toStdString();
    EXPECT_EQ(stored(), expected([](const auto &f) { return f.added; }));

    // The change is reached by finding the supplier by name, which loads it, before SaveBtn is
    // pressed.
    type(w->EdSearUpChe, QStringLiteral("가나"));
    QTest::keyClick(w->EdSearUpChe, Qt::Key_Return);
    fill([](const auto &f) { return f.changed; });
    click(w->SaveBtn);
    EXPECT_TRUE(shown().isEmpty()) << shown().join(u'|').toStdString();
    EXPECT_EQ(stored(), expected([](const auto &f) { return f.changed; }));
}

TEST_F(SuppliersTest, AChangeWritesTheSupplierLoadedWhereverTheListStands) {
    makeSupplier(QStringLiteral("2026-03-01-00001"), QStringLiteral("가나부품"));
    makeSupplier(QStringLiteral("2026-03-01-00002"), QStringLiteral("다라부품"));
    open();
    // Two refusals with nothing loaded: first the empty name, then, once a name is typed, the
    // request to choose a row.
    click(w->SaveBtn);
    type(w->KeraeEdit, QStringLiteral("아무개"));
    click(w->SaveBtn);
    EXPECT_EQ(shown(), (QStringList{QStringLiteral("매입처명 누락이 되어 있습니다."), QStringLiteral("수정할 자료내역을 선택해 주십시오")}))
        << "nothing loaded yet";
    MessageBox::Script::clear();

    // Find by the beginning of the name loads it.
    type(w->EdSearUpChe, QStringLiteral("가나"));
    QTest::keyClick(w->EdSearUpChe, Qt::Key_Return);
    EXPECT_EQ(w->CodeEdit->text(), QStringLiteral("2026-03-01-00001"));
    // 부품 appears in both names but begins neither, so the find loads nothing new and 00001 stays.
    type(w->EdSearUpChe, QStringLiteral("부품"));
    QTest::keyClick(w->EdSearUpChe, Qt::Key_Return);
    EXPECT_EQ(w->CodeEdit->text(), QStringLiteral("2026-03-01-00001")) << "the text must begin the name";

    // Moving the list to 00002 does not load it. The save writes to 00001, the supplier whose
    // fields are loaded, and the list returns to it.
    w->GridUpChe->locateKey(QStringLiteral("2026-03-01-00002"));
    type(w->KeraeEdit, QStringLiteral("가나부품상사"));
    type(w->EdOfficeFax, QStringLiteral("02-333-4444"));
    click(w->SaveBtn);
    EXPECT_TRUE(shown().isEmpty()) << shown().join(u'|').toStdString();
    EXPECT_EQ(column(QStringLiteral("select CUSTNO, CUSTCOM, FAX from BupumCom order by CUSTNO")),
              (QStringList{QStringLiteral("2026-03-01-00001|가나부품상사|02-333-4444"), QStringLiteral("2026-03-01-00002|다라부품|")}));
    EXPECT_EQ(w->GridUpChe->currentKey(), QStringLiteral("2026-03-01-00001"));

    // Deleted: the next one is loaded.
    w->GridUpChe->locateKey(QStringLiteral("2026-03-01-00002"));
    script.queueYes();
    // After the delete, the remaining supplier is loaded.
    click(w->DelBtn);
    EXPECT_EQ(app.count(QStringLiteral("BupumCom")), 1);
    EXPECT_EQ(w->CodeEdit->text(), QStringLiteral("2026-03-01-00001"));
}

// Two PCs load the same supplier; a save or delete on one must not go over what the
// other committed since. The window's own saves never count as another PC's.
TEST_F(SuppliersTest, ASaveOrDeleteOverASupplierAnotherPcChangedSinceItWasLoadedIsRefused) {
    makeSupplier(QStringLiteral("2026-03-01-00001"), QStringLiteral("가나부품"), QStringLiteral("02-1"));
    open();
    // Each load is a fresh find, so it reads the row as it is stored now.
    const auto load = [&] {
        type(w->EdSearUpChe, QStringLiteral("가나"));
        QTest::keyClick(w->EdSearUpChe, Qt::Key_Return);
        ASSERT_EQ(w->CodeEdit->text(), QStringLiteral("2026-03-01-00001"));
    };
    const auto save = [&](const QString &tel) {
        type(w->EdOfficeTel, tel);
        MessageBox::Script::clear();
        click(w->SaveBtn);
    };
    const auto tel = [&] { return app.scalar(QStringLiteral("select TEL from BupumCom")); };
    load();
    // Two saves in a row both go through: the window's own first save does not count as another
    // PC's change.
    save(QStringLiteral("031-1001"));
    save(QStringLiteral("031-1002"));
    EXPECT_TRUE(shown().isEmpty()) << shown().join(u'|').toStdString();
    EXPECT_EQ(tel(), QStringLiteral("031-1002"));

    qz::db::Connection other;
    other.setParams(qz::test::embeddedParams(app.databaseFile()));
    other.connect();
    // The other connection changes only ADDR and, with no transaction open, commits at once.
    qz::db::Query(other, qz::db::kStatementKey, QStringLiteral("update BupumCom set ADDR='부산'")).exec();
    MessageBox::Script::clear();
    script.queueYes();
    // The delete is refused with the delete form of the changed-row message, and the row stays.
    click(w->DelBtn);
    EXPECT_TRUE(shown().contains(qz::db::RowChangedText(qz::db::RowPurpose::Delete))) << shown().join(u'|').toStdString();
    EXPECT_EQ(app.count(QStringLiteral("BupumCom")), 1);
    // A save is refused as well: it writes nothing and keeps 031-1003 in the field.
    save(QStringLiteral("031-1003"));
    EXPECT_EQ(shown(), QStringList{qz::db::RowChangedText(qz::db::RowPurpose::Change)});
    EXPECT_EQ(tel(), QStringLiteral("031-1002")) << "nothing written";
    EXPECT_EQ(w->EdOfficeTel->text(), QStringLiteral("031-1003")) << "what was typed stays";

    // Chosen again, it is saved over what the other PC wrote.
    load();
    EXPECT_EQ(w->JusoEdit1->text(), QStringLiteral("부산"));
    save(QStringLiteral("031-1004"));
    EXPECT_TRUE(shown().isEmpty()) << shown().join(u'|').toStdString();
    EXPECT_EQ(column(QStringLiteral("select TEL, ADDR from BupumCom")), QStringList{QStringLiteral("031-1004|부산")});
}

} // namespace
