// zilumo-write-pointer: how the writing surface judges strokes that come in
// through a real X pointer. It shows a WritingSurface of the card's grid size
// at the screen's top-left corner and, for every stroke of each character,
// moves the X pointer with xdotool along a hand-like path: the stroke as a
// child writes it (render/SloppyWriting.h: the character's style, wobble,
// ends short or long), played in time as a hand moves a mouse (a bell-shaped
// speed with its pace varying, now and then a pause, a tremor of 8 to 12 Hz,
// sometimes an overshoot at the end that comes back), sampled at a mouse's
// 125 Hz and quantised to pixels. The surface gets the pointer's events from
// the X server as from any mouse, and its verdicts (strokeJudged) are counted.
// A character's style is kept on the grid (made smaller and moved back as
// little as needed): a press beside the surface never reaches it.
//
// At each stroke, after the right strokes before it, it writes the stroke
// backwards, another stroke of the character in its place, and the right
// stroke (tried again up to three times so that the character goes on).
//
//   zilumo-write-pointer [--seed N] [--verbose] CHARACTERS
//
// It needs an X server ($DISPLAY, QT_QPA_PLATFORM=xcb) and xdotool;
// tools/write-pointer-figures.sh starts one (Xvfb) and runs it.

#include "FigureArguments.h"
#include "render/CardRenderer.h"
#include "render/SloppyWriting.h"
#include "render/Twips.h"
#include "ui/writing/WritingSurface.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QLineF>
#include <QProcess>
#include <QTextStream>
#include <QTimer>
#include <QtMath>

#include <cmath>
#include <optional>

using namespace zilumo;

namespace {

constexpr double SampleSeconds = 0.008;  // a mouse's 125 Hz

struct Count {
    int tried = 0;
    int passed = 0;
    void add(bool pass)
    {
        ++tried;
        passed += pass ? 1 : 0;
    }
    double rate() const { return tried ? 100.0 * passed / tried : 0; }
};

// The hand: a stroke's path (screen pixels, as the pen should go) played in
// time, sampled every SampleSeconds; each sample a pixel and the seconds
// since the one before.
struct Sample {
    QPoint at;
    double wait = 0;
};

class Hand {
public:
    explicit Hand(SloppyWriter &random) : m_random(random) {}

    QList<Sample> play(QPolygonF path)
    {
        const double length = Ink::length(path);
        // Sometimes past the end and back a little.
        if (path.size() >= 2 && length > 10 && m_random.uniform(0, 1) < 0.5) {
            const QLineF last(path[path.size() - 2], path.last());
            const QPointF way = last.length() > 0 ? (last.p2() - last.p1()) / last.length() : QPointF();
            const double over = length * m_random.uniform(0.02, 0.06);
            const QPointF tip = path.last() + way * over;
            path << tip << tip - way * over * m_random.uniform(0.4, 0.9);
        }
        const QPolygonF even = Ink::resample(path, 400);
        const double total = Ink::length(even);
        const double seconds = m_random.uniform(0.15, 0.3) + total / m_random.uniform(450, 900);
        // The pace: minimum-jerk along the path, warped so that it is uneven.
        const double warp = m_random.uniform(0, 0.25);
        const double warpFrequency = m_random.uniform(1, 3);
        const double warpPhase = m_random.uniform(0, 2 * M_PI);
        const bool pauses = m_random.uniform(0, 1) < 0.25;
        const double pauseAt = m_random.uniform(0.2, 0.8);
        const double pauseSeconds = m_random.uniform(0.06, 0.2);
        // The tremor, across and along the way, and the hand's small noise.
        const double tremor = m_random.uniform(0.3, 1.2);
        const double tremorHz = m_random.uniform(8, 12);
        const double tremorPhase = m_random.uniform(0, 2 * M_PI);

        QList<Sample> samples;
        double waited = 0;
        for (double t = 0;; t += SampleSeconds) {
            double moving = t;
            if (pauses && t > pauseAt * seconds) {
                if (t < pauseAt * seconds + pauseSeconds)
                    moving = pauseAt * seconds;
                else
                    moving = t - pauseSeconds;
            }
            const double u = std::min(1.0, moving / seconds);
            double tau = u + warp * (std::sin(2 * M_PI * warpFrequency * u + warpPhase) - std::sin(warpPhase))
                                 / (2 * M_PI * warpFrequency) * (1 - u);
            tau = std::clamp(tau, 0.0, 1.0);
            const double s = tau * tau * tau * (10 - 15 * tau + 6 * tau * tau);
            const int i = std::min(int(s * (even.size() - 1)), int(even.size()) - 2);
            const double within = s * (even.size() - 1) - i;
            const QPointF onPath = even[i] + (even[i + 1] - even[i]) * within;
            const QPointF shake(tremor * std::sin(2 * M_PI * tremorHz * t + tremorPhase) + normal(0.3),
                                tremor * std::cos(2 * M_PI * tremorHz * 1.1 * t + tremorPhase) + normal(0.3));
            // The screen's edge stops the pointer.
            const QPoint raw = (onPath + shake).toPoint();
            const QPoint pixel(std::max(0, raw.x()), std::max(0, raw.y()));
            waited += samples.isEmpty() ? 0 : SampleSeconds;
            if (samples.isEmpty() || pixel != samples.last().at) {
                samples << Sample{pixel, waited};
                waited = 0;
            }
            if (moving >= seconds)
                break;
        }
        return samples;
    }

private:
    double normal(double deviation)
    {
        // Box-Muller from the writer's uniform numbers.
        const double a = std::max(1e-12, m_random.uniform(0, 1));
        const double b = m_random.uniform(0, 1);
        return deviation * std::sqrt(-2 * std::log(a)) * std::cos(2 * M_PI * b);
    }

