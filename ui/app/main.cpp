#include "app/CommandLine.h"
#include "app/DataPaths.h"
#include "app/MdlVar.h"
#include "app/MessageBox.h"
#include "app/StartTrace.h"
#include "library/LibraryChoice.h"
#include "library/Package.h"
#include "ui/app/QtMessageBox.h"
#include "ui/app/QtTranslations.h"
#include "ui/app/Start.h"
#include "ui/app/Windows.h"
#include "ui/app/StudyShell.h"

#include <QApplication>
#include <QIcon>

#include <cstdio>

#include <memory>

int main(int argc, char **argv)
{
    zilumo::StartTrace::begin();
    // The command line is read before the window system is opened, so that
    // --help and --version work without a display.
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    const zilumo::CommandLine::Request request = zilumo::CommandLine::parse(arguments);
    if (request.action != zilumo::CommandLine::Action::Run) {
        std::FILE *stream = request.action == zilumo::CommandLine::Action::Fail ? stderr : stdout;
        std::fputs(request.message.toLocal8Bit().constData(), stream);
        return request.exitCode;
    }

    QApplication app(argc, argv);
    zilumo::StartTrace::mark("application");
    QApplication::setApplicationName(QStringLiteral("Zilumo"));
    QApplication::setDesktopFileName(QStringLiteral("org.zilumo.Zilumo"));
    QApplication::setWindowIcon(QIcon::fromTheme(QStringLiteral("org.zilumo.Zilumo"),
                                                 QIcon(QStringLiteral(":/icons/zilumo.png"))));
    zilumo::Windows::installFontSubstitutions();
    if (zilumo::QtTranslations::install(app).isEmpty())
        std::fputs("zilumo：Qt 的中文翻译没有安装，对话框的按钮会是英文。\n", stderr);
    zilumo::setMessageBoxHandler(&zilumo::showQtMessageBox);
    // The data folder: beside a portable program, else the user's data folder
    // with the shipped library copied into it on first use.
    const zilumo::DataPaths::Preparation data = zilumo::DataPaths::prepareForStart();
    if (!data.problem.isEmpty()) {
        std::fprintf(stderr, "zilumo：%s\n", data.problem.toLocal8Bit().constData());
        zilumo::msgBox(data.problem, QStringLiteral("Zilumo"), zilumo::MsgButtons::Ok, zilumo::MsgIcon::Exclamation);
    }
    zilumo::DataPaths::setLibraryFile(
        !request.packageFile.isEmpty() ? zilumo::Package::openForStart(request.packageFile, data.folder)
        : !request.libraryFile.isEmpty()
            ? zilumo::LibraryChoice::forStart(request.libraryFile, QCoreApplication::applicationDirPath(), data.folder)
            : zilumo::LibraryChoice::remembered(data.folder));
    zilumo::MdlVar state;
    // The study window lives until the event loop ends (Windows::endProgram).
    const std::unique_ptr<zilumo::StudyShell> window(zilumo::Start::Main(state, true));
    if (!window)
        return 0;
    return app.exec();
}
