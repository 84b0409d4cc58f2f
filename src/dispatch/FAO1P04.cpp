/*
 * Lays out a two-copy tax invoice in one detail band: the supplier's copy in red on top and the
 * recipient's copy in blue kCopyOffset lower. Each data item is a named Text. Copy 0 uses names
 * such as "G5", and copy 1 uses the TwinName form "GG5". set writes a name and its twin together.
 * Fill first runs ClearInvoicePrint, which blanks every item whose first letter is a data letter,
 * picks the 영수 or 청구 frame and drops the seal. It then writes parties, date, digit boxes, item
 * lines, payments, book numbers and the seal.
 */
#include "dispatch/FAO1P04.h"

#include "platform/db/Formats.h"

#include <QList>
#include <stdexcept>

using namespace qz::report;

namespace {

// Data items (the letters of the form's labels), in the order they are made.
const char *const kDataLetters = "ABCDEFGHKLMN";

// Bold font for numbers and digit boxes, 10 pt unless given.
QFont digits(double points = 10) { return reportFont(QStringLiteral("돋움체"), points, true); }
QFont payment() { return reportFont(QStringLiteral("돋움"), 9); }

// Column edges of the rows, millimetres from the copy's left edge.
constexpr double kBoxWidth = 5.5;
// The date block before it is 8 + 6 + 6 + 10 = 30 mm: year, month, day and blank count.
constexpr double kSupplyLeft = 30;
// Eleven supply boxes, one per place caption in supplyPlaces.
constexpr double kTaxLeft = kSupplyLeft + 11 * kBoxWidth;   // 90.5
// Ten tax boxes, one per place caption in taxPlaces.
constexpr double kRemarkLeft = kTaxLeft + 10 * kBoxWidth;   // 145.5
// Ten edges bounding the nine item-line columns from month to remark.
const QList<double> kLineEdges = {0, 8, 16, 62, 84, 100, 124, 154, 176, 186};
// Five payment columns ending at 148, where the 영수/청구 sentence begins.
const QList<double> kPaymentEdges = {0, 36, 64, 92, 120, 148};
// One letter per item line. Together with the column number this gives names such as H3 or M9.
const char16_t *const kLineRows[] = {u"H", u"K", u"L", u"M"};

// The pieces of one copy, placed from its top-left corner.
struct Copy {
    // Band shared by both copies. Every piece is added to it.
    Band &band;
    // Vertical offset of this copy, copyIndex × kCopyOffset. x positions are not shifted.
    double top;
    QColor ink;
    // 0 picks the plain names, any other value the TwinName forms.
    int copy;

    // Rules and frames are drawn in the copy's ink: 0.15 thin, 0.45 heavy.
    Pen thin() const { return Pen{0.15, ink}; }
    Pen heavy() const { return Pen{0.45, ink}; }
    QRectF at(double x, double y, double w, double h) const { return QRectF(x, top + y, w, h); }

    // Fixed printing in the copy's ink, centred unless told otherwise.
    Text &text(double x, double y, double w, double h, const QString &t, const QFont &f, Qt::Alignment a = kCentre) {
        return band.addText(at(x, y, w, h), t).setFont(f).setColor(ink).setAlignment(a);
    }
    // A data item: black, never cut (it prints smaller instead).
    Text &data(const QString &name, double x, double y, double w, double h, const QFont &f, Qt::Alignment a) {
        // For copy 1, "A1" becomes "AA1". The first letter is unchanged, so ClearInvoicePrint
        // clears twins too.
        const QString n = copy == 0 ? name : TFAO1P04::TwinName(name);
        // 0.4 mm inset on each side. No ink is set, unlike the fixed printing.
        return band.addText(at(x + 0.4, y, w - 0.8, h)).setName(n).setFont(f).setAlignment(a).setShrinkToFit(true, 5);
    }
    void h(double y, double x1, double x2, bool isHeavy = false) { band.addHLine(top + y, x1, x2, isHeavy ? heavy() : thin()); }
    void v(double x, double y1, double y2, bool isHeavy = false) { band.addVLine(x, top + y1, top + y2, isHeavy ? heavy() : thin()); }
};

// Character of text at positions[index], trimmed, so a blank gives an empty string. Text shorter
// than that position gives empty. Index must be below the list's size; Fill passes 0–6 for seven
// positions.
QString chars(const QString &text, std::initializer_list<int> positions, int index) {
    const int at = std::data(positions)[index];
    return at < text.size() ? text.mid(at, 1).trimmed() : QString();
}

} // namespace

