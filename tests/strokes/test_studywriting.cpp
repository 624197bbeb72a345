// 写一写 in the study window: found by object name and written on with
// synthetic mouse and touch events, as the child writes.

#include "StudyFixture.h"

#include "study/LearningRecord.h"
#include "study/StudySession.h"
#include "ui/writing/WritingSurface.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPointingDevice>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>

#include <algorithm>

using namespace zilumo;

namespace {

// Three characters with stroke data (天 4 strokes, 地 6, 人 2), one without,
// and a pinyin card.
const QString Cards = test::ThreeCards + QStringLiteral("1\t1\t1\t1\t2\t𠀀\tkǎo\t\t\t\t1\t0\n"
                                                         "1\t1\t1\t1\t2\tā\tā\t\t\t\t0\t0\n");

WritingSurface *surface(StudyShell &window) { return test::control<WritingSurface>(window, "writingSurface"); }
QString status(StudyShell &window) { return test::control<QLabel>(window, "StatusPanel")->text(); }

// Stroke k of the character on the surface, in the surface's coordinates.
QList<QPointF> strokePoints(const WritingSurface &on, int k, bool backwards = false)
{
    QList<QPointF> points;
    const QRectF box = on.gridRect();
    for (const QPointF &p : on.session()->judge().median(k))
        points << box.topLeft() + p * box.width();
    if (backwards)
        std::reverse(points.begin(), points.end());
    return points;
}

void mouse(QWidget &w, QEvent::Type type, const QPointF &at, Qt::MouseButton button, Qt::MouseButtons buttons)
{
    QMouseEvent event(type, at, w.mapToGlobal(at), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(&w, &event);
}

void writeWithMouse(WritingSurface &on, const QList<QPointF> &points)
{
    mouse(on, QEvent::MouseButtonPress, points.first(), Qt::LeftButton, Qt::LeftButton);
    for (const QPointF &p : points.mid(1))
        mouse(on, QEvent::MouseMove, p, Qt::NoButton, Qt::LeftButton);
    mouse(on, QEvent::MouseButtonRelease, points.last(), Qt::LeftButton, Qt::NoButton);
}

void writeWithFinger(WritingSurface &on, const QList<QPointF> &points)
{
    const std::unique_ptr<QPointingDevice> screen(QTest::createTouchDevice());
    QTest::touchEvent(&on, screen.get()).press(0, points.first().toPoint());
    for (const QPointF &p : points.mid(1))
        QTest::touchEvent(&on, screen.get()).move(0, p.toPoint());
    QTest::touchEvent(&on, screen.get()).release(0, points.last().toPoint());
}

// Writes the rest of the character on the surface right, with the mouse.
void writeRest(WritingSurface &on)
{
    QVERIFY(on.session() && on.session()->isValid());
    // The last stroke may bring the next card's character: write this one's only.
    const int strokes = on.session()->strokeCount();
    for (int k = on.session()->acceptedCount(); k < strokes; ++k)
        writeWithMouse(on, strokePoints(on, k));
}

}  // namespace

class TestStudyWriting : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<test::ProgramFolder> folder;

private Q_SLOTS:
    void initTestCase()
    {
        folder = std::make_unique<test::ProgramFolder>();
        QVERIFY(test::makeLibrary(folder->path(), Cards));
    }
    void cleanupTestCase() { folder.reset(); }

    // 天 written over the card's grid: mouse strokes, one refused (drawn
    // backwards), the last one with a finger. The status bar tells the result
    // and the learning record holds it as written right; the cycling timer
    // waits meanwhile.
    void writesTheCharacterAndMarksIt()
    {
        test::StudyWindow study;
        study.widget()->show();
        QVERIFY(QTest::qWaitForWindowExposed(study.widget()));
        auto *button = test::control<QPushButton>(*study, "cmdWrite");
        QCOMPARE(button->accessibleName(), QStringLiteral("写一写"));
        QVERIFY(button->toolTip().contains(QStringLiteral("Ctrl+W")));
        QCOMPARE(study.character(), QStringLiteral("天"));

        test::userClick(button);
        QVERIFY(button->isChecked());
        WritingSurface &on = *surface(*study);
        QVERIFY(on.isVisible());
        QCOMPARE(on.parentWidget(), test::control<QWidget>(*study, "PicMain"));
        QCOMPARE(on.mode(), WritingSurface::Mode::Trace);
        QCOMPARE(on.session()->character(), QStringLiteral("天"));

        test::userClick(test::control<CheckBox>(*study, "ChkCycleAuto"));
        test::control<QTimer>(*study, "TimProg")->stop();
        for (int tick = 0; tick < 300; ++tick)
            study.tick();
        QCOMPARE(study.position(), 0);

        writeWithMouse(on, strokePoints(on, 0));
        writeWithMouse(on, strokePoints(on, 1, true));  // backwards: refused
        QCOMPARE(on.session()->acceptedCount(), 1);
        QCOMPARE(on.session()->missesAt(1), 1);
        QVERIFY(on.isFlashing());
        writeWithMouse(on, strokePoints(on, 1));
        writeWithMouse(on, strokePoints(on, 2));
        QCOMPARE(study.state.card.CurCharacter, QStringLiteral("天"));
        QCOMPARE(study->session().learning().markCount(), 0);
        writeWithFinger(on, strokePoints(on, 3));

        QCOMPARE(status(*study), QStringLiteral("写完了：4 笔，错 1 次"));
        LearningRecord &record = study->session().learning();
        QCOMPARE(record.markCount(), 1);
        const ReviewState state = record.state(study->session().currentId());
        QVERIFY(state.seen());
        QCOMPARE(state.rightDays, 1);  // written right: one miss needs no hint
        QCOMPARE(study.position(), 0);  // without 写完自动下一个 the card stays
    }

