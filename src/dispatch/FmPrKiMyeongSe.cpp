#include "dispatch/FmPrKiMyeongSe.h"
#include "dispatch/StatementSettings.h"

#include "data/dispatch/TaxInvoice.h"
#include "platform/db/DbError.h"
#include "platform/report/Layout.h"
#include "platform/report/preview/Preview.h"
#include "platform/ui/Guarded.h"
#include "platform/ui/MessageBox.h"

#include <span>
#include <vector>

using namespace qz::report;

namespace {

// One printed column. Text columns are bound to a field of the row and cut to their byte
// limit; the date and the two amounts are labels that the row hook fills.
struct StatementColumn {
    enum Kind { Date, Text, Supply, Vat };
    const char16_t *title;
    Kind kind;
    int width;                       // form pixels
    const char16_t *field = nullptr;
    int cutBytes = -1;               // -1: never cut
    bool fixedPitch = true;          // 굴림체, else 굴림
};

using C = StatementColumn;

// The A and tonnage forms differ only in their second and third columns.
std::vector<StatementColumn> withSharedTail(std::initializer_list<StatementColumn> head) {
    std::vector<StatementColumn> columns(head);
    columns.insert(columns.end(), {
        {u"작업장소", C::Text, 90, u"JobSpot", 14},
        {u"작업내용", C::Text, 90, u"JobDetail", 14},
        {u"차량번호", C::Text, 77, u"CarNo", -1, false},
        {u"공급가액", C::Supply, 81},
        {u"세액", C::Vat, 76},
        {u"비고", C::Text, 65, u"SmBigo", 10, false},
    });
    return columns;
}

const std::vector<StatementColumn> kAForm = withSharedTail({
    {u"월일", C::Date, 37},
    {u"톤수", C::Text, 76, u"Ton", 12},
    {u"작업시간", C::Text, 80, u"JobTime", 13},
});

const std::vector<StatementColumn> kTonnageForm = withSharedTail({
    {u"월일", C::Date, 37},
    {u"거래처명", C::Text, 90, u"EnterName", 14},
    {u"작업시간", C::Text, 65, u"JobTime", 10},
});

const StatementColumn kBForm[] = {
    {u"월일", C::Date, 37},
    {u"장비명", C::Text, 123, u"Ton", 20},
    {u"작업시간", C::Text, 100, u"JobTime", 16},
    {u"작업장소", C::Text, 123, u"JobSpot", 20},
    {u"공급가액", C::Supply, 87},
    {u"세액", C::Vat, 81},
    {u"비고", C::Text, 123, u"SmBigo", 20, false},
};

} // namespace

// What makes one of the seven forms.
struct StatementFormShape {
    StatementForm form;
    std::span<const StatementColumn> columns;
    bool recipientIsJobSpot;         // the recipient line names the job site, not the party
    bool amountsFollowParty;         // a partner statement prints payable amounts; else the client's
    bool tonnageCentred;
};

namespace {

const StatementFormShape kForms[] = {
    {StatementForm::KiMyeongSe, kAForm, false, true, false},
    {StatementForm::KiMyeongSe_chk, kAForm, false, true, false},
    {StatementForm::KiMyeongSeJob, kAForm, true, false, true},
    {StatementForm::KiMyeongSeBy, kBForm, false, true, false},
    {StatementForm::KiMyeongSeBy_chk, kBForm, false, true, false},
    {StatementForm::KiMyeongSeton, kTonnageForm, false, false, false},
    {StatementForm::KiMyeongSeton_chk, kTonnageForm, false, false, false},
};

const StatementFormShape &shapeOf(StatementForm form) {
    for (const auto &f : kForms)
        if (f.form == form) return f;
    return kForms[0];
}

// Forms are drawn in pixels at 96 dpi.
constexpr double px(double v) { return v * 25.4 / 96; }

constexpr double kDetailTitleHeight = 304;
constexpr double kColumnTitleTop = 277;
constexpr double kDetailRowHeight = 27;
constexpr double kSummaryHeight = 50;
constexpr double kDetailFooterHeight = 24;
constexpr double kDetailInset = 2;

const Pen kHeavyRule{0.4};

QString pageFormat() { return QStringLiteral("- %1 -"); }
QFont gulimChe(double points) { return reportFont(QStringLiteral("굴림체"), points); }

} // namespace

