// start_probe: starts as the program does and reports when the first card is
// painted (FirstPaintProbe.h). With "bare" it shows an empty Qt Widgets window
// instead, in this program with all the program's libraries loaded.
//
//   start_probe PROGRAM_FOLDER|bare [--settle]

#include "FirstPaintProbe.h"
#include "app/MdlVar.h"
#include "app/Program.h"
#include "app/StartTrace.h"
#include "ui/app/QtMessageBox.h"
#include "ui/app/Start.h"
#include "ui/app/Windows.h"
#include "ui/study/frmMain.h"

#include <QApplication>
#include <QWidget>

#include <memory>

int main(int argc, char **argv)
{
    zilumo::StartTrace::begin();
    QApplication app(argc, argv);
    zilumo::StartTrace::mark("application");
    const QStringList args = app.arguments();
    const bool settle = args.size() == 3 && args[2] == QStringLiteral("--settle");
    if (args.size() != 2 && !settle)
        return 2;
    const bool bare = args[1] == QStringLiteral("bare");
    zilumo::bench::FirstPaintProbe probe(bare ? QStringLiteral("bare") : QStringLiteral("PicMain"), settle);
    probe.onPaint([] { zilumo::StartTrace::mark("first paint"); });
    std::unique_ptr<QWidget> window;
    zilumo::MdlVar state;
    if (bare) {
        window = std::make_unique<QWidget>();
        window->setObjectName(QStringLiteral("bare"));
        window->resize(668, 560);
        window->show();
    } else {
        zilumo::Windows::installFontSubstitutions();
        zilumo::setMessageBoxHandler(&zilumo::showQtMessageBox);
        zilumo::Program::setFolder(args[1]);
        window.reset(zilumo::Start::Main(state));
        if (!window)
            return 1;
    }
    return probe.report(app.exec());
}
