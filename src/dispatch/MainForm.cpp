// The tax invoice window: the entry page with its rules, the look-ups by registration
// number, storing and printing. The history page and the product list are pages of
// their own (TaxInvoiceHistory.h, TaxInvoiceProducts.h).

#include "dispatch/MainForm.h"

#include "dispatch/FAO1P04.h"
#include "dispatch/TaxInvoiceHistory.h"
#include "dispatch/TaxInvoiceProducts.h"
#include "dispatch/TaxInvoiceShared.h"
#include "platform/db/Formats.h"
#include "platform/os/Today.h"
#include "platform/report/Layout.h"
#include "platform/report/preview/Preview.h"
#include "platform/ui/ByteLimit.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DateEdit.h"
#include "platform/ui/Fonts.h"
#include "platform/ui/Guarded.h"
#include "platform/ui/KeyNav.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/MoneyEdit.h"
#include "platform/ui/TableWatch.h"
#include "app/DM.h"

#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPrintDialog>
#include <QPrinter>
#include <QRadioButton>
#include <QShortcut>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

using qz::ui::MessageBox;
using qz::ui::MoneyEdit;

namespace {

const QColor kRed(0xE6, 0x00, 0x12);

// A registration number as it is being typed, in the boxes of its 3-2-5 form: the digits
// with a hyphen after the third and the fifth once more digits follow. A hyphen typed where
// one goes is that hyphen (it stays at the end while the next digit is awaited); the blanks
// of a paste, and a hyphen that a deletion left between other digits, give way to it.
// `cursor` is moved to the same place among the digits.
QString shapeRegistrationNumber(const QString &text, int *cursor) {
    // Only digits are kept from the text. Blanks, misplaced hyphens and anything else are dropped,
    // and the hyphens are rebuilt below.
    QString digits;
    int digitsBeforeCursor = 0;
    bool hyphenBeforeCursor = false;
    bool trailingHyphen = false;
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c >= u'0' && c <= u'9') {
            digits += c;
            trailingHyphen = false;
        } else if (c == u'-' && (digits.size() == 3 || digits.size() == 5)) {
            trailingHyphen = true;
        }
        // The character at i is the one just before the cursor, so this records how many digits
        // stand before the cursor and whether that character was a hyphen. With the cursor at 0
        // nothing is recorded, and both values stay at 0 and false.
        if (i + 1 == *cursor) {
            digitsBeforeCursor = int(digits.size());
            hyphenBeforeCursor = c == u'-';
        }
    }
    QString shaped;
    int newCursor = -1;
    // The loop runs to digits.size() inclusive, so that a trailing hyphen and a cursor at the end
    // can be placed. For example, "1234" with the cursor at 4 gives "123-4" with the cursor at 5.
    // "123-" with the cursor at 4 stays "123-" with the cursor after the hyphen.
    for (int i = 0; i <= digits.size(); ++i) {
        if (i == digitsBeforeCursor && !hyphenBeforeCursor) newCursor = int(shaped.size());
        // A hyphen goes before the fourth and the sixth digit, or at the end after 3 or 5 digits
        // when the typed text ended with one.
        if ((i == 3 || i == 5) && (i < digits.size() || trailingHyphen)) shaped += u'-';
        if (i == digitsBeforeCursor && hyphenBeforeCursor) newCursor = int(shaped.size());
        if (i < digits.size()) shaped += digits.at(i);
    }
    *cursor = newCursor < 0 ? int(shaped.size()) : newCursor;
    return shaped;
}

// Typing a registration number into the boxes of its 3-2-5 form, shaped after every change
// (typed or pasted). What the boxes cannot take is refused where it is typed or pasted, with
// a word, and nothing already there moves: a letter or a sign, a hyphen (in a paste also a
// blank) anywhere but after the third or the fifth digit or next to another one, a digit
// past the tenth. Deleting closes up the digits after the gap, as any edit does.
class RegistrationTyping : public QObject {
public:
    // The object is parented to the edit, so it is deleted together with the edit.
    explicit RegistrationTyping(QLineEdit *edit) : QObject(edit), m_edit(edit) {
        // Room for a pasted number with its blanks; what stays is never longer than 12.
        m_edit->setMaxLength(40);
        m_before = m_edit->text();
        // textEdited fires only for the user's own edits, not for setText, so the shaping below
        // does not set off another round.
        connect(m_edit, &QLineEdit::textEdited, this, [this] { edited(); });
        // The program's own changes (a stored number shown, the page cleared) are where the
        // next edit starts from. The edit tells after textEdited, with the text before it.
        connect(m_edit, &QLineEdit::textChanged, this, [this] {
            if (!m_editing) m_before = m_edit->text();
        });
    }

private:
    static bool isDigit(QChar c) { return c >= u'0' && c <= u'9'; }
    static bool isSeparator(QChar c) { return c == u'-' || c == u' '; }
    static int digitCount(QStringView text) { return int(std::count_if(text.begin(), text.end(), isDigit)); }

    // Why the edit from `before` to `now` is refused (empty: it is taken).
    static QString refusal(const QString &before, const QString &now) {
        // The part typed or pasted: where the two texts differ.
        qsizetype head = 0;
        while (head < before.size() && head < now.size() && before[head] == now[head]) ++head;
        // The tail is limited to what is left after the head, so the two ranges never overlap.
        // Before "1234", now "12x34": head 2, tail 2, end 3, so the inserted part is just "x" and
        // it is refused as a letter.
        qsizetype tail = 0;
        while (tail < before.size() - head && tail < now.size() - head
               && before[before.size() - 1 - tail] == now[now.size() - 1 - tail])
            ++tail;
        const qsizetype end = now.size() - tail;
        if (end <= head) return QString();   // only deleted
        // A single inserted character counts as typed, even if it came from a paste. Only the
        // typed case refuses a blank.
        const bool typed = end - head == 1;
        for (qsizetype i = head; i < end; ++i) {
            const QChar c = now[i];
            if (!isDigit(c) && !isSeparator(c)) return LettersText();
            if (c == u' ' && typed) return LettersText();
        }
        // The count covers the whole new text, not just the inserted part, so a digit added to a
        // full 10-digit number is refused as well.
        if (const int digits = digitCount(now); digits > 10)
            return typed ? QStringLiteral("사업자등록번호는 숫자 10자리(000-00-00000)입니다.")
                         : QStringLiteral("사업자등록번호는 숫자 10자리(000-00-00000)입니다.\r\r"
                                          "붙여 넣은 번호에는 숫자가 %1자리 있습니다.")
                               .arg(digits);
        // Blanks before or after the whole number (as pasted) are no separators.
        qsizetype first = 0, last = now.size();
        while (first < last && now[first] == u' ') ++first;
        while (last > first && now[last - 1] == u' ') --last;
        // Each separator inside the inserted part must have exactly 3 or 5 digits before it. For
        // example, a pasted "123 45 67890" is taken and later shaped to "123-45-67890", while
        // "12-345" is refused.
        for (qsizetype i = head; i < end; ++i) {
            if (!isSeparator(now[i]) || i < first || i >= last) continue;
            const int digits = digitCount(QStringView(now).left(i));
            qsizetype prev = i - 1;
            while (prev >= 0 && now[prev] == u' ') --prev;
            // A hyphen that follows another hyphen, with only blanks between them, is refused even
            // when it stands at a valid place.
            const bool doubled = now[i] == u'-' && prev >= 0 && now[prev] == u'-';
            if ((digits != 3 && digits != 5) || doubled)
                return QStringLiteral("사업자등록번호의 '-'는 000-00-00000 처럼 세 번째와 다섯 번째 숫자 뒤에 "
                                      "한 번만 입력할 수 있습니다.");
        }
        return QString();
    }

