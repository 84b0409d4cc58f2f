#include "app/Placeholder.h"

#include "platform/ui/Fonts.h"
#include "platform/ui/KeyNav.h"
#include "platform/ui/WindowFront.h"
#include "app/Changes.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <map>

namespace {

struct Known {
    const char16_t *className;
    const char16_t *caption;
    WindowPlace place;
};

// Every work window the main window opens that is not built yet, with the
// caption and placement its own description gives it.
constexpr Known kKnown[] = {
    // Registers and code lists
    // Dispatch and billing
    // Receivables, payables and owner settlements
    // Vehicle costs and compliance
    // Parts store
    {u"TFmJaeKo", u"부품별 재고 현황", WindowPlace::Child},
    {u"TFMKeoRaeNaeYeok", u"부품 매입 현황", WindowPlace::Child},
    {u"TFMBupumState", u"부품 출고 현황", WindowPlace::Child},
    {u"TFMBupumInOutSt", u"부품별 입출고 현황", WindowPlace::Child},
};

const std::map<QString, PlaceholderInfo> &infos() {
    static const std::map<QString, PlaceholderInfo> table = [] {
        std::map<QString, PlaceholderInfo> t;
        for (const Known &k : kKnown) {
            const QString cls = QString::fromUtf16(k.className);
            t.emplace(cls, PlaceholderInfo{cls, QString::fromUtf16(k.caption), k.place});
        }
        return t;
    }();
    return table;
}

// std::map keeps its nodes in place, so references handed out stay valid.
std::map<QString, QPointer<TFmPlaceholder>> &refs() {
    static std::map<QString, QPointer<TFmPlaceholder>> r;
    return r;
}

} // namespace

TFmPlaceholder::TFmPlaceholder(const QString &className, const qz::app::WindowArgs &args, QWidget *parent)
    : QDialog(parent) {
    const PlaceholderInfo *info = Info(className);
    Q_ASSERT_X(info, "TFmPlaceholder", "unknown window class");
    m_info = info ? *info : PlaceholderInfo{className, className, WindowPlace::Child};

    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(m_info.className.mid(1));   // the form object: "FmCarRun" for "TFmCarRun"
    // An opener may give the caption (the photo manager's carries the vehicle number).
    setWindowTitle(args.value(QStringLiteral("caption"), m_info.caption).toString());
    setFont(qz::ui::Fonts::gulim(12));
    if (m_info.place == WindowPlace::Window) setWindowFlags(Qt::Window);
    resize(480, 220);

    LbNote = new QLabel(m_info.caption + QStringLiteral("\n\n이 작업창은 준비 중입니다.\n다음 판에서 사용할 수 있습니다."), this);
    LbNote->setObjectName(QStringLiteral("LbNote"));
    LbNote->setAlignment(Qt::AlignCenter);
    LbStatus = new QLabel(this);
    LbStatus->setObjectName(QStringLiteral("LbStatus"));
    LbStatus->setAlignment(Qt::AlignCenter);
    LbStatus->setText(args.value(QStringLiteral("status")).toString());
    BtnClose = new QPushButton(QStringLiteral("종료(F12)"), this);
    BtnClose->setObjectName(QStringLiteral("BtnClose"));
    BtnClose->setAutoDefault(false);

    auto *lay = new QVBoxLayout(this);
    lay->addStretch();
    lay->addWidget(LbNote);
    lay->addWidget(LbStatus);
    lay->addStretch();
    lay->addWidget(BtnClose, 0, Qt::AlignRight);

    connect(BtnClose, &QPushButton::clicked, this, [this] { qz::ui::closeWindowOf(this); });
    qz::ui::KeyNav::installCloseOnF12(this);

    Ref(m_info.className) = this;
}

TFmPlaceholder::~TFmPlaceholder() = default;

void TFmPlaceholder::BtnSearchClick() { ++m_searches; }

void TFmPlaceholder::SetRgPrintItemIndex(int index) {
    m_rgPrint = index;
    ++m_rgPrintSets;
}

QPointer<TFmPlaceholder> &TFmPlaceholder::Ref(const QString &className) { return refs()[className]; }

const PlaceholderInfo *TFmPlaceholder::Info(const QString &className) {
    const auto it = infos().find(className);
    return it == infos().end() ? nullptr : &it->second;
}

QStringList TFmPlaceholder::KnownClasses() {
    QStringList names;
    for (const Known &k : kKnown) names.append(QString::fromUtf16(k.className));
    return names;
}

QString TFmPlaceholder::PreparingNote() { return QStringLiteral("이 작업창은 준비 중입니다."); }
