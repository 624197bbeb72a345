#include "app/StartTrace.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLoggingCategory>
#include <QThread>

namespace zilumo::StartTrace {

namespace {

Q_LOGGING_CATEGORY(category, "zilumo.start", QtWarningMsg)

QElapsedTimer &clock()
{
    static QElapsedTimer timer = [] {
        QElapsedTimer started;
        started.start();
        return started;
    }();
    return timer;
}

}  // namespace

void begin() { clock(); }

void mark(const char *stage)
{
    if (!category().isDebugEnabled())
        return;
    const QCoreApplication *application = QCoreApplication::instance();
    const bool mainThread = !application || QThread::currentThread() == application->thread();
    qCDebug(category).noquote().nospace() << QString::number(double(clock().nsecsElapsed()) / 1e6, 'f', 1) << " ms ["
                                          << (mainThread ? "main" : "worker") << "] " << stage;
}

}  // namespace zilumo::StartTrace
