#include "ui/app/Start.h"

#include "app/DataPaths.h"
#include "app/ErrorLog.h"
#include "app/MdlVar.h"
#include "app/MessageBox.h"
#include "app/Program.h"
#include "app/RuntimeError.h"
#include "app/Settings.h"
#include "app/StartTrace.h"
#include "library/LibraryChoice.h"
#include "library/LibraryKeys.h"
#include "library/LibraryPrefetch.h"
#include "reading/Dictionary.h"
#include "study/StudySession.h"
#include "ui/app/StudyShell.h"
#include "ui/app/Windows.h"
#include "ui/dictation/DictationFeature.h"
#include "ui/editor/EditorFeature.h"
#include "ui/frames/frmFirstStart.h"
#include "ui/frames/frmSplash.h"
#include "ui/libraries/LibrariesFeature.h"
#include "ui/strokes/StrokesFeature.h"
#include "ui/tree/TreeFeature.h"
#include "ui/writing/WritingFeature.h"
#include "ui/study/frmMain.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QThreadPool>

#include <algorithm>
#include <memory>

namespace zilumo::Start {

namespace {

// A new user starts on the revised edition when the program ships it; the
// first-start question offers the other one. A library named on the command
// line (or a package) is kept, and so is the library of a user who answered
// the question in an earlier version (the data folder's own).
void startNewUserOnRevisedEdition()
{
    if (QFileInfo(DataPaths::libraryFile()) != QFileInfo(Program::pathInFolder(LibraryFileName)))
        return;
    try {
        const QString revised = LibraryChoice::newUserLibrary(QCoreApplication::applicationDirPath(), Program::folder());
        if (!revised.isEmpty())
            DataPaths::setLibraryFile(revised);
    } catch (const RuntimeError &error) {
        // The data folder's library opens instead.
        LogError(QStringLiteral("Start"), QStringLiteral("startNewUserOnRevisedEdition"), error);
    }
}

// Opens one of the shipped editions in the study window, unless it is open.
bool openEdition(frmMain &window, const LibraryChoice::Entry &edition)
{
    const QString path = LibraryChoice::prepare(edition);
    if (QFileInfo(path) == QFileInfo(DataPaths::libraryFile())) {
        LibraryChoice::remember(Program::folder(), path);
        return true;
    }
    return window.findChild<LibrariesFeature *>()->switchLibrary(path);
}

// Brings the window to the grade and term chosen; false when the library has
// no cards for them.
bool chooseGradeAndTerm(frmMain &window, const QString &grade, const QString &term)
{
    window.chooseFilter(StudyWindow::Filter::Term, term);
    // The lists take any text; the library's own grades of the term say
    // whether it has the grade.
    if (!window.session().grades().entries.contains(grade))
        return false;
    window.chooseFilter(StudyWindow::Filter::Grade, grade);
    return window.session().count() > 0;
}

// The first-start question over the loaded study window. Whatever the answer
// (a choice, or the window closed), it is not asked again. With two shipped
// editions it asks for the edition too; an edition without the grade and
// term chosen (the revised books of the upper grades are not all published)
// gives way to the other one, and the user is told.
void askFirstStart(frmMain &window, MdlVar &state)
{
    QStringList grades;
    if (window.session().hasLibrary())
        grades = window.session().grades().entries;
    if (grades.isEmpty())
        return;  // nothing to choose from: the next start asks again
    const QList<LibraryChoice::Entry> editions =
        LibraryChoice::editions(QCoreApplication::applicationDirPath(), Program::folder());
    QStringList editionNames;
    if (editions.size() > 1) {
        for (const LibraryChoice::Entry &edition : editions)
            editionNames << (edition.shippedFrom.isEmpty() ? QStringLiteral("旧版（2024 年以前的课本）")
                                                           : QStringLiteral("修订版（2024 年起的课本）"));
        for (int grade = 1; grade <= 6; ++grade)
            if (!grades.contains(QString::number(grade)))
                grades << QString::number(grade);
        std::sort(grades.begin(), grades.end());
    }
    frmFirstStart question(grades, editionNames, &window);
    if (Windows::showModal(&question) == QDialog::Accepted) {
        try {
            if (editions.size() > 1 && openEdition(window, editions.at(question.edition()))) {
                if (!chooseGradeAndTerm(window, question.grade(), question.term())) {
                    const LibraryChoice::Entry &other = editions.at(question.edition() == 0 ? 1 : 0);
                    if (openEdition(window, other)) {
                        chooseGradeAndTerm(window, question.grade(), question.term());
                        msgBox(QStringLiteral("%1没有%2%3的字表，先打开了%4。以后可以在“选择字库...”里换。")
                                   .arg(editionNames.at(question.edition()).section(u'（', 0, 0),
                                        frmFirstStart::gradeName(question.grade()), question.term(),
                                        editionNames.at(question.edition() == 0 ? 1 : 0).section(u'（', 0, 0)),
                               QStringLiteral("欢迎使用"), MsgButtons::Ok, MsgIcon::Information);
                    }
                }
            } else {
                chooseGradeAndTerm(window, question.grade(), question.term());
            }
        } catch (const std::exception &error) {
            // The window stays on what it showed before.
            LogError(QStringLiteral("Start"), QStringLiteral("askFirstStart"), error);
        }
    } else if (editions.size() > 1) {
        try {
            // Closed without a choice: the edition open now is kept.
            LibraryChoice::remember(Program::folder(), DataPaths::libraryFile());
        } catch (const std::exception &error) {
            LogError(QStringLiteral("Start"), QStringLiteral("askFirstStart"), error);
        }
    }
    try {
        // The choice is kept as the saved selection; the mark keeps a closed
        // question from coming back.
        SaveSettings(state);
        MarkFirstStartAnswered();
    } catch (const std::exception &error) {
        LogError(QStringLiteral("Start"), QStringLiteral("askFirstStart"), error);
    }
}

}  // namespace

std::unique_ptr<StudyShell> studyWindow(MdlVar &state)
{
    auto window = std::make_unique<frmMain>(state);
    // Each feature belongs to the window (its QObject parent) and reaches it
    // only through its shell.
    new StrokesFeature(*window);
    new DictationFeature(*window);
    new WritingFeature(*window);
    new LibrariesFeature(*window);
    new TreeFeature(*window);
    new EditorFeature(*window);
    return window;
}

StudyShell *Main(MdlVar &state, bool askOnFirstStart)
{
    // The library (its key derivation and first read) is made ready on a
    // thread of its own while the splash and the window are built; the load
    // handler takes it, waiting only if it is not ready yet. The voice comes
    // after the first card is painted.
    const bool firstStart = askOnFirstStart && IsFirstStart();
    if (firstStart)
        startNewUserOnRevisedEdition();
    const QString library = DataPaths::libraryFile();
    const bool libraryExists = Program::fileExists(library);
    if (libraryExists)
        LibraryPrefetch::start(library, DataPaths::keyFileFor(library));
    // The first card's reading text is shown with its words joined, which
    // takes the reading dictionary: it is loaded meanwhile on the thread pool
    // (the window waits for it only if it is not ready by then).
    QThreadPool::globalInstance()->start([] { Dictionary::instance(); });
    // 1. The splash window, not waited for: it closes itself.
    (new frmSplash)->Form_Load();
    StartTrace::mark("splash shown");
    // 2. Without the library file the program cannot run.
    if (!libraryExists) {
        msgBox(QStringLiteral("字库错误，不能运行！"), QStringLiteral("错误"), MsgButtons::Ok);
        Windows::endProgram();
        return nullptr;
    }
    // 3. The saved settings, or the built-in defaults.
    LoadSettings(state);
    // 4. Show the study window; its load handler does the rest.
    std::unique_ptr<frmMain> window;
    try {
        window.reset(static_cast<frmMain *>(studyWindow(state).release()));
        StartTrace::mark("study window built");
        window->setAttribute(Qt::WA_DeleteOnClose, false);
        window->Form_Load(frmMain::VoiceStart::AfterFirstPaint);
        window->show();
        StartTrace::mark("study window shown");
        if (firstStart)
            askFirstStart(*window, state);
    } catch (const std::exception &error) {
        LogError(QStringLiteral("Start"), QStringLiteral("Main"), error);
        // Without a visible study window nothing could end the program.
        if (!window || !window->isVisible())
            return nullptr;
    }
    return window.release();
}

}  // namespace zilumo::Start
