// start_probe: starts as the program does and reports when the study window
// is painted and when its first card is (FirstPaintProbe.h), or with --splash
// when the program's first window, the splash, is. With "bare" it shows
// bare_probe's window with a Chinese label instead, in this program with the
// libraries the program loads at start.
//
//   start_probe PROGRAM_FOLDER|bare [--settle] [--splash]

#include "FirstPaintProbe.h"
#include "app/MdlVar.h"
#include "app/Program.h"
#include "app/StartTrace.h"
#include "ui/app/QtMessageBox.h"
#include "ui/app/Start.h"
#include "ui/app/Windows.h"
#include "ui/study/frmMain.h"

#include <QApplication>
#include <QLabel>
#include <QWidget>

#include <memory>

int main(int argc, char **argv)
{
    zilumo::StartTrace::begin();
    QApplication app(argc, argv);
    zilumo::StartTrace::mark("application");
    QStringList args = app.arguments();
    const bool settle = args.removeAll(QStringLiteral("--settle")) > 0;
    const bool splash = args.removeAll(QStringLiteral("--splash")) > 0;
    if (args.size() != 2)
        return 2;
    const bool bare = args[1] == QStringLiteral("bare");
    zilumo::bench::FirstPaintProbe probe(bare     ? QStringList{QStringLiteral("bareLabel")}
                                         : splash ? QStringList{QStringLiteral("PicSplash")}
                                                  : QStringList{QStringLiteral("frmMain"), QStringLiteral("PicMain")},
                                         settle);
    probe.onPaint([] { zilumo::StartTrace::mark("first paint"); });
    std::unique_ptr<QWidget> window;
    zilumo::MdlVar state;
    if (bare) {
        window = std::make_unique<QWidget>();
        window->setObjectName(QStringLiteral("bare"));
        window->resize(668, 560);
        auto *label = new QLabel(QStringLiteral("生字"), window.get());
        label->setObjectName(QStringLiteral("bareLabel"));
        window->show();
    } else {
        zilumo::Windows::installFontSubstitutions();
        zilumo::setMessageBoxHandler(&zilumo::showQtMessageBox);
        zilumo::Program::setFolder(args[1]);
        window.reset(zilumo::Start::Main(state));
        if (!window)
            return 1;
        if (probe.paintedBeforeTheLoop())
            return probe.report(0);
    }
    return probe.report(app.exec());
}
