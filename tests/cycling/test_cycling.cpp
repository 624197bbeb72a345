// Automatic cycling: the timer driven tick by tick, the progress bar, the speed
// slider and the menu items that mirror the check boxes.

#include "StudyFixture.h"

#include "ui/app/CheckBox.h"
#include "app/MessageBox.h"
#include "library/MdlDba.h"
#include "study/CycleTimer.h"

#include <QAction>
#include <QProgressBar>
#include <QPushButton>
#include <QSlider>
#include <QTimer>

using namespace zilumo;

namespace {

// Switches cycling on with the check box, then stops the real timer so that
// the test alone drives the ticks.
void switchOn(test::StudyWindow &study)
{
    test::userClick(test::control<CheckBox>(*study, "ChkCycleAuto"));
    QVERIFY(test::control<QTimer>(*study, "TimProg")->isActive());
    test::control<QTimer>(*study, "TimProg")->stop();
}

// Ticks until the bar shows 0, failing if the card moves meanwhile; returns the
// number of ticks taken.
int ticksUntilBarEmpty(test::StudyWindow &study, int limit = 10000)
{
    const int start = study.position();
    int ticks = 0;
    while (ticks < limit) {
        study.tick();
        ++ticks;
        if (study.position() != start) {
            qWarning("card moved after %d ticks with the bar at %d", ticks, test::control<QProgressBar>(*study, "ProgBarSpeed")->value());
            return -1;
        }
        if (test::control<QProgressBar>(*study, "ProgBarSpeed")->value() == 0)
            return ticks;
    }
    return -1;
}

}  // namespace

class TestCycling : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<test::ProgramFolder> folder;