TFmPrKiMyeongSe::TFmPrKiMyeongSe(StatementForm form, const StatementInputs &inputs, RowSource &rows)
    : m_form(form), m_shape(shapeOf(form)), m_in(inputs), m_rows(rows) {
    build();
}

TFmPrKiMyeongSe::~TFmPrKiMyeongSe() = default;

QRectF TFmPrKiMyeongSe::at(double x, double y, double w, double h) const {
    return QRectF(m_left + px(x), px(y), px(w), px(h));
}

void TFmPrKiMyeongSe::build() {
    m_report.setTitle(QStringLiteral("기간별 거래명세서"));
    m_report.setPage(PageSetup::a4(QPageLayout::Portrait, QMarginsF(6, 23, 6, 10)));
    m_edges = {0};
    for (const StatementColumn &c : m_shape.columns) m_edges << m_edges.last() + c.width;
    // The table stands in the middle of the body.
    m_left = (m_report.page().bodyWidth() - px(m_edges.last())) / 2;

    buildTitle(m_report.titleBand().setHeight(px(kDetailTitleHeight)));
    m_report.columnHeader().setHeight(px(1)).addHLine(0, m_left, m_left + px(m_edges.last()), kThin);
    buildDetail(m_report.detail().setHeight(px(kDetailRowHeight)));
    buildSummary(m_report.summary().setHeight(px(kSummaryHeight)));
    m_report.pageFooter()
        .setHeight(px(kDetailFooterHeight))
        .addPageNumber(at(0, 3, m_edges.last(), 18), pageFormat())
        .setName(QStringLiteral("PageNo"))
        .setFont(gulimFont(9))
        .setAlignment(kCentre);

    // The last page has no footer: its page number stands in the totals, which may use the room
    // the footer keeps free elsewhere. So a statement of up to 23 rows keeps its totals on its
    // one page; a longer one never leaves its totals alone on a page.
    m_report.setPageFooterOnLastPage(false);
    m_report.setKeepSummaryWith(1);
    m_report.onStart([this](Report &r) { QuickRep1BeforePrint(r); });
    // The rows' amounts are added up by the row hook for the totals line: the preview takes them
    // along to a page it lays out again from a mark on the way.
    m_report.keepBetweenPages(m_supplySum, m_vatSum);
    m_report.setRows(&m_rows);
}

