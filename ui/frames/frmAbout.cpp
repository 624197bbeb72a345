#include "ui/frames/frmAbout.h"

#include "app/Events.h"
#include <QFontMetrics>

#include <algorithm>

#include "app/MessageBox.h"
#include "app/Program.h"
#include "render/Twips.h"
#include "ui/app/Windows.h"
#include "ui/frames/VersionLabel.h"

#include <QDir>
#include <QFileInfo>
#include <QFrame>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QScreen>

#include <array>

namespace zilumo {

namespace {

// Where the system-information tool is registered.
const QString SysInfoKey = QStringLiteral("SOFTWARE\\Microsoft\\Shared Tools\\MSINFO");
const QString SysInfoValue = QStringLiteral("PATH");
const QString SysInfoLocationKey = QStringLiteral("SOFTWARE\\Microsoft\\Shared Tools Location");
const QString SysInfoLocationValue = QStringLiteral("MSINFO");
const QString SysInfoProgram = QStringLiteral("MSINFO32.EXE");

// The rights the keys are opened with; of these the store grants reading.
constexpr std::uint32_t KeyAccess = 0x2003F;

// A registry value is a path, never a command line: it is started as one
// program without arguments and without a shell. A relative path would depend
// on the current folder and is refused.
bool startProgram(const QString &path)
{
    if (path.isEmpty() || !QFileInfo(path).isAbsolute())
        return false;
    return QProcess::startDetached(path, QStringList());
}

QLabel *addLabel(QWidget *parent, const char *name, const QString &text, int left, int top)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(QLatin1String(name));
    label->move(Twips::toPixels(left), Twips::toPixels(top));
    label->adjustSize();
    return label;
}

QPushButton *addButton(QWidget *parent, const char *name, const QString &text, const QRect &place)
{
    auto *button = new QPushButton(text, parent);
    button->setObjectName(QLatin1String(name));
    button->setGeometry(place);
    return button;
}

}  // namespace

frmAbout::frmAbout(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                          | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("frmAbout"));
    setFixedSize(Twips::rect(0, 0, 5730, 3555).size());

    lblTitle = addLabel(this, "lblTitle", QString(), 705, 360);
    QFont titleFont(QStringLiteral("宋体"));
    titleFont.setPixelSize(Twips::pointsToPixels(18));
    lblTitle->setFont(titleFont);
    lblTitle->setText(Program::title());
    lblTitle->adjustSize();
    Label1 = addLabel(this, "Label1", QStringLiteral("(人教版)"), 2505, 960);
    lblVersion = addLabel(this, "lblVersion", QString(), 2306, 1320);

    // The etched separator: a grey line with a white one beneath it.
    Line1 = new QFrame(this);
    Line1->setObjectName(QStringLiteral("Line1"));
    Line1->setFrameShape(QFrame::HLine);
    Line1->setFrameShadow(QFrame::Sunken);
    Line1->setGeometry(Twips::rect(90, 2400, 5579, 30));
    QPalette etch = Line1->palette();
    etch.setColor(QPalette::Dark, QColor(128, 128, 128));
    etch.setColor(QPalette::Light, Qt::white);
    Line1->setPalette(etch);

    cmdOK = addButton(this, "cmdOK", QStringLiteral("确定"), Twips::rect(4125, 2625, 1500, 345));
    cmdOK->setToolTip(QStringLiteral("关闭本窗口"));
    cmdOK->setDefault(true);
    Events::connect(cmdOK, &QPushButton::clicked, this, &frmAbout::cmdOK_Click);

    cmdSysInfo = addButton(this, "cmdSysInfo", QStringLiteral("系统信息(&S)..."), Twips::rect(4140, 3075, 1485, 345));
    Events::connect(cmdSysInfo, &QPushButton::clicked, this, &frmAbout::cmdSysInfo_Click);

    if (const QScreen *screen = this->screen())
        move(screen->geometry().center() - rect().center());
}

void frmAbout::showAbout(QWidget *owner, const QString &edition)
{
    frmAbout about(owner);
    about.Form_Load();
    about.setEdition(edition);
    Windows::showModal(&about);
}

void frmAbout::setEdition(const QString &edition)
{
    const QString name = edition.trimmed();
    Label1->setText(name.isEmpty() ? QStringLiteral("(人教版)") : u'(' + name + u')');
    Label1->adjustSize();
    // A longer name stays centred where the short one stood.
    const int centre = Twips::toPixels(2505) + QFontMetrics(Label1->font()).horizontalAdvance(QStringLiteral("(人教版)")) / 2;
    Label1->move(std::max(0, centre - Label1->width() / 2), Label1->y());
}

void frmAbout::Form_Load()
{
    setWindowTitle(QStringLiteral("关于 ") + Program::title());
    lblVersion->setText(versionLabelText());
    lblVersion->adjustSize();
    cmdOK->setFocus();
}

// Esc (the dialog's reject), the close box and "确定" all close the window.
void frmAbout::cmdOK_Click() { close(); }

void frmAbout::cmdSysInfo_Click() { StartSysInfo(); }

void frmAbout::StartSysInfo()
{
    QString SysInfoPath;
    if (GetKeyValue(Registry::RootKey::LocalMachine, SysInfoKey, SysInfoValue, SysInfoPath)) {
        if (startProgram(SysInfoPath))
            return;
    } else if (GetKeyValue(Registry::RootKey::LocalMachine, SysInfoLocationKey, SysInfoLocationValue,
                           SysInfoPath)) {
        const QString program = Program::findFile(QDir(SysInfoPath).filePath(SysInfoProgram));
        if (!program.isEmpty() && startProgram(program))
            return;
    }
    msgBox(QStringLiteral("此时系统信息不可用"), Program::title(), MsgButtons::Ok);
}

bool frmAbout::GetKeyValue(Registry::RootKey KeyRoot, const QString &KeyName, const QString &SubKeyRef,
                           QString &KeyVal)
{
    Registry::Handle hKey = 0;
    if (Registry::openKey(KeyRoot, KeyName, KeyAccess, hKey) != Registry::Success) {
        KeyVal.clear();
        return false;
    }
    std::array<unsigned char, 1024> tmpVal{};
    std::uint32_t KeyValType = 0;
    std::uint32_t KeyValSize = 0;
    if (Registry::queryValue(hKey, SubKeyRef, KeyValType, tmpVal, KeyValSize) != Registry::Success) {
        KeyVal.clear();
        Registry::closeKey(hKey);
        return false;
    }
    QByteArray data(reinterpret_cast<const char *>(tmpVal.data()), qsizetype(KeyValSize));
    if (data.endsWith('\0'))
        data.chop(1);
    switch (KeyValType) {
    case Registry::TypeString:
        KeyVal = QString::fromUtf8(data);
        break;
    case Registry::TypeDword: {
        std::uint32_t number = 0;
        for (qsizetype i = 0; i < qMin<qsizetype>(data.size(), 4); ++i)
            number |= std::uint32_t(static_cast<unsigned char>(data[i])) << (8 * i);
        KeyVal = QString::number(number);
        break;
    }
    default:
        break;
    }
    Registry::closeKey(hKey);
    return true;
}

}  // namespace zilumo