    static QString LettersText() { return QStringLiteral("사업자등록번호에는 숫자와 '-'만 입력할 수 있습니다."); }

    void edited() {
        // The flag also stops the textChanged handler from taking the intermediate text that
        // setText produces below as the new starting point.
        if (m_editing) return;
        m_editing = true;
        const QString before = m_before, now = m_edit->text();
        const QString why = refusal(before, now);
        // On a refusal the text goes back to the last accepted text, with the cursor at the first
        // character where the refused edit differed from it.
        if (!why.isEmpty()) {
            // Back to what it held, the cursor where the refused text went in.
            qsizetype at = 0;
            while (at < before.size() && at < now.size() && before[at] == now[at]) ++at;
            m_edit->setText(before);
            m_edit->setCursorPosition(int(at));
        } else {
            // An accepted edit is shaped with the cursor where the user left it. setText runs only
            // when shaping changed something, so the cursor is not moved for nothing.
            int cursor = m_edit->cursorPosition();
            const QString shaped = shapeRegistrationNumber(now, &cursor);
            if (shaped != now) {
                m_edit->setText(shaped);
                m_edit->setCursorPosition(cursor);
            }
        }
        // The shown text becomes the base for the next edit, whether it was refused, reshaped or
        // left as typed.
        m_before = m_edit->text();
        m_editing = false;
        // The message box comes last, after the text is restored and the flag cleared, so that its
        // event loop never finds the edit in the middle of an update.
        if (!why.isEmpty()) MessageBox::information(m_edit->window(), why);
    }

    QLineEdit *m_edit;
    QString m_before;        // the text before the user's edit under way
    bool m_editing = false;
};

// A masked box of the form (the book number, the serial): a key its mask cannot take (a
// letter, a digit past its places) is refused with a word, once however many keys came.
// The word waits until the key is done with, so that the edit is not re-entered under it.
class MaskRefusal : public QObject {
public:
    // inputRejected fires once for every key that the mask turns away.
    MaskRefusal(QLineEdit *edit, const QString &label) : QObject(edit), m_edit(edit), m_label(label) {
        connect(edit, &QLineEdit::inputRejected, this, [this] { refused(); });
    }

private:
    void refused() {
        // While a message is queued, further rejections are ignored, so a burst of keys gives one
        // message. A box without focus gives none.
        if (m_queued || !m_edit->hasFocus()) return;
        m_queued = true;
        // The mask part before ';' with each 9 turned into 0 shows the places to the user. For
        // example, "99-99999" is shown as "00-00000".
        const QString places = m_edit->inputMask().section(u';', 0, 0).replace(u'9', u'0');
        // The zero-length timer runs the message after the key event has finished. Focus then goes
        // back to the box the message box took it from.
        QTimer::singleShot(0, this, [this, places] {
            MessageBox::information(m_edit->window(),
                                    QStringLiteral("%1에는 %2 의 자리에 숫자만 입력할 수 있습니다.").arg(m_label, places));
            m_queued = false;
            m_edit->setFocus();
        });
    }

    QLineEdit *m_edit;
    QString m_label;
    bool m_queued = false;
};

QLabel *caption(const QString &text, QWidget *parent, Qt::Alignment a = Qt::AlignCenter) {
    auto *l = new QLabel(text, parent);
    l->setAlignment(a);
    return l;
}

// From a "yyyy-MM-dd" date text it takes the five characters at offset 5, the "MM-dd" part.
QString monthDayOf(const QString &dateText) { return dateText.mid(5, 5); }

} // namespace

