// Every text box a user types into is limited to the CP949 bytes of the column it
// is stored in or compared with: text past it is refused as it is typed, instead of
// reaching the database and coming back as the engine's "string right truncation".

#include "platform/db/Cp949.h"
#include "platform/db/Query.h"
#include "platform/ui/ByteLimit.h"
#include "platform/ui/DateEdit.h"
#include "platform/ui/DecimalEdit.h"
#include "platform/ui/ItemCombo.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/MoneyEdit.h"
#include "app/WindowOpen.h"
#include "shell/FmLogIn.h"
#include "shell/WindowTable.h"
#include "support/AppFixture.h"
#include "support/Typing.h"
#include "platform/db/key/StatementKey.h"

#include <QAbstractSpinBox>
#include <QRegularExpressionValidator>
#include <QSet>
#include <QComboBox>
#include <QLineEdit>
#include <QPointer>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

namespace {

struct Window {
    QString name;
    // Makes the window as the window table's opener would, or directly for the login.
    std::function<QWidget *()> make;
};

// What a window needs from its opener to show as a user has it, where the opener's
// defaults do not do: the photo manager shows one vehicle.
qz::app::WindowArgs openingArgs(const QString &className) {
    // Every other window opens with empty arguments and so takes the opener's defaults.
    if (className == QLatin1String("TFmThumbs")) return {{QStringLiteral("carNo"), QStringLiteral("경기12가3456")}};
    return {};
}

// Why a text box needs no column's limit.
const char *const kPassword = "a password: only its hash is stored";
const char *const kBoardNote = "a note added to the status board, a text of no fixed width";
const char *const kRegistrationNumber = "a registration number: checked as one before it is saved or searched";
const char *const kFindInList = "finds a row among those the window shows; never sent to the database";
const char *const kBackupYear = "the year of a backup folder, four digits";

// A text box and what limits it: "TABLE.COLUMN" (its width in bytes is read from
// the database), or a reason it needs no column's limit.
struct Box {
    // The window's class name, compared exactly as written with the window table's class names.
    const char *window;
    // The box's object name, or the combo box's name plus ".edit" for a combo's unnamed line edit,
    // as nameOf builds it.
    const char *edit;
    // A column may limit several boxes, such as a search box and the edit box of the same field.
    const char *column;   // nullptr: `why` says why no column limits it
    const char *why = nullptr;
};

// Every text box textBoxes finds must have a row here, and every row must match a box that
// textBoxes finds. A row for a box that is read-only, hidden or renamed fails the final loop.
const Box kBoxes[] = {
    {"TFmLogIn", "Ed_id", "USERID.ID"},
    {"TFmLogIn", "Ed_Pass", nullptr, kPassword},
    {"TFmOil", "EdFixCom", "CARFIXCOM.DOCUMENT"},
    {"TFmOil", "EdFixTel", "CARFIXCOM.TEL"},
    {"TFmOil", "EdFixAddr", "CARFIXCOM.ADDR"},
    {"TFmOil", "EdOilCom", "CAROILCOM.DOCUMENT"},
    {"TFmOil", "EdOilTel", "CAROILCOM.TEL"},
    {"TFmOil", "EdOilAddr", "CAROILCOM.ADDR"},
    {"TFmOil", "EdOil", "OIL.OIL"},
    {"TFmBaljucher", "EdSearUpChe", "BALJUCHER.CARNO"},
    {"TFmBaljucher", "KeraeEdit", "BALJUCHER.CARNO"},
    {"TFmBaljucher", "EdOfficeTel", "BALJUCHER.TEL"},
    {"TFmBaljucher", "EdOfficeFax", "BALJUCHER.FAX"},
    {"TFmBaljucher", "EdSaJang", "BALJUCHER.NAME"},
    {"TFmBaljucher", "NumEdit", "BALJUCHER.SAUPJANO"},
    {"TFmBaljucher", "EdMail", "BALJUCHER.EMAIL"},
    {"TFmBaljucher", "UpTaeEdit", "BALJUCHER.UPTE"},
    {"TFmBaljucher", "UpJongEdit", "BALJUCHER.JONGMOK"},
    {"TFmBaljucher", "edEtcTel", "BALJUCHER.ETCTEL"},
    {"TFmBaljucher", "JusoEdit1", "BALJUCHER.ADDR"},
    {"TFmBaljucher", "edManager", "BALJUCHER.MANAGER"},
    {"TFmBaljucher", "EtcEdit", "BALJUCHER.COMMENT"},
    {"TFmBusiness", "EdSearUpChe", "BUSINESS.CARNO"},
    {"TFmBusiness", "KeraeEdit", "BUSINESS.CARNO"},
    {"TFmBusiness", "EdOfficeTel", "BUSINESS.TEL"},
    {"TFmBusiness", "EdOfficeFax", "BUSINESS.FAX"},
    {"TFmBusiness", "EdSaJang", "BUSINESS.NAME"},
    {"TFmBusiness", "NumEdit", "BUSINESS.SAUPJANO"},
    {"TFmBusiness", "EdMail", "BUSINESS.EMAIL"},
    {"TFmBusiness", "UpTaeEdit", "BUSINESS.UPTE"},
    {"TFmBusiness", "UpJongEdit", "BUSINESS.JONGMOK"},
    {"TFmBusiness", "edEtcTel", "BUSINESS.ETCTEL"},
    {"TFmBusiness", "JusoEdit1", "BUSINESS.ADDR"},
    {"TFmBusiness", "edManager", "BUSINESS.MANAGER"},
    {"TFmBusiness", "EtcEdit", "BUSINESS.COMMENT"},
    {"TFmUser", "EdSangHo", "CARUSER.SANGHO"},
    {"TFmUser", "EdNum", "CARUSER.SAUPNO"},
    {"TFmUser", "EdName", "CARUSER.DAEPYO"},
    {"TFmUser", "EdBeobInNo", "CARUSER.BEONINNO"},
    {"TFmUser", "EdTel", "CARUSER.TEL"},
    {"TFmUser", "EdFax", "CARUSER.FAX"},
    {"TFmUser", "EdZip", "CARUSER.ZIPCODE"},
    {"TFmUser", "EdJuso1", "CARUSER.JUSO1"},
    {"TFmUser", "EdUpTae", "CARUSER.UPTAE"},
    {"TFmUser", "EdJongMok", "CARUSER.JONGMOK"},
    {"TFmUser", "EdJuSo2", "CARUSER.JUSO2"},
    {"TFmUserList", "EdSangHo", "CARUSERLIST.SANGHO"},
    {"TFmUserList", "EdNum", "CARUSERLIST.SAUPNO"},
    {"TFmUserList", "EdName", "CARUSERLIST.DAEPYO"},
    {"TFmUserList", "EdBeobInNo", "CARUSERLIST.BEONINNO"},
    {"TFmUserList", "EdTel", "CARUSERLIST.TEL"},
    {"TFmUserList", "EdFax", "CARUSERLIST.FAX"},
    {"TFmUserList", "EdZip", "CARUSERLIST.ZIPCODE"},
    {"TFmUserList", "EdJuso1", "CARUSERLIST.JUSO1"},
    {"TFmUserList", "EdUpTae", "CARUSERLIST.UPTAE"},
    {"TFmUserList", "EdJongMok", "CARUSERLIST.JONGMOK"},
    {"TFmUserList", "EdJuSo2", "CARUSERLIST.JUSO2"},
    {"TFmID", "Ed_Id", "USERID.ID"},
    {"TFmID", "Ed_PassWord1", nullptr, kPassword},
    {"TFmID", "Ed_PassWord2", nullptr, kPassword},
    {"TFmID", "Ed_UserName", "USERID.USERNAME"},
    {"TFmID", "CBox_DePartMent.edit", "USERID.DEPARTMENT"},
    {"TFmCarGubun", "Ed_Consul", "CARGUBUN.GUBUN"},
    {"TFmBaseSet", "Ed_Consul", "CARREPAIR.DOCUMENT"},
    {"TFmCarFeeList", "Ed_Consul", "CARFEELIST.FEELIST"},
    {"TFmCarPayList", "Ed_Consul", "CARPAYLIST.FEELIST"},
    {"TFmCarAdd", "CarNoBox", "CAR.CARNO"},
    {"TFmCarAdd", "EdCarNo", "CAR.CARNO"},
    {"TFmCarAdd", "EdWorkSpot", "CAR.WORKSPOT"},
    {"TFmCarAdd", "edSangHo", "CAR.SANGHO"},
    {"TFmCarAdd", "edBoss", "CAR.BOSS"},
    {"TFmCarAdd", "EdBizNo", "CAR.BIZNO"},
    {"TFmCarAdd", "EdUpTe", "CAR.UPTE"},
    {"TFmCarAdd", "edJongMok", "CAR.JONGMOK"},
    {"TFmCarAdd", "EdTel", "CAR.TEL"},
    {"TFmCarAdd", "EdJuminNo", "CAR.JUMINNO"},
    {"TFmCarAdd", "EdCarName", "CAR.CARNAME"},
    {"TFmCarAdd", "edLoad", "CAR.LOAD"},
    {"TFmCarAdd", "edTon", "CAR.TON"},
    {"TFmCarAdd", "EdCarYear", "CAR.CARYEAR"},
    {"TFmCarAdd", "EdCharDae", "CAR.CHARDAENO"},
    {"TFmCarAdd", "edNotify", "CAR.CNOTIFY"},
    {"TFmCarAdd", "edCarJu", "CAR.CARJU"},
    {"TFmCarAdd", "edHomeTax", "CAR.HOMETAX"},
    {"TFmCarAdd", "edNapSend", "CAR.NAPSEND"},
    {"TFmCarAdd", "EdUseJuso1", "CAR.USEJUSO1"},
    {"TFmCarAdd", "EdUseJuso2", "CAR.USEJUSO2"},
    {"TFmCarAdd", "edETc", "CAR.ETC"},
    {"TFmCarAdd", "EdCheck", "CARCHECK.JANGSO"},
    {"TfmCarMemo", "Edit1", nullptr, kBoardNote},
    {"TFmAddConsul", "Ed_SeName", "CONSULTANT.NAME"},
    {"TFmAddConsul", "Ed_Name", "CONSULTANT.NAME"},
    {"TFmAddConsul", "Ed_JikWi", "CONSULTANT.JIKWI"},
    {"TFmAddConsul", "Ed_Part", "CONSULTANT.DEPART"},
    {"TFmAddConsul", "Me_JuMinNo", "CONSULTANT.JUMINNO"},
    {"TFmAddConsul", "Ed_Tel", "CONSULTANT.TEL"},
    {"TFmAddConsul", "Ed_Hp", "CONSULTANT.HP"},
    {"TFmAddConsul", "CBox_Sosok", "CONSULTANT.STARTDAY"},
    {"TFmAddConsul", "Ed_License", "CONSULTANT.LICENSENO"},
    {"TFmAddConsul", "Ed_LicenseKind", "CONSULTANT.LICENSEKIND"},
    {"TFmAddConsul", "Ed_Email", "CONSULTANT.EMAIL"},
    {"TFmAddConsul", "JusoEdit1", "CONSULTANT.ADDR"},
    {"TFmAddConsul", "EtcEdit1", "CONSULTANT.MEMO"},
    {"TFmFixPrint", "EdCarNo", "CARMILE.CARNO"},
    {"TFmFixPrint", "EdCarUser", "CARMILE.WORKMAN"},
    {"TFmFixPrint", "EdBusiness", "CARMILE.ENTERNAME"},
    {"TFmFixPrint", "EdJobSpot", "CARMILE.JOBSPOT"},
    {"TMainForm", "p_name", "PRODUCT.P_NAME"},
    {"TMainForm", "p_spec", "PRODUCT.P_SPEC"},
    {"TMainForm", "t_cust.edit", "TAXMAIN.T_COMPANY"},
    {"TMainForm", "t1_number.edit", nullptr, kRegistrationNumber},
    {"TMainForm", "T_NUMBER.edit", nullptr, kRegistrationNumber},
    {"TMainForm", "t_book1", "TAXMAIN.T_BOOK1"},
    {"TMainForm", "t_book2", "TAXMAIN.T_BOOK2"},
    {"TMainForm", "t_book3", "TAXMAIN.T_BOOK3"},
    {"TMainForm", "t1_company", "TAXMAIN.T1_COMPANY"},
    {"TMainForm", "t1_president", "TAXMAIN.T1_PRESIDENT"},
    {"TMainForm", "t1_address", "TAXMAIN.T1_ADDRESS"},
    {"TMainForm", "t1_upte", "TAXMAIN.T1_UPTE"},
    {"TMainForm", "t1_jongmok", "TAXMAIN.T1_JONGMOK"},
    {"TMainForm", "t_company", "TAXMAIN.T_COMPANY"},
    {"TMainForm", "t_president", "TAXMAIN.T_PRESIDENT"},
    {"TMainForm", "t_address", "TAXMAIN.T_ADDRESS"},
    {"TMainForm", "t_upte", "TAXMAIN.T_UPTE"},
    {"TMainForm", "t_jongmok", "TAXMAIN.T_JONGMOK"},
    {"TMainForm", "t_remark", "TAXMAIN.T_REMARK"},
    {"TMainForm", "t_11", "TAXMAIN.T_11"},
    {"TMainForm", "t_12", "TAXMAIN.T_12"},
    {"TMainForm", "t_13", "TAXMAIN.T_13"},
    {"TMainForm", "t_21", "TAXMAIN.T_21"},
    {"TMainForm", "t_22", "TAXMAIN.T_22"},
    {"TMainForm", "t_23", "TAXMAIN.T_23"},
    {"TMainForm", "t_31", "TAXMAIN.T_31"},
    {"TMainForm", "t_32", "TAXMAIN.T_32"},
    {"TMainForm", "t_33", "TAXMAIN.T_33"},
    {"TMainForm", "t_41", "TAXMAIN.T_41"},
    {"TMainForm", "t_42", "TAXMAIN.T_42"},
    {"TMainForm", "t_43", "TAXMAIN.T_43"},
    {"TFmCarRunEdit", "EdEnterName", "CARMILE.ENTERNAME"},
    {"TFmCarRunEdit", "edTon", "CARMILE.TON"},
    {"TFmCarRunEdit", "EdJobSpot", "CARMILE.JOBSPOT"},
    {"TFmCarRunEdit", "EdJobDetail", "CARMILE.JOBDETAIL"},
    {"TFmCarRunEdit", "EdCarNo", "CARMILE.CARNO"},
    {"TFmCarRunEdit", "edWorkMan", "CARMILE.WORKMAN"},
    {"TFmCarRunEdit", "edBalju", "CARMILE.BALJUCH"},
    {"TFmCarRunEdit", "edSmBigo", "CARMILE.SMBIGO"},
    {"TFmCarRunEdit", "cbJobTime.edit", "CARMILE.JOBTIME"},
    {"TFmCarRun", "EdEnterName", "CARMILE.ENTERNAME"},
    {"TFmCarRun", "edTon", "CARMILE.TON"},
    {"TFmCarRun", "EdJobSpot", "CARMILE.JOBSPOT"},
    {"TFmCarRun", "EdJobDetail", "CARMILE.JOBDETAIL"},
    {"TFmCarRun", "EdCarNo", "CARMILE.CARNO"},
    {"TFmCarRun", "edWorkMan", "CARMILE.WORKMAN"},
    {"TFmCarRun", "edBalju", "CARMILE.BALJUCH"},
    {"TFmCarRun", "edSmBigo", "CARMILE.SMBIGO"},
    {"TFmCarRun", "cbJobTime.edit", "CARMILE.JOBTIME"},
    {"TFMBupumInOutSt", "JePumCodeEdit", "BUPUM.SCODE"},
    {"TFMBupumInOutSt", "JePumEdit", "BUPUM.SNAME"},
    {"TFmCodeAdd", "EdBupumClass", "BUPUMCLASS.BUPUMCLASS"},
    {"TFmPumMok", "SearchEdit", "BUPUM.SNAME"},
    {"TFmPumMok", "CodeEdit", "BUPUM.SCODE"},
    {"TFmPumMok", "SangPumEdit", "BUPUM.SNAME"},
    {"TFmPumMok", "RuleEdit", "BUPUM.SSIZE"},
    {"TFmPumMok", "CbBuyer.edit", "BUPUM.GUIPCHER"},
    {"TFmUpChe", "KeraeEdit", "BUPUMCOM.CUSTCOM"},
    {"TFmUpChe", "EdOfficeTel", "BUPUMCOM.TEL"},
    {"TFmUpChe", "EdOfficeFax", "BUPUMCOM.FAX"},
    {"TFmUpChe", "JusoEdit1", "BUPUMCOM.ADDR"},
    {"TFmUpChe", "EtcEdit", "BUPUMCOM.CUSTINFO"},
    {"TFmUpChe", "EdSearUpChe", "BUPUMCOM.CUSTCOM"},
    {"TFMJubsu", "EdBupum", "BUPUM.SNAME"},
    {"TFMJubsu", "EdMaeipCom", "BUPUMCOM.CUSTCOM"},
    {"TFMKeoRaeNaeYeok", "KeoRaeEdit", "BUPUMCOM.CUSTCOM"},
    {"TFMKeoRaeNaeYeok", "UpCherEdit", "BUPUMCOM.CUSTCOM"},
    {"TFMKeoRaeNaeYeok", "JePumCodeEdit", "BUPUM.SCODE"},
    {"TFMKeoRaeNaeYeok", "JePumEdit", "BUPUM.SNAME"},
    {"TFMBupumState", "JePumCodeEdit", "BUPUM.SCODE"},
    {"TFMBupumState", "JePumEdit", "BUPUM.SNAME"},
    {"TFMBupumState", "EdCarNo", "CAR.CARNO"},
    {"TFMBupumState", "EdCarName", "CAR.CARNAME"},
    {"TFmJaeKo", "SearchEdit", nullptr, kFindInList},
    {"TFmTotal", "SearchEdit", nullptr, kFindInList},
    {"TFmTotalSupply", "SearchEdit", nullptr, kFindInList},
    {"TFmTotalYong", "SearchEdit", nullptr, kFindInList},
    {"TFmTotalBiz", "SearchEdit", nullptr, kFindInList},
    {"TFmTotalBizSupp", "SearchEdit", nullptr, kFindInList},
    {"TFmCarYong", "EdCarNo", "BALJUCHER.CARNO"},
    {"TFmCarYong", "EdEnterName", "CARYONG.ENTERNAME"},
    {"TFmCarYong", "edBiGo", "CARYONG.BIGO"},
    {"TFmCarSupply", "EdCarNo", "CAR.CARNO"},
    {"TFmCarSupply", "EdEnterName", "CARSUPPLY.ENTERNAME"},
    {"TFmCarSupply", "edBiGo", "CARSUPPLY.BIGO"},
    {"TFmCarAcc", "EdCarNo", "BUSINESS.CARNO"},
    {"TFmCarAcc", "edBiGo", "CARACC.BIGO"},
    {"TFmCarAccTot", "EdCarNo", "BUSINESS.CARNO"},
    {"TFmCarPay", "EdCarNumber", "CAR.CARNO"},
    {"TFmCarPay", "EdCarNo", "CARPAY.CARNO"},
    {"TFmCarPay", "EdCarName", "CARPAY.CARNAME"},
    {"TFmCarPay", "EdFeeContent", "CARPAY.FEECONTENT"},
    {"TFmCarPay", "EdMemo", "CARPAY.FEEMEMO"},
    {"TFMCarTotStatus", "EdCarNo", "CAR.CARNO"},
    {"TFMCarTotStatus", "EdCarName", "CAR.CARNAME"},
    {"TFmCarFee", "EdCarNo", "CARFEE.CARNO"},
    {"TFmCarFee", "EdCarName", "CARFEE.CARNAME"},
    {"TFmCarFee", "EdFeeContent", "CARFEE.FEECONTENT"},
    {"TFmCarFee", "EdMemo", "CARFEE.FEEMEMO"},
    {"TFmCarFeeCalc", "EdCarNo", "CAR.CARNO"},
    {"TFmCarFeeCalc", "EdCarName", "CAR.CARNAME"},
    {"TFmCarFeeCalc", "EdCarUser", "CARREPAIR.DOCUMENT"},
    {"TFmCarFeeCalc", "EdCarFixCom", "CARFIX.FIXCOMPANY"},
    {"TFmCarFix", "EdCarNo", "CARFIX.CARNO"},
    {"TFmCarFix", "EdCarName", "CARFIX.CARNAME"},
    {"TFmCarFix", "EdSuRi", "CARFIX.FIXCOMPANY"},
    {"TFmCarFix", "EdBiGo", "CARFIX.BIGO"},
    {"TFmCarFix", "UpCherEdit", "CARREPAIR.DOCUMENT"},
    {"TFmBoHeom", "EdCarNo", "BOHEOM.CARNO"},
    {"TFmBoHeom", "EdCarName", "CAR.CARNAME"},
    {"TFmBoHeom", "EdInSuNo", "BOHEOM.INSUNO"},
    {"TFmBoHeom", "EdInSuCompany", "BOHEOM.INSUCOMPANY"},
    {"TFmBoHeom", "EdInSuUser", "BOHEOM.INSUUSER"},
    {"TFmBoHeom", "EdInSuTel", "BOHEOM.INSUTEL"},
    {"TFmBoHeom", "EdGyeYakJa", "BOHEOM.GYEYAKJA"},
    {"TFmBoHeom", "EdGyeYakJaNo", "BOHEOM.GYEYAKJANO"},
    {"TFmBoHeom", "EdPiBoHeomJa", "BOHEOM.PIBOHEOMJA"},
    {"TFmBoHeom", "EdPiBoHeomJaNo", "BOHEOM.PIBOHEOMJANO"},
    {"TFmBoHeom", "EdZipCode", "BOHEOM.ZIPCODE"},
    {"TFmBoHeom", "EdJuSo", "BOHEOM.JUSO"},
    {"TFmBoHeom", "MeStart", "BOHEOM.GIGANTIME1"},
    {"TFmBoHeom", "MeEnd", "BOHEOM.GIGANTIME2"},
    {"TFmBoHeom", "EdBiGo2", "BOHEOM.BIGO2"},
    {"TFmBoHeom", "EdBiGo", "NABBUKEUM.BIGO"},
    {"TFmBoHeom", "EdMemo", "NABBUKEUM.BIGO"},
    {"TFmCarAlarm", "EdAlarmName", "CARALARM.ALARMNAME"},
    {"TFmCarOil", "EdCarNo", "CAROIL.CARNO"},
    {"TFmCarOil", "EdCarName", "CAROIL.CARNAME"},
    {"TFmCarOil", "EdCarOil", "CAROIL.CAROIL"},
    {"TFmCarOil", "EdCarOilCom", "CAROIL.OILCOMPANY"},
    {"TFmAlArmAdd", "EdAlarmName", "ALARM.ALARMNAME"},
    {"TFmBackup", "Me_Year", nullptr, kBackupYear},
    {"TFMBupum", "EdBupum", "BUPUM.SNAME"},
    {"TFmThumbs", "Ed_Bigo", "SAJIN.FILEMEMO"},
};

class EditLimitsTest : public ::testing::Test {
protected:
    // Every window is made after this login, as it would be in use.
    void SetUp() override { app.loginAs(QStringLiteral("KIM"), QStringLiteral("HI")); }

