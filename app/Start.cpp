#include "app/Start.h"

#include "app/MdlVar.h"
#include "app/MessageBox.h"
#include "app/Program.h"
#include "app/RuntimeError.h"
#include "app/Windows.h"
#include "frames/frmSplash.h"
#include "library/LibraryKeys.h"
#include "study/frmMain.h"

namespace zilumo::Start {

frmMain *Main(MdlVar &state)
{
    // 1. The splash window, not waited for: it closes itself.
    (new frmSplash)->Form_Load();
    // 2. Without the library file the program cannot run.
    if (!Program::fileExists(Program::pathInFolder(QStringLiteral("cnWord.mdb")))) {
        msgBox(QStringLiteral("字库错误，不能运行！"), QStringLiteral("错误"), MsgButtons::Ok);
        Windows::endProgram();
        return nullptr;
    }
    // 4. Show the study window; its load handler does the rest.
    auto *window = new frmMain(state);
    window->setAttribute(Qt::WA_DeleteOnClose, false);
    window->Form_Load();
    window->show();
    return window;
}

}  // namespace zilumo::Start
