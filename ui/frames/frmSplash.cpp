#include "ui/frames/frmSplash.h"

#include "app/Events.h"
#include "render/Colors.h"
#include "render/PpmImage.h"
#include "ui/app/PictureBox.h"
#include "app/Program.h"
#include "render/Twips.h"
#include "ui/frames/VersionLabel.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QScreen>
#include <QTimer>

#include <optional>

// The resources of a static library are registered by hand.
static void initFramesResources() { Q_INIT_RESOURCE(frames); }

namespace zilumo {

namespace {

QFont labelFont(const QString &family, double points, bool bold = false)
{
    QFont font(family);
    font.setPixelSize(Twips::pointsToPixels(points));
    font.setBold(bold);
    return font;
}

}  // namespace

frmSplash::frmSplash(QWidget *parent) : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("frmSplash"));
    setWindowTitle(QStringLiteral("Tavenor"));
    setAttribute(Qt::WA_DeleteOnClose);
    // Closing the splash never ends the program, even before the study window
    // is shown.
    setAttribute(Qt::WA_QuitOnClose, false);
    setFocusPolicy(Qt::StrongFocus);
    const QRect client = Twips::rect(0, 0, 7380, 4125);
    setFixedSize(client.size());

    PicSplash = new PictureBox(this);
    PicSplash->setObjectName(QStringLiteral("PicSplash"));
    PicSplash->setGeometry(Twips::rect(0, 0, 7380, 4305));
    PicSplash->setPicture(splashPicture());
    Events::connect(PicSplash, &PictureBox::click, this, &frmSplash::PicSplash_Click);

    lblProductName = addLabel("lblProductName", QString(), 990, 600,
                              labelFont(QStringLiteral("华文行楷"), 21.75, true));
    lblProductName->setGeometry(Twips::rect(990, 600, 5400, 450));
    lblProductName->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    Label5 = addLabel("Label5", QStringLiteral("Tavenor"), 2625, 1320,
                      labelFont(QStringLiteral("华文新魏"), 21.75, true));
    Label1 = addLabel("Label1", QStringLiteral("(人教版)"), 3330, 1920);
    lblVersion = addLabel("lblVersion", QString(), 3480, 2400, labelFont(QStringLiteral("宋体"), 10.5));
    lblVersion->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    Label4 = addLabel("Label4", QStringLiteral("2006年6月"), 3150, 2760, labelFont(QStringLiteral("宋体"), 12));
    lblPromote = addLabel("lblPromote", QStringLiteral("正在启动,请稍候..."), 360, 3240);

    Picture2 = new PictureBox(PicSplash);
    Picture2->setObjectName(QStringLiteral("Picture2"));
    Picture2->setGeometry(Twips::rect(0, 3480, 7380, 855));
    Picture2->setBackColor(Colors::toBgr(Colors::system(Colors::SysActiveBorder)));

    Timer1 = new QTimer(Picture2);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(200);
    Events::connect(Timer1, &QTimer::timeout, this, &frmSplash::Timer1_Timer);
}

QLabel *frmSplash::addLabel(const char *name, const QString &text, int left, int top,
                            const std::optional<QFont> &font)
{
    auto *label = new QLabel(text, PicSplash);
    label->setObjectName(QLatin1String(name));
    if (font)
        label->setFont(*font);
    label->move(Twips::toPixels(left), Twips::toPixels(top));
    label->adjustSize();
    return label;
}

void frmSplash::Form_Load()
{
    if (const QScreen *screen = this->screen())
        move(screen->geometry().center() - rect().center());
    show();
    lblVersion->setText(versionLabelText());
    lblVersion->adjustSize();
    lblProductName->setText(Program::title());
    Timer1->start();
    // Start-up goes on without returning to the event loop for a while: let
    // the window appear now.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void frmSplash::Timer1_Timer()
{
    ++m_ticks;
    if (m_ticks > 5) {
        Timer1->stop();
        close();
    }
}

void frmSplash::PicSplash_Click()
{
    Timer1->stop();
    close();
}

void frmSplash::Form_KeyPress(int KeyAscii)
{
    Q_UNUSED(KeyAscii);
    Timer1->stop();
    close();
}

void frmSplash::keyPressEvent(QKeyEvent *event)
{
    const QString text = event->text();
    if (text.isEmpty()) {
        QWidget::keyPressEvent(event);
        return;
    }
    Form_KeyPress(text.at(0).unicode());
}

QImage frmSplash::splashPicture()
{
    initFramesResources();
    return PpmImage::fromResource(QStringLiteral(":/frames/splash.ppm"));
}

}  // namespace zilumo