// Copy 0 gets red, and every other index gets blue.
const QColor &TFAO1P04::CopyColor(int copy) {
    static const QColor red(0xE6, 0x00, 0x12), blue(0x00, 0x3C, 0xC8);
    return copy == 0 ? red : blue;
}

// Doubles the first character: "C12" gives "CC12". Empty stays empty.
QString TFAO1P04::TwinName(const QString &name) { return name.isEmpty() ? name : name.left(1) + name; }

TFAO1P04::TFAO1P04() {
    m_report.setTitle(QStringLiteral("세금계산서"));
    // The right margin is 210 − kLeft − kWidth, so the body is exactly kWidth wide on A4. Top and
    // bottom margins are both kTop.
    m_report.setPage(PageSetup::a4(QPageLayout::Portrait, QMarginsF(kLeft, kTop, 210 - kLeft - kWidth, kTop)));
    // Tall enough for copy 1, which starts at kCopyOffset and runs kCopyHeight.
    Band &band = m_report.detail().setHeight(kCopyOffset + kCopyHeight);
    buildCopy(band, 0);
    // Copy 0 must be built first so it holds the plain names and copy 1 the twins.
    buildCopy(band, 1);
}

// Texts at the left say qz::report::kLeft: the form's own kLeft is its left margin.
void TFAO1P04::buildCopy(Band &band, int copyIndex) {
    Copy c{band, copyIndex * kCopyOffset, CopyColor(copyIndex), copyIndex};
    const double W = kWidth;
    band.addBox(c.at(0, 0, W, kCopyHeight), c.heavy());

    // ---- title and book number ----
    c.text(2, 1, 82, 12, QStringLiteral("세 금 계 산 서"), gulimFont(20, true));
    c.text(84, 1, 4, 12, QStringLiteral("("), gulimFont(18));
    // The caption between the brackets tells which party keeps this copy.
    c.text(88, 2, 26, 10, copyIndex == 0 ? QStringLiteral("공  급  자\n보  관  용") : QStringLiteral("공급받는자\n보  관  용"),
           gulimFont(8));
    c.text(114, 1, 4, 12, QStringLiteral(")"), gulimFont(18));
    c.v(118, 0, 14);
    c.h(7, 118, W);
    c.v(136, 0, 14);
    c.text(118, 0, 18, 7, QStringLiteral("책 번 호"), gulimFont(7.5));
    c.text(118, 7, 18, 7, QStringLiteral("일련번호"), gulimFont(7.5));
    // Volume and number fields sit right-aligned before their "권" and "호" captions.
    c.data(QStringLiteral("A1"), 136, 0, 18, 7, digits(), kRight);
    c.text(154, 0, 7, 7, QStringLiteral("권"), gulimFont(7.5));
    c.data(QStringLiteral("A2"), 161, 0, 18, 7, digits(), kRight);
    c.text(179, 0, 7, 7, QStringLiteral("호"), gulimFont(7.5));
    for (double x : {154.0, 161.0, 179.0}) c.v(x, 0, 7);
    // The serial row splits the span right of 136 mm into eight equal cells.
    const double serial = (W - 136) / 8;
    for (int i = 1; i < 8; ++i) c.v(136 + i * serial, 7, 14);
    int b = 1;
    // Cell 2 holds a fixed hyphen, so the data cells are B1–B7, matching the seven positions Fill
    // reads from book3.
    for (int i = 0; i < 8; ++i) {
        if (i == 2) c.text(136 + i * serial, 7, serial, 7, QStringLiteral("ㅡ"), gulimFont(7));
        else c.data(QStringLiteral("B%1").arg(b++), 136 + i * serial, 7, serial, 7, digits(), kCentre);
    }
    c.h(14, 0, W, true);

    // ---- the two parties ----
    for (int side = 0; side < 2; ++side) {
        // The supplier block takes 0–93 mm and the recipient block 93–186 mm, with identical inner
        // layout.
        const double x0 = side * 93;
        const bool supplier = side == 0;
        c.v(x0 + 7, 14, 50);
        c.v(x0 + 21, 14, 50);
        c.text(x0, 14, 7, 36, supplier ? QStringLiteral("공\n\n급\n\n자") : QStringLiteral("공\n급\n받\n는\n자"), gulimFont(8));
        // Splits 14–50 mm into four 9 mm rows: number, name, address, business type.
        for (double y : {23.0, 32.0, 41.0}) c.h(y, x0 + 7, x0 + 93);
        c.text(x0 + 7, 14, 14, 9, QStringLiteral("등록번호"), gulimFont(7));
        c.text(x0 + 7, 23, 14, 9, QStringLiteral("상 호\n(법인명)"), gulimFont(6.5));
        c.text(x0 + 7, 32, 14, 9, QStringLiteral("사업장\n주  소"), gulimFont(6.5));
        c.text(x0 + 7, 41, 14, 9, QStringLiteral("업  태"), gulimFont(7));
        // Only the name and business rows are split for the representative and the item kind; the
        // address row stays whole.
        for (double y : {23.0, 41.0}) {
            c.v(x0 + 53, y, y + 9);
            c.v(x0 + 65, y, y + 9);
        }
        c.text(x0 + 53, 23, 12, 9, QStringLiteral("성 명\n(대표자)"), gulimFont(6.5));
        c.text(x0 + 53, 41, 12, 9, QStringLiteral("종  목"), gulimFont(7));
        c.text(x0 + 82, 23, 9, 9, QStringLiteral("(인)"), gulimFont(7.5));
        if (supplier) {
            // The supplier's number goes in one wide field, already formatted by Fill.
            c.data(QStringLiteral("C1"), x0 + 21, 14, 72, 9, digits(12), kCentre);
        } else {
            // Ten digit boxes, a hyphen after the third and the fifth (a hyphen in the PDF's text
            // too, not a Hangul letter drawn as a dash).
            int digit = 2;
            // Twelve 6 mm cells give 72 mm. Cells 3 and 6 are hyphens, leaving ten data cells, C2
            // to C11.
            for (int i = 0; i < 12; ++i) {
                const double x = x0 + 21 + i * 6;
                if (i > 0) c.v(x, 14, 23);
                if (i == 3 || i == 6) c.text(x, 14, 6, 9, QStringLiteral("-"), digits(11));
                else c.data(QStringLiteral("C%1").arg(digit++), x, 14, 6, 9, digits(11), kCentre);
            }
            // The boxes stand too far apart to read as one word: the number once more over
            // them, unseen, so that the PDF's text holds it whole and a search finds it.
            c.data(QStringLiteral("C12"), x0 + 21, 14, 72, 9, digits(11), kCentre).setColor(Qt::transparent);
        }
        // Same layout, different item names per party.
        const QString company = supplier ? QStringLiteral("D1") : QStringLiteral("D4");
        const QString president = supplier ? QStringLiteral("D3") : QStringLiteral("D6");
        const QString address = supplier ? QStringLiteral("E1") : QStringLiteral("E2");
        const QString upte = supplier ? QStringLiteral("F1") : QStringLiteral("F3");
        const QString jongmok = supplier ? QStringLiteral("F2") : QStringLiteral("F4");
        c.data(company, x0 + 21, 23, 32, 9, gulimFont(9), qz::report::kLeft);
        c.data(president, x0 + 65, 23, 17, 9, gulimFont(9), kCentre);
        c.data(address, x0 + 21, 32, 72, 9, gulimFont(9), qz::report::kLeft);
        c.data(upte, x0 + 21, 41, 32, 9, gulimFont(9), qz::report::kLeft);
        c.data(jongmok, x0 + 65, 41, 28, 9, gulimFont(9), qz::report::kLeft);
        if (supplier) {
            // The seal lies over "(인)" as a stamp does: its ink over the printing, never hiding it.
            band.addPicture(c.at(80, 21.5, 12, 12), Picture::Mode::Shrink)
                .setBlend(Picture::Blend::Multiply)
                .setName(copyIndex == 0 ? QStringLiteral("QRImage1") : QStringLiteral("QRImage2"));
        }
    }
    c.v(93, 14, 50, true);
    c.h(50, 0, W, true);

    // ---- date, blank count, supply value, tax, remark ----
    c.text(0, 50, kSupplyLeft, 5.5, QStringLiteral("작    성"), gulimFont(7.5));
    c.text(kSupplyLeft, 50, kTaxLeft - kSupplyLeft, 5.5, QStringLiteral("공    급    가    액"), gulimFont(7.5));
    c.text(kTaxLeft, 50, kRemarkLeft - kTaxLeft, 5.5, QStringLiteral("세          액"), gulimFont(7.5));
    c.text(kRemarkLeft, 50, W - kRemarkLeft, 5.5, QStringLiteral("비    고"), gulimFont(7.5));
    c.h(55.5, 0, W);
    // Stops at the remark column, so G26 spans 55.5–68 mm undivided.
    c.h(60, 0, kRemarkLeft);
    const struct {
        double x, w;
        const char16_t *caption;
        const char16_t *name;
    } dateCells[] = {{0, 8, u"년", u"G1"}, {8, 6, u"월", u"G2"}, {14, 6, u"일", u"G3"}, {20, 10, u"공란수", u"G4"}};
    for (const auto &d : dateCells) {
        // The first date cell needs no line of its own; the copy's frame bounds it.
        if (d.x > 0) c.v(d.x, 55.5, 68);
        c.text(d.x, 55.5, d.w, 4.5, QString::fromUtf16(d.caption), gulimFont(6));
        c.data(QString::fromUtf16(d.name), d.x, 60, d.w, 8, digits(), kCentre);
    }
    const QString supplyPlaces = QStringLiteral("백십억천백십만천백십일");
    const QString taxPlaces = QStringLiteral("십억천백십만천백십일");
    // Supply boxes are G5–G15, left to right from the largest place.
    for (int i = 0; i < 11; ++i) {
        const double x = kSupplyLeft + i * kBoxWidth;
        // The first box line starts at 50 to close off the header caption; the others start at
        // 55.5 under the undivided caption.
        c.v(x, i == 0 ? 50 : 55.5, 68);
        c.text(x, 55.5, kBoxWidth, 4.5, supplyPlaces.mid(i, 1), gulimFont(6));
        c.data(QStringLiteral("G%1").arg(5 + i), x, 60, kBoxWidth, 8, digits(), kCentre);
    }
    // Tax boxes are G16–G25.
    for (int i = 0; i < 10; ++i) {
        const double x = kTaxLeft + i * kBoxWidth;
        c.v(x, i == 0 ? 50 : 55.5, 68);
        c.text(x, 55.5, kBoxWidth, 4.5, taxPlaces.mid(i, 1), gulimFont(6));
        c.data(QStringLiteral("G%1").arg(16 + i), x, 60, kBoxWidth, 8, digits(), kCentre);
    }
    c.v(kRemarkLeft, 50, 68);
    c.data(QStringLiteral("G26"), kRemarkLeft, 55.5, W - kRemarkLeft, 12.5, gulimFont(9), qz::report::kLeft);
    c.h(68, 0, W, true);

    // ---- item lines ----
    const char16_t *const lineTitles[] = {u"월", u"일", u"품          목", u"규  격", u"수  량",
                                          u"단  가", u"공 급 가 액", u"세  액", u"비 고"};
    for (int col = 0; col < 9; ++col) {
        // Column dividers stop at 106, room for four 8 mm lines below the 6 mm titles.
        if (col > 0) c.v(kLineEdges[col], 68, 106);
        c.text(kLineEdges[col], 68, kLineEdges[col + 1] - kLineEdges[col], 6, QString::fromUtf16(lineTitles[col]), gulimFont(7.5));
    }
    // Each line's top rule is at 74 + row × 8 mm.
    for (int row = 0; row < kInvoiceLines; ++row) {
        const double y = 74 + row * 8;
        c.h(y, 0, W);
        for (int col = 0; col < 9; ++col) {
            // Item is left-aligned; month, day and specification are centred; quantity and amounts
            // are right-aligned.
            const Qt::Alignment a = col == 2 ? qz::report::kLeft : (col < 2 || col == 3) ? kCentre : kRight;
            const QFont f = col == 2 || col == 3 ? gulimFont(9) : digits(9);
            // For example, row 1 (K) and column index 4 give "K5", the quantity.
            c.data(QStringLiteral("%1%2").arg(QString::fromUtf16(kLineRows[row])).arg(col + 1), kLineEdges[col], y,
                   kLineEdges[col + 1] - kLineEdges[col], 8, f, a);
        }
    }
    c.h(106, 0, W, true);

    // ---- payment and the 영수 / 청구 sentence ----
    const char16_t *const payTitles[] = {u"합 계 금 액", u"현    금", u"수    표", u"어    음", u"외상미수금"};
    for (int col = 0; col < 5; ++col) {
        const double x = kPaymentEdges[col], w = kPaymentEdges[col + 1] - x;
        if (col > 0) c.v(x, 106, 120);
        c.text(x, 106, w, 6, QString::fromUtf16(payTitles[col]), gulimFont(7.5));
        // Payment fields are N1–N5, right-aligned under their captions.
        c.data(QStringLiteral("N%1").arg(col + 1), x, 112, w, 8, payment(), kRight);
    }
    c.v(148, 106, 120);
    c.h(112, 0, 148);
    c.text(149, 106, 16, 14, QStringLiteral("이 금액을"), gulimFont(8));
    // Per-copy names let ClearInvoicePrint address each word.
    const QString received = copyIndex == 0 ? QStringLiteral("QRLabel65") : QStringLiteral("QRLabel136");
    const QString claimed = copyIndex == 0 ? QStringLiteral("QRLabel66") : QStringLiteral("QRLabel134");
    c.text(166, 107, 12, 5.5, QStringLiteral("영 수"), gulimFont(8)).setName(received);
    c.text(166, 113.5, 12, 5.5, QStringLiteral("청 구"), gulimFont(8)).setName(claimed);
    // Both frames are added here; ClearInvoicePrint shows only the one for the invoice's kind.
    band.addBox(c.at(166, 107, 12, 5.5), c.thin()).setName(copyIndex == 0 ? QStringLiteral("QRShape195") : QStringLiteral("QRShape197"));
    band.addBox(c.at(166, 113.5, 12, 5.5), c.thin()).setName(copyIndex == 0 ? QStringLiteral("QRShape196") : QStringLiteral("QRShape198"));
    c.text(178, 106, 7, 14, QStringLiteral("함"), gulimFont(8));
}

