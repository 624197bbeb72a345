// start_probe: starts as the program does and ends when the first card has
// been painted, printing the resident memory then (kB). With "bare" it shows
// an empty Qt Widgets window instead and ends at its first paint: the floor
// of any start on the same machine. bench_start times whole runs.
//
//   start_probe PROGRAM_FOLDER | start_probe bare

#include "app/MdlVar.h"
#include "app/Program.h"
#include "app/StartTrace.h"
#include "ui/app/QtMessageBox.h"
#include "ui/app/Start.h"
#include "ui/app/Windows.h"
#include "ui/study/frmMain.h"

#include <QApplication>
#include <QEvent>
#include <QFile>
#include <QTimer>
#include <QWidget>

#include <cstdio>
#include <memory>

namespace {

// The first paint of the named widget ends the event loop.
class FirstPaint : public QObject {
public:
    explicit FirstPaint(QString name) : m_name(std::move(name)) {}
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (!m_seen && event->type() == QEvent::Paint && watched->objectName() == m_name) {
            m_seen = true;
            zilumo::StartTrace::mark("first paint");
            QTimer::singleShot(0, qApp, [] { QCoreApplication::exit(0); });
        }
        return false;
    }

private:
    QString m_name;
    bool m_seen = false;
};

long residentKilobytes()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toLong();
    }
    return -1;
}

}  // namespace

int main(int argc, char **argv)
{
    zilumo::StartTrace::begin();
    QApplication app(argc, argv);
    zilumo::StartTrace::mark("application");
    const QStringList args = app.arguments();
    if (args.size() != 2)
        return 2;
    const bool bare = args[1] == QStringLiteral("bare");
    FirstPaint watcher(bare ? QStringLiteral("bare") : QStringLiteral("PicMain"));
    app.installEventFilter(&watcher);
    std::unique_ptr<QWidget> window;
    zilumo::MdlVar state;
    if (bare) {
        window = std::make_unique<QWidget>();
        window->setObjectName(QStringLiteral("bare"));
        window->resize(668, 560);
        window->show();
    } else {
        zilumo::Windows::installFontSubstitutions();
        zilumo::setMessageBoxHandler(&zilumo::showQtMessageBox);
        zilumo::Program::setFolder(args[1]);
        window.reset(zilumo::Start::Main(state));
        if (!window)
            return 1;
    }
    const int code = app.exec();
    std::fprintf(stdout, "%ld\n", residentKilobytes());
    return code;
}
