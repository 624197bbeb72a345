// The child of the kill test of the learning record: runs dictations over the
// library in the folder, marking each card right or wrong in turn, until it is
// killed, and after each mark prints how many it has given, one a line.
//
//   learning_writer FOLDER

#include "app/MdlVar.h"
#include "app/RuntimeError.h"
#include "library/LibraryKeys.h"
#include "study/DictationRun.h"
#include "study/StudySession.h"

#include <QCoreApplication>

#include <cstdio>

using namespace zilumo;

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 2)
        return 2;
    const QString folder = QString::fromLocal8Bit(argv[1]);
    try {
        MdlVar state;
        StudySession session(state);
        session.openLibrary(libraryPathIn(folder), keyFilePathIn(folder));
        session.choice().place = {1, 1, 0, LessonPlace::EveryLesson, 3};
        if (!session.openSelection())
            return 3;
        const QList<DictationItem> items = DictationRun::collect(session, DictationRun::Source::Selection);
        std::printf("ready\n");
        std::fflush(stdout);
        for (long long given = 0;;) {
            DictationRun run(session, items, DictationRun::Order::InOrder);
            while (!run.finished()) {
                run.reveal();
                run.mark(given % 2 == 0);
                std::printf("%lld\n", ++given);
                std::fflush(stdout);
            }
        }
    } catch (const RuntimeError &error) {
        std::fprintf(stderr, "learning_writer: %s\n", error.what());
        return 1;
    }
}
