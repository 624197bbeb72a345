// The study window with its voice: set-up in the load handler (at the
// program's start once the first card is painted), reading a card
// when "发音" is ticked and when the card changes, and the moves that wait
// while a card is being read.

#include "render/TextFit.h"
#include "SpeechTestSupport.h"
#include "StudyFixture.h"

#include "app/Settings.h"
#include "library/Database.h"
#include "ui/app/Start.h"
#include "ui/app/StudyShell.h"
#include "speech/SpVoice.h"
#include "ui/speech/SpeechController.h"

#include <QAction>
#include <QGroupBox>
#include <QTest>

using namespace zilumo;
using zilumo::test::VoiceEventLog;

namespace {
const QString Cards = QStringLiteral(
    "1\t1\t1\t1\t2\t长\tzhǎng\t长大，长高\t小草从地里长出来。\t\t1\t0\n"
    "1\t1\t1\t1\t2\t天\ttiān\t天空，白天\t今天天气很好。\t\t1\t0\n"
    "1\t1\t1\t2\t2\t人\trén\t大人\t我们都是中国人。\t\t1\t0\n");

int position(const test::StudyWindow &w) { return w.state.CardRecordset->absolutePosition(); }
}  // namespace

class TestStudySpeech : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        QString why;
        QVERIFY2(test::soundServerReady(why), qPrintable(why));
    }

    void loadSetsUpTheVoice()
    {
        test::StudyWindow w(Cards);
        QVERIFY(w.loadFailures.isEmpty());
        QCOMPARE(w.state.VoiceReady, std::int16_t(1));
        QVERIFY(test::control<CheckBox>(*w.window, "ChkSound")->isVisibleTo(w.widget()));
        QVERIFY(test::control<QGroupBox>(*w.window, "FraSoundSet")->isEnabled());
        QCOMPARE(test::control<DropList>(*w.window, "FormatCB")->text(), QStringLiteral("22 kHz 16 位 单声道"));
        QVERIFY(!test::control<QPlainTextEdit>(*w.window, "MainTxtBox")->isVisibleTo(w.widget()));
        QCOMPARE(w.state.IsSpeaking, std::int16_t(0));
    }

    // The program's start shows the window without waiting for the voice; the
    // voice is set up once the first card is painted, and "发音" then shows,
    // ticked as it was saved.
    void startSetsUpTheVoiceAfterTheFirstPaint()
    {
        test::ProgramFolder folder;
        QVERIFY(test::makeLibrary(folder.path(), Cards));
        MdlVar saved;
        LoadSettings(saved);
        saved.settings.ReadAloud = true;
        SaveSettings(saved);
        test::MessageBoxRecorder boxes;

        MdlVar state;
        const std::unique_ptr<StudyShell> window(Start::Main(state));
        QVERIFY(window);
        auto *sound = test::control<CheckBox>(*window->widget(), "ChkSound");
        QCOMPARE(state.VoiceReady, std::int16_t(0));
        QVERIFY(!sound->isVisibleTo(window->widget()));
        QCOMPARE(state.card.CurCharacter, QStringLiteral("长"));

        QTRY_COMPARE_WITH_TIMEOUT(state.VoiceReady, std::int16_t(1), 10000);
        QVERIFY(sound->isVisibleTo(window->widget()));
        QCOMPARE(sound->value(), 1);
        QVERIFY(boxes.boxes().isEmpty());
        window->speech().releaseVoice();
    }

    // Ticking "发音" reads the card, word by word through the reading box; the
    // card's own character comes first, read with the card's pinyin.
    void tickingSoundReadsTheCard()
    {
        test::StudyWindow w(Cards, LessonPlace());
        test::control<CheckBox>(*w.window, "chkPhrase")->setValue(1);
        test::control<CheckBox>(*w.window, "chkSentence")->setValue(0);  // shown by default, not read here
        QCOMPARE(TextFit::withoutJoiners(test::control<QPlainTextEdit>(*w.window, "MainTxtBox")->toPlainText()), QStringLiteral("长；\n\n长大，长高"));
        QCOMPARE(w.window->speech().cardHint().reading, QStringLiteral("zhǎng"));
        VoiceEventLog log(*w.window->speech().Voice());
        QStringList highlighted;
        connect(w.window->speech().Voice(), &SpVoice::Word, w.widget(),
                [&] { highlighted.append(TextFit::withoutJoiners(test::control<QPlainTextEdit>(*w.window, "MainTxtBox")->textCursor().selectedText())); });

        test::control<CheckBox>(*w.window, "ChkSound")->setValue(1);
        QCOMPARE(w.state.SoundOn, std::int16_t(1));
        QVERIFY(test::control<QPlainTextEdit>(*w.window, "MainTxtBox")->isVisibleTo(w.widget()));
        QCOMPARE(w.state.IsSpeaking, std::int16_t(-1));
        QTRY_VERIFY_WITH_TIMEOUT(log.ended(1), 10000);
        QCOMPARE(highlighted, (QStringList{QStringLiteral("长"), QStringLiteral("长"), QStringLiteral("大"),
                                           QStringLiteral("长"), QStringLiteral("高")}));
        QCOMPARE(w.state.IsSpeaking, std::int16_t(0));
    }

    // While a card is read, the menu's moves leave it; the buttons move on and
    // read the new card, cutting the old reading off.
    void movesWaitForTheReading()
    {
        test::StudyWindow w(Cards);
        VoiceEventLog log(*w.window->speech().Voice());
        test::control<CheckBox>(*w.window, "ChkSound")->setValue(1);
        QCOMPARE(position(w), 0);
        QTRY_VERIFY_WITH_TIMEOUT(!log.of(1, VoiceEventLog::Start).isEmpty(), 5000);

        test::control<QAction>(*w.window, "mnNext")->trigger();
        QCOMPARE(position(w), 0);
        test::control<QPushButton>(*w.window, "cmdNext")->click();
        QCOMPARE(position(w), 1);
        QCOMPARE(w.state.IsSpeaking, std::int16_t(-1));
        QTRY_VERIFY_WITH_TIMEOUT(log.ended(2), 10000);
        QVERIFY(!log.ended(1));
        QCOMPARE(w.state.IsSpeaking, std::int16_t(0));
        test::control<QAction>(*w.window, "mnNext")->trigger();
        QCOMPARE(position(w), 0);  // wraps round
    }

    // A new lesson stops the reading first and reads the new selection.
    void lessonChangeStopsAndReadsAgain()
    {
        test::StudyWindow w(Cards);
        VoiceEventLog log(*w.window->speech().Voice());
        test::control<CheckBox>(*w.window, "ChkSound")->setValue(1);
        QTRY_VERIFY_WITH_TIMEOUT(!log.of(1, VoiceEventLog::Word).isEmpty(), 5000);
        test::control<DropList>(*w.window, "cmbChapter")->setText(QStringLiteral("2"));
        QCOMPARE(w.state.card.CurCharacter, QStringLiteral("人"));
        QCOMPARE(w.state.IsSpeaking, std::int16_t(-1));
        QTRY_COMPARE_WITH_TIMEOUT(w.state.IsSpeaking, std::int16_t(0), 10000);
        QVERIFY(!log.ended(1));
        const QList<VoiceEventLog::Entry> ends = log.of(log.entries().last().stream, VoiceEventLog::End);
        QCOMPARE(ends.size(), 1);
        QVERIFY(!log.of(ends.first().stream, VoiceEventLog::Word).isEmpty());
    }

    void exitReleasesTheVoice()
    {
        test::StudyWindow w(Cards);
        test::control<CheckBox>(*w.window, "ChkSound")->setValue(1);
        test::userClick(test::control<QPushButton>(*w.window, "cmdOK"));
        QCOMPARE(w.ended, 1);
        QVERIFY(!w.window->speech().Voice());
        w.window->speakCard();
        QCOMPARE(w.state.IsSpeaking, std::int16_t(0));
    }
};

QTEST_MAIN(TestStudySpeech)
#include "test_studyspeech.moc"