    // Three misses on a stroke bring the hint and make the character written
    // wrong: a 错 in the schedule.
    void hintMakesItWrong()
    {
        test::StudyWindow study;
        test::control<QAction>(*study, "mnWrite")->trigger();  // Ctrl+W
        WritingSurface &on = *surface(*study);
        QVERIFY(on.session() && on.session()->isValid());
        for (int miss = 0; miss < WritingSession::MissesForHint; ++miss)
            writeWithMouse(on, strokePoints(on, 0, true));
        writeRest(on);
        QCOMPARE(status(*study), QStringLiteral("写完了：4 笔，错 3 次"));
        const ReviewState state = study->session().learning().state(study->session().currentId());
        QVERIFY(state.seen());
        QCOMPARE(state.rightDays, 0);
    }

    // The mode button switches between 描红 and 默写; Esc leaves writing,
    // nothing stored; the key turns it on and off again.
    void modeEscapeAndKey()
    {
        test::StudyWindow study;
        study.widget()->show();
        const int marks = study->session().learning().markCount();
        auto *button = test::control<QPushButton>(*study, "cmdWrite");
        auto *mode = test::control<QPushButton>(*study, "cmdWriteMode");
        test::userClick(mode);
        QCOMPARE(mode->text(), QStringLiteral("默写"));
        test::userClick(button);
        WritingSurface &on = *surface(*study);
        QCOMPARE(on.mode(), WritingSurface::Mode::Memory);
        test::userClick(mode);
        QCOMPARE(on.mode(), WritingSurface::Mode::Trace);
        QCOMPARE(mode->text(), QStringLiteral("描红"));

        writeWithMouse(on, strokePoints(on, 0));
        QTest::keyClick(&on, Qt::Key_Escape);
        QVERIFY(!on.isVisible());
        QVERIFY(!button->isChecked());
        QCOMPARE(study->session().learning().markCount(), marks);

        QAction *key = test::control<QAction>(*study, "mnWrite");
        QCOMPARE(key->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_W));
        QVERIFY(study.widget()->actions().contains(key));
        key->trigger();
        QVERIFY(on.isVisible() && button->isChecked());
        QCOMPARE(on.session()->acceptedCount(), 0);  // a fresh start
        key->trigger();
        QVERIFY(!on.isVisible() && !button->isChecked());
    }

    // A card without stroke data (a character, a pinyin card): told in the
    // status bar, writing stays off; moving to such a card while writing
    // leaves writing.
    void withoutStrokeData()
    {
        test::StudyWindow study;
        study.widget()->show();
        auto *button = test::control<QPushButton>(*study, "cmdWrite");
        test::userClick(button);
        QVERIFY(button->isChecked());
        test::userClick(test::control<QPushButton>(*study, "cmdButtom"));  // the pinyin card
        QVERIFY(!button->isChecked());
        QVERIFY(!surface(*study)->isVisible());
        test::userClick(test::control<QPushButton>(*study, "cmdPrev"));
        QCOMPARE(study.character(), QStringLiteral("𠀀"));
        test::userClick(button);
        QVERIFY(!button->isChecked());
        QVERIFY(!surface(*study)->isVisible());
        QVERIFY2(status(*study).contains(QStringLiteral("没有笔画数据")), qPrintable(status(*study)));
    }

    // 写完自动下一个: each character written brings the next card, still
    // writing, so a set is written in a row; a card without stroke data ends it.
    void writesInARow()
    {
        test::StudyWindow study;
        study.widget()->show();
        test::userClick(test::control<QPushButton>(*study, "cmdTop"));  // the window opens where the last one closed
        QCOMPARE(study.character(), QStringLiteral("天"));
        const int marks = study->session().learning().markCount();
        test::control<QAction>(*study, "mnWriteNext")->trigger();
        test::userClick(test::control<QPushButton>(*study, "cmdWrite"));
        WritingSurface &on = *surface(*study);
        const QStringList expected{QStringLiteral("地"), QStringLiteral("人"), QStringLiteral("𠀀")};
        for (const QString &next : expected) {
            writeRest(on);
            QCOMPARE(study.character(), next);
            QVERIFY(status(*study).startsWith(QStringLiteral("写完了：")));
        }
        QVERIFY(!on.isVisible());
        QVERIFY(status(*study).contains(QStringLiteral("没有笔画数据")));
        QCOMPARE(study->session().learning().markCount(), marks + 3);
    }
};

QTEST_MAIN(TestStudyWriting)
#include "test_studywriting.moc"