    SloppyWriter &m_random;
};

class Driver {
public:
    Driver(WritingSurface &surface, quint32 seed, bool verbose)
        : m_surface(surface), m_writer(seed), m_hand(m_writer), m_verbose(verbose)
    {
        QObject::connect(&surface, &WritingSurface::strokeJudged, &surface, [this](bool accepted, int stroke) {
            m_verdict = std::make_pair(accepted, stroke);
        });
    }

    // Moves the pointer along the path (grid units) and returns the surface's
    // verdict: accepted or not; nothing when no stroke was judged.
    std::optional<bool> write(const QPolygonF &stroke)
    {
        if (m_failed)
            return std::nullopt;
        const QRectF box = m_surface.gridRect();
        const QPointF corner = m_surface.mapToGlobal(box.topLeft());
        QPolygonF path;
        for (const QPointF &p : stroke)
            path << corner + p * box.width();
        const QList<Sample> samples = m_hand.play(path);
        QStringList args{QStringLiteral("mousemove"), QString::number(samples.first().at.x()),
                         QString::number(samples.first().at.y()), QStringLiteral("sleep"), QStringLiteral("0.03"),
                         QStringLiteral("mousedown"), QStringLiteral("1")};
        for (const Sample &s : samples.mid(1))
            args << QStringLiteral("sleep") << QString::number(s.wait, 'f', 3) << QStringLiteral("mousemove")
                 << QString::number(s.at.x()) << QString::number(s.at.y());
        args << QStringLiteral("sleep") << QStringLiteral("0.02") << QStringLiteral("mouseup") << QStringLiteral("1");
        m_verdict.reset();
        // A failed xdotool (seen once in a thousand strokes on a busy
        // machine) is tried again once before the run stops.
        for (int attempt = 0;; ++attempt) {
            QProcess xdotool;
            xdotool.start(QStringLiteral("xdotool"), args);
            QEventLoop loop;
            QObject::connect(&xdotool, &QProcess::finished, &loop, &QEventLoop::quit);
            QObject::connect(&xdotool, &QProcess::errorOccurred, &loop, &QEventLoop::quit);
            loop.exec();
            if (xdotool.exitStatus() == QProcess::NormalExit && xdotool.exitCode() == 0)
                break;
            QTextStream(stderr) << "zilumo-write-pointer: xdotool failed (" << xdotool.exitCode() << "): "
                                << xdotool.readAllStandardError() << "\n";
            if (attempt == 1) {
                m_failed = true;
                return std::nullopt;
            }
            m_verdict.reset();
            QElapsedTimer settle;
            settle.start();
            while (settle.elapsed() < 500)
                QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
            m_verdict.reset();
        }
        // The release reaches the surface through the X server: wait for it.
        QElapsedTimer clock;
        clock.start();
        while (!m_verdict && clock.elapsed() < 2000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        ++m_strokesPlayed;
        m_samples += samples.size();
        if (!m_verdict)
            return std::nullopt;
        return m_verdict->first;
    }

    void character(const QString &c)
    {
        if (!m_surface.setCharacter(c)) {
            QTextStream(stderr) << "zilumo-write-pointer: no strokes for " << c << "\n";
            return;
        }
        ++m_characters;
        const StrokeJudge &judge = m_surface.session()->judge();
        const WriterStyle style = onGrid(judge, m_writer.style());
        for (int k = 0; k < judge.strokeCount(); ++k) {
            const QPolygonF right = m_writer.write(judge.median(k), style);
            check(c, k, "backwards", SloppyWriter::backwards(right), false, m_backwards, m_firstBackwards);
            if (judge.strokeCount() > 1) {
                int j = m_writer.pick(judge.strokeCount() - 1);
                if (j >= k)
                    ++j;
                check(c, k, "other", m_writer.write(judge.median(j), style), false, m_other, m_firstOther);
            }
            bool written = check(c, k, "right", right, true, m_right, m_firstRight);
            for (int again = 0; !written && !m_failed && again < 3; ++again)
                written = write(m_writer.write(judge.median(k), style)).value_or(false);
            if (!written) {
                ++m_abandoned;
                return;
            }
        }
    }

    bool failed() const { return m_failed; }

    void report(QTextStream &out) const
    {
        out << "characters " << m_characters << ", strokes played " << m_strokesPlayed << ", pointer samples "
            << m_samples << ", characters given up " << m_abandoned << ", strokes not judged " << m_lost << "\n";
        line(out, "right strokes accepted", m_right, m_firstRight);
        line(out, "backwards refused", m_backwards, m_firstBackwards);
        line(out, "other strokes refused", m_other, m_firstOther);
    }

private:
    // The style made smaller and moved back, as little as needed, until the
    // character lies on the grid with a margin: a press beside the surface
    // never reaches it (in the study window it falls on the card).
    static WriterStyle onGrid(const StrokeJudge &judge, WriterStyle style)
    {
        constexpr double Margin = 0.08;  // the ends may run on by 8 % of a stroke
        for (int step = 0; step < 40; ++step) {
            QRectF bounds;
            for (int k = 0; k < judge.strokeCount(); ++k)
                for (const QPointF &p : judge.median(k))
                    bounds = bounds.united(QRectF(style.map(p), QSizeF(1e-9, 1e-9)));
            if (bounds.left() >= Margin && bounds.top() >= Margin && bounds.right() <= 1 - Margin
                && bounds.bottom() <= 1 - Margin)
                break;
            style.scale *= 0.97;
            style.shift *= 0.9;
        }
        return style;
    }

    static void line(QTextStream &out, const char *what, const Count &all, const Count &first)
    {
        out << QStringLiteral("%1 %2 % of %3   first strokes %4 % of %5\n")
                   .arg(QString::fromLatin1(what), -26)
                   .arg(all.rate(), 6, 'f', 2)
                   .arg(all.tried, 5)
                   .arg(first.rate(), 6, 'f', 2)
                   .arg(first.tried);
    }

    bool check(const QString &c, int k, const char *what, const QPolygonF &stroke, bool shouldAccept, Count &all,
               Count &first)
    {
        const std::optional<bool> accepted = write(stroke);
        if (!accepted) {
            ++m_lost;
            if (m_verbose)
                QTextStream(stdout) << c << " stroke " << k + 1 << " " << what << ": not judged\n";
            return false;
        }
        const bool pass = *accepted == shouldAccept;
        all.add(pass);
        if (k == 0)
            first.add(pass);
        if (m_verbose && !pass)
            QTextStream(stdout) << c << " stroke " << k + 1 << " " << what << ": "
                                << (*accepted ? "accepted" : "refused") << "\n";
        return *accepted;
    }

    WritingSurface &m_surface;
    SloppyWriter m_writer;
    Hand m_hand;
    bool m_verbose;
    std::optional<std::pair<bool, int>> m_verdict;
    int m_characters = 0;
    int m_strokesPlayed = 0;
    qint64 m_samples = 0;
    int m_abandoned = 0;
    int m_lost = 0;
    bool m_failed = false;
    Count m_right, m_backwards, m_other, m_firstRight, m_firstBackwards, m_firstOther;
};

}  // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    const QString usage = QStringLiteral("[--seed N] [--verbose] CHARACTERS");
    const std::optional<FigureArguments> arguments =
        parseFigureArguments(app.arguments(), QStringLiteral("zilumo-write-pointer"), usage, true);
    if (!arguments)
        return 2;
    if (arguments->characters.isEmpty()) {
        QTextStream(stderr) << "usage: zilumo-write-pointer " << usage << "\n";
        return 2;
    }
    const quint32 seed = arguments->seed;
    const bool verbose = arguments->verbose;
    QStringList characters;
    for (const char32_t c : arguments->characters)
        characters << QString::fromUcs4(&c, 1);
    const int face = Twips::toPixels(CardRenderer::FaceTwips);
    WritingSurface surface;
    surface.setWindowFlag(Qt::FramelessWindowHint);
    surface.setGeometry(0, 0, face + 1, face + 1);
    surface.setMode(WritingSurface::Mode::Memory);
    surface.show();
    surface.activateWindow();
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < 500)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);

    Driver driver(surface, seed, verbose);
    QTextStream out(stdout);
    out << "seed " << seed << ", grid " << face + 1 << " px, pointer samples every " << SampleSeconds * 1000
        << " ms\n";
    for (qsizetype i = 0; i < characters.size() && !driver.failed(); ++i) {
        driver.character(characters[i]);
        if ((i + 1) % 10 == 0 && i + 1 < characters.size()) {
            out << "after " << i + 1 << " characters:\n";
            driver.report(out);
            out.flush();
        }
    }
    driver.report(out);
    return driver.failed() ? 1 : 0;
}
