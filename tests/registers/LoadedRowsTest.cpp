#include "RegisterKit.h"

#include "data/registers/CompanyRecords.h"
#include "platform/db/Connection.h"
#include "platform/db/RowVersion.h"
#include "platform/ui/MessageBox.h"
#include "registers/FmAddConsul.h"
#include "registers/FmBaljucher.h"
#include "registers/FmBusiness.h"
#include "registers/FmCarAdd.h"
#include "registers/FmCodeLists.h"
#include "registers/FmID.h"
#include "registers/FmOil.h"
#include "registers/FmUser.h"
#include "registers/FmUserList.h"
#include "registers/CarCheckPanel.h"
#include "registers/OperatorDetails.h"
#include "app/LoginState.h"
#include "support/AppFixture.h"
#include "support/TempDb.h"
#include "platform/db/key/StatementKey.h"

#include <QPushButton>
#include <QTabWidget>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using qz::ui::MessageBox;
using namespace regtest;

namespace {

// One register window with one row loaded into its fields.
struct LoadedRowsRegister {
    const char *name = "";
    QStringList seed = {};   // statements that store the row
    std::function<QWidget *()> make = {};
    std::function<void(QWidget *)> load = {};   // the row into the fields, as the user takes it
    // The field the user changes, or, for a grid cell, how he types into it and what it holds.
    std::function<QLineEdit *(QWidget *)> edit = {};
    std::function<void(QWidget *, const QString &)> typeInto = {};
    std::function<QString(QWidget *)> typed = {};
    std::function<void(QWidget *)> save = {};
    std::function<void(QWidget *)> remove = {};   // after a Yes queued; none where the window deletes no loaded row
    QString storedSql = {};   // the changed field's column of the row
    QString otherSql = {};    // another PC's change of the row
    QString countSql = {};
    bool clearsAfterSave = false;   // the fields start over after a save: the next one loads the row again
    bool loadsOnOpen = false;       // the window loads its one row when it opens
};

void PrintTo(const LoadedRowsRegister &r, std::ostream *os) { *os << r.name; }

template <class W>
W *as(QWidget *w) {
    return static_cast<W *>(w);
}

// Takes the list's first (only) row into the fields with Enter.
void chooseFirst(qz::ui::DataGrid *grid) {
    selectRow(grid, 0);
    grid->view()->setFocus();
    QTest::keyClick(grid->view(), Qt::Key_Return);
}

// The operator's first family row, as the detail grid holds it (column 4: 연락처).
DetailGrid *family(QWidget *w) { return as<TFmAddConsul>(w)->Grid_Education; }
constexpr int kFamilyTel = 4;

LoadedRowsRegister firm(const char *name, const QString &table, std::function<TFmFirmRegister *()> make) {
    const QString key = QStringLiteral(" where CUSTNO='2024-03-05-00001'");
    return {.name = name,
            .seed = {QStringLiteral("insert into %1 (CUSTNO, CARNO, TEL) values ('2024-03-05-00001', '가나건설', '02-1')").arg(table)},
            .make = [make] { return make(); },
            .load = [](QWidget *w) { chooseFirst(as<TFmFirmRegister>(w)->GridUpChe); },
            .edit = [](QWidget *w) { return as<TFmFirmRegister>(w)->EdOfficeTel; },
            .save = [](QWidget *w) { click(as<TFmFirmRegister>(w)->SaveBtn); },
            .remove = [](QWidget *w) { click(as<TFmFirmRegister>(w)->DelBtn); },
            .storedSql = QStringLiteral("select TEL from ") + table + key,
            .otherSql = QStringLiteral("update %1 set FAX='9'").arg(table) + key,
            .countSql = QStringLiteral("select count(*) from ") + table};
}

const LoadedRowsRegister kLoadedRowsRegisters[] = {
    firm("clients", QStringLiteral("Business"), [] { return new TFmBusiness; }),
    firm("partners", QStringLiteral("Baljucher"), [] { return new TFmBaljucher; }),
    {.name = "company_names",
     .seed = {QStringLiteral("insert into CarUserList (SEQNO, SANGHO, SAUPNO) values ('2024-03-05-00001', '한빛', '111-11-11111')")},
     .make = [] { return new TFmUserList; },
     .load = [](QWidget *w) { chooseFirst(as<TFmUserList>(w)->gridUserList); },
     .edit = [](QWidget *w) { return as<TFmUserList>(w)->Fields.EdTel; },
     .save = [](QWidget *w) { click(as<TFmUserList>(w)->BtnESave); },
     .remove = [](QWidget *w) { click(as<TFmUserList>(w)->BtnDel); },
     .storedSql = QStringLiteral("select TEL from CarUserList"),
     .otherSql = QStringLiteral("update CarUserList set FAX='9'"),
     .countSql = QStringLiteral("select count(*) from CarUserList")},
    {.name = "own_firm",
     .seed = {QStringLiteral("insert into CarUser (SANGHO, SAUPNO) values ('한빛중기', '606-86-12346')")},
     .make = [] { return new TFmUser; },
     .load = [](QWidget *) {},
     .edit = [](QWidget *w) { return as<TFmUser>(w)->Fields.EdTel; },
     .save = [](QWidget *w) { click(as<TFmUser>(w)->SaveButton); },
     .storedSql = QStringLiteral("select TEL from CarUser"),
     .otherSql = QStringLiteral("update CarUser set FAX='9'"),
     .countSql = QStringLiteral("select count(*) from CarUser"),
     .loadsOnOpen = true},
    {.name = "vehicles",
     .seed = {QStringLiteral("insert into Car (CARNO, CARNAME, TEL) values ('경기12가3456', '크레인', '02-1')")},
     .make = [] { return new TFmCarAdd; },
     .load = [](QWidget *w) { chooseFirst(as<TFmCarAdd>(w)->GridCar); },
     .edit = [](QWidget *w) { return as<TFmCarAdd>(w)->EdTel; },
     .save = [](QWidget *w) { click(as<TFmCarAdd>(w)->BtnESave2); },
     .remove = [](QWidget *w) { click(as<TFmCarAdd>(w)->BtnDel2); },
     .storedSql = QStringLiteral("select TEL from Car"),
     .otherSql = QStringLiteral("update Car set CARNAME='덤프'"),
     .countSql = QStringLiteral("select count(*) from Car")},
    {.name = "inspection_periods",
     .seed = {QStringLiteral("insert into Car (CARNO) values ('A-1')"),
              QStringLiteral("insert into CarCheck (SEQNO, CARNO, STARTDAY, ENDDAY, JANGSO) "
                             "values (7, 'A-1', '2026-01-01', '2026-12-31', '검사소')")},
     .make = [] { return new TFmCarAdd; },
     .load =
         [](QWidget *w) {
             selectRow(as<TFmCarAdd>(w)->GridCar, 0);
             chooseFirst(as<TFmCarAdd>(w)->Periods->GridCheck);
         },
     .edit = [](QWidget *w) { return as<TFmCarAdd>(w)->Periods->EdCheck; },
     .save = [](QWidget *w) { click(as<TFmCarAdd>(w)->Periods->BtnESave); },
     .remove = [](QWidget *w) { click(as<TFmCarAdd>(w)->Periods->BtnDel); },
     .storedSql = QStringLiteral("select JANGSO from CarCheck"),
     .otherSql = QStringLiteral("update CarCheck set ENDDAY='2026-12-30'"),
     .countSql = QStringLiteral("select count(*) from CarCheck")},
    {.name = "operators",
     .seed = {QStringLiteral("insert into CONSULTANT (CONSULNO, NAME, SCODE, USERNO) values (1, '김기사', '001', 'MASTER')")},
     .make = [] { return new TFmAddConsul; },
     .load = [](QWidget *w) { chooseFirst(as<TFmAddConsul>(w)->Grid_Consul); },
     .edit = [](QWidget *w) { return as<TFmAddConsul>(w)->Ed_Tel; },
     .save = [](QWidget *w) { click(as<TFmAddConsul>(w)->BtnESave); },
     .remove = [](QWidget *w) { click(as<TFmAddConsul>(w)->Btn_Del); },
     .storedSql = QStringLiteral("select TEL from CONSULTANT"),
     .otherSql = QStringLiteral("update CONSULTANT set HP='010-1'"),
     .countSql = QStringLiteral("select count(*) from CONSULTANT")},
    // A family row the user changes on its own: Enter in the row writes it.
    {.name = "operator_details",
     .seed = {QStringLiteral("insert into CONSULTANT (CONSULNO, NAME, SCODE, USERNO) values (1, '김기사', '001', 'MASTER')"),
              QStringLiteral("insert into EDUCATION (SEQ_ID, CONSULNO, NAME, FAMILYNAME, TEL) values (1, 1, '김기사', '김아들', '02-1')")},
     .make = [] { return new TFmAddConsul; },
     .load = [](QWidget *w) { chooseFirst(as<TFmAddConsul>(w)->Grid_Consul); },
     .typeInto =
         [](QWidget *w, const QString &text) {
             DetailGrid *grid = family(w);
             as<TFmAddConsul>(w)->PC_SubDetail->setCurrentWidget(grid);
             grid->setFocus();
             grid->setCurrentIndex(grid->model()->index(0, kFamilyTel));
             for (const QChar c : text) qz::test::typeText(QApplication::focusWidget(), QString(c));
         },
     .typed = [](QWidget *w) { return family(w)->rows()->value(0, kFamilyTel); },
     .save = [](QWidget *) { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return); },
     .remove =
         [](QWidget *w) {
             DetailGrid *grid = family(w);
             grid->setCurrentIndex(grid->model()->index(0, 0));
             click(as<TFmAddConsul>(w)->Btn_SubDel);
         },
     .storedSql = QStringLiteral("select TEL from EDUCATION"),
     .otherSql = QStringLiteral("update EDUCATION set JOB='회사원'"),
     .countSql = QStringLiteral("select count(*) from EDUCATION")},
    {.name = "user_ids",
     .seed = {QStringLiteral("insert into USERID (ID, PASS, USERNAME, GUBUN) values ('LEE', 'x', '이영희', 'A급 사용자')")},
     .make = [] { return new TFmID; },
     .load = [](QWidget *w) { chooseRow(as<TFmID>(w)->Grid_UserId, QStringLiteral("ID"), QStringLiteral("LEE")); },
     .edit = [](QWidget *w) { return as<TFmID>(w)->Ed_UserName; },
     .save = [](QWidget *w) { click(as<TFmID>(w)->BtnESave); },
     .remove =
         [](QWidget *w) {
             selectRow(as<TFmID>(w)->Grid_UserId, QStringLiteral("ID"), QStringLiteral("LEE"));
             click(as<TFmID>(w)->Btn_Del);
         },
     .storedSql = QStringLiteral("select USERNAME from USERID where ID='LEE'"),
     .otherSql = QStringLiteral("update USERID set DEPARTMENT='정비' where ID='LEE'"),
     .countSql = QStringLiteral("select count(*) from USERID"),
     .clearsAfterSave = true},
    {.name = "code_lists",
     .seed = {QStringLiteral("insert into CarRepair (DOCUMENT) values ('엔진 오일 교환')")},
     .make = [] { return new TFmBaseSet; },
     .load = [](QWidget *w) { chooseFirst(as<TFmCodeList>(w)->Grid_BaseDocu); },
     .edit = [](QWidget *w) { return as<TFmCodeList>(w)->Ed_Consul; },
     .save = [](QWidget *w) { click(as<TFmCodeList>(w)->BtnESave); },
     .remove = [](QWidget *w) { click(as<TFmCodeList>(w)->Btn_ConSulDel); },
     .storedSql = QStringLiteral("select DOCUMENT from CarRepair"),
     .otherSql = QStringLiteral("update CarRepair set DOCUMENT='미션 오일 교환'"),
     .countSql = QStringLiteral("select count(*) from CarRepair"),
     .clearsAfterSave = true},
    {.name = "repair_shops",
     .seed = {QStringLiteral("insert into CarFixCom (DOCUMENT, TEL) values ('한길정비', '02-1')")},
     .make = [] { return new TFmOil; },
     .load = [](QWidget *w) { chooseFirst(as<TFmOil>(w)->GridFixCom); },
     .edit = [](QWidget *w) { return as<TFmOil>(w)->EdFixTel; },
     .save = [](QWidget *w) { click(as<TFmOil>(w)->BtnESave_Fix); },
     .remove = [](QWidget *w) { click(as<TFmOil>(w)->BtnDel_Fix); },
     .storedSql = QStringLiteral("select TEL from CarFixCom"),
     .otherSql = QStringLiteral("update CarFixCom set ADDR='부산'"),
     .countSql = QStringLiteral("select count(*) from CarFixCom")},
};

