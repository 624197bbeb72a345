#include "app/MdlVar.h"
#include "ui/app/QtMessageBox.h"
#include "ui/app/Start.h"
#include "ui/app/Windows.h"

#include <QApplication>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Zilumo"));
    zilumo::Windows::installFontSubstitutions();
    zilumo::setMessageBoxHandler(&zilumo::showQtMessageBox);
    zilumo::MdlVar state;
    if (!zilumo::Start::Main(state))
        return 0;
    return app.exec();
}
