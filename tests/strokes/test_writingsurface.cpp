#include "ui/writing/WritingSurface.h"

#include <QApplication>
#include <QPointingDevice>
#include <QSignalSpy>
#include <QTabletEvent>
#include <QTest>

#include <algorithm>

using namespace zilumo;

namespace {

// Stroke k of the character's median in the surface's coordinates.
QList<QPointF> onSurface(const WritingSurface &surface, int k, bool backwards = false)
{
    QList<QPointF> points;
    const QRectF box = surface.gridRect();
    for (const QPointF &p : surface.session()->judge().median(k))
        points << box.topLeft() + p * box.width();
    if (backwards)
        std::reverse(points.begin(), points.end());
    return points;
}

void sendMouse(QWidget &w, QEvent::Type type, const QPointF &at, Qt::MouseButton button, Qt::MouseButtons buttons)
{
    QMouseEvent event(type, at, w.mapToGlobal(at), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(&w, &event);
}

}  // namespace

class TestWritingSurface : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // 十 written with the mouse, a pen (backwards: refused, flashing, then
    // gone) and a finger; the accepted stroke is drawn in the card's ink.
    void writesWithMousePenAndFinger()
    {
        WritingSurface surface;
        surface.resize(300, 300);
        surface.setMode(WritingSurface::Mode::Memory);
        surface.setColors(Qt::white, QColor(0, 0, 200), QColor(230, 230, 230));
        QVERIFY(surface.setCharacter(QStringLiteral("十")));
        surface.show();
        QVERIFY(QTest::qWaitForWindowExposed(&surface));
        QSignalSpy judged(&surface, &WritingSurface::strokeJudged);
        QSignalSpy completed(&surface, &WritingSurface::completed);

        // A point on the horizontal stroke, away from the grid's lines.
        const QPointF onStroke = surface.gridRect().topLeft() + QPointF(0.25, 0.44) * surface.gridRect().width();
        const auto pixel = [&] { return surface.grab().toImage().pixelColor(onStroke.toPoint()); };
        QCOMPARE(pixel(), QColor(Qt::white));

        const QList<QPointF> first = onSurface(surface, 0);
        sendMouse(surface, QEvent::MouseButtonPress, first.first(), Qt::LeftButton, Qt::LeftButton);
        for (const QPointF &p : first.mid(1))
            sendMouse(surface, QEvent::MouseMove, p, Qt::NoButton, Qt::LeftButton);
        QCOMPARE(surface.ink().size(), first.size());
        QCOMPARE(surface.lastPressure(), 1.0);
        sendMouse(surface, QEvent::MouseButtonRelease, first.last(), Qt::LeftButton, Qt::NoButton);
        QCOMPARE(judged.size(), 1);
        QCOMPARE(judged.at(0), (QVariantList{true, 0}));
        QVERIFY(surface.ink().isEmpty());
        QVERIFY(pixel().blue() > 150 && pixel().red() < 100);

        // The pen writes the second stroke backwards.
        const QPointingDevice pen(QStringLiteral("pen"), 7, QInputDevice::DeviceType::Stylus,
                                  QPointingDevice::PointerType::Pen,
                                  QInputDevice::Capability::Position | QInputDevice::Capability::Pressure, 1, 3);
        const QList<QPointF> back = onSurface(surface, 1, true);
        for (qsizetype i = 0; i < back.size(); ++i) {
            const QEvent::Type type = i == 0 ? QEvent::TabletPress
                                             : (i + 1 == back.size() ? QEvent::TabletRelease : QEvent::TabletMove);
            QTabletEvent event(type, &pen, back[i], surface.mapToGlobal(back[i]), 0.3, 0, 0, 0, 0, 0, Qt::NoModifier,
                               type == QEvent::TabletMove ? Qt::NoButton : Qt::LeftButton,
                               type == QEvent::TabletRelease ? Qt::NoButton : Qt::LeftButton);
            QApplication::sendEvent(&surface, &event);
            if (type == QEvent::TabletMove)
                QCOMPARE(surface.lastPressure(), 0.3);
        }
        QCOMPARE(judged.size(), 2);
        QCOMPARE(judged.at(1), (QVariantList{false, 1}));
        QVERIFY(surface.isFlashing());
        QTRY_VERIFY_WITH_TIMEOUT(!surface.isFlashing(), WritingSurface::FadeMs * 5);

        // A finger writes it the right way.
        const std::unique_ptr<QPointingDevice> screen(QTest::createTouchDevice());
        const QList<QPointF> second = onSurface(surface, 1);
        QTest::touchEvent(&surface, screen.get()).press(0, second.first().toPoint());
        for (const QPointF &p : second.mid(1))
            QTest::touchEvent(&surface, screen.get()).move(0, p.toPoint());
        QTest::touchEvent(&surface, screen.get()).release(0, second.last().toPoint());
        QCOMPARE(judged.size(), 3);
        QCOMPARE(judged.at(2), (QVariantList{true, 1}));
        QCOMPARE(completed.size(), 1);
        QCOMPARE(completed.at(0), (QVariantList{2, 1}));
    }