class LoadedRowsTest : public ::testing::TestWithParam<LoadedRowsRegister> {
protected:
    void SetUp() override {
        app.loginAs(QStringLiteral("MASTER"), QStringLiteral("HI"), QStringLiteral("관리자"));
        // The inspection periods show with vehicle management.
        app.setIni(QStringLiteral("KELM.INI"), QStringLiteral("VESK"), QStringLiteral("CARMANAGE"), QStringLiteral("YES"));
        for (const QString &sql : reg().seed) app.conn().executeRaw(qz::db::kStatementKey, sql);
        other.setParams(qz::test::embeddedParams(app.databaseFile()));
        other.connect();
    }
    void TearDown() override {
        window.reset();
        EXPECT_EQ(MessageBox::Script::unscriptedQuestions(), 0);
    }

    const LoadedRowsRegister &reg() const { return GetParam(); }

    void open() {
        window.reset(reg().make());
        show(window.get());
        MessageBox::Script::clear();
    }
    void load() {
        if (reg().loadsOnOpen) open();
        else reg().load(window.get());
    }
    void typeIn(const QString &text) {
        if (reg().typeInto) reg().typeInto(window.get(), text);
        else type(reg().edit(window.get()), text);
    }
    QString typed() { return reg().typed ? reg().typed(window.get()) : reg().edit(window.get())->text(); }
    // Types the text and saves; false when the save was refused as over another PC's change.
    bool save(const QString &text) {
        typeIn(text);
        MessageBox::Script::clear();
        reg().save(window.get());
        return !MessageBox::Script::shownTexts().contains(qz::db::RowChangedText(qz::db::RowPurpose::Change));
    }
    QString stored() { return scalar(app.conn(), reg().storedSql).trimmed(); }
    QString rowCount() { return scalar(app.conn(), reg().countSql); }
    QString shown() { return MessageBox::Script::shownTexts().join(u'|'); }

