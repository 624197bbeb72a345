#pragma once

// The part the start probes share: the first paint of a named widget is
// noted on the steady clock and the event loop ends. With "--settle" it ends
// only once the start has settled (the splash closed, the voice set up: 1.5 s
// later), with the idle resident memory read then. The probe prints
// "PAINT_NS RSS_KB" for bench_start (RSS_KB 0 without --settle).

#include <QApplication>
#include <QEvent>
#include <QFile>
#include <QTimer>

#include <chrono>
#include <cstdio>

namespace zilumo::bench {

inline long residentKilobytes()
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

class FirstPaintProbe : public QObject {
public:
    FirstPaintProbe(QString name, bool settle) : m_name(std::move(name)), m_settle(settle)
    {
        qApp->installEventFilter(this);
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (!m_seen && event->type() == QEvent::Paint && watched->objectName() == m_name) {
            m_seen = true;
            m_paintedAt = std::chrono::steady_clock::now().time_since_epoch().count();
            if (m_onPaint)
                m_onPaint();
            QTimer::singleShot(m_settle ? 1500 : 0, qApp, [this] {
                if (m_settle)
                    m_resident = residentKilobytes();
                QCoreApplication::exit(0);
            });
        }
        return false;
    }

    void onPaint(void (*call)()) { m_onPaint = call; }

    // The paint was seen before the event loop ran (inside the start's own
    // event processing), where ending the loop has no effect: the caller
    // reports without running it.
    bool paintedBeforeTheLoop() const { return m_seen && !m_settle; }

    // The event loop's exit code, after the report is printed.
    int report(int code) const
    {
        std::fprintf(stdout, "%lld %ld\n", m_paintedAt, m_resident);
        return code;
    }

private:
    QString m_name;
    bool m_settle = false;
    bool m_seen = false;
    long long m_paintedAt = 0;
    long m_resident = 0;
    void (*m_onPaint)() = nullptr;
};

}  // namespace zilumo::bench