private Q_SLOTS:
    void initTestCase()
    {
        folder = std::make_unique<test::ProgramFolder>();
        QVERIFY(test::makeLibrary(folder->path(), test::ThreeCards));
    }
    void cleanupTestCase() { folder.reset(); }

    void sliderSecondsFromSetting_data()
    {
        QTest::addColumn<int>("stored");
        QTest::addColumn<int>("seconds");
        QTest::newRow("default 5500 ms, half to even") << 5500 << 6;
        QTest::newRow("4500 ms, half to even") << 4500 << 4;
        QTest::newRow("2400 ms") << 2400 << 2;
        QTest::newRow("1000 ms") << 1000 << 1;
        QTest::newRow("1499 ms") << 1499 << 1;
        QTest::newRow("59500 ms") << 59500 << 60;
        QTest::newRow("61 s to the top") << 61 << 60;
        QTest::newRow("999 s to the top") << 999 << 60;
        QTest::newRow("120000 ms to the top") << 120000 << 60;
        QTest::newRow("1 s") << 1 << 1;
        QTest::newRow("60 s") << 60 << 60;
        QTest::newRow("0 to the bottom") << 0 << 1;
        QTest::newRow("negative to the bottom") << -7 << 1;
    }
    void sliderSecondsFromSetting()
    {
        QFETCH(int, stored);
        QFETCH(int, seconds);
        QCOMPARE(CycleTimer::sliderSeconds(stored), seconds);
    }

    void speedAtStartUp()
    {
        // The built-in default is read as milliseconds; loading moves no
        // slider by hand, so the stored value stays as it was.
        test::StudyWindow study([](MdlVar &state) { state.settings.CycleIntervalSec = 5500; });
        QCOMPARE(test::control<QSlider>(*study, "SldSpeed")->value(), 6);
        QCOMPARE(test::control<QProgressBar>(*study, "ProgBarSpeed")->maximum(), 6000);
        QCOMPARE(study.state.settings.CycleIntervalSec, 5500);
        QVERIFY(!test::control<QTimer>(*study, "TimProg")->isActive());
        QVERIFY(!test::control<QSlider>(*study, "SldSpeed")->isEnabled());
    }

    void userMovesSlider()
    {
        test::StudyWindow study([](MdlVar &state) { state.settings.CycleIntervalSec = 5; });
        switchOn(study);
        QTest::keyClick(test::control<QSlider>(*study, "SldSpeed"), Qt::Key_PageUp);
        QCOMPARE(test::control<QSlider>(*study, "SldSpeed")->value(), 10);
        QCOMPARE(study.state.settings.CycleIntervalSec, 10);
        QTest::keyClick(test::control<QSlider>(*study, "SldSpeed"), Qt::Key_Left);
        QCOMPARE(study.state.settings.CycleIntervalSec, 9);
        // The bar's maximum follows only at the next period.
        QCOMPARE(test::control<QProgressBar>(*study, "ProgBarSpeed")->maximum(), 5000);
    }

    void periodTakesSecondsTimes100PlusOneTicks_data()
    {
        QTest::addColumn<int>("seconds");
        QTest::addColumn<bool>("barShown");
        QTest::newRow("1 s, bar hidden") << 1 << false;
        QTest::newRow("2 s, bar shown") << 2 << true;
        QTest::newRow("5 s, bar hidden") << 5 << false;
    }
    void periodTakesSecondsTimes100PlusOneTicks()
    {
        QFETCH(int, seconds);
        QFETCH(bool, barShown);
        test::StudyWindow study;
        // Every tick counts the milliseconds of real time between two ticks.
        QCOMPARE(test::control<QTimer>(*study, "TimProg")->interval(), CycleTimer::TickMs);
        QCOMPARE(test::control<QTimer>(*study, "TimProg")->timerType(), Qt::PreciseTimer);
        test::userClick(test::control<QPushButton>(*study, "cmdButtom"));
        QCOMPARE(study.position(), 2);
        test::control<QSlider>(*study, "SldSpeed")->setValue(seconds);
        switchOn(study);
        if (barShown)
            test::userClick(test::control<CheckBox>(*study, "ChkDispProgress"));
        QCOMPARE(test::control<QProgressBar>(*study, "ProgBarSpeed")->isVisibleTo(study.widget()), barShown);
        QCOMPARE(test::control<QProgressBar>(*study, "ProgBarSpeed")->value(), seconds * 1000);

        // The bar falls from s x 1000 in steps of 10.
        study.tick();
        QCOMPARE(test::control<QProgressBar>(*study, "ProgBarSpeed")->value(), seconds * 1000);
        study.tick();
        QCOMPARE(test::control<QProgressBar>(*study, "ProgBarSpeed")->value(), seconds * 1000 - 10);
        QCOMPARE(ticksUntilBarEmpty(study) + 2, seconds * 100 + 1);

        // The move comes on the tick after the bar reaches 0: the last card
        // wraps to the first, and a new period starts.
        study.tick();
        QCOMPARE(study.position(), 0);
        QCOMPARE(study.state.card.CurCharacter, QStringLiteral("天"));
        QCOMPARE(test::control<QProgressBar>(*study, "ProgBarSpeed")->value(), seconds * 1000);
        QCOMPARE(study.state.CycleElapsed, 0.0);

        QCOMPARE(ticksUntilBarEmpty(study), seconds * 100 + 1);
        study.tick();
        QCOMPARE(study.position(), 1);
    }

    void cardWaitsWhileSpeaking_data()
    {
        QTest::addColumn<bool>("random");
        QTest::newRow("in order") << false;
        QTest::newRow("random order") << true;
    }
    void cardWaitsWhileSpeaking()
    {
        QFETCH(bool, random);
        test::StudyWindow study;
        test::control<QSlider>(*study, "SldSpeed")->setValue(1);
        switchOn(study);
        if (random)
            test::userClick(test::control<CheckBox>(*study, "chkRandom"));
        QCOMPARE(ticksUntilBarEmpty(study), 101);
        const double elapsed = study.state.CycleElapsed;

        study.state.IsSpeaking = -1;
        study.state.LastRandomPos = 0;
        for (int tick = 0; tick < 5; ++tick) {
            const std::int16_t lastDrawn = study.state.LastRandomPos;
            study.tick();
            QCOMPARE(study.position(), 0);
            QCOMPARE(test::control<QProgressBar>(*study, "ProgBarSpeed")->value(), 0);
            QCOMPARE(study.state.CycleElapsed, elapsed);
            if (random) {
                // A draw on every tick, never the same position twice running.
                QVERIFY(study.state.LastRandomPos >= 1 && study.state.LastRandomPos <= 3);
                QVERIFY(study.state.LastRandomPos != lastDrawn);
            } else {
                QCOMPARE(study.state.LastRandomPos, std::int16_t(0));
            }
        }

        // The first tick after the speech has ended moves, to a fresh draw.
        study.state.IsSpeaking = 0;
        const std::int16_t drawnWhileSpeaking = study.state.LastRandomPos;
        study.tick();
        if (random) {
            QVERIFY(study.state.LastRandomPos != drawnWhileSpeaking);
            QCOMPARE(study.position(), study.state.LastRandomPos - 1);
        } else {
            QCOMPARE(study.position(), 1);
        }
        QCOMPARE(test::control<QProgressBar>(*study, "ProgBarSpeed")->value(), 1000);
        QCOMPARE(study.state.CycleElapsed, 0.0);
    }

    void sliderMovedMidPeriod_data()
    {
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        QTest::addColumn<int>("ticks");
        // 200 ticks: CycleElapsed 2000; the next tick would show 8000 > 5000.
        QTest::newRow("raised 5 to 10 s after 2 s") << 5 << 10 << 200;
        // 700 ticks: CycleElapsed 7000; the next tick would show -2000.
        QTest::newRow("lowered 10 to 5 s after 7 s") << 10 << 5 << 700;
    }
    void sliderMovedMidPeriod()
    {
        QFETCH(int, from);
        QFETCH(int, to);
        QFETCH(int, ticks);
        test::StudyWindow study;
        test::control<QSlider>(*study, "SldSpeed")->setValue(from);
        switchOn(study);
        for (int tick = 0; tick < ticks; ++tick)
            study.tick();
        QCOMPARE(study.state.CycleElapsed, ticks * 10.0);
        QVERIFY(test::control<QProgressBar>(*study, "ProgBarSpeed")->value() > 0);

        test::control<QSlider>(*study, "SldSpeed")->setValue(to);
        study.tick();
        QCOMPARE(test::control<QProgressBar>(*study, "ProgBarSpeed")->value(), 0);
        QCOMPARE(study.state.CycleElapsed, ticks * 10.0 + 10);
        QCOMPARE(study.position(), 0);

        study.tick();
        QCOMPARE(study.position(), 1);
        QCOMPARE(test::control<QProgressBar>(*study, "ProgBarSpeed")->maximum(), to * 1000);
        QCOMPARE(test::control<QProgressBar>(*study, "ProgBarSpeed")->value(), to * 1000);
    }

    void offAndOnContinuesPeriod()
    {
        test::StudyWindow study;
        test::control<QSlider>(*study, "SldSpeed")->setValue(2);
        switchOn(study);
        test::userClick(test::control<CheckBox>(*study, "ChkDispProgress"));
        for (int tick = 0; tick < 50; ++tick)
            study.tick();
        QCOMPARE(test::control<QProgressBar>(*study, "ProgBarSpeed")->value(), 1510);

        test::userClick(test::control<CheckBox>(*study, "ChkCycleAuto"));
        QVERIFY(!test::control<QTimer>(*study, "TimProg")->isActive());
        QVERIFY(!test::control<QProgressBar>(*study, "ProgBarSpeed")->isVisibleTo(study.widget()));
        for (QPushButton *button : {test::control<QPushButton>(*study, "cmdTop"), test::control<QPushButton>(*study, "cmdPrev"), test::control<QPushButton>(*study, "cmdNext"), test::control<QPushButton>(*study, "cmdButtom")})
            QVERIFY(button->isEnabled());
        // Disabled but kept.
        QVERIFY(!test::control<CheckBox>(*study, "ChkDispProgress")->isEnabled());
        QCOMPARE(test::control<CheckBox>(*study, "ChkDispProgress")->value(), 1);
        QVERIFY(test::control<QAction>(*study, "mnDispProgress")->isChecked());
        QVERIFY(!test::control<QSlider>(*study, "SldSpeed")->isEnabled());
        QCOMPARE(study.state.CycleElapsed, 500.0);

        switchOn(study);
        QVERIFY(test::control<QProgressBar>(*study, "ProgBarSpeed")->isVisibleTo(study.widget()));
        for (QPushButton *button : {test::control<QPushButton>(*study, "cmdTop"), test::control<QPushButton>(*study, "cmdPrev"), test::control<QPushButton>(*study, "cmdNext"), test::control<QPushButton>(*study, "cmdButtom")})
            QVERIFY(!button->isEnabled());
        // The bar is first full; the first tick shows the time that was left.
        QCOMPARE(test::control<QProgressBar>(*study, "ProgBarSpeed")->value(), 2000);
        study.tick();
        QCOMPARE(test::control<QProgressBar>(*study, "ProgBarSpeed")->value(), 1500);
        // 50 + 1 + the rest + the moving tick make one whole period.
        const int rest = ticksUntilBarEmpty(study);
        study.tick();
        QCOMPARE(study.position(), 1);
        QCOMPARE(50 + 1 + rest + 1, 2 * 100 + 2);
    }

    void failedMoveShowsOneBoxAndStartsNextPeriod()
    {
        test::StudyWindow study;
        test::control<QSlider>(*study, "SldSpeed")->setValue(1);
        switchOn(study);
        for (int tick = 0; tick < 101; ++tick)
            study.tick();
        QCOMPARE(test::control<QProgressBar>(*study, "ProgBarSpeed")->value(), 0);

        // The library is gone: the move reports it in a box, during which the
        // timer goes on firing.
        study.state.CardRecordset->close();
        study.state.LibraryDb->close();
        QStringList boxes;
        const MessageBoxHandler previous = setMessageBoxHandler([&](const MessageBoxRequest &request) {
            boxes << request.text;
            if (boxes.size() == 1)
                for (int tick = 0; tick < 20; ++tick)
                    study.tick();
            return MsgResult::Ok;
        });
        study.tick();
        setMessageBoxHandler(previous);

        QCOMPARE(boxes.size(), 1);
        QVERIFY(boxes.first().startsWith(QStringLiteral("数据库错误！错误号：")));
        QCOMPARE(test::control<QProgressBar>(*study, "ProgBarSpeed")->value(), 1000);
        QCOMPARE(study.state.CycleElapsed, 0.0);
    }

    void menuAndCheckBoxAgree()
    {
        test::StudyWindow study;
        auto agree = [&](const char *step) {
            const QByteArray where(step);
            QVERIFY2(test::control<QAction>(*study, "mnAutoCycle")->isChecked() == (test::control<CheckBox>(*study, "ChkCycleAuto")->value() == 1), where);
            QVERIFY2(test::control<QAction>(*study, "mnRandom")->isChecked() == (test::control<CheckBox>(*study, "chkRandom")->value() == 1), where);
            QVERIFY2(test::control<QAction>(*study, "mnDispProgress")->isChecked() == (test::control<CheckBox>(*study, "ChkDispProgress")->value() == 1), where);
            QVERIFY2(test::control<QAction>(*study, "mnRandom")->isEnabled() == test::control<CheckBox>(*study, "chkRandom")->isEnabled(), where);
            QVERIFY2(test::control<QAction>(*study, "mnDispProgress")->isEnabled() == test::control<CheckBox>(*study, "ChkDispProgress")->isEnabled(), where);
            QVERIFY2(test::control<QTimer>(*study, "TimProg")->isActive() == (test::control<CheckBox>(*study, "ChkCycleAuto")->value() == 1), where);
            QVERIFY2(test::control<QProgressBar>(*study, "ProgBarSpeed")->isVisibleTo(study.widget()) ==
                         (test::control<CheckBox>(*study, "ChkCycleAuto")->value() == 1 && test::control<CheckBox>(*study, "ChkDispProgress")->value() == 1),
                     where);
        };
        agree("after loading");
        QVERIFY(!test::control<QAction>(*study, "mnRandom")->isEnabled());

        // A disabled item does nothing.
        test::control<QAction>(*study, "mnRandom")->trigger();
        QCOMPARE(test::control<CheckBox>(*study, "chkRandom")->value(), 0);
        agree("disabled random item");

        test::control<QAction>(*study, "mnAutoCycle")->trigger();
        QCOMPARE(test::control<CheckBox>(*study, "ChkCycleAuto")->value(), 1);
        agree("menu: cycling on");
        test::control<QAction>(*study, "mnRandom")->trigger();
        QCOMPARE(test::control<CheckBox>(*study, "chkRandom")->value(), 1);
        agree("menu: random on");
        test::userClick(test::control<CheckBox>(*study, "ChkDispProgress"));
        agree("box: progress on");
        test::userClick(test::control<CheckBox>(*study, "ChkCycleAuto"));
        QVERIFY(!test::control<QAction>(*study, "mnRandom")->isEnabled());
        agree("box: cycling off");
        test::control<QAction>(*study, "mnAutoCycle")->trigger();
        agree("menu: cycling on again");
        test::control<QAction>(*study, "mnDispProgress")->trigger();
        QCOMPARE(test::control<CheckBox>(*study, "ChkDispProgress")->value(), 0);
        agree("menu: progress off");
        test::userClick(test::control<CheckBox>(*study, "chkRandom"));
        agree("box: random off");
        test::control<QAction>(*study, "mnAutoCycle")->trigger();
        QCOMPARE(test::control<CheckBox>(*study, "ChkCycleAuto")->value(), 0);
        agree("menu: cycling off");
    }
};

QTEST_MAIN(TestCycling)
#include "test_cycling.moc"