    qz::test::AppFixture app;
    MessageBox::Script script;
    qz::db::Connection other;   // another PC on the same database
    std::unique_ptr<QWidget> window;
};

// Two PCs load the same row; a save or delete on one must not go over what the other
// committed since: it is refused with the message that says so, nothing is written and
// the field keeps what was typed. The window's own saves never count as another PC's.
TEST_P(LoadedRowsTest, ASaveOrDeleteOverARowAnotherPcChangedSinceItWasLoadedIsRefused) {
    open();
    load();
    ASSERT_TRUE(save(QStringLiteral("031-1001"))) << shown().toStdString();
    EXPECT_EQ(stored(), QStringLiteral("031-1001")) << shown().toStdString();
    if (reg().clearsAfterSave) load();
    ASSERT_TRUE(save(QStringLiteral("031-1002"))) << "its own save is not another PC's: " << shown().toStdString();
    EXPECT_EQ(stored(), QStringLiteral("031-1002"));
    if (reg().clearsAfterSave) load();

    // The other PC changes the row and commits; this PC still shows it as it loaded it.
    qz::db::Query(other, qz::db::kStatementKey, reg().otherSql).exec();
    const QString theirs = stored();
    if (reg().remove) {
        const QString before = rowCount();
        MessageBox::Script::queueYes();
        reg().remove(window.get());
        EXPECT_TRUE(MessageBox::Script::shownTexts().contains(qz::db::RowChangedText(qz::db::RowPurpose::Delete)))
            << shown().toStdString();
        EXPECT_EQ(rowCount(), before) << "nothing deleted";
    }
    EXPECT_FALSE(save(QStringLiteral("031-1003"))) << shown().toStdString();
    EXPECT_EQ(stored(), theirs) << "nothing written";
    EXPECT_EQ(typed(), QStringLiteral("031-1003")) << "what was typed stays";

    // Chosen again with no search in between (the refusals read the list again), the
    // row is saved over what the other PC wrote.
    load();
    ASSERT_TRUE(save(QStringLiteral("031-1004"))) << shown().toStdString();
    EXPECT_EQ(stored(), QStringLiteral("031-1004"));
}