TMainForm::TMainForm(QWidget *parent)
    : QDialog(parent), ZQuery1(DM->AdoConnR), ZQuery2(DM->AdoConnR) {
    setObjectName(QStringLiteral("MainForm"));
    setWindowTitle(QStringLiteral("세금계산서 발행"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                   | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    setModal(true);
    setFont(qz::ui::Fonts::gulim(12));

    // The supplier and recipient name lists behind the two registration-number drop-downs. They
    // are read into the lists only when ReopenLists or RefreshLists opens them.
    InvoicePartyNamesSql(InvoiceSide::Supplier).applyTo(ZQuery1);
    InvoicePartyNamesSql(InvoiceSide::Recipient).applyTo(ZQuery2);

    auto *lay = new QVBoxLayout(this);
    lay->setContentsMargins(4, 2, 4, 4);
    lay->setSpacing(3);
    BuildMenu();
    lay->setMenuBar(MainMenu);
    auto *bar = new QFrame(this);
    BuildToolBar(bar);
    lay->addWidget(bar);
    Label50 = new QLabel(this);
    Label50->setObjectName(QStringLiteral("Label50"));
    lay->addWidget(Label50);

    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    TabSheet1 = BuildEntryPage();
    m_history = new TaxInvoiceHistoryPage;
    TabSheet2 = m_history;
    // The history and product pages' widgets are copied into this window's members, so the rest of
    // the class reaches them under these names.
    t_cust = m_history->t_cust;
    t_date1 = m_history->t_date1;
    t_date2 = m_history->t_date2;
    ToolButton6 = m_history->ToolButton6;
    DBGridEh1 = m_history->DBGridEh1;
    // A choice in the history list switches to the entry page and shows that invoice there.
    connect(m_history, &TaxInvoiceHistoryPage::chosen, this, &TMainForm::DBGridEh1DblClick);
    m_products = new TaxInvoiceProductPage;
    TabSheet3 = m_products;
    ToolButton11 = m_products->ToolButton11;
    ToolButton12 = m_products->ToolButton12;
    ToolButton13 = m_products->ToolButton13;
    ToolButton14 = m_products->ToolButton14;
    p_name = m_products->p_name;
    p_spec = m_products->p_spec;
    p_price = m_products->p_price;
    DBGridEh2 = m_products->DBGridEh2;
    PageControl1->addTab(TabSheet1, QStringLiteral("세금계산서(&T)"));
    PageControl1->addTab(TabSheet2, QStringLiteral("세금계산서 발행 내역(&L)"));
    PageControl1->addTab(TabSheet3, QStringLiteral("제품 및 상품목록(&K)"));
    // Only the entry page's tab would ever show: the tabs stay hidden.
    PageControl1->setTabVisible(1, false);
    PageControl1->setTabVisible(2, false);
    PageControl1->tabBar()->hide();
    PageControl1->setCurrentWidget(TabSheet1);
    lay->addWidget(PageControl1, 1);

    // The rules are connected only after BuildEntryPage has created every field they use.
    ConnectRules();
    // A save or delete refused over another PC's change reads the lists again through this.
    new qz::ui::TableWatch(this, {u"TAXMAIN", u"PRODUCT"}, [this] { RefreshLists(); });
    // Index 1 is "청구", the default for a new invoice, as in ToolButton1Click.
    t_kind->setCurrentIndex(1);
    qz::ui::KeyNav::addEscapeHandler(this, [] { return true; });   // Esc never drops the invoice
    setFixedSize(888, 670);
}

TMainForm::TMainForm(const TaxInvoiceOpening &opening, QWidget *parent) : TMainForm(parent) { Prefill(opening); }

TMainForm::~TMainForm() = default;

void TMainForm::BuildMenu() {
    MainMenu = new QMenuBar(this);
    MainMenu->setObjectName(QStringLiteral("MainMenu"));
    QMenu *file = MainMenu->addMenu(QStringLiteral("파일(&F)"));
    N2 = file->addAction(QStringLiteral("프린터 셋업(&P)"), this, &TMainForm::N2Click);
    Exit1 = file->addAction(QStringLiteral("종료(&X)"), this, &QDialog::close);
    // An edit takes Ctrl+X for itself (cut) before the menu sees it.
    Exit1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_X));
    QMenu *invoice = MainMenu->addMenu(QStringLiteral("세금계산서(&T)"));
    I1 = invoice->addAction(QStringLiteral("세금계산서 입력(&I)"), this, &TMainForm::I1Click);
    I1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_I));
    P1 = invoice->addAction(QStringLiteral("세금계산서 출력(&P)"), this, &TMainForm::ToolButton5Click);
    P1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_P));
    L1 = invoice->addAction(QStringLiteral("세금계산서 발행 내역(&L)"), this, &TMainForm::L1Click);
    L1->setVisible(false);
    // A hidden menu entry has no working shortcut of its own: Ctrl+L has its own object.
    L1Shortcut = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_L), this, this, &TMainForm::L1Click);
    // Not reachable, as before: no shortcut, so none is shared with "세금계산서 입력".
    N5 = invoice->addAction(QStringLiteral("제품 및 상품목록(&P)"), this, [this] { PageControl1->setCurrentWidget(TabSheet3); });
    N5->setVisible(false);
    // With window context the shortcuts work only while this dialog is active.
    for (QAction *a : {N2, Exit1, I1, P1, L1, N5}) a->setShortcutContext(Qt::WindowShortcut);
}

void TMainForm::BuildToolBar(QWidget *bar) {
    bar->setObjectName(QStringLiteral("ToolBar1"));
    auto *l = new QHBoxLayout(bar);
    l->setContentsMargins(0, 0, 0, 0);
    ToolButton1 = TaxInvoiceToolButton(bar, "ToolButton1", QStringLiteral("신규입력(&N)"));
    ToolButton2 = TaxInvoiceToolButton(bar, "ToolButton2", QStringLiteral("자료저장(&S)"));
    ToolButton4 = TaxInvoiceToolButton(bar, "ToolButton4", QStringLiteral("자료삭제(&D)"));
    ToolButton5 = TaxInvoiceToolButton(bar, "ToolButton5", QStringLiteral("계산서출력(&P)"));
    ToolButton7 = TaxInvoiceToolButton(bar, "ToolButton7", QStringLiteral("이전(&P)"));
    ToolButton8 = TaxInvoiceToolButton(bar, "ToolButton8", QStringLiteral("다음(&N)"));
    ToolButton3 = TaxInvoiceToolButton(bar, "ToolButton3", QStringLiteral("종료(&X)"));
    for (QToolButton *b : {ToolButton1, ToolButton2, ToolButton4, ToolButton5, ToolButton7, ToolButton8, ToolButton3})
        l->addWidget(b);
    // Storing and stepping are not offered on the tool bar.
    for (QToolButton *b : {ToolButton2, ToolButton4, ToolButton7, ToolButton8}) b->hide();
    l->addStretch();
    auto *direction = new QGroupBox(QStringLiteral(" 출력방향 "), bar);
    auto *dl = new QHBoxLayout(direction);
    dl->setContentsMargins(6, 0, 6, 0);
    R1 = new QRadioButton(QStringLiteral("프린터"), direction);
    R1->setObjectName(QStringLiteral("R1"));
    R2 = new QRadioButton(QStringLiteral("미리보기"), direction);
    R2->setObjectName(QStringLiteral("R2"));
    // Preview is the default output; ToolButton5Click prints directly only when R1 is chosen.
    R2->setChecked(true);
    dl->addWidget(R1);
    dl->addWidget(R2);
    l->addWidget(direction);

    connect(ToolButton1, &QToolButton::clicked, this, &TMainForm::ToolButton1Click);
    connect(ToolButton2, &QToolButton::clicked, this, &TMainForm::ToolButton2Click);
    connect(ToolButton4, &QToolButton::clicked, this, &TMainForm::ToolButton4Click);
    connect(ToolButton5, &QToolButton::clicked, this, &TMainForm::ToolButton5Click);
    connect(ToolButton7, &QToolButton::clicked, this, &TMainForm::ToolButton7Click);
    connect(ToolButton8, &QToolButton::clicked, this, &TMainForm::ToolButton8Click);
    connect(ToolButton3, &QToolButton::clicked, this, &QDialog::close);
}

