#include "ui/app/Start.h"

#include "app/DataPaths.h"
#include "app/ErrorLog.h"
#include "app/MdlVar.h"
#include "app/MessageBox.h"
#include "app/Program.h"
#include "app/Settings.h"
#include "app/StartTrace.h"
#include "library/LibraryKeys.h"
#include "library/LibraryPrefetch.h"
#include "study/StudySession.h"
#include "ui/app/StudyShell.h"
#include "ui/app/Windows.h"
#include "ui/dictation/DictationFeature.h"
#include "ui/frames/frmFirstStart.h"
#include "ui/frames/frmSplash.h"
#include "ui/strokes/StrokesFeature.h"
#include "ui/study/frmMain.h"

#include <memory>

namespace zilumo::Start {

namespace {

// The first-start question over the loaded study window. Whatever the answer
// (a choice, or the window closed), it is not asked again.
void askFirstStart(frmMain &window, MdlVar &state)
{
    QStringList grades;
    if (window.session().hasLibrary())
        grades = window.session().grades().entries;
    if (grades.isEmpty())
        return;  // nothing to choose from: the next start asks again
    frmFirstStart question(grades, &window);
    if (Windows::showModal(&question) == QDialog::Accepted) {
        try {
            window.chooseFilter(StudyWindow::Filter::Term, question.term());
            window.chooseFilter(StudyWindow::Filter::Grade, question.grade());
        } catch (const std::exception &error) {
            // The window stays on what it showed before.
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
    return window;
}

frmMain *Main(MdlVar &state, bool askOnFirstStart)
{
    // The library (its key derivation and first read) is made ready on a
    // thread of its own while the splash and the window are built; the load
    // handler takes it, waiting only if it is not ready yet. The voice comes
    // after the first card is painted.
    const QString library = DataPaths::libraryFile();
    const bool libraryExists = Program::fileExists(library);
    if (libraryExists)
        LibraryPrefetch::start(library, DataPaths::keyFileFor(library));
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
    const bool firstStart = askOnFirstStart && IsFirstStart();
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