    // Bytes of a text column, from the database's own description of it.
    int columnBytes(const QString &tableDotColumn) {
        // "CAR.CARNO" gives CAR and CARNO. With no dot, the column part is empty and the lookup
        // finds nothing.
        const QStringList parts = tableDotColumn.split(u'.');
        qz::db::Query q(app.conn(), qz::db::kStatementKey, QStringLiteral(
            "select f.rdb$field_length from rdb$relation_fields rf join rdb$fields f on f.rdb$field_name=rf.rdb$field_source "
            "where rf.rdb$relation_name=:T and rf.rdb$field_name=:C"));
        // Both names are uppercased, since Firebird stores unquoted names in upper case in its
        // system tables.
        q.bind(QStringLiteral("T"), parts.value(0).toUpper()).bind(QStringLiteral("C"), parts.value(1).toUpper());
        q.open();
        // -1 when the table or column does not exist. The test then fails on ASSERT_GT, naming the
        // column.
        return q.isEmpty() ? -1 : int(q.field(0).asInt());
    }

    qz::test::AppFixture app;
    qz::ui::MessageBox::Script script;
};

// The bytes the box lets the user type, or -1 when nothing holds it to a width. A box
// that takes only ASCII (an input mask, a pattern of digits) counts its characters.
int limitOf(const QLineEdit *edit) {
    // A byte limit reports its own width in bytes.
    if (const auto *v = qobject_cast<const qz::ui::ByteLimitValidator *>(edit->validator())) return v->maxBytes();
    // A mask or pattern lets in only ASCII, one byte per character, so maxLength is the width in
    // bytes. A box with only maxLength and no validator counts as unlimited.
    if (!edit->inputMask().isEmpty() || qobject_cast<const QRegularExpressionValidator *>(edit->validator()))
        return edit->maxLength();
    return -1;
}

// The boxes a user types text into: not numbers, dates or amounts with their own
// forms, not a spin box's inside, not read-only or hidden holders of a key.
QList<QLineEdit *> textBoxes(QWidget *window) {
    QList<QLineEdit *> out;
    // findChildren searches the whole tree, so boxes inside panels and combo boxes are found too.
    for (QLineEdit *e : window->findChildren<QLineEdit *>()) {
        // These boxes have their own forms for numbers, amounts and dates, not free text.
        if (qobject_cast<qz::ui::MoneyEdit *>(e) || qobject_cast<qz::ui::DecimalEdit *>(e) || qobject_cast<qz::ui::DateEdit *>(e))
            continue;
        // A spin box's inner line edit is driven by the spin box, not typed into as text.
        if (qobject_cast<QAbstractSpinBox *>(e->parentWidget())) continue;
        // Only an item's exact text is a choice of these.
        if (qobject_cast<qz::ui::ItemCombo *>(e->parentWidget())) continue;
        // isHidden reads only a box's own hidden flag. The window is never shown, so isVisible
        // would be false for every box.
        if (e->isReadOnly() || e->isHidden()) continue;
        out << e;
    }
    return out;
}

QString nameOf(const QLineEdit *e) {
    // A box with no object name is named through its combo box. For example, cbJobTime's line edit
    // becomes "cbJobTime.edit".
    if (!e->objectName().isEmpty()) return e->objectName();
    if (const auto *combo = qobject_cast<const QComboBox *>(e->parentWidget())) return combo->objectName() + QStringLiteral(".edit");
    return QStringLiteral("(unnamed)");
}

} // namespace

