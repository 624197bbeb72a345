// Checking a node while the voice reads a card: the reading is cut off, the
// cards shown on the way are not read, and the card the node selects is read
// once.

#include "SpeechTestSupport.h"
#include "StudyFixture.h"
#include "TreeFixture.h"
#include "ui/tree/frmTreeContent.h"

#include "speech/SpVoice.h"
#include "ui/speech/SpeechController.h"
#include "ui/tree/TreeFeature.h"

#include <QAction>
#include <QTest>
#include <QTreeWidget>

using namespace zilumo;
using zilumo::test::VoiceEventLog;

class TestTreeSpeech : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        QString why;
        QVERIFY2(test::soundServerReady(why), qPrintable(why));
    }

    void checkingANodeCutsTheReadingAndReadsOnce()
    {
        // From grade 3 to the second lesson of grade 4: the study window shows
        // several cards before the one of table 2 (它).
        test::StudyWindow w(test::record(3, 1, 1, "1", 2, "天") + test::record(3, 1, 1, "2", 2, "地")
                            + test::record(4, 1, 1, "1", 2, "他") + test::record(4, 1, 1, "2", 1, "她")
                            + test::record(4, 1, 1, "2", 2, "它"));
        QCOMPARE(w.state.VoiceReady, std::int16_t(1));
        VoiceEventLog log(*w.window->speech().Voice());
        int readings = 0;
        connect(&w.window->speech(), &SpeechController::speakCommandCalled, this, [&] { ++readings; });

        test::control<CheckBox>(*w.window, "ChkSound")->setValue(1);
        QTRY_VERIFY_WITH_TIMEOUT(!log.of(1, VoiceEventLog::Word).isEmpty(), 5000);
        QCOMPARE(w.state.IsSpeaking, std::int16_t(-1));
        readings = 0;

        test::control<QAction>(*w.window, "mnContent")->trigger();
        QTreeWidgetItem *node = test::control<TreeFeature>(*w.window, "TreeFeature")->window()->node("B-4-1-1-2-2");
        node->setCheckState(0, Qt::Checked);
        QCOMPARE(w.state.card.CurCharacter, QStringLiteral("它"));
        QCOMPARE(readings, 1);
        QCOMPARE(w.state.SoundOn, std::int16_t(1));

        QTRY_COMPARE_WITH_TIMEOUT(w.state.IsSpeaking, std::int16_t(0), 10000);
        QVERIFY(!log.ended(1));  // the first reading was cut off
        QList<int> streams;
        for (const VoiceEventLog::Entry &entry : log.entries()) {
            if (entry.kind == VoiceEventLog::Start && entry.stream != 1)
                streams << entry.stream;
        }
        QCOMPARE(streams.size(), 1);
        QVERIFY(log.ended(streams.first()));
        QVERIFY(!log.of(streams.first(), VoiceEventLog::Word).isEmpty());
    }
};

QTEST_MAIN(TestTreeSpeech)
#include "test_tree_speech.moc"