// Writes the name and its twin. Names not found in the report are skipped. An empty name is tried
// twice to no effect.
void TFAO1P04::set(const QString &name, const QString &text) {
    for (const QString &n : {name, TwinName(name)})
        if (Text *t = m_report.text(n)) t->setText(text);
}

// Blanks every named Text in the detail band whose first letter is a data letter, twins included.
// Fixed captions are unnamed or start with other letters, so they keep their text.
void TFAO1P04::ClearInvoicePrint(int kind) {
    for (Band *band : {&m_report.detail()})
        for (const auto &item : band->items())
            if (item->kind() == Item::Kind::Text && !item->name().isEmpty()
                && QByteArray(kDataLetters).contains(item->name().at(0).toLatin1()))
                static_cast<Text &>(*item).setText(QString());
    // Only the chosen word is framed; the other frame is not printed at all.
    const bool received = kind == 0;
    for (const char16_t *frame : {u"QRShape195", u"QRShape197"})
        if (Item *i = m_report.item(QStringView(frame))) static_cast<Box &>(*i).setVisible(received);
    for (const char16_t *frame : {u"QRShape196", u"QRShape198"})
        if (Item *i = m_report.item(QStringView(frame))) static_cast<Box &>(*i).setVisible(!received);
    for (const char16_t *seal : {u"QRImage1", u"QRImage2"})
        if (Picture *p = m_report.picture(QStringView(seal))) p->clear();
}

