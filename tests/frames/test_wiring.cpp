#include "app/MdlVar.h"
#include "ui/app/Start.h"
#include "ui/app/Windows.h"
#include "ui/frames/frmAbout.h"
#include "ui/frames/frmSplash.h"
#include "study/StudyFixture.h"

#include <QApplication>
#include <QTest>
#include <QTimer>

using namespace zilumo;

namespace {
QList<frmSplash *> visibleSplashes()
{
    QList<frmSplash *> found;
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (auto *splash = qobject_cast<frmSplash *>(widget); splash && splash->isVisible())
            found << splash;
    }
    return found;
}
}  // namespace

// How the study window and the start-up reach the splash and About windows.
class TestWiring : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void mainShowsTheSplashFirst();
    void aboutFromThePopUpMenu();
    void workAfterTheFirstPaint();
};

void TestWiring::mainShowsTheSplashFirst()
{
    // Without a library Main stops at its message box; the splash is up by then.
    test::ProgramFolder folder;
    int splashesAtTheBox = -1;
    const MessageBoxHandler previous = setMessageBoxHandler([&](const MessageBoxRequest &) {
        splashesAtTheBox = int(visibleSplashes().size());
        return MsgResult::Ok;
    });
    Windows::setEndHandler([] {});
    MdlVar state;
    QCOMPARE(Start::Main(state), nullptr);
    Windows::setEndHandler({});
    setMessageBoxHandler(previous);
    QCOMPARE(splashesAtTheBox, 1);
    // Main does not wait for it: it is still up, with its timer running.
    const QList<frmSplash *> splashes = visibleSplashes();
    QCOMPARE(splashes.size(), 1);
    QVERIFY(splashes.first()->findChild<QTimer *>("Timer1")->isActive());
    delete splashes.first();
}

void TestWiring::aboutFromThePopUpMenu()
{
    test::StudyWindow study{QString()};
    QList<QWidget *> owners;  // of each About window shown
    const Windows::ModalHandler previous = Windows::setModalHandler([&](QDialog *dialog) {
        if (qobject_cast<frmAbout *>(dialog))
            owners << dialog->parentWidget();
        return int(QDialog::Accepted);
    });
    auto *item = study.widget()->findChild<QAction *>("mnAbout");
    QVERIFY(item);
    QCOMPARE(item->text(), QStringLiteral("关于..."));
    item->trigger();
    item->trigger();
    Windows::setModalHandler(previous);
    QCOMPARE(owners.size(), 2);
    QCOMPARE(owners.first(), study.widget());
    // Each showing's window is gone once it returns.
    QVERIFY(study.widget()->findChildren<frmAbout *>().isEmpty());
}

void TestWiring::workAfterTheFirstPaint()
{
    // Once, after the first paint; a widget never painted gets it at the
    // deadline; a widget gone first never does.
    QWidget shown;
    int ranForShown = 0;
    Windows::afterFirstPaint(&shown, [&] { ++ranForShown; });
    QCOMPARE(ranForShown, 0);
    shown.show();
    QTRY_COMPARE(ranForShown, 1);
    shown.repaint();
    QTest::qWait(50);
    QCOMPARE(ranForShown, 1);

    QWidget hidden;
    int ranForHidden = 0;
    Windows::afterFirstPaint(&hidden, [&] { ++ranForHidden; });
    QTest::qWait(Windows::FirstPaintDeadlineMs / 2);
    QCOMPARE(ranForHidden, 0);
    QTRY_COMPARE_WITH_TIMEOUT(ranForHidden, 1, Windows::FirstPaintDeadlineMs * 3);

    int ranForGone = 0;
    {
        QWidget gone;
        Windows::afterFirstPaint(&gone, [&] { ++ranForGone; });
    }
    QTest::qWait(Windows::FirstPaintDeadlineMs + 200);
    QCOMPARE(ranForGone, 0);
}

QTEST_MAIN(TestWiring)
#include "test_wiring.moc"
