// The 笔顺 control and the practice-sheet window in the study window: found by
// object name, driven as the user drives them.

#include "StudyFixture.h"

#include "render/Colors.h"
#include "ui/app/CheckBox.h"
#include "ui/sheets/frmSheet.h"
#include "ui/strokes/StrokeOrder.h"

#include <QAction>
#include <QDialog>
#include <QImage>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QSlider>
#include <QTimer>

using namespace zilumo;

namespace {

// Three characters with stroke data, one without, and a pinyin card.
const QString Cards = test::ThreeCards + QStringLiteral("1\t1\t1\t1\t2\t𠀀\tkǎo\t\t\t\t1\t0\n"
                                                         "1\t1\t1\t1\t2\tā\tā\t\t\t\t0\t0\n");

constexpr std::uint32_t Ink = 0xFF0000;  // blue, as 0x00BBGGRR
constexpr std::uint32_t Paper = 0x00FFFF;  // yellow

StrokeOrder &strokeOrder(StudyShell &window) { return *window.widget()->findChild<StrokeOrder *>(); }
QWidget *strokeView(StudyShell &window) { return window.widget()->findChild<QWidget *>(QStringLiteral("strokeOrderView")); }

void prepare(MdlVar &state)
{
    state.settings.CardForeColor = Ink;
    state.settings.CardBackColor = Paper;
    state.settings.CycleIntervalSec = 1;  // the fastest pace: 0.3 s a stroke
}

}  // namespace

class TestStudyStrokes : public QObject {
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

    // The button, the menu entry and its shortcut; the animation runs over
    // the card's grid in the card's colours to its final stroke, the count
    // shown, and a second press hides it.
    void buttonRunsToTheFinalStroke()
    {
        test::StudyWindow study(prepare);
        study.widget()->show();
        auto *button = test::control<QPushButton>(*study, "cmdStrokeOrder");
        QCOMPARE(button->accessibleName(), QStringLiteral("笔顺"));
        QVERIFY(button->isEnabled());
        auto *menu = test::control<QMenu>(*study, "mnuPopupMenu");
        QAction *action = strokeOrder(*study).action();
        QVERIFY(menu->actions().contains(action));
        QVERIFY(study.widget()->actions().contains(action));
        QVERIFY(!action->shortcut().isEmpty());

        QSignalSpy idle(&strokeOrder(*study), &StrokeOrder::idle);
        test::userClick(button);
        QVERIFY(strokeOrder(*study).isBusy());
        QWidget *view = strokeView(*study);
        QVERIFY(view->isVisible());
        QCOMPARE(view->parentWidget(), test::control<QWidget>(*study, "PicMain"));
        QVERIFY(idle.wait(10000));
        const StrokeAnimation &animation = strokeOrder(*study).animation();
        QCOMPARE(animation.doneStrokes(), 4);  // 天
        QCOMPARE(animation.strokeCount(), 4);
        QVERIFY(animation.countText().contains(u'4'));

        const QImage image = view->grab().toImage();
        QCOMPARE(image.pixelColor(image.width() / 4, 3), Colors::fromBgr(Paper));
        bool inked = false;
        for (int y = 0; y < image.height() && !inked; ++y)
            for (int x = 0; x < image.width() && !inked; ++x)
                inked = image.pixelColor(x, y) == Colors::fromBgr(Ink);
        QVERIFY(inked);

        test::userClick(button);
        QVERIFY(!view->isVisible());
    }

    // A move to another card stops the animation and the new card can be
    // animated again.
    void cardMoveStops()
    {
        test::StudyWindow study(prepare);
        study.widget()->show();
        test::userClick(test::control<QPushButton>(*study, "cmdStrokeOrder"));
        QVERIFY(strokeOrder(*study).isBusy());
        test::userClick(test::control<QPushButton>(*study, "cmdNext"));
        QCOMPARE(study.state.card.CurCharacter, QStringLiteral("地"));
        QVERIFY(!strokeOrder(*study).isBusy());
        QVERIFY(!strokeView(*study)->isVisible());
        strokeOrder(*study).action()->trigger();
        QVERIFY(strokeOrder(*study).isBusy());
        QCOMPARE(strokeOrder(*study).animation().strokeCount(), 6);  // 地
    }