void TFmPrKiMyeongSe::buildTitle(Band &band) {
    const double width = m_edges.last();
    const double half = width / 2;
    auto x = [this](double v) { return m_left + px(v); };

    band.addText(at(0, 6, width, 40), QStringLiteral("거  래  명  세  서"))
        .setName(QStringLiteral("TitleLabel"))
        .setFont(gulimFont(22, true))
        .setAlignment(kCentre);

    // Left half: date, recipient, the sentence and the grand total.
    const double left = half - 12;
    band.addText(at(0, 62, left, 22)).setName(QStringLiteral("DateQrLB")).setFont(gulimFont(12));
    m_recipient = &band.addText(at(0, 98, left, 24)).setName(QStringLiteral("QrLbComPany")).setFont(gulimFont(12));
    band.addHLine(px(124), x(0), x(left), kThin);
    band.addText(at(0, 150, left, 22), QStringLiteral("아래와 같이 계산합니다.")).setFont(gulimFont(12));
    band.addText(at(0, 200, 92, 24), QStringLiteral("합계금액 : ")).setFont(gulimFont(12));
    band.addText(at(92, 200, left - 92, 24)).setName(QStringLiteral("QrLbToTal")).setFont(gulimFont(11, true));
    band.addHLine(px(226), x(0), x(left), kHeavyRule);

    // Right half: the supplier block.
    const double r = half, top = 56, bottom = 226, bankBottom = 252;
    const double caption = 24, label = 62, value = r + caption + label;
    // The representative's cell is short so that "(인)" stands far enough in for a seal to
    // lie inside the block.
    const double name = 100, small = 36, seal = 64;
    const double rows[] = {56, 90, 124, 192, 226};
    band.addBox(QRectF(x(r), px(top), px(width - r), px(bankBottom - top)), kHeavyRule).setName(QStringLiteral("SupplierBlock"));
    const double third = (bottom - top) / 3;
    const QString vertical[] = {QStringLiteral("공"), QStringLiteral("급"), QStringLiteral("자")};
    for (int i = 0; i < 3; ++i)
        band.addText(at(r, top + i * third, caption, third), vertical[i]).setFont(gulimFont(10)).setAlignment(kCentre);
    band.addVLine(x(r + caption), px(top), px(bottom), kThin);
    band.addVLine(x(value), px(top), px(bottom), kThin);
    for (double y : {rows[1], rows[2], rows[3]}) band.addHLine(px(y), x(r + caption), x(width), kThin);
    band.addHLine(px(bottom), x(r), x(width), kThin);
    for (double y : {rows[1], rows[3]}) {
        band.addVLine(x(value + name), px(y), px(y + 34), kThin);
        band.addVLine(x(value + name + small), px(y), px(y + 34), kThin);
    }

    auto caption10 = [&](double cx, double y, double w, double h, const QString &text) {
        band.addText(at(cx, y, w, h), text).setFont(gulimFont(10)).setAlignment(kCentre);
    };
    auto supplier = [&](double vx, double y, double w, double h, const char16_t *labelName, Qt::Alignment align) -> Text & {
        return band.addText(at(vx + kDetailInset, y, w - 2 * kDetailInset, h))
            .setName(QString::fromUtf16(labelName))
            .setFont(gulimFont(9))
            .setAlignment(align);
    };
    const double rest = width - value;
    caption10(r + caption, rows[0], label, 34, QStringLiteral("등록번호"));
    supplier(value, rows[0], rest, 34, u"QrLbNo", kCentre).setFont(gulimFont(10));
    caption10(r + caption, rows[1], label, 34, QStringLiteral("상       호"));
    supplier(value, rows[1], name, 34, u"QrLBSangHo", kCentre);
    caption10(value + name, rows[1], small, 34, QStringLiteral("성명"));
    supplier(value + name + small, rows[1], rest - name - small - seal, 34, u"QrLbName", kLeft);
    caption10(width - seal, rows[1], seal, 34, QStringLiteral("(인)"));
    caption10(r + caption, rows[2], label, 68, QStringLiteral("사 업 장\n소 재 지"));
    supplier(value, rows[2], rest, 68, u"QrLBJuSo", kCentre).setWordWrap(true);
    caption10(r + caption, rows[3], label, 34, QStringLiteral("업       태"));
    supplier(value, rows[3], name, 34, u"QrLBUpTae", kCentre);
    caption10(value + name, rows[3], small, 34, QStringLiteral("종목"));
    supplier(value + name + small, rows[3], rest - name - small, 34, u"QrLBJongMok", kLeft);
    supplier(r, bottom, width - r, bankBottom - bottom, u"QrLbBank", kCentre);
    // The seal is stamped over "(인)": centred on it, inside the block's right border, scaled
    // down from its own size when larger. Drawn as ink, so that the mark, the rules and the end
    // of the address under it stay readable, as under a real stamp.
    const double sealHalf = seal / 2 - 2, sealX = width - seal / 2, sealY = rows[1] + 17;
    band.addPicture(at(sealX - sealHalf, sealY - sealHalf, 2 * sealHalf, 2 * sealHalf), Picture::Mode::Shrink)
        .setBlend(Picture::Blend::Multiply)
        .setName(QStringLiteral("QRIJikIn"));

    // Column titles at the foot of the band.
    band.addHLine(px(kColumnTitleTop), x(0), x(width), kThin);
    for (int i = 0; i < m_edges.size(); ++i) band.addVLine(x(m_edges[i]), px(kColumnTitleTop), px(kDetailTitleHeight), kThin);
    for (int i = 0; i < int(m_shape.columns.size()); ++i)
        caption10(m_edges[i], kColumnTitleTop, m_shape.columns[size_t(i)].width, kDetailRowHeight,
                  QString::fromUtf16(m_shape.columns[size_t(i)].title));
}