void TFAO1P04::Fill(const TaxInvoice &inv, const QByteArray &seal) {
    // Clearing first keeps values and the seal of an earlier invoice from showing where this one
    // has none.
    ClearInvoicePrint(inv.kind);

    set(QStringLiteral("C1"), RegistrationNumberShown(inv.supplier.number));
    set(QStringLiteral("D1"), inv.supplier.company);
    set(QStringLiteral("D3"), inv.supplier.president);
    set(QStringLiteral("E1"), inv.supplier.address);
    set(QStringLiteral("F1"), inv.supplier.upte);
    set(QStringLiteral("F2"), inv.supplier.jongmok);

    // With or without its hyphens, the number fills the same ten boxes.
    const QString recipient = RegistrationDigits(inv.recipient.number);
    // One digit per box. A number shorter than ten digits leaves the trailing boxes empty.
    for (int i = 0; i < 10; ++i) set(QStringLiteral("C%1").arg(2 + i), recipient.mid(i, 1));
    set(QStringLiteral("C12"), recipient.isEmpty() ? QString() : RegistrationNumberShown(recipient));
    set(QStringLiteral("D4"), inv.recipient.company);
    set(QStringLiteral("D6"), inv.recipient.president);
    set(QStringLiteral("E2"), inv.recipient.address);
    set(QStringLiteral("F3"), inv.recipient.upte);
    set(QStringLiteral("F4"), inv.recipient.jongmok);

    set(QStringLiteral("G1"), inv.date.mid(2, 2));
    set(QStringLiteral("G2"), inv.date.mid(5, 2));
    set(QStringLiteral("G3"), inv.date.mid(8, 2));
    // A missing amount counts as 0. Both amounts are split before any box is written.
    const std::optional<DigitBoxes> supply = AmountDigitBoxes(inv.money.value_or(0), kSupplyBoxes);
    const std::optional<DigitBoxes> tax = AmountDigitBoxes(inv.tax.value_or(0), kTaxBoxes);
    // By the time this throws, the clear and the party fields have already been applied.
    if (!supply || !tax) throw std::invalid_argument("an amount has no room in its boxes");
    set(QStringLiteral("G4"), QString::number(supply->blanks));
    for (int i = 0; i < kSupplyBoxes; ++i) set(QStringLiteral("G%1").arg(5 + i), supply->boxes[i].trimmed());
    for (int i = 0; i < kTaxBoxes; ++i) set(QStringLiteral("G%1").arg(16 + i), tax->boxes[i].trimmed());
    set(QStringLiteral("G26"), inv.remark);

    // An absent amount prints as nothing rather than 0.
    const auto won = [](const InvoiceAmount &a) { return a ? qz::db::formatWon(*a) : QString(); };
    for (int n = 0; n < kInvoiceLines; ++n) {
        const InvoiceLine &l = inv.lines[n];
        // A line with a blank item is skipped entirely and keeps the blanks left by the clear.
        if (l.item.trimmed().isEmpty()) continue;
        const QString row = QString::fromUtf16(kLineRows[n]);
        const auto cell = [&](int col, const QString &text) { set(row + QString::number(col), text); };
        // Month and day come from offsets 0 and 3 of monthDay, which skips the separator.
        if (!l.monthDay.trimmed().isEmpty()) {
            cell(1, l.monthDay.mid(0, 2));
            cell(2, l.monthDay.mid(3, 2));
        }
        cell(3, l.item);
        cell(4, l.standard);
        cell(5, won(l.quantity));
        cell(6, won(l.unitPrice));
        cell(7, won(l.supply));
        cell(8, won(l.tax));
    }

    const InvoiceAmount pay[] = {inv.total, inv.cash, inv.check, inv.note, inv.credit};
    // An absent payment amount leaves its box empty.
    for (int i = 0; i < 5; ++i)
        if (pay[i]) set(QStringLiteral("N%1").arg(i + 1), won(pay[i]));

    set(QStringLiteral("A1"), inv.book1.trimmed());
    set(QStringLiteral("A2"), inv.book2.trimmed());
    // Position 2 of book3 is skipped, matching the fixed hyphen cell. Book3 "12-34567" fills B1–B7
    // with 1 to 7.
    for (int i = 0; i < 7; ++i) set(QStringLiteral("B%1").arg(i + 1), chars(inv.book3, {0, 1, 3, 4, 5, 6, 7}, i));

    // An empty seal leaves both pictures as the clear left them.
    if (!seal.isEmpty())
        for (const char16_t *name : {u"QRImage1", u"QRImage2"})
            if (Picture *p = m_report.picture(QStringView(name))) p->setImageData(seal);
}