    // Step mode: each press writes one more stroke; the shortcut is a press.
    void stepModeWritesOneStrokePerPress()
    {
        test::StudyWindow study(prepare);
        study.widget()->show();
        test::control<QAction>(*study, "mnStrokeStep")->trigger();
        auto *button = test::control<QPushButton>(*study, "cmdStrokeOrder");
        test::userClick(button);
        const StrokeAnimation &animation = strokeOrder(*study).animation();
        QTRY_COMPARE(animation.doneStrokes(), 1);
        QTest::qWait(800);
        QCOMPARE(animation.doneStrokes(), 1);  // the next stroke waits for a press
        QVERIFY(strokeOrder(*study).isBusy());
        test::userClick(button);
        QTRY_COMPARE(animation.doneStrokes(), 2);
        strokeOrder(*study).action()->trigger();
        QTRY_COMPARE(animation.doneStrokes(), 3);
        QVERIFY(strokeView(*study)->isVisible());
    }

    // Cycling waits for the animation as it waits for the voice.
    void cyclingWaitsForTheAnimation()
    {
        test::StudyWindow study(prepare);
        study.widget()->show();
        test::userClick(test::control<CheckBox>(*study, "ChkCycleAuto"));
        test::control<QTimer>(*study, "TimProg")->stop();
        test::userClick(test::control<QPushButton>(*study, "cmdStrokeOrder"));
        const int start = study.position();
        for (int tick = 0; tick < 300; ++tick)
            study.tick();
        QCOMPARE(test::control<QProgressBar>(*study, "ProgBarSpeed")->value(), 0);
        QCOMPARE(study.position(), start);
        QSignalSpy idle(&strokeOrder(*study), &StrokeOrder::idle);
        QVERIFY(idle.wait(10000));
        study.tick();
        QCOMPARE(study.position(), start + 1);
    }

    // Disabled with the reason as its tool tip for a character without
    // stroke data and for a pinyin card.
    void disabledWithReason_data()
    {
        QTest::addColumn<int>("fromLast");
        QTest::addColumn<QString>("reason");
        QTest::newRow("pinyin card") << 0 << "拼音";
        QTest::newRow("no stroke data") << 1 << "没有笔顺数据";
    }
    void disabledWithReason()
    {
        QFETCH(int, fromLast);
        QFETCH(QString, reason);
        test::StudyWindow study(prepare);
        test::userClick(test::control<QPushButton>(*study, "cmdButtom"));
        for (int i = 0; i < fromLast; ++i)
            test::userClick(test::control<QPushButton>(*study, "cmdPrev"));
        auto *button = test::control<QPushButton>(*study, "cmdStrokeOrder");
        QVERIFY(!button->isEnabled());
        QVERIFY2(button->toolTip().contains(reason), qPrintable(button->toolTip()));
        QVERIFY(!strokeOrder(*study).action()->isEnabled());
        strokeOrder(*study).action()->trigger();
        QVERIFY(!strokeOrder(*study).isShown());
    }

    // The practice-sheet button opens the sheet window on the study window's
    // selection; the menu entry does the same.
    void sheetWindowOnTheSelection()
    {
        test::StudyWindow study(prepare);
        QStringList titles;
        int characters = -1;
        const auto previous = Windows::setModalHandler([&](QDialog *dialog) {
            auto *sheet = qobject_cast<frmSheet *>(dialog);
            if (!sheet)
                return int(QDialog::Rejected);
            titles << sheet->query(frmSheet::Scope::Selection).title();
            characters = int(sheet->sheet().entries().size());
            return int(QDialog::Rejected);
        });
        test::userClick(test::control<QPushButton>(*study, "cmdSheet"));
        test::control<QAction>(*study, "mnSheet")->trigger();
        Windows::setModalHandler(previous);
        QCOMPARE(titles.size(), 2);
        QVERIFY2(titles.first().startsWith(QStringLiteral("一年级上学期")), qPrintable(titles.first()));
        QCOMPARE(characters, 4);  // the Chinese characters of the selection
    }
};

QTEST_MAIN(TestStudyStrokes)
#include "test_studystrokes.moc"