void TFmPrKiMyeongSe::buildDetail(Band &band) {
    for (int i = 0; i < int(m_shape.columns.size()); ++i) {
        const StatementColumn &c = m_shape.columns[size_t(i)];
        const QRectF cell = at(m_edges[i] + kDetailInset, 0, c.width - 2 * kDetailInset, kDetailRowHeight);
        switch (c.kind) {
        case C::Date:
            m_date = &band.addText(cell).setName(QStringLiteral("QrlbDate")).setFont(gulimChe(10)).setAlignment(kCentre);
            break;
        case C::Supply:
            m_money = &band.addText(cell).setName(QStringLiteral("QrLbMoney")).setFont(gulimFont(9)).setAlignment(kRight).setShrinkToFit(true);
            break;
        case C::Vat:
            m_seAek = &band.addText(cell).setName(QStringLiteral("QrLBSeAek")).setFont(gulimFont(9)).setAlignment(kRight).setShrinkToFit(true);
            break;
        case C::Text: {
            const QString field = QString::fromUtf16(c.field);
            const bool centred = m_shape.tonnageCentred && field == u"Ton";
            const QFont font = c.fixedPitch ? gulimChe(9) : gulimFont(9);
            // A text that is never cut (the vehicle number) prints smaller, on one line, when
            // its cell is too narrow.
            Text &text = band.addField(cell, field)
                             .setName(field)
                             .setFont(font)
                             .setAlignment(centred ? kCentre : kLeft)
                             .setCutBytes(c.cutBytes)
                             .setShrinkToFit(c.cutBytes < 0);
            if (field == u"SmBigo") m_remark = &text;
            break;
        }
        }
    }
    for (double edge : m_edges) band.addVLine(m_left + px(edge), 0, px(kDetailRowHeight), kThin);
    band.addHLine(px(kDetailRowHeight), m_left, m_left + px(m_edges.last()), kThin);
    band.beforePrint([this](BandContext &ctx) { QRBand2BeforePrint(ctx); });
}

void TFmPrKiMyeongSe::buildSummary(Band &band) {
    int supply = 0, vat = 0;
    for (int i = 0; i < int(m_shape.columns.size()); ++i) {
        if (m_shape.columns[size_t(i)].kind == C::Supply) supply = i;
        if (m_shape.columns[size_t(i)].kind == C::Vat) vat = i;
    }
    const double width = m_edges.last();
    band.addText(at(0, 0, m_edges[supply], kDetailRowHeight), QStringLiteral("합           계"))
        .setName(QStringLiteral("HapLabel"))
        .setFont(gulimFont(10))
        .setAlignment(kCentre);
    auto total = [&](int col, const QString &name) -> Text * {
        return &band.addText(at(m_edges[col] + kDetailInset, 0, m_edges[col + 1] - m_edges[col] - 2 * kDetailInset, kDetailRowHeight))
                    .setName(name)
                    .setFont(gulimFont(9))
                    .setAlignment(kRight)
                    .setShrinkToFit(true);
    };
    m_hapMoney = total(supply, QStringLiteral("QrLBHapMoney"));
    m_hapSeAek = total(vat, QStringLiteral("QrLBHapSeAek"));
    for (double edge : {0.0, m_edges[supply], m_edges[supply + 1], m_edges[vat + 1], width})
        band.addVLine(m_left + px(edge), 0, px(kDetailRowHeight), kThin);
    band.addHLine(px(kDetailRowHeight), m_left, m_left + px(width), kThin);
    band.addPageNumber(at(0, 30, width, 18), pageFormat()).setName(QStringLiteral("PageNo")).setFont(gulimFont(9)).setAlignment(kCentre);
    band.beforePrint([this](BandContext &ctx) { QRBand7BeforePrint(ctx); });
}

void TFmPrKiMyeongSe::QuickRep1BeforePrint(Report &report) {
    int count = m_rows.count();
    if (count < 0) {
        count = 0;
        for (m_rows.first(); !m_rows.eof() && count <= kSinglePageRows; m_rows.next()) ++count;
    }
    report.setMinimumRows(count <= kSinglePageRows ? kSinglePageRows : 0);

    if (m_remark) m_remark->setVisible(!StatementRemarksHidden());

    m_recipient->setText((m_shape.recipientIsJobSpot ? m_in.jobSpot : m_in.business) + QStringLiteral("    귀하"));
    m_partner = m_shape.amountsFollowParty && m_in.party == StatementParty::Partner;
    m_dayField = m_rows.fieldIndex(QStringLiteral("StartDay"));
    m_reqField = m_rows.fieldIndex(QStringLiteral("ReqKeum"));
    m_vatField = m_rows.fieldIndex(QStringLiteral("VatKeum"));
    m_payField = m_rows.fieldIndex(QStringLiteral("PayKeum"));
    m_supplySum = 0;
    m_vatSum = 0;
}

