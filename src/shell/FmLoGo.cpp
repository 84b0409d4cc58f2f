/*
 * Builds the borderless, always-on-top splash: a black window of fixed size with the picture
 * stretched over its whole area, a yellow waiting line laid over it, and the window centred on the
 * primary screen.
 */
#include "shell/FmLoGo.h"

#include "platform/ui/Fonts.h"

#include <QGuiApplication>
#include <QScreen>
#include <QVBoxLayout>

// The shell resources must be registered before the splash picture path below can load.
static void initShellResources() { Q_INIT_RESOURCE(shell); }

TFmLoGo::TFmLoGo(QWidget *parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint) {
    setAttribute(Qt::WA_DeleteOnClose);
    setFixedSize(394, 331);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::black);
    setPalette(pal);

    initShellResources();
    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setGeometry(rect());
    Image1->setScaledContents(true);
    Image1->setPixmap(QPixmap(QStringLiteral(":/shell/splash.png")));

    LbCompany = new QLabel(QStringLiteral("서버와 연결중이니 잠시만 기다려 주세요."), this);
    LbCompany->setObjectName(QStringLiteral("LbCompany"));
    LbCompany->setFont(qz::ui::Fonts::gulim(17, true));
    LbCompany->setAlignment(Qt::AlignCenter);
    QPalette lp = LbCompany->palette();
    lp.setColor(QPalette::WindowText, Qt::yellow);
    LbCompany->setPalette(lp);
    auto *lay = new QVBoxLayout(this);
    lay->addWidget(LbCompany);
    LbCompany->raise();

    // Centres on the full screen geometry, taskbar included; with no primary screen the window
    // keeps its default place.
    if (QScreen *s = QGuiApplication::primaryScreen()) move(s->geometry().center() - rect().center());
}

TFmLoGo::~TFmLoGo() = default;
