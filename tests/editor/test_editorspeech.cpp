// "发音检查" in the library editor with the real voice: leaving a box reads it
// aloud, before the Click of a button that took the focus.

#include "EditorFixture.h"
#include "SpeechTestSupport.h"

#include "speech/SpVoice.h"
#include "ui/speech/SpeechController.h"

using zilumo::test::VoiceEventLog;

class TestEditorSpeech : public EditorTestBase {
    Q_OBJECT

    // The texts the voice's word events of a reading point at.
    static QStringList wordsOf(const VoiceEventLog &log, int stream, const QString &text)
    {
        QStringList words;
        for (const auto &word : log.of(stream, VoiceEventLog::Word))
            words << text.mid(word.position, word.length);
        return words;
    }

    // The stream of the n-th reading started since the log was made (0-based).
    static int reading(const VoiceEventLog &log, int n)
    {
        const auto starts = [&] {
            QList<int> streams;
            for (const auto &entry : log.entries())
                if (entry.kind == VoiceEventLog::Start)
                    streams << entry.stream;
            return streams;
        }();
        return n < starts.size() ? starts[n] : -1;
    }

    // Moves the focus from one control of the editor to another, as the Tab
    // key or a click does.
    static void leave(QWidget *from, QWidget *to)
    {
        from->setFocus(Qt::TabFocusReason);
        to->setFocus(Qt::TabFocusReason);
    }

private Q_SLOTS:
    void initTestCase()
    {
        QString why;
        QVERIFY2(test::soundServerReady(why), qPrintable(why));
    }

    void leavingABoxReadsIt_data()
    {
        QTest::addColumn<QString>("box");
        QTest::addColumn<bool>("ticked");
        QTest::addColumn<QString>("words");  // the words read, joined; empty: nothing is read
        QTest::newRow("character") << "txtWord" << true << "天";
        QTest::newRow("phrases") << "txtPhase" << true << "天字";
        QTest::newRow("sentence") << "txtSentence" << true << "天是句子";
        QTest::newRow("look-alikes") << "txtSame" << true << "相";
        QTest::newRow("pinyin is never read") << "txtPron" << true << "";
        QTest::newRow("unticked") << "txtWord" << false << "";
    }

    void leavingABoxReadsIt()
    {
        QFETCH(QString, box);
        QFETCH(bool, ticked);
        QFETCH(QString, words);
        frmDbaCre *editor = editorOn();
        QCOMPARE(state->VoiceReady, std::int16_t(1));
        QVERIFY(test::control<CheckBox>(*editor, "ChkCreSound")->isEnabled());
        test::control<CheckBox>(*editor, "ChkCreSound")->setValue(ticked ? 1 : 0);
        auto *target = editor->findChild<LimitedTextBox *>(box);
        VoiceEventLog log(*study->window->speech().Voice());

        leave(target, test::control<CheckBox>(*editor, "ChkWordType"));  // in browsing: the box is read-only
        if (words.isEmpty()) {
            QCOMPARE(state->IsSpeaking, std::int16_t(0));
            QTest::qWait(300);
            QCOMPARE(reading(log, 0), -1);
            return;
        }
        QCOMPARE(state->IsSpeaking, std::int16_t(-1));
        QTRY_VERIFY_WITH_TIMEOUT(log.ended(reading(log, 0)), 10000);
        QCOMPARE(wordsOf(log, reading(log, 0), target->text()).join(QString()), words);
        QCOMPARE(state->IsSpeaking, std::int16_t(0));
    }

    void savingFromTheLastBoxReadsItBeforeSaving()
    {
        frmDbaCre *editor = editorOn();
        click(test::control<QPushButton>(*editor, "cmdModi"));
        typeInto(test::control<LimitedTextBox>(*editor, "txtSame"), QStringLiteral("甲,乙"));
        test::control<CheckBox>(*editor, "ChkCreSound")->setValue(1);
        VoiceEventLog log(*study->window->speech().Voice());
        std::int16_t speakingWhenWritten = 0;
        StatementWatch watch(*state->LibraryDb, [&](const QString &sql) {
            if (sql.startsWith(QStringLiteral("UPDATE")))
                speakingWhenWritten = state->IsSpeaking;
        });

        click(test::control<QPushButton>(*editor, "cmdSave"));
        QCOMPARE(speakingWhenWritten, std::int16_t(-1));
        QCOMPARE(library->rows(QStringLiteral("ID=1")).first()[Schema::Similar].toString(), QStringLiteral("甲,乙"));
        QTRY_VERIFY_WITH_TIMEOUT(log.ended(reading(log, 0)), 10000);
        QCOMPARE(wordsOf(log, reading(log, 0), QStringLiteral("甲,乙")).join(QString()), QStringLiteral("甲乙"));
    }

    void leavingAnEmptyBoxCutsTheReadingOff()
    {
        frmDbaCre *editor = editorOn();
        click(test::control<QPushButton>(*editor, "cmdModi"));
        typeInto(test::control<LimitedTextBox>(*editor, "txtSentence"), QStringLiteral("我们的学校很大，学校里有很多树，树上有很多小鸟。"));
        test::control<LimitedTextBox>(*editor, "txtPhase")->clear();
        test::control<CheckBox>(*editor, "ChkCreSound")->setValue(1);
        VoiceEventLog log(*study->window->speech().Voice());
        leave(test::control<LimitedTextBox>(*editor, "txtSentence"), test::control<LimitedTextBox>(*editor, "txtPhase"));
        QTRY_VERIFY_WITH_TIMEOUT(!log.of(reading(log, 0), VoiceEventLog::Word).isEmpty(), 10000);
        leave(test::control<LimitedTextBox>(*editor, "txtPhase"), test::control<LimitedTextBox>(*editor, "txtSame"));
        // An empty reading starts and ends; the sentence's reading stops where it was.
        QTRY_VERIFY_WITH_TIMEOUT(reading(log, 1) > 0 && log.ended(reading(log, 1)), 10000);
        const qsizetype wordsRead = log.of(reading(log, 0), VoiceEventLog::Word).size();
        QTest::qWait(500);
        QCOMPARE(log.of(reading(log, 0), VoiceEventLog::Word).size(), wordsRead);
        QVERIFY(wordsRead < 8);  // of the sentence's words
        QVERIFY(log.of(reading(log, 1), VoiceEventLog::Word).isEmpty());
        QCOMPARE(state->IsSpeaking, std::int16_t(0));
    }
};

QTEST_MAIN(TestEditorSpeech)
#include "test_editorspeech.moc"