    // A refused stroke is drawn in red and fades; after three misses on the
    // same stroke a red dot marks where it starts and an arrow its way, and
    // both go once it is written.
    void refusedFlashAndHintAreDrawn()
    {
        WritingSurface surface;
        surface.resize(300, 300);
        surface.setMode(WritingSurface::Mode::Memory);
        surface.setColors(Qt::white, Qt::black, QColor(230, 230, 230));
        QVERIFY(surface.setCharacter(QStringLiteral("十")));
        const auto write = [&](const QList<QPointF> &points) {
            sendMouse(surface, QEvent::MouseButtonPress, points.first(), Qt::LeftButton, Qt::LeftButton);
            for (const QPointF &p : points.mid(1))
                sendMouse(surface, QEvent::MouseMove, p, Qt::NoButton, Qt::LeftButton);
            sendMouse(surface, QEvent::MouseButtonRelease, points.last(), Qt::LeftButton, Qt::NoButton);
        };
        const auto isRed = [](const QColor &c) { return c.red() > 150 && c.green() < 110 && c.blue() < 110; };
        const QList<QPointF> back = onSurface(surface, 0, true);
        const QPointF start = onSurface(surface, 0).first();
        const QPointF middle = back.at(back.size() / 2);
        write(back);
        QVERIFY(surface.isFlashing());
        QVERIFY(isRed(surface.grab().toImage().pixelColor(middle.toPoint())));
        QVERIFY(!surface.session()->hint());
        QTRY_VERIFY_WITH_TIMEOUT(!surface.isFlashing(), WritingSurface::FadeMs * 5);
        QCOMPARE(surface.grab().toImage().pixelColor(middle.toPoint()), QColor(Qt::white));

        write(back);
        write(back);
        QVERIFY(surface.session()->hint());
        QTRY_VERIFY_WITH_TIMEOUT(!surface.isFlashing(), WritingSurface::FadeMs * 5);
        QVERIFY(isRed(surface.grab().toImage().pixelColor(start.toPoint())));
        // The arrow points the stroke's way (一: to the right).
        const QPointF direction = surface.session()->hint()->direction;
        QVERIFY(direction.x() > 0.9);
        const QPointF ahead = start + direction * 0.08 * surface.gridRect().width();
        QVERIFY(isRed(surface.grab().toImage().pixelColor(ahead.toPoint())));

        write(onSurface(surface, 0));
        QVERIFY(!surface.session()->hint());
        QVERIFY(!isRed(surface.grab().toImage().pixelColor(start.toPoint())));
    }

    // 描红 shows the character pale before anything is written; Esc asks to
    // leave; a character without strokes leaves an empty grid.
    void traceEscapeAndNoStrokes()
    {
        WritingSurface surface;
        surface.resize(200, 200);
        surface.setColors(Qt::white, Qt::black, QColor(230, 230, 230));
        QVERIFY(surface.setCharacter(QStringLiteral("十")));
        const QPointF onStroke = surface.gridRect().topLeft() + QPointF(0.25, 0.44) * surface.gridRect().width();
        const QColor pale = surface.grab().toImage().pixelColor(onStroke.toPoint());
        QVERIFY2(pale.red() < 250 && pale.red() > 150, qPrintable(pale.name()));
        surface.setMode(WritingSurface::Mode::Memory);
        QCOMPARE(surface.grab().toImage().pixelColor(onStroke.toPoint()), QColor(Qt::white));

        QSignalSpy leave(&surface, &WritingSurface::leaveRequested);
        QTest::keyClick(&surface, Qt::Key_Escape);
        QCOMPARE(leave.size(), 1);

        QVERIFY(!surface.setCharacter(QStringLiteral("a")));
        QSignalSpy judged(&surface, &WritingSurface::strokeJudged);
        sendMouse(surface, QEvent::MouseButtonPress, {50, 50}, Qt::LeftButton, Qt::LeftButton);
        sendMouse(surface, QEvent::MouseButtonRelease, {80, 80}, Qt::LeftButton, Qt::NoButton);
        QCOMPARE(judged.size(), 0);
    }
};

QTEST_MAIN(TestWritingSurface)
#include "test_writingsurface.moc"