// Each refusal on its own reads the list again: the row chosen next is the other PC's
// version, so the next save, or the next delete, goes through without a search.
TEST_P(LoadedRowsTest, AfterARefusalTheRowChosenAgainIsTheOtherPcsVersion) {
    const auto otherPcChanges = [this] { qz::db::Query(other, qz::db::kStatementKey, reg().otherSql).exec(); };
    open();
    load();
    otherPcChanges();
    ASSERT_FALSE(save(QStringLiteral("031-1003"))) << shown().toStdString();
    load();
    ASSERT_TRUE(save(QStringLiteral("031-1004"))) << "refused again: the list was not read again: " << shown().toStdString();
    EXPECT_EQ(stored(), QStringLiteral("031-1004"));
    if (!reg().remove) return;

    if (reg().clearsAfterSave) load();
    otherPcChanges();
    const QString before = rowCount();
    MessageBox::Script::clear();
    MessageBox::Script::queueYes();
    reg().remove(window.get());
    ASSERT_TRUE(MessageBox::Script::shownTexts().contains(qz::db::RowChangedText(qz::db::RowPurpose::Delete)))
        << shown().toStdString();
    ASSERT_EQ(rowCount(), before);
    load();
    MessageBox::Script::clear();
    MessageBox::Script::queueYes();
    reg().remove(window.get());
    EXPECT_EQ(rowCount().toInt(), before.toInt() - 1) << "refused again: the list was not read again: " << shown().toStdString();
}