TEST_F(EditLimitsTest, EveryTextBoxIsLimitedToItsColumnsBytes) {
    // Every window of the window table, made as its opener makes it, and the login.
    std::vector<Window> windows = {{QStringLiteral("TFmLogIn"), [] { return new TFmLogIn; }}};
    for (const TableWindow &row : TableWindows()) {
        // Rows that show nothing have no boxes to check.
        if (row.shows == WindowShows::Nothing) continue;
        // Copied so that the lambda captures the name by value and can still use it after the loop
        // moves on.
        const QString className = row.className;
        windows.push_back({className, [className] { return MakeTableWindow(className, openingArgs(className)); }});
    }
    // Window and box keys, such as "TFmCarAdd.EdCarNo", checked against the table once every
    // window has been made.
    QSet<QString> seen;
    for (const Window &w : windows) {
        SCOPED_TRACE(w.name.toStdString());
        // Each window is deleted before the next one is made.
        std::unique_ptr<QWidget> window(w.make());
        ASSERT_NE(window, nullptr);
        for (QLineEdit *e : textBoxes(window.get())) {
            const QString name = nameOf(e);
            SCOPED_TRACE(name.toStdString());
            const Box *box = nullptr;
            for (const Box &b : kBoxes)
                if (QLatin1String(b.window) == w.name && QLatin1String(b.edit) == name) box = &b;
            if (!box) {
                // The box is reported with its limit, and the other boxes are still checked.
                ADD_FAILURE() << "a text box the table does not know (limit " << limitOf(e) << ")";
                continue;
            }
            seen << w.name + u'.' + name;
            // A box with a reason still counts as seen, but has no limit to measure.
            if (!box->column) continue;
            const int column = columnBytes(QString::fromLatin1(box->column));
            ASSERT_GT(column, 0) << box->column;
            const int limit = limitOf(e);
            EXPECT_GT(limit, 0) << "no limit; " << box->column << " holds " << column;
            // The limit may be narrower than the column but never wider.
            EXPECT_LE(limit, column) << box->column;
            // Typed past the column: what stays fits it.
            e->clear();
            // Each of these Hangul syllables is two bytes in CP949, so column / 2 + 2 of them
            // overshoot the column. A 40-byte column gets 22 syllables, or 44 bytes; a 41-byte
            // column also gets 22, or 44 bytes.
            qz::test::typeText(e, QString(column / 2 + 2, u'가'));
            const QByteArray typed = qz::db::Cp949::encode(e->text());
            // Whatever the box kept after typing is measured in CP949, the encoding the column is
            // counted in.
            EXPECT_LE(typed.size(), column) << box->column;
        }
    }
    // The table names no box that is gone.
    for (const Box &b : kBoxes)
        EXPECT_TRUE(seen.contains(QString::fromLatin1(b.window) + u'.' + QString::fromLatin1(b.edit))) << b.window << " " << b.edit;
}