QWidget *TMainForm::BuildEntryPage() {
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("TabSheet1"));
    auto *pl = new QVBoxLayout(page);
    pl->setContentsMargins(2, 2, 2, 2);
    Panel3 = new QFrame(page);
    Panel3->setObjectName(QStringLiteral("Panel3"));
    Panel3->setStyleSheet(QStringLiteral("QFrame#Panel3 { background: white; border: 2px solid #E60012; } "
                                         "QLabel { color: #E60012; } "
                                         "QFrame#PartyBlock { border: 1px solid #E60012; }"));
    pl->addWidget(Panel3);
    auto *v = new QVBoxLayout(Panel3);
    v->setContentsMargins(8, 6, 8, 6);
    v->setSpacing(4);

    // Each text field is registered in m_fields under its column name. ClearEntry clears every
    // registered field, and FieldOf and Refuse find a field by that name, so a field left out here
    // is neither cleared nor focused on a refusal.
    const auto edit = [this](QWidget *parent, const QString &column, int bytes) {
        auto *e = new QLineEdit(parent);
        e->setObjectName(column.toLower());
        qz::ui::limitBytes(e, bytes);
        m_fields.insert(column, e);
        return e;
    };
    // Amount boxes allow blank and start blank rather than at 0, so CurrentInvoice can tell an
    // empty amount from a zero one.
    const auto money = [this](QWidget *parent, const QString &column) {
        auto *e = new MoneyEdit(parent);
        e->setObjectName(column.toLower());
        e->setBlankAllowed(true);
        e->setAmount(std::nullopt);
        m_fields.insert(column, e);
        return e;
    };

    // Title and book number.
    auto *top = new QHBoxLayout;
    auto *title = new QLabel(QStringLiteral("세  금  계  산  서"), Panel3);
    title->setFont(qz::ui::Fonts::gulim(26, true));
    top->addStretch();
    top->addWidget(title);
    top->addStretch();
    auto *book = new QGridLayout;
    book->setSpacing(2);
    t_book1 = edit(Panel3, QStringLiteral("T_BOOK1"), 2);
    t_book1->setInputMask(QStringLiteral("99"));
    new MaskRefusal(t_book1, QStringLiteral("[책번호:권]"));
    t_book2 = edit(Panel3, QStringLiteral("T_BOOK2"), 2);
    t_book2->setInputMask(QStringLiteral("99"));
    new MaskRefusal(t_book2, QStringLiteral("[책번호:호]"));
    t_book3 = edit(Panel3, QStringLiteral("T_BOOK3"), 10);
    // The serial takes two digits, a hyphen and five digits. MaskRefusal builds its message from
    // this mask.
    t_book3->setInputMask(QStringLiteral("99-99999"));
    new MaskRefusal(t_book3, QStringLiteral("[일련번호]"));
    for (QLineEdit *e : {t_book1, t_book2}) e->setFixedWidth(34);
    t_book3->setFixedWidth(90);
    book->addWidget(caption(QStringLiteral("책 번 호"), Panel3), 0, 0);
    book->addWidget(t_book1, 0, 1);
    book->addWidget(caption(QStringLiteral("권"), Panel3), 0, 2);
    book->addWidget(t_book2, 0, 3);
    book->addWidget(caption(QStringLiteral("호"), Panel3), 0, 4);
    book->addWidget(caption(QStringLiteral("일련번호"), Panel3), 1, 0);
    book->addWidget(t_book3, 1, 1, 1, 4);
    top->addLayout(book);
    v->addLayout(top);

    // The supplier's and the recipient's blocks.
    auto *parties = new QHBoxLayout;
    parties->setSpacing(6);
    const auto partyBlock = [&](bool supplier) {
        auto *frame = new QFrame(Panel3);
        frame->setObjectName(QStringLiteral("PartyBlock"));
        auto *g = new QGridLayout(frame);
        g->setContentsMargins(4, 4, 4, 4);
        g->setSpacing(3);
        // The prefix T1_ is the supplier's and T_ the recipient's. SetParty builds its field names
        // from the same prefixes.
        const QString pre = supplier ? QStringLiteral("T1_") : QStringLiteral("T_");
        auto *number = new QComboBox(frame);
        number->setObjectName(supplier ? QStringLiteral("t1_number") : QStringLiteral("T_NUMBER"));
        number->setEditable(true);
        // With NoInsert a typed number never becomes a list entry. The list holds only what
        // FillPartyLists reads.
        number->setInsertPolicy(QComboBox::NoInsert);
        new RegistrationTyping(number->lineEdit());
        // Two columns: FillPartyLists puts the query's first two columns here. The edit shows
        // column 0, and the table view shows both.
        auto *model = new QStandardItemModel(0, 2, number);
        number->setModel(model);
        number->setModelColumn(0);
        auto *view = new QTableView(number);
        view->horizontalHeader()->hide();
        view->verticalHeader()->hide();
        view->setSelectionBehavior(QAbstractItemView::SelectRows);
        view->setShowGrid(false);
        number->setView(view);
        // The combo is registered too. ClearEntry empties its edit text, because it is editable.
        m_fields.insert(pre + QStringLiteral("NUMBER"), number);
        QLineEdit *company = edit(frame, pre + QStringLiteral("COMPANY"), 50);
        QLineEdit *president = edit(frame, pre + QStringLiteral("PRESIDENT"), 50);
        QLineEdit *address = edit(frame, pre + QStringLiteral("ADDRESS"), 80);
        QLineEdit *upte = edit(frame, pre + QStringLiteral("UPTE"), 50);
        QLineEdit *jongmok = edit(frame, pre + QStringLiteral("JONGMOK"), 50);
        auto *side = caption(supplier ? QStringLiteral("공\n\n급\n\n자") : QStringLiteral("공\n급\n받\n는\n자"), frame);
        side->setFixedWidth(18);
        g->addWidget(side, 0, 0, 4, 1);
        g->addWidget(caption(QStringLiteral("등록번호"), frame), 0, 1);
        g->addWidget(number, 0, 2, 1, 3);
        g->addWidget(caption(QStringLiteral("상  호"), frame), 1, 1);
        g->addWidget(company, 1, 2);
        g->addWidget(caption(QStringLiteral("성  명"), frame), 1, 3);
        g->addWidget(president, 1, 4);
        g->addWidget(caption(QStringLiteral("사업장주소"), frame), 2, 1);
        g->addWidget(address, 2, 2, 1, 3);
        g->addWidget(caption(QStringLiteral("업  태"), frame), 3, 1);
        g->addWidget(upte, 3, 2);
        g->addWidget(caption(QStringLiteral("종  목"), frame), 3, 3);
        g->addWidget(jongmok, 3, 4);
        if (supplier) {
            t1_number = number;
            t1_company = company, t1_president = president, t1_address = address, t1_upte = upte, t1_jongmok = jongmok;
        } else {
            T_NUMBER = number;
            t_company = company, t_president = president, t_address = address, t_upte = upte, t_jongmok = jongmok;
        }
        parties->addWidget(frame, 1);
    };
    partyBlock(true);
    partyBlock(false);
    v->addLayout(parties);

    // Date, totals and remark.
    auto *sums = new QGridLayout;
    sums->setSpacing(3);
    t_date = new qz::ui::DateEdit(Panel3);
    t_date->setObjectName(QStringLiteral("t_date"));
    m_fields.insert(QStringLiteral("T_DATE"), t_date);
    t_money = money(Panel3, QStringLiteral("T_MONEY"));
    t_tax = money(Panel3, QStringLiteral("T_TAX"));
    t_remark = edit(Panel3, QStringLiteral("T_REMARK"), 50);
    const QString sumTitles[] = {QStringLiteral("작성일자"), QStringLiteral("공급가액"), QStringLiteral("세    액"),
                                 QStringLiteral("비    고")};
    QWidget *sumFields[] = {t_date, t_money, t_tax, t_remark};
    for (int i = 0; i < 4; ++i) {
        sums->addWidget(caption(sumTitles[i], Panel3), 0, i);
        sums->addWidget(sumFields[i], 1, i);
    }
    sums->setColumnStretch(3, 1);
    v->addLayout(sums);

    // Four item lines.
    auto *items = new QGridLayout;
    items->setSpacing(2);
    const QString lineTitles[] = {QStringLiteral("월일"), QStringLiteral("품    목"), QStringLiteral("규  격"),
                                  QStringLiteral("수  량"), QStringLiteral("단  가"), QStringLiteral("공급가액"),
                                  QStringLiteral("세  액")};
    for (int c = 0; c < 7; ++c) items->addWidget(caption(lineTitles[c], Panel3), 0, c);
    // Line n's columns are named T_ followed by n + 1 and the column number 1 to 7. For example,
    // the first line's quantity is "T_14" and the fourth line's tax is "T_47".
    for (int n = 0; n < kInvoiceLines; ++n) {
        LineFields &f = lines[n];
        const auto col = [n](int c) { return QStringLiteral("T_%1%2").arg(n + 1).arg(c); };
        f.monthDay = edit(Panel3, col(1), 5);
        f.monthDay->setFixedWidth(52);
        f.item = edit(Panel3, col(2), 50);
        f.item->setProperty("tag", n + 1);
        f.standard = edit(Panel3, col(3), 50);
        f.quantity = money(Panel3, col(4));
        f.unitPrice = money(Panel3, col(5));
        f.supply = money(Panel3, col(6));
        f.tax = money(Panel3, col(7));
        QWidget *row[] = {f.monthDay, f.item, f.standard, f.quantity, f.unitPrice, f.supply, f.tax};
        for (int c = 0; c < 7; ++c) {
            items->addWidget(row[c], n + 1, c);
            // Key navigation is installed on every cell of every line.
            qz::ui::KeyNav::install(row[c]);
        }
    }
    items->setColumnStretch(1, 3);
    items->setColumnStretch(2, 2);
    v->addLayout(items);

    // Payment, and the 영수 / 청구 choice.
    auto *pay = new QGridLayout;
    pay->setSpacing(3);
    t_total = money(Panel3, QStringLiteral("T_TOTAL"));
    t_cash = money(Panel3, QStringLiteral("T_CASH"));
    t_check = money(Panel3, QStringLiteral("T_CHECK"));
    t_dmoney = money(Panel3, QStringLiteral("T_DMONEY"));
    t_credit = money(Panel3, QStringLiteral("T_CREDIT"));
    const QString payTitles[] = {QStringLiteral("합계금액"), QStringLiteral("현    금"), QStringLiteral("수    표"),
                                 QStringLiteral("어    음"), QStringLiteral("외상미수금")};
    MoneyEdit *payFields[] = {t_total, t_cash, t_check, t_dmoney, t_credit};
    for (int i = 0; i < 5; ++i) {
        pay->addWidget(caption(payTitles[i], Panel3), 0, i);
        pay->addWidget(payFields[i], 1, i);
    }
    t_kind = new QComboBox(Panel3);
    t_kind->setObjectName(QStringLiteral("t_kind"));
    // Index 0 is "영수" and index 1 is "청구". CurrentInvoice stores the index itself as the kind.
    t_kind->addItems({QStringLiteral("영수"), QStringLiteral("청구")});
    m_fields.insert(QStringLiteral("T_KIND"), t_kind);
    auto *sentence = new QHBoxLayout;
    sentence->addWidget(caption(QStringLiteral("이 금액을"), Panel3));
    sentence->addWidget(t_kind);
    sentence->addWidget(caption(QStringLiteral("함"), Panel3));
    pay->addLayout(sentence, 1, 5);
    v->addLayout(pay);
    v->addStretch();

    // The hidden key holds the stored invoice's key. Empty means the invoice is not stored: saving
    // then adds a new one, and deleting does nothing.
    t_key = new QLineEdit(Panel3);
    t_key->setObjectName(QStringLiteral("t_key"));
    t_key->hide();
    return page;
}

