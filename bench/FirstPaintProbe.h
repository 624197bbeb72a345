#pragma once

// The part the start probes share: the first paint of each named widget is
// noted on the steady clock, and the event loop ends once all are painted.
// With "--settle" it ends only once the start has settled (the splash closed,
// the voice set up: 1.5 s later), with the idle resident memory read then.
// The probe prints "PAINT_NS... RSS_KB" for bench_start: one time per name,
// in the order of the names (RSS_KB 0 without --settle).

#include <QApplication>
#include <QEvent>
#include <QFile>
#include <QStringList>
#include <QTimer>

#include <chrono>
#include <cstdio>
#include <vector>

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
    FirstPaintProbe(QStringList names, bool settle)
        : m_names(std::move(names)), m_paintedAt(std::size_t(m_names.size()), 0), m_settle(settle)
    {
        qApp->installEventFilter(this);
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (allSeen() || event->type() != QEvent::Paint)
            return false;
        const qsizetype index = m_names.indexOf(watched->objectName());
        if (index < 0 || m_paintedAt[std::size_t(index)] != 0)
            return false;
        m_paintedAt[std::size_t(index)] = std::chrono::steady_clock::now().time_since_epoch().count();
        if (!allSeen())
            return false;
        if (m_onPaint)
            m_onPaint();
        QTimer::singleShot(m_settle ? 1500 : 0, qApp, [this] {
            if (m_settle)
                m_resident = residentKilobytes();
            QCoreApplication::exit(0);
        });
        return false;
    }

    // Called when the last of the names is painted.
    void onPaint(void (*call)()) { m_onPaint = call; }

    // All were painted before the event loop ran (inside the start's own
    // event processing), where ending the loop has no effect: the caller
    // reports without running it.
    bool paintedBeforeTheLoop() const { return allSeen() && !m_settle; }

    // The event loop's exit code, after the report is printed.
    int report(int code) const
    {
        for (const long long at : m_paintedAt)
            std::fprintf(stdout, "%lld ", at);
        std::fprintf(stdout, "%ld\n", m_resident);
        return code;
    }

private:
    bool allSeen() const
    {
        for (const long long at : m_paintedAt)
            if (at == 0)
                return false;
        return true;
    }

    QStringList m_names;
    std::vector<long long> m_paintedAt;
    bool m_settle = false;
    long m_resident = 0;
    void (*m_onPaint)() = nullptr;
};

}  // namespace zilumo::bench
