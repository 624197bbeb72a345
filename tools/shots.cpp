// zilumo-shots: renders the windows offscreen into PNG files for the README:
// the study window in the large and the small layout, the splash and the About
// window, and a sheet of random cards of each term (cards-<grade>-<term>.png).
// Run with QT_QPA_PLATFORM=offscreen from a folder holding a library.
//
//   zilumo-shots PROGRAM_FOLDER OUT_FOLDER

#include "CardSheet.h"
#include "app/MdlVar.h"
#include "app/Program.h"
#include "app/Windows.h"
#include "frames/frmAbout.h"
#include "frames/frmSplash.h"
#include "study/frmMain.h"

#include <QApplication>
#include <QDir>
#include <QPushButton>
#include <QTextStream>

using namespace zilumo;

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    if (args.size() != 2) {
        QTextStream(stderr) << "usage: zilumo-shots PROGRAM_FOLDER OUT_FOLDER\n";
        return 2;
    }
    Windows::installFontSubstitutions();
    Program::setFolder(args[0]);
    QDir().mkpath(args[1]);
    MdlVar state;
    frmMain window(state);
    window.Form_Load();
    window.show();
    QApplication::processEvents();
    window.grab().save(QDir(args[1]).filePath(QStringLiteral("study-window.png")));

    frmSplash splash;
    splash.setAttribute(Qt::WA_DeleteOnClose, false);
    splash.Form_Load();
    splash.grab().save(QDir(args[1]).filePath(QStringLiteral("splash.png")));
    frmAbout about;
    about.Form_Load();
    about.show();
    about.grab().save(QDir(args[1]).filePath(QStringLiteral("about.png")));
    // The small layout, as the layout button switches to it.
    window.cmdSmall->click();
    QApplication::processEvents();
    window.grab().save(QDir(args[1]).filePath(QStringLiteral("study-small.png")));

    // The card sheets from a study window of their own in the large layout.
    MdlVar sheetState;
    frmMain sheetWindow(sheetState);
    sheetWindow.Form_Load();
    sheetWindow.show();
    QApplication::processEvents();
    saveCardSheets(sheetWindow, args[1]);
    return 0;
}