void TMainForm::ConnectRules() {
    for (int n = 0; n < kInvoiceLines; ++n) {
        LineFields &f = lines[n];
        // Quantity or unit price: that line again, then the totals. Supply value or tax
        // typed by hand: the totals only, so a line's figures stay as the user set them.
        for (MoneyEdit *e : {f.quantity, f.unitPrice})
            connect(e, &MoneyEdit::valueChanged, this, [this, n] {
                // While an invoice is loaded or the page is cleared, nothing is recalculated, so
                // stored figures show exactly as they were stored.
                if (!m_loading && !ClearingEntry) RecalcInvoiceAmounts(n);
            });
        for (MoneyEdit *e : {f.supply, f.tax})
            connect(e, &MoneyEdit::valueChanged, this, [this] {
                if (!m_loading && !ClearingEntry) RecalcInvoiceAmounts();
            });
        connect(f.item, &QLineEdit::textChanged, this, [this, n] { ItemChanged(n); });
    }
    connect(t_date, &qz::ui::DateEdit::dateChanged, this, &TMainForm::DateChanged);
    // Choosing an entry from a number's list looks the party up and fills its block.
    connect(t1_number, &QComboBox::activated, this, &TMainForm::SupplierCloseUp);
    connect(T_NUMBER, &QComboBox::activated, this, &TMainForm::RecipientCloseUp);
    for (QComboBox *number : {t1_number, T_NUMBER})
        connect(number->lineEdit(), &QLineEdit::editingFinished, number, [number] {
            const QString shown = RegistrationNumberShown(number->currentText());
            if (shown != number->currentText()) number->setEditText(shown);
        });
}

