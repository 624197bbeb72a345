// A dictation scripted through the study window: 听写 opens it, 显示, 对/错,
// 再读 and Esc drive it, the summary "听写结果" opens the practice sheet of the
// misses and marks them as 难字; then 今日复习 shows the card missed and
// 学习进度 counts it.

#include "../study/StudyFixture.h"
#include "ui/speech/SpeechController.h"
#include "support/FileAnswers.h"

#include "library/MdlDba.h"
#include "render/StrokeData.h"
#include "study/StudySession.h"
#include "ui/app/Windows.h"
#include "ui/dictation/frmDictation.h"
#include "ui/dictation/frmProgress.h"
#include "ui/sheets/frmSheet.h"
#include "ui/writing/MissedStrokesView.h"
#include "ui/writing/WritingSurface.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QMouseEvent>
#include <QDialog>
#include <QListWidget>
#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

using namespace zilumo;

namespace {
// Grade 1 上学期 unit 6 lesson 8: 长 大 小 (none marked 难字).
const QString Fixture = QStringLiteral(
    "1\t1\t6\t8\t2\t长\tzhǎng\t长大，成长\t\t\t1\t0\n"
    "1\t1\t6\t8\t2\t大\tdà\t大小\t\t\t1\t0\n"
    "1\t1\t6\t8\t2\t小\txiǎo\t\t\t\t1\t0\n");

LessonPlace lesson8()
{
    const LessonPlace s{1, 1, 6, QStringLiteral("8"), 2};
    return s;
}

// Writes the character on the grid with the mouse, stroke by stroke from the
// stroke data's medians (1024 units, y up from 900), each stroke preceded by
// as many backwards tries as missesPerStroke gives it.
void writeOnGrid(WritingSurface &grid, const QString &character, const QList<int> &missesPerStroke = {})
{
    const QRectF box = grid.gridRect();
    const QList<QPolygonF> medians = StrokeData::shipped().strokes(character).medians;
    QVERIFY(!medians.isEmpty());
    const auto send = [&](QEvent::Type type, const QPointF &at, Qt::MouseButton button, Qt::MouseButtons buttons) {
        QMouseEvent event(type, at, grid.mapToGlobal(at), button, buttons, Qt::NoModifier);
        QApplication::sendEvent(&grid, &event);
    };
    const auto write = [&](QList<QPointF> points) {
        send(QEvent::MouseButtonPress, points.first(), Qt::LeftButton, Qt::LeftButton);
        for (const QPointF &p : points.mid(1))
            send(QEvent::MouseMove, p, Qt::NoButton, Qt::LeftButton);
        send(QEvent::MouseButtonRelease, points.last(), Qt::LeftButton, Qt::NoButton);
    };
    for (qsizetype k = 0; k < medians.size(); ++k) {
        QList<QPointF> points;
        for (const QPointF &p : medians[k])
            points << box.topLeft() + QPointF(p.x() / 1024.0, (900.0 - p.y()) / 1024.0) * box.width();
        for (int miss = 0; miss < missesPerStroke.value(k); ++miss)
            write(QList<QPointF>(points.rbegin(), points.rend()));
        write(points);
    }
}

// The study window's controls that show the card.
const QStringList CoveredCardParts{QStringLiteral("fraWord"), QStringLiteral("txtPhrase"), QStringLiteral("txtSentence"),
                            QStringLiteral("fraSameW"), QStringLiteral("MainTxtBox")};

// The card controls of the study window under a cover: every point of every
// control inside them (the character, the pinyin, the text) finds the cover
// on top, which fills the control.
QStringList coveredParts(QWidget &window)
{
    QStringList covered;
    for (const QString &name : CoveredCardParts) {
        auto *part = test::control<QWidget>(window, name.toUtf8().constData());
        QWidget *cover = part->findChild<QWidget *>(QStringLiteral("dictationCover"), Qt::FindDirectChildrenOnly);
        if (!cover || cover->isHidden() || cover->geometry() != part->rect())
            continue;
        bool onTop = part->childAt(part->rect().center()) == cover;
        for (QWidget *inside : part->findChildren<QWidget *>()) {
            if (inside == cover || cover->isAncestorOf(inside) || inside->isHidden())
                continue;
            const QPoint centre = inside->mapTo(part, inside->rect().center());
            if (part->rect().contains(centre) && part->childAt(centre) != cover)
                onTop = false;
        }
        if (onTop)
            covered << name;
    }
    return covered;
}

// The middle point of the character's stroke k in a grid's square.
QPoint strokeMiddle(const QString &character, int k, const QRectF &box)
{
    const QPolygonF median = StrokeData::shipped().strokes(character).medians.at(k);
    const QPointF p = median.at(median.size() / 2);
    return (box.topLeft() + QPointF(p.x() / 1024.0, (900.0 - p.y()) / 1024.0) * box.width()).toPoint();
}

QPushButton *buttonNamed(const QWidget &window, const QString &accessibleName)
{
    for (QPushButton *b : window.findChildren<QPushButton *>()) {
        if (b->accessibleName() == accessibleName)
            return b;
    }
    qFatal("no button %s", qPrintable(accessibleName));
}
}  // namespace