// Two PCs open the own firm before it was ever saved, both on an empty table: the first
// save adds the row, and the other's, which saw no row either, is refused as a save over
// a changed row is, keeping what was typed. Opened again, the window saves over that row.
TEST(OwnFirmFirstSave, TheSecondPcToSaveTheFirstRecordIsRefused) {
    qz::test::AppFixture app;
    MessageBox::Script script;
    app.loginAs(QStringLiteral("MASTER"), QStringLiteral("HI"));
    qz::db::Connection other;   // another PC on the same database
    other.setParams(qz::test::embeddedParams(app.databaseFile()));
    other.connect();
    const auto storedFirm = [&] {
        return scalar(app.conn(), QStringLiteral("select count(*) from CarUser")) + u'|' +
               scalar(app.conn(), QStringLiteral("select SANGHO from CarUser")).trimmed();
    };

    auto here = std::make_unique<TFmUser>();
    show(here.get());
    ASSERT_TRUE(here->Fields.EdSangHo->text().isEmpty());
    // The other PC's window found the table empty too, and saves first.
    {
        qz::db::Transaction t(other);
        CompanyRecord theirs;
        theirs.tradeName = QStringLiteral("두리중기");
        theirs.registrationNo = QStringLiteral("111-11-11111");
        SetOwnFirm(other, theirs, qz::db::RowVersion::none());
        t.commit();
    }
    MessageBox::Script::clear();
    type(here->Fields.EdSangHo, QStringLiteral("한빛중기"));
    type(here->Fields.EdNum, QStringLiteral("606-86-12346"));
    click(here->SaveButton);
    EXPECT_EQ(MessageBox::Script::shownTexts(), QStringList{qz::db::RowChangedText(qz::db::RowPurpose::Change)});
    EXPECT_EQ(storedFirm(), QStringLiteral("1|두리중기")) << "nothing written";
    EXPECT_EQ(here->Fields.EdSangHo->text(), QStringLiteral("한빛중기")) << "what was typed stays";

    here = std::make_unique<TFmUser>();
    show(here.get());
    EXPECT_EQ(here->Fields.EdSangHo->text(), QStringLiteral("두리중기"));
    for (const QString &name : {QStringLiteral("한빛중기"), QStringLiteral("한빛중기(주)")}) {
        MessageBox::Script::clear();
        type(here->Fields.EdSangHo, name);
        click(here->SaveButton);
        EXPECT_EQ(MessageBox::Script::shownTexts(), QStringList{QStringLiteral("자료를 저장 하였습니다.")});
        EXPECT_EQ(storedFirm(), QStringLiteral("1|") + name);
    }
}

INSTANTIATE_TEST_SUITE_P(Registers, LoadedRowsTest, ::testing::ValuesIn(kLoadedRowsRegisters),
                         [](const ::testing::TestParamInfo<LoadedRowsRegister> &info) { return std::string(info.param.name); });

} // namespace