void TMainForm::Prefill(const TaxInvoiceOpening &opening) {
    SetParty(true, opening.supplier);
    SetParty(false, opening.recipient);
    // An invalid opening date falls back to today.
    t_date->setDate(opening.date.isValid() ? opening.date : qz::os::today());

    // The line's own rule sets its date, supply value and tax; a tax split off a billed
    // total that includes it is then written over the line's tax, so that the totals add
    // up to what was billed (1,050 -> 955 + 95, where the line rule alone gives 96).
    const InvoicePrefillAmounts amounts = TaxInvoicePrefillAmounts(opening.billedTotal, opening.vatSeparate);
    LineFields &first = lines[0];
    first.item->setText(QStringLiteral("거래내역"));
    first.quantity->setValue(1);
    // Setting quantity 1 and then the net unit price fires the line rule twice through
    // valueChanged. After the second time the first line holds the net supply value and its tax,
    // and the totals follow.
    first.unitPrice->setValue(amounts.net);
    // While SumsOnly is set, RecalcInvoiceAmounts recomputes no line. The tax written here
    // therefore stays, and only the totals take it up.
    SumsOnly = true;
    // The tax is overwritten only when a positive billed total includes VAT. Otherwise the line
    // rule's tax stands.
    if (opening.billedTotal > 0 && !opening.vatSeparate) first.tax->setValue(amounts.tax);
    SumsOnly = false;
}

// ---- entry rules ----

void TMainForm::RecalcInvoiceAmounts(int line) {
    // A line is recomputed only when both its quantity and unit price are filled. A line with
    // either box blank keeps the supply value and tax the user typed.
    if (!SumsOnly && line >= 0 && line < kInvoiceLines) {
        LineFields &f = lines[line];
        if (!f.quantity->isBlank() && !f.unitPrice->isBlank()) {
            const std::optional<InvoiceLineAmounts> a = TaxInvoiceLineAmounts(f.quantity->value(), f.unitPrice->value());
            // Without room in the form's boxes the line has no figures; printing and
            // storing name the line.
            f.supply->setAmount(a ? InvoiceAmount(a->supply) : InvoiceAmount());
            f.tax->setAmount(a ? InvoiceAmount(a->tax) : InvoiceAmount());
        }
    }
    // The totals run over every line, whichever one changed. For example, lines of 955 + 95 and
    // 100 + 10 give 1,055 supply value, 105 tax and 1,160 in total.
    qint64 money = 0, tax = 0;
    for (const LineFields &f : lines) {
        money += f.supply->value();
        tax += f.tax->value();
    }
    t_money->setValue(money);
    t_tax->setValue(tax);
    t_total->setValue(money + tax);
}

void TMainForm::ItemChanged(int line) {
    // While the page is being cleared or loaded, a stored line's month-day is not replaced.
    if (ClearingEntry || m_loading) return;
    // Typing an item with no date sets the date to today first, so the line can get its month-day.
    // An invalid date leaves the month-day as it is.
    if (t_date->isEmpty()) t_date->setDate(qz::os::today());
    if (t_date->isValidDate()) lines[line].monthDay->setText(monthDayOf(t_date->dateText()));
}

void TMainForm::DateChanged() {
    if (m_loading || !t_date->isValidDate()) return;
    // Only lines that already have a month-day follow the new date. Empty lines stay empty.
    for (LineFields &f : lines)
        if (!f.monthDay->text().isEmpty()) f.monthDay->setText(monthDayOf(t_date->dateText()));
}

void TMainForm::ClearEntry() {
    // The specialised editors are tried before the plain line edit, so each field is cleared by
    // its own call.
    for (QWidget *w : std::as_const(m_fields)) {
        if (auto *m = qobject_cast<MoneyEdit *>(w)) m->setAmount(std::nullopt);
        else if (auto *d = qobject_cast<qz::ui::DateEdit *>(w)) d->clearDate();
        else if (auto *e = qobject_cast<QLineEdit *>(w)) e->clear();
        else if (auto *c = qobject_cast<QComboBox *>(w)) {
            // An editable combo (a registration number) loses its text. The non-editable kind goes
            // to no selection (-1), which CurrentInvoice passes on as kind -1.
            if (c->isEditable()) c->setEditText(QString());
            else c->setCurrentIndex(-1);
        }
    }
    t_key->clear();
    // With the version reset and the key cleared, the next save adds a new invoice.
    m_loadedVersion = {};
}

void TMainForm::ToolButton1Click() {
    // The flag keeps ItemChanged and the amount rules quiet while the fields are cleared and the
    // date is set to today.
    ClearingEntry = true;
    ClearEntry();
    t_kind->setCurrentIndex(1);
    t_date->setDate(qz::os::today());
    ClearingEntry = false;
    Label50->clear();
    PageControl1->setCurrentWidget(TabSheet1);
    // A new invoice starts at the supplier's registration number.
    t1_number->setFocus();
}

void TMainForm::I1Click() { PageControl1->setCurrentWidget(TabSheet1); }

TaxInvoice TMainForm::CurrentInvoice() const {
    TaxInvoice inv;
    inv.key = t_key->text();
    const auto party = [](QComboBox *number, QLineEdit *company, QLineEdit *president, QLineEdit *address,
                          QLineEdit *upte, QLineEdit *jongmok) {
        // The number is stored in the form RegistrationNumberShown gives, whatever the box holds
        // at the moment.
        return InvoiceParty{RegistrationNumberShown(number->currentText()), company->text(), president->text(),
                            address->text(), upte->text(), jongmok->text()};
    };
    inv.supplier = party(t1_number, t1_company, t1_president, t1_address, t1_upte, t1_jongmok);
    inv.recipient = party(T_NUMBER, t_company, t_president, t_address, t_upte, t_jongmok);
    // A date that is not one travels as typed, for the checks to refuse.
    inv.date = t_date->isEmpty() ? QString() : t_date->isValidDate() ? t_date->dateText() : t_date->text();
    inv.money = t_money->amount();
    inv.tax = t_tax->amount();
    inv.remark = t_remark->text();
    inv.total = t_total->amount();
    inv.cash = t_cash->amount();
    inv.check = t_check->amount();
    inv.note = t_dmoney->amount();
    inv.credit = t_credit->amount();
    // After ClearEntry the index can be -1. ToolButton2Click turns that into 1 before saving.
    inv.kind = t_kind->currentIndex();
    for (int n = 0; n < kInvoiceLines; ++n) {
        const LineFields &f = lines[n];
        inv.lines[n] = {f.monthDay->text(), f.item->text(), f.standard->text(), f.quantity->amount(),
                        f.unitPrice->amount(), f.supply->amount(), f.tax->amount()};
    }
    inv.book1 = t_book1->text();
    inv.book2 = t_book2->text();
    // The serial keeps its places ("12-345  "), so that each digit prints in its own box.
    inv.book3 = t_book3->text().remove(u'-').trimmed().isEmpty() ? QString() : t_book3->displayText();
    return inv;
}

