#include "StudyFixture.h"

#include "app/Program.h"
#include "ui/app/DropList.h"
#include "ui/app/Start.h"
#include "ui/app/StudyShell.h"
#include "ui/app/Windows.h"

#include <QTest>

namespace zilumo::test {

StudyWindow::StudyWindow(const QString &source, const LessonPlace &saved, const QString &titles)
    : folder(std::make_unique<ProgramFolder>())
{
    if (!source.isNull() && !makeLibrary(folder->path(), source, titles))
        qFatal("fixture library could not be built");
    state.choice.place = saved;
    load();
}

StudyWindow::StudyWindow(const Prepare &prepare)
{
    if (prepare)
        prepare(state);
    load();
    if (!loadFailures.isEmpty())
        QTest::qFail(qPrintable(loadFailures.join(u' ')), __FILE__, __LINE__);
}

void StudyWindow::load()
{
    Windows::setEndHandler([this] { ++ended; });
    const qsizetype logged = loggedErrors(Program::folder()).size();
    // The window as the program builds it, with the features beside it.
    window = Start::studyWindow(state);
    window->Form_Load();
    loadFailures = loggedErrors(Program::folder()).mid(logged);
}

StudyWindow::~StudyWindow()
{
    window.reset();
    Windows::setEndHandler({});
}

QStringList StudyWindow::entries(const DropList &list)
{
    QStringList texts;
    for (int i = 0; i < list.entryCount(); ++i)
        texts << list.entryText(i);
    return texts;
}

}  // namespace zilumo::test
