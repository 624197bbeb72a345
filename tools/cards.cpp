// Draws sheets of ten random cards of every term of a library, as the card
// renderer shows them (the pictures of docs/):
//
//   zilumo-cards LIBRARY-FOLDER OUT-FOLDER PREFIX [EDITION]
//
// writes OUT-FOLDER/PREFIX-<grade>-<term>.png. The cards are picked with a
// fixed seed, so the same library gives the same sheets.

#include "CardSheet.h"

#include "app/MdlVar.h"
#include "app/RuntimeError.h"
#include "library/LibraryKeys.h"
#include "study/StudySession.h"

#include <QGuiApplication>
#include <QTextStream>

using namespace zilumo;

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    if (args.size() != 3 && args.size() != 4) {
        QTextStream(stderr) << "usage: zilumo-cards LIBRARY-FOLDER OUT-FOLDER PREFIX [EDITION]\n";
        return 2;
    }
    try {
        MdlVar state;
        StudySession session(state);
        session.openLibrary(libraryPathIn(args[0]), keyFilePathIn(args[0]));
        saveCardSheets(session, args[1], 10, args[2], args.value(3));
    } catch (const RuntimeError &error) {
        QTextStream(stderr) << "zilumo-cards: " << error.description() << "\n";
        return 1;
    }
    return 0;
}
