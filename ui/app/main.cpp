#include "app/MdlVar.h"
#include "ui/app/QtMessageBox.h"
#include "ui/app/Start.h"
#include "ui/app/Windows.h"
#include "ui/study/frmMain.h"

#include <QApplication>

#include <memory>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Zilumo"));
    zilumo::Windows::installFontSubstitutions();
    zilumo::setMessageBoxHandler(&zilumo::showQtMessageBox);
    zilumo::MdlVar state;
    // The study window lives until the event loop ends (Windows::endProgram).
    const std::unique_ptr<zilumo::frmMain> window(zilumo::Start::Main(state));
    if (!window)
        return 0;
    return app.exec();
}