void TFmPrKiMyeongSe::QRBand2BeforePrint(BandContext &ctx) {
    if (ctx.isFill()) {
        m_date->setText(QString());
        m_money->setText(QString());
        m_seAek->setText(QString());
        return;
    }
    const QString day = m_rows.value(m_dayField).toString();
    m_date->setText(day.mid(5, 2) + u'/' + day.mid(8, 2));
    const StatementAmounts a = StatementRowAmounts(m_partner, m_in.vatSeparate, StatementMoney(m_rows.value(m_reqField)),
                                                   StatementMoney(m_rows.value(m_vatField)),
                                                   StatementMoney(m_rows.value(m_payField)));
    m_money->setText(formatMask(a.supply, u"#,0"));
    m_seAek->setText(formatMask(a.vat, u"#,0"));
    m_supplySum += a.supply;
    m_vatSum += a.vat;
}

void TFmPrKiMyeongSe::QRBand7BeforePrint(BandContext &) {
    m_hapMoney->setText(formatMask(m_supplySum, u"#,0"));
    m_hapSeAek->setText(formatMask(m_vatSum, u"#,0"));
}

void FillStatementHeader(TFmPrKiMyeongSe &form, const std::optional<StatementIssuer> &issuer, qint64 total,
                         const QDate &issueDate) {
    Report &report = form.QuickRep1();
    auto set = [&report](const char16_t *name, const QString &text) { report.text(QStringView(name))->setText(text); };
    const StatementIssuer none;
    const StatementIssuer &from = issuer ? *issuer : none;
    // With its hyphens, as the tax invoice prints it, however the register holds it.
    set(u"QrLbNo", RegistrationNumberShown(from.SaupNo));
    set(u"QrLBSangHo", from.SangHo);
    set(u"QrLbName", from.DaePyo);
    set(u"QrLBJuSo", from.Juso1);
    set(u"QrLbBank", from.Juso2);
    set(u"QrLBUpTae", from.UpTae);
    set(u"QrLBJongMok", from.JongMok);
    Picture *seal = report.picture(u"QRIJikIn");
    seal->clear();
    // Seals are stored as JPEG; a picture of another kind that still reads is shown too.
    if (!from.Stamp.isEmpty() && !seal->setImageData(from.Stamp))
        throw StatementError(QStringLiteral("공급자(%1)의 직인 그림을 읽을 수 없습니다.\r회사 등록에서 직인을 다시 저장해 주세요.")
                                 .arg(from.SangHo.trimmed()));
    set(u"QrLbToTal", QStringLiteral("￦ ") + formatMask(total, u"#,0.##"));
    set(u"DateQrLB", StatementDateText(issueDate));
}

void FillStatementHeader(TFmPrKiMyeongSe &form, qz::db::Connection &conn, const StatementInputs &inputs, qint64 total) {
    FillStatementHeader(form, FindStatementIssuer(conn, inputs.issuerSaupNo), total, inputs.issueDate);
}

void WithStatement(qz::db::Connection &conn, StatementOf of, const StatementInputs &inputs, RowSource &rows,
                   const std::function<void(Report &)> &use) {
    const qint64 total = StatementGrandTotal(rows, of, inputs);
    TFmPrKiMyeongSe form(ChooseStatementForm(of, inputs.party, inputs.layout), inputs, rows);
    FillStatementHeader(form, conn, inputs, total);
    use(form.QuickRep1());
}

Document LayoutStatement(qz::db::Connection &conn, StatementOf of, const StatementInputs &inputs, RowSource &rows) {
    Document doc;
    WithStatement(conn, of, inputs, rows, [&doc](Report &statement) { doc = layout(statement); });
    return doc;
}

bool PreviewStatement(QWidget *parent, qz::db::Connection &conn, StatementOf of, const StatementInputs &inputs,
                      RowSource &rows) {
    // A refusal of the form shows its own text, as any other error does, also one met while
    // the preview lays out the pages the user goes to.
    return qz::ui::guarded(parent, conn, QString(), [&] {
        WithStatement(conn, of, inputs, rows, [parent](Report &statement) { preview(statement, parent); });
    });
}
