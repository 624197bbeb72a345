// Renders the program's windows off screen into PNG files for the README.
//
//   zilumo-screenshots OUTPUT-FOLDER
//
// Writes splash.png and about.png.

#include "app/Windows.h"
#include "frames/frmAbout.h"
#include "frames/frmSplash.h"

#include <QApplication>
#include <QDir>

#include <cstdio>

namespace {

bool save(QWidget &window, const QDir &folder, const char *name)
{
    const QString path = folder.filePath(QLatin1String(name));
    if (window.grab().save(path, "PNG"))
        return true;
    std::fprintf(stderr, "zilumo-screenshots: cannot write %s\n", qPrintable(path));
    return false;
}

}  // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: zilumo-screenshots OUTPUT-FOLDER\n");
        return 2;
    }
    zilumo::Windows::installFontSubstitutions();
    const QDir folder(QString::fromLocal8Bit(argv[1]));

    zilumo::frmSplash splash;
    splash.setAttribute(Qt::WA_DeleteOnClose, false);
    splash.Form_Load();
    zilumo::frmAbout about;
    about.Form_Load();
    about.show();
    return save(splash, folder, "splash.png") && save(about, folder, "about.png") ? 0 : 1;
}