void TMainForm::ShowInvoice(const TaxInvoice &inv, qz::db::RowVersion version) {
    // m_loading keeps the amount rules, ItemChanged and DateChanged from rewriting the figures and
    // month-days being filled in.
    m_loading = true;
    ClearEntry();
    SetParty(false, inv.recipient);
    t_date->setDateText(inv.date);
    t_money->setAmount(inv.money);
    t_tax->setAmount(inv.tax);
    t_remark->setText(inv.remark);
    t_total->setAmount(inv.total);
    t_cash->setAmount(inv.cash);
    t_check->setAmount(inv.check);
    t_dmoney->setAmount(inv.note);
    t_credit->setAmount(inv.credit);
    t_kind->setCurrentIndex(inv.kind);
    for (int n = 0; n < kInvoiceLines; ++n) {
        const InvoiceLine &l = inv.lines[n];
        LineFields &f = lines[n];
        f.monthDay->setText(l.monthDay);
        f.item->setText(l.item);
        f.standard->setText(l.standard);
        f.quantity->setAmount(l.quantity);
        f.unitPrice->setAmount(l.unitPrice);
        f.supply->setAmount(l.supply);
        f.tax->setAmount(l.tax);
    }
    SetParty(true, inv.supplier);
    t_book1->setText(inv.book1);
    t_book2->setText(inv.book2);
    t_book3->setText(inv.book3);
    t_key->setText(inv.key);
    // This version goes to ChangeTaxInvoice and DeleteTaxInvoice along with the key.
    m_loadedVersion = version;
    m_loading = false;
}

// Column names are looked up in upper case. An unknown column gives a null widget, which Refuse
// then leaves without focus.
QWidget *TMainForm::FieldOf(const QString &column) const { return m_fields.value(column.toUpper()); }

void TMainForm::SetParty(bool supplier, const InvoiceParty &party) {
    const QString pre = supplier ? QStringLiteral("T1_") : QStringLiteral("T_");
    // The casts hold because BuildEntryPage registers a QComboBox under NUMBER and QLineEdits
    // under the other five names for both prefixes.
    static_cast<QComboBox *>(FieldOf(pre + QStringLiteral("NUMBER")))->setEditText(party.number);
    const std::pair<const char *, const QString *> texts[] = {
        {"COMPANY", &party.company}, {"PRESIDENT", &party.president}, {"ADDRESS", &party.address},
        {"UPTE", &party.upte},       {"JONGMOK", &party.jongmok},
    };
    for (const auto &[column, text] : texts)
        static_cast<QLineEdit *>(FieldOf(pre + QString::fromLatin1(column)))->setText(*text);
}

void TMainForm::Refuse(const InvoiceProblem &problem) {
    MessageBox::information(this, problem.message);
    // The field is focused, on the entry page, only when the problem names a registered column.
    // Otherwise the user gets just the message.
    if (QWidget *field = FieldOf(problem.column)) {
        PageControl1->setCurrentWidget(TabSheet1);
        field->setFocus();
    }
}

// ---- look-ups by registration number ----

void TMainForm::SupplierCloseUp() { LookUpParty(true); }

void TMainForm::RecipientCloseUp() { LookUpParty(false); }

void TMainForm::LookUpParty(bool supplier) {
    QComboBox *number = supplier ? t1_number : T_NUMBER;
    const QString typed = number->currentText();
    InvoiceParty found;
    // When the read fails, guarded returns false and the party's block stays as it was.
    const bool read = qz::ui::guarded(this, DM->AdoConnR, QString(), [&] {
        found = FindStoredInvoiceParty(DM->AdoConnR, supplier ? InvoiceSide::Supplier : InvoiceSide::Recipient, typed);
    });
    if (!read) return;
    // The found party replaces all six fields of the block, the number included.
    SetParty(supplier, found);
    // The cursor goes back to 0 so that the start of the number is in view.
    number->lineEdit()->setCursorPosition(0);
}

void TMainForm::FillPartyLists() {
    const auto fill = [](QComboBox *combo, const qz::db::Query &q) {
        // The typed text is kept because removing the rows and resetting the index would otherwise
        // lose what the user had in the box.
        const QString typed = combo->currentText();
        auto *model = static_cast<QStandardItemModel *>(combo->model());
        model->removeRows(0, model->rowCount());
        for (int r = 0; r < q.rowCount(); ++r)
            model->appendRow({new QStandardItem(q.at(r, 0).asText()), new QStandardItem(q.at(r, 1).asText())});
        combo->setCurrentIndex(-1);
        combo->setEditText(typed);
        auto *view = static_cast<QTableView *>(combo->view());
        view->resizeColumnsToContents();
        // The popup is made wide enough for both columns, with 24 pixels more.
        view->setMinimumWidth(view->horizontalHeader()->length() + 24);
    };
    fill(t1_number, ZQuery1);
    fill(T_NUMBER, ZQuery2);
}

// ---- printing ----

void TMainForm::N2Click() {
    // The setup works on a new printer object. m_printer is replaced only when the dialog is
    // accepted, so cancelling keeps the earlier setup.
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    // The dialog opens on the printer chosen last time, if there was one.
    if (m_printer) printer->setPrinterName(m_printer->printerName());
    QPrintDialog dialog(printer.get(), this);
    dialog.setWindowTitle(QStringLiteral("프린터 셋업"));
    if (dialog.exec() == QDialog::Accepted) m_printer = std::move(printer);
}