class TestDictationWindow : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void scriptedRunMarksAndSummary()
    {
        test::StudyWindow w(Fixture, lesson8());
        QCOMPARE(w.character(), QStringLiteral("长"));
        StudySession &session = w.window->session();
        const QDate today(2026, 12, 1);
        session.setToday(today);
        QSignalSpy spoken(&w.window->speech(), &SpeechController::speakCommandCalled);

        test::control<QPushButton>(*w.window, "cmdDictation")->click();
        auto *dictation = test::control<frmDictation>(*w.window, "frmDictation");
        QVERIFY(QTest::qWaitForWindowActive(dictation));
        QCOMPARE(dictation->windowTitle(), QStringLiteral("听写"));
        auto *card = test::control<QLabel>(*dictation, "lblCard");
        auto *prompt = test::control<QLineEdit>(*dictation, "txtPrompt");
        QPushButton *reveal = buttonNamed(*dictation, QStringLiteral("显示"));
        QPushButton *right = buttonNamed(*dictation, QStringLiteral("对"));
        QPushButton *wrong = buttonNamed(*dictation, QStringLiteral("错"));
        QPushButton *repeat = buttonNamed(*dictation, QStringLiteral("再读"));
        buttonNamed(*dictation, QStringLiteral("结束"));

        QVERIFY(coveredParts(*w.widget()).isEmpty());
        test::control<QPushButton>(*dictation, "cmdStart")->click();
        // 长, the card on show in the study window, is asked last; the study
        // window covers every control that shows its card.
        QCOMPARE(prompt->text(), QStringLiteral("大，大小的大"));
        QCOMPARE(coveredParts(*w.widget()), CoveredCardParts);
        QCOMPARE(spoken.count(), 1);
        QCOMPARE(card->text(), QStringLiteral("？"));  // hidden until 显示
        QVERIFY(!right->isEnabled() && !wrong->isEnabled());
        right->click();  // refused before the card is shown
        QCOMPARE(session.learning().markCount(), 0);

        reveal->click();
        QVERIFY(card->text().startsWith(QStringLiteral("大")));
        wrong->click();
        QCOMPARE(prompt->text(), QStringLiteral("小"));
        QCOMPARE(spoken.count(), 2);
        repeat->click();
        QCOMPARE(spoken.count(), 3);
        // The keys: Space shows, Y marks right.
        QTest::keyClick(dictation, Qt::Key_Space);
        QVERIFY(card->text().startsWith(QStringLiteral("小")));
        QTest::keyClick(dictation, Qt::Key_Y);
        QCOMPARE(prompt->text(), QStringLiteral("长，长大的长"));
        QCOMPARE(session.learning().markCount(), 2);
        QCOMPARE(coveredParts(*w.widget()), CoveredCardParts);  // still covered while the run asks

        // Esc ends early: the summary, its practice sheet of the misses, then
        // the misses become 难字.
        QString title, score, sheetButtonName, sheetTitle, sheetCharacters, proposedPdf;
        bool sheetButtonEnabled = false, missesChosen = false;
        QStringList misses;
        QTemporaryDir pdfFolder;
        const QString pdf = pdfFolder.filePath(QStringLiteral("misses.pdf"));
        const auto previous = Windows::setModalHandler([&](QDialog *dialog) {
            if (auto *sheet = qobject_cast<frmSheet *>(dialog)) {
                missesChosen = test::control<QRadioButton>(*sheet, "optGiven")->isChecked();
                const PracticeSheet practice = sheet->sheet();
                sheetTitle = practice.headerText();
                for (const SheetEntry &entry : practice.entries())
                    sheetCharacters += entry.character + entry.pinyin;
                test::FileAnswers files({pdf});
                files.answer = [&] {
                    proposedPdf = QFileInfo(files.last.start).fileName();
                    return pdf;
                };
                test::control<QPushButton>(*sheet, "cmdSavePdf")->click();
                return int(QDialog::Rejected);
            }
            title = dialog->windowTitle();
            auto *sheetButton = test::control<QPushButton>(*dialog, "cmdSheet");
            sheetButtonEnabled = sheetButton->isEnabled();
            sheetButtonName = sheetButton->accessibleName();
            sheetButton->click();
            score = test::control<QLabel>(*dialog, "lblScore")->text();
            auto *list = test::control<QListWidget>(*dialog, "lstMisses");
            for (int i = 0; i < list->count(); ++i)
                misses << list->item(i)->text();
            test::control<QPushButton>(*dialog, "cmdMarkDifficult")->click();
            return int(QDialog::Accepted);
        });
        QTest::keyClick(dictation, Qt::Key_Escape);
        Windows::setModalHandler(previous);
        QCOMPARE(title, QStringLiteral("听写结果"));
        QCOMPARE(score, QStringLiteral("得分：1 / 2 对"));
        QCOMPARE(misses.size(), 1);
        QVERIFY(misses[0].startsWith(QStringLiteral("大")));
        QVERIFY(sheetButtonEnabled);
        QCOMPARE(sheetButtonName, QStringLiteral("练习字帖"));
        QVERIFY(missesChosen);
        QCOMPARE(sheetCharacters, QStringLiteral("大dà"));  // the miss alone, not the lesson
        QVERIFY2(sheetTitle.startsWith(QStringLiteral("一年级上学期 第6单元")) && sheetTitle.contains(QStringLiteral("听写错字")),
                 qPrintable(sheetTitle));
        QVERIFY(QFileInfo(pdf).size() > 0);
        QVERIFY2(proposedPdf.endsWith(QStringLiteral(" 听写错字 ") + QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(".pdf")),
                 qPrintable(proposedPdf));
        QVERIFY2(proposedPdf.startsWith(QStringLiteral("一年级上学期")), qPrintable(proposedPdf));
        QCOMPARE(w.boxes.boxes().size(), 1);  // the save confirmed
        QCOMPARE(w.boxes.boxes().first().text, QStringLiteral("已保存到 ") + QDir::toNativeSeparators(pdf));
        w.boxes.clear();
        QVERIFY(!dictation->isVisible());
        QCOMPARE(session.learning().markCount(), 3);  // 错, 对 and the 难字 mark
        QVERIFY(coveredParts(*w.widget()).isEmpty());
        // The study window shows the library's marks again, on the card it showed.
        QCOMPARE(w.character(), QStringLiteral("长"));
        QCOMPARE(w.state.card.CurDifficult, 0);
        session.move(MoveNextRecord);
        QCOMPARE(w.state.card.CurDifficult, 1);  // 大, the miss
        session.move(MovePreviousRecord);
        QVERIFY(w.boxes.boxes().isEmpty());

        // 今日复习: nothing today; tomorrow the card missed.
        auto *status = test::control<QLabel>(*w.window, "StatusPanel");
        test::control<QAction>(*w.window, "mnReview")->trigger();
        QVERIFY2(status->text().contains(QStringLiteral("今天没有要复习的字，下次复习在 12月2日（1 天后）")),
                 qPrintable(status->text()));
        session.setToday(today.addDays(1));
        test::control<QAction>(*w.window, "mnReview")->trigger();
        QCOMPARE(session.count(), 2);
        QCOMPARE(w.character(), QStringLiteral("大"));

        // 学习进度: the term and the lesson, two learning, one not seen.
        test::control<QAction>(*w.window, "mnProgress")->trigger();
        auto *chart = test::control<ProgressChart>(*w.window, "chtProgress");
        QCOMPARE(chart->rows().size(), 2);
        QCOMPARE(ProgressChart::rowText(chart->rows()[0]), QStringLiteral("一年级上学期：掌握 0，在学 2，未学 1"));
    }

    // 孩子在格子里写: each character written on the grid is marked by the
    // program (right with one miss at most), listed with the strokes missed;
    // the parent changes a mark, and 结束 stores the marks as changed and
    // shows the summary.
    void childWritesAndTheProgramMarks()
    {
        test::StudyWindow w(Fixture, lesson8());
        StudySession &session = w.window->session();
        session.setToday(QDate(2026, 12, 1));
        test::control<QPushButton>(*w.window, "cmdDictation")->click();
        auto *dictation = test::control<frmDictation>(*w.window, "frmDictation");
        auto *onGrid = test::control<QCheckBox>(*dictation, "chkWriteOnGrid");
        QCOMPARE(onGrid->text(), QStringLiteral("孩子在格子里写"));
        onGrid->click();
        test::control<QPushButton>(*dictation, "cmdStart")->click();
        auto *grid = test::control<WritingSurface>(*dictation, "writingGrid");
        QVERIFY(grid->isVisible());
        QCOMPARE(grid->mode(), WritingSurface::Mode::Memory);
        QVERIFY(!test::control<QPushButton>(*dictation, "cmdReveal")->isEnabled());
        QCOMPARE(test::control<QLabel>(*dictation, "lblCard")->text(), QStringLiteral("？"));

        // 长, the card on show, is asked last.
        writeOnGrid(*grid, QStringLiteral("大"));
        auto *judged = test::control<QLabel>(*dictation, "lblJudged");
        QVERIFY2(judged->text().contains(QStringLiteral("大 dà：对")), qPrintable(judged->text()));
        QCOMPARE(test::control<QLineEdit>(*dictation, "txtPrompt")->text(), QStringLiteral("小"));
        writeOnGrid(*grid, QStringLiteral("小"), {1, 1});  // two strokes needed a second try
        QVERIFY2(judged->text().contains(QStringLiteral("小 xiǎo：错（第 1、2 笔写错过）")), qPrintable(judged->text()));

        // The strokes that went wrong are drawn: 小's first two strokes in the
        // warning colour, its third in ink; beside them the child's
        // backwards tries in red.
        auto *drawing = test::control<MissedStrokesView>(*dictation, "picMissed");
        QVERIFY(drawing->isVisible());
        QCOMPARE(drawing->character(), QStringLiteral("小"));
        QCOMPARE(drawing->missed(), (QList<int>{0, 1}));
        QVERIFY(drawing->toolTip().contains(QStringLiteral("第 1、2 笔")));
        const QImage picture = drawing->grab().toImage();
        const auto colourAt = [&](int k, const QRectF &box) {
            return picture.pixelColor(strokeMiddle(QStringLiteral("小"), k, box));
        };
        // Antialiased edges blend the colours a little.
        const auto warning = [](const QColor &c) { return c.red() > 200 && c.green() > 100 && c.green() < 180 && c.blue() < 80; };
        const auto red = [](const QColor &c) { return c.red() > 150 && c.green() < 120 && c.blue() < 120; };
        for (const int k : {0, 1}) {
            QVERIFY2(warning(colourAt(k, drawing->glyphRect())), qPrintable(colourAt(k, drawing->glyphRect()).name()));
            QVERIFY2(red(colourAt(k, drawing->writtenRect())), qPrintable(colourAt(k, drawing->writtenRect()).name()));
        }
        QVERIFY(colourAt(2, drawing->glyphRect()).lightness() < 40);  // in ink
        QVERIFY(!red(colourAt(2, drawing->writtenRect())));              // not written wrong
        QVERIFY(colourAt(2, drawing->writtenRect()).lightness() > 150); // only pale
        writeOnGrid(*grid, QStringLiteral("长"), {1, 0, 0, 0});  // one second try is forgiven
        QVERIFY(dictation->isVisible());  // waits for the parent
        QVERIFY(!grid->isVisible());

        auto *list = test::control<QListWidget>(*dictation, "lstJudged");
        QCOMPARE(list->count(), 3);
        QCOMPARE(list->item(0)->checkState(), Qt::Checked);
        QCOMPARE(list->item(1)->checkState(), Qt::Unchecked);
        QCOMPARE(list->item(2)->checkState(), Qt::Checked);
        QVERIFY(list->item(2)->text().contains(QStringLiteral("第 1 笔")));
        QCOMPARE(drawing->character(), QStringLiteral("长"));
        QCOMPARE(drawing->missed(), (QList<int>{0}));
        list->setCurrentRow(0);  // a row chosen shows its character
        QCOMPARE(drawing->character(), QStringLiteral("大"));
        QVERIFY(drawing->missed().isEmpty());
        QCOMPARE(session.learning().markCount(), 0);  // nothing stored before 结束
        list->item(2)->setCheckState(Qt::Unchecked);  // the parent sees 长 wrong
        QVERIFY(list->item(2)->text().contains(QStringLiteral("长 zhǎng：错")));

        QString score;
        QStringList misses;
        const auto previous = Windows::setModalHandler([&](QDialog *dialog) {
            score = test::control<QLabel>(*dialog, "lblScore")->text();
            auto *missList = test::control<QListWidget>(*dialog, "lstMisses");
            for (int i = 0; i < missList->count(); ++i)
                misses << missList->item(i)->text().left(1);
            return int(QDialog::Accepted);
        });
        test::control<QPushButton>(*dictation, "cmdEnd")->click();
        Windows::setModalHandler(previous);
        QCOMPARE(score, QStringLiteral("得分：1 / 3 对"));
        QCOMPARE(misses, (QStringList{QStringLiteral("小"), QStringLiteral("长")}));
        QCOMPARE(session.learning().markCount(), 3);
        QVERIFY(!dictation->isVisible());
        QVERIFY(onGrid->isEnabled());  // a new run may choose again
    }

    void noMissesNoSheet()
    {
        test::StudyWindow w(Fixture, lesson8());
        test::control<QPushButton>(*w.window, "cmdDictation")->click();
        auto *dictation = test::control<frmDictation>(*w.window, "frmDictation");
        test::control<QPushButton>(*dictation, "cmdStart")->click();
        bool enabled = true;
        QString tip;
        const auto previous = Windows::setModalHandler([&](QDialog *dialog) {
            auto *sheetButton = test::control<QPushButton>(*dialog, "cmdSheet");
            enabled = sheetButton->isEnabled();
            tip = sheetButton->toolTip();
            return int(QDialog::Accepted);
        });
        for (int i = 0; i < 3; ++i) {
            test::control<QPushButton>(*dictation, "cmdReveal")->click();
            test::control<QPushButton>(*dictation, "cmdRight")->click();
        }
        Windows::setModalHandler(previous);
        QVERIFY(!enabled);
        QVERIFY(tip.contains(QStringLiteral("没有写错的字")));
    }

    // 学习进度 opens at the selection's term, names each lesson with its
    // title, gives every figure a cell of its own, and closes with Esc and 关闭.
    void progressWindowAtTheTerm()
    {
        const QString cards = QStringLiteral("1\t1\t6\t8\t2\t长\tzhǎng\t\t\t\t1\t0\n"
                                             "2\t2\t1\t3\t2\t船\tchuán\t\t\t\t1\t0\n"
                                             "2\t2\t1\t3\t2\t弯\twān\t\t\t\t1\t0\n");
        const LessonPlace lesson3{2, 2, 1, QStringLiteral("3"), 2};
        test::StudyWindow w(cards, lesson3, QStringLiteral("2 2 1 3 小小的船\n"));
        QCOMPARE(w.character(), QStringLiteral("船"));
        auto *menuItem = test::control<QAction>(*w.window, "mnProgress");
        menuItem->trigger();
        auto *progress = test::control<QWidget>(*w.window, "frmProgress");
        QVERIFY(QTest::qWaitForWindowActive(progress));
        auto *table = test::control<QTableWidget>(*progress, "tblProgress");
        QCOMPARE(table->rowCount(), 4);
        QCOMPARE(table->currentRow(), 2);
        QCOMPARE(table->item(2, 0)->text(), QStringLiteral("二年级下学期"));
        QCOMPARE(table->item(3, 0)->text(), QStringLiteral("第1单元 第3课 小小的船"));
        QCOMPARE(table->item(1, 0)->text(), QStringLiteral("第6单元 第8课"));  // no title
        QCOMPARE((QStringList{table->item(3, 1)->text(), table->item(3, 2)->text(), table->item(3, 3)->text()}),
                 (QStringList{QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("2")}));

        QTest::keyClick(progress, Qt::Key_Escape);
        QVERIFY(!progress->isVisible());
        menuItem->trigger();
        QVERIFY(progress->isVisible());
        test::control<QPushButton>(*progress, "cmdClose")->click();
        QVERIFY(!progress->isVisible());
    }

    // The summary's heading after no mark, all right, and a miss.
    void summaryHeading_data()
    {
        QTest::addColumn<QString>("marks");
        QTest::addColumn<QString>("heading");
        QTest::newRow("ended before any mark") << QString() << QStringLiteral("还没有评分");
        QTest::newRow("all right") << QStringLiteral("YYY") << QStringLiteral("全部写对了！");
        QTest::newRow("one miss") << QStringLiteral("YN") << QStringLiteral("写错的字：");
    }
    void summaryHeading()
    {
        QFETCH(QString, marks);
        QFETCH(QString, heading);
        test::StudyWindow w(Fixture, lesson8());
        test::control<QPushButton>(*w.window, "cmdDictation")->click();
        auto *dictation = test::control<frmDictation>(*w.window, "frmDictation");
        test::control<QPushButton>(*dictation, "cmdStart")->click();
        QString shown;
        const auto previous = Windows::setModalHandler([&](QDialog *dialog) {
            shown = test::control<QLabel>(*dialog, "lblMissTitle")->text();
            return int(QDialog::Accepted);
        });
        for (const QChar mark : marks) {
            test::control<QPushButton>(*dictation, "cmdReveal")->click();
            test::control<QPushButton>(*dictation, mark == u'Y' ? "cmdRight" : "cmdWrong")->click();
        }
        if (dictation->isVisible())
            test::control<QPushButton>(*dictation, "cmdEnd")->click();
        Windows::setModalHandler(previous);
        QCOMPARE(shown, heading);
    }

    // Before the start the keys belong to the options: Tab reaches 开始
    // after them, Space ticks the focused box, Enter starts (开始 is the
    // default button). Once started, Space shows the card.
    void keysBeforeAndAfterTheStart()
    {
        test::StudyWindow w(Fixture, lesson8());
        test::control<QPushButton>(*w.window, "cmdDictation")->click();
        auto *dictation = test::control<frmDictation>(*w.window, "frmDictation");
        QVERIFY(QTest::qWaitForWindowActive(dictation));
        auto *start = test::control<QPushButton>(*dictation, "cmdStart");
        QVERIFY(start->isDefault());
        auto *source = test::control<QComboBox>(*dictation, "cboSource");
        source->setFocus();
        QStringList chain;
        for (int i = 0; i < 4; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            chain << QApplication::focusWidget()->objectName();
        }
        QCOMPARE(chain, (QStringList{QStringLiteral("chkShuffle"), QStringLiteral("chkLeaveDifficult"),
                                     QStringLiteral("chkWriteOnGrid"), QStringLiteral("cmdStart")}));
        auto *shuffle = test::control<QCheckBox>(*dictation, "chkShuffle");
        shuffle->setFocus();
        QTest::keyClick(shuffle, Qt::Key_Space);
        QVERIFY(shuffle->isChecked());
        QTest::keyClick(shuffle, Qt::Key_Space);
        QVERIFY(!shuffle->isChecked());

        auto *card = test::control<QLabel>(*dictation, "lblCard");
        QTest::keyClick(shuffle, Qt::Key_Return);
        QCOMPARE(card->text(), QStringLiteral("？"));  // started, the card hidden
        QVERIFY(!start->isEnabled());
        QTest::keyClick(dictation, Qt::Key_Space);
        QVERIFY(card->text().startsWith(QStringLiteral("大")));
    }

    void shortcutAndMenuOpenIt()
    {
        test::StudyWindow w(Fixture, lesson8());
        w.widget()->show();
        w.widget()->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w.widget()));
        QTest::keyClick(w.widget(), Qt::Key_T, Qt::ControlModifier);
        auto *dictation = test::control<frmDictation>(*w.window, "frmDictation");
        QVERIFY(dictation->isVisible());
        dictation->hide();
        test::control<QAction>(*w.window, "mnDictation")->trigger();
        QVERIFY(dictation->isVisible());
        // The 难字 list of a selection without 难字 has nothing to ask.
        test::control<QComboBox>(*dictation, "cboSource")->setCurrentIndex(1);
        test::control<QPushButton>(*dictation, "cmdStart")->click();
        QCOMPARE(w.boxes.boxes().size(), 1);
        QVERIFY(w.boxes.boxes()[0].text.contains(QStringLiteral("难字")));
        QVERIFY(test::control<QPushButton>(*dictation, "cmdStart")->isEnabled());
    }
};

QTEST_MAIN(TestDictationWindow)
#include "test_dictation_window.moc"