void TMainForm::ToolButton5Click() {
    // Printing changes nothing on the invoice: what is shown is what prints.
    const TaxInvoice invoice = CurrentInvoice();
    // An invoice the print check refuses is not printed. Refuse names the problem and focuses its
    // field.
    if (const std::optional<InvoiceProblem> problem = CheckTaxInvoiceForPrint(invoice)) {
        Refuse(*problem);
        return;
    }
    // The seal belongs to the supplier the invoice names, whatever firm it was prepared for.
    QByteArray seal;
    // If the seal cannot be read, nothing is printed.
    if (!qz::ui::guarded(this, DM->AdoConnR, QString(), [&] { seal = FindTaxInvoiceSeal(DM->AdoConnR, invoice.supplier.number); }))
        return;
    TFAO1P04 form;
    qz::ui::guarded(this, QString(), [&] {
        form.Fill(invoice, seal);
        // With "미리보기" the form goes to the preview. Otherwise it prints to the printer chosen in
        // the setup, or to the default printer when none was chosen.
        if (R2->isChecked()) qz::report::preview(form.QuickRep1(), this);
        else if (m_printer) qz::report::printDirect(form.QuickRep1(), *m_printer, this);
        else qz::report::printToDefaultPrinter(form.QuickRep1(), this);
    });
}

// ---- stored invoices ----

void TMainForm::L1Click() { PageControl1->setCurrentWidget(TabSheet2); }

// Both name queries are read again and the drop-downs refilled. Both pages are reloaded whether or
// not they were read before.
void TMainForm::ReopenLists() {
    ZQuery1.close();
    ZQuery1.open();
    ZQuery2.close();
    ZQuery2.open();
    FillPartyLists();
    m_history->Reload();
    m_products->Reload();
}

void TMainForm::RefreshLists() {
    // The queries are reopened only if at least one is already open, and the pages reloaded only
    // if they have been read. A change elsewhere therefore causes no read of a list that was never
    // shown.
    if (ZQuery1.isOpen() || ZQuery2.isOpen()) {
        ZQuery1.close();
        ZQuery1.open();
        ZQuery2.close();
        ZQuery2.open();
        FillPartyLists();
    }
    if (m_history->IsRead()) m_history->Reload();
    if (m_products->IsRead()) m_products->Reload();
}

void TMainForm::ToolButton2Click() {
    TaxInvoice invoice = CurrentInvoice();
    // The invoice is checked before the user is asked to confirm, so a refused invoice never
    // reaches the question.
    if (const std::optional<InvoiceProblem> problem = CheckTaxInvoiceForSave(invoice)) {
        Refuse(*problem);
        return;
    }
    if (!MessageBox::question(this, QStringLiteral("입력한 자료를 저장 하겠습니까?"), QStringLiteral("확인"))) return;
    // With no kind chosen, the invoice is saved as "청구" (index 1). The page is set to show the
    // same.
    if (invoice.kind < 0) {
        t_kind->setCurrentIndex(1);
        invoice.kind = 1;
    }
    QString key;
    qz::db::RowVersion written;
    const bool saved = qz::ui::Guarded::save(this, DM->AdoConnR, TaxInvoiceSaveFailedText()).run([&] {
        // An empty key adds a new invoice and takes the key it returns. Otherwise the change is
        // written against the version loaded with the invoice.
        if (invoice.key.isEmpty()) key = AddTaxInvoice(DM->AdoConnR, invoice);
        else if (ChangeTaxInvoice(DM->AdoConnR, invoice, m_loadedVersion)) key = invoice.key;
        // Deleted elsewhere since it was loaded: nothing is written.
        else throw qz::ui::RowGone(QStringLiteral("이 세금계산서는 다른 곳에서 삭제되어 저장하지 못했습니다.\r\r"
                                                  "\"신규입력\" 후 다시 입력하여 저장하세요."));
        // The version is read after the write, so the next change or delete on this page is
        // checked against it.
        written = qz::db::WrittenVersion(DM->AdoConnR);
    });
    if (!saved) return;   // the entry page keeps what was typed
    t_key->setText(key);
    // The page now stands for the invoice as this save left it.
    m_loadedVersion = written;
    // What was stored, shown as stored.
    t1_number->setEditText(invoice.supplier.number);
    T_NUMBER->setEditText(invoice.recipient.number);
    // The save has already succeeded at this point. A failure to reload the lists is reported with
    // a message of its own.
    qz::ui::runReported(this, [this] { ReopenLists(); }, TaxInvoiceListsFailedText());
}

void TMainForm::ToolButton4Click() {
    const QString key = t_key->text();
    // An invoice that was never stored has nothing to delete.
    if (key.isEmpty()) return;
    if (!MessageBox::question(this, QStringLiteral("현재 자료를 삭제 하겠습니까?"), QStringLiteral("질문"))) return;
    // The window closes whatever the delete's outcome, but for a failure that keeps the
    // user's place: then the invoice stays on the page.
    bool keepPlace = false;
    // run returns false on failure, and onFailure then decides whether the user's place is kept. A
    // successful delete, or a failure that does not keep the place, closes the window.
    if (!qz::ui::Guarded::remove(this, DM->AdoConnR, TaxInvoiceWorkFailedText())
             .onFailure([&](qz::ui::ActionFailure kind) { keepPlace = TaxInvoiceDeleteKeepsPlace(kind); })
             .run([&] { DeleteTaxInvoice(DM->AdoConnR, key, m_loadedVersion); })
        && keepPlace)
        return;
    close();
}

void TMainForm::ToolButton7Click() {
    // The history is stepped first. ShowInvoiceRecord then shows whichever invoice is current, or
    // clears the page.
    m_history->Step(-1);
    ShowInvoiceRecord();
}

void TMainForm::ToolButton8Click() {
    m_history->Step(1);
    ShowInvoiceRecord();
}

void TMainForm::ToolButton6Click() { m_history->Search(); }

void TMainForm::DBGridEh1DblClick() {
    I1Click();
    ShowInvoiceRecord();
}

void TMainForm::ShowInvoiceRecord() {
    // With no current invoice, the page is cleared under m_loading so no rule fires while it
    // empties.
    const std::optional<TaxInvoiceHistoryPage::Current> current = m_history->CurrentInvoice();
    if (!current) {
        m_loading = true;
        ClearEntry();
        m_loading = false;
        return;
    }
    // The label shows where this invoice stands in the history list.
    Label50->setText(current->position);
    ShowInvoice(current->invoice, current->version);
}

// ---- product list ----

void TMainForm::ToolButton11Click() { m_products->Refresh(); }
// The product buttons only forward to the product page, which does the work.
void TMainForm::ToolButton12Click() { m_products->NewProduct(); }
void TMainForm::ToolButton13Click() { m_products->SaveProduct(); }
void TMainForm::ToolButton14Click() { m_products->RemoveProduct(); }
void TMainForm::DBGridEh2DblClick() { m_products->ShowCurrent(); }
void TMainForm::ShowProductRecord() { m_products->ShowCurrent(); }
