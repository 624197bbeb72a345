#include "render/TextFit.h"
#include "SoundFrameFixture.h"
#include "SpeechTestSupport.h"

#include "speech/AudioFormats.h"
#include "speech/SpVoice.h"
#include "support/TestSupport.h"

#include <QLineEdit>
#include <QTest>

using namespace zilumo;
using zilumo::test::SinkRecorder;
using zilumo::test::SoundFrameFixture;
using zilumo::test::VoiceEventLog;

namespace {

const QString CardText = QStringLiteral("天；\r\n\r\n天空，白天");
const QString LongText = QStringLiteral("今天天气很好，我们都是中国人。小草从地里长出来。你们好，我的朋友。天空，白天，今天。");

QStringList descriptions(const QList<VoiceToken> &voices)
{
    QStringList list;
    for (const VoiceToken &voice : voices)
        list.append(voice.GetDescription());
    return list;
}

QStringList entries(const DropList &list)
{
    QStringList texts;
    for (int i = 0; i < list.entryCount(); ++i)
        texts.append(list.entryText(i));
    return texts;
}

void showCard(SoundFrameFixture &f, const QString &text, std::int16_t type = 1)
{
    f.state.card.CurCharacter = text.left(1);
    f.state.card.CurPinyin = QStringLiteral("tiān");
    f.state.card.CurType = type;
    f.controls.MainTxtBox->setPlainText(text);
}

}  // namespace

class TestSpeechController : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void initialVoiceSetsUpTheFrame();
    void voiceStartsAtTheSliders();
    void storedFormatIsApplied_data();
    void storedFormatIsApplied();
    void choosingFormatSetsNumber_data();
    void choosingFormatSetsNumber();
    void unknownStoredFormatFailsSetUp();
    void slidersApplyAndRemember();
    void voiceChangeSelectsMatchingEntry();
    void speakCommandReadsAndHighlights();
    void stopSpeakCommandSilences();
    void rejectedTextIsNotRead();
    void soundBoxShowsTextAndReads();
    void soundBoxOnItemWithoutReading();
    void editorBoxMovesMainSelection();
    void highlightOutsideTextIsIgnored();
    void cardHintIsTheCardsItem();
    void highlightFollowsTheProgramsReading();

private:
    std::unique_ptr<SinkRecorder> m_recorder;
};

void TestSpeechController::initTestCase()
{
    QString why;
    QVERIFY2(test::soundServerReady(why), qPrintable(why));
    m_recorder = std::make_unique<SinkRecorder>();
    QVERIFY(m_recorder->isRecording());
}

void TestSpeechController::initialVoiceSetsUpTheFrame()
{
    test::MessageBoxRecorder boxes;
    SoundFrameFixture f;
    f.state.IsSpeaking = -1;
    QCOMPARE(f.controller->InitialVoice(), std::int16_t(1));

    QVERIFY(boxes.boxes().isEmpty());
    QVERIFY(f.controls.FraSoundSet->isEnabled());
    QVERIFY(f.controls.FormatCB->isEnabled());
    QVERIFY(f.controls.AudioOutputCB->isEnabled());
    QCOMPARE(entries(*f.controls.VoiceCB), descriptions(SpVoice::GetVoices()));
    QCOMPARE(f.controls.VoiceCB->listIndex(), -1);
    QCOMPARE(f.controller->Voice()->Voice().GetDescription(), PreferredVoiceDescription);

    QCOMPARE(f.controls.FormatCB->entryCount(), 36);
    for (int i = 0; i < 36; ++i)
        QCOMPARE(f.controls.FormatCB->entryData(i), i + 4);
    // No stored format: the default is selected and applied, shown by its
    // shown name and kept by its name.
    QCOMPARE(f.controls.FormatCB->text(), QStringLiteral("22 kHz 16 位 单声道"));
    QCOMPARE(f.state.settings.SpeechFormat, QStringLiteral("SAFT22kHz16BitMono"));
    QCOMPARE(f.controller->Voice()->AudioFormat(), 22);

    QStringList outputs;
    for (const AudioOutputToken &output : SpVoice::GetAudioOutputs())
        outputs.append(output.GetDescription());
    QVERIFY(outputs.contains(QStringLiteral("Null Output")));
    QCOMPARE(entries(*f.controls.AudioOutputCB), outputs);
    QCOMPARE(f.controls.AudioOutputCB->listIndex(), 0);
    const auto *voice = qobject_cast<const SpVoice *>(f.controller->Voice());
    QVERIFY(voice);
    QCOMPARE(voice->AudioOutput().device.id(), SpVoice::GetAudioOutputs().first().device.id());

    QCOMPARE(f.controller->SpeakFlags(), 11);
    QCOMPARE(f.state.IsSpeaking, std::int16_t(0));
}

void TestSpeechController::voiceStartsAtTheSliders()
{
    SoundFrameFixture f;
    f.controls.RateSldr->setValue(-4);
    f.controls.VolumeSldr->setValue(60);
    QCOMPARE(f.controller->InitialVoice(), std::int16_t(1));
    QCOMPARE(f.controller->Voice()->Rate(), -4);
    QCOMPARE(f.controller->Voice()->Volume(), 60);
}

void TestSpeechController::storedFormatIsApplied_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QString>("kept");
    QTest::addColumn<int>("number");
    QTest::newRow("as saved") << "SAFT11kHz16BitStereo" << "11 kHz 16 位 立体声" << "SAFT11kHz16BitStereo" << 11;
    QTest::newRow("other letter case") << "saft44khz8bitmono" << "44 kHz 8 位 单声道" << "SAFT44kHz8BitMono" << 32;
}

void TestSpeechController::storedFormatIsApplied()
{
    QFETCH(QString, stored);
    QFETCH(QString, entry);
    QFETCH(QString, kept);
    QFETCH(int, number);
    SoundFrameFixture f;
    f.state.settings.SpeechFormat = stored;
    QCOMPARE(f.controller->InitialVoice(), std::int16_t(1));
    QCOMPARE(f.controls.FormatCB->text(), entry);
    QCOMPARE(f.state.settings.SpeechFormat, kept);
    QCOMPARE(f.controller->Voice()->AudioFormat(), number);
}

void TestSpeechController::choosingFormatSetsNumber_data()
{
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QString>("kept");
    QTest::addColumn<int>("number");
    QTest::newRow("first") << "8 kHz 8 位 单声道" << "SAFT8kHz8BitMono" << 4;
    QTest::newRow("last") << "48 kHz 16 位 立体声" << "SAFT48kHz16BitStereo" << 39;
}

void TestSpeechController::choosingFormatSetsNumber()
{
    QFETCH(QString, entry);
    QFETCH(QString, kept);
    QFETCH(int, number);
    SoundFrameFixture f;
    QCOMPARE(f.controller->InitialVoice(), std::int16_t(1));
    f.controls.FormatCB->setText(entry);
    QCOMPARE(f.controller->Voice()->AudioFormat(), number);
    QCOMPARE(f.state.settings.SpeechFormat, kept);
    // Choosing the output again applies the chosen format to it.
    f.controls.AudioOutputCB->setListIndex(0);
    QCOMPARE(f.controller->Voice()->AudioFormat(), number);
}

void TestSpeechController::unknownStoredFormatFailsSetUp()
{
    test::MessageBoxRecorder boxes;
    SoundFrameFixture f;
    f.state.settings.SpeechFormat = QStringLiteral("SAFT96kHz24BitMono");
    QCOMPARE(f.controller->InitialVoice(), std::int16_t(0));

    QCOMPARE(boxes.boxes().size(), 1);
    const MessageBoxRequest box = boxes.boxes().first();
    QCOMPARE(box.title, QStringLiteral("TTSApp"));
    QCOMPARE(box.text, QStringLiteral("Error in initialization: \r\n\r\nInvalid property value\r\n\r\nShutting down."));
    QCOMPARE(box.buttons, MsgButtons::Ok);
    QVERIFY(!f.controller->Voice());
    // The preferred voice had been found: the frame stays enabled, but its
    // controls act on no voice.
    QVERIFY(f.controls.FraSoundSet->isEnabled());
    f.controls.RateSldr->setValue(3);
    QCOMPARE(f.state.settings.SpeechRate, std::int16_t(3));
    f.controls.FormatCB->setListIndex(0);
    QCOMPARE(f.state.settings.SpeechFormat, QStringLiteral("SAFT22kHz16BitMono"));

    // Nothing waits for speech that cannot come.
    f.state.IsSpeaking = -1;
    f.controller->SpeakCommand(f.controls.MainTxtBox);
    QCOMPARE(f.state.IsSpeaking, std::int16_t(0));
    f.state.IsSpeaking = -1;
    f.controller->StopSpeakCommand();
    QCOMPARE(f.state.IsSpeaking, std::int16_t(-1));
}

void TestSpeechController::slidersApplyAndRemember()
{
    SoundFrameFixture f;
    QCOMPARE(f.controller->InitialVoice(), std::int16_t(1));
    f.controls.RateSldr->setValue(-7);
    f.controls.VolumeSldr->setValue(35);
    QCOMPARE(f.controller->Voice()->Rate(), -7);
    QCOMPARE(f.state.settings.SpeechRate, std::int16_t(-7));
    QCOMPARE(f.controller->Voice()->Volume(), 35);
    QCOMPARE(f.state.settings.SpeechVolume, std::int16_t(35));
}

// A voice change reported while speaking selects the voice's entry; a voice
// that is not listed (letter case counts) leaves the list as it was.
void TestSpeechController::voiceChangeSelectsMatchingEntry()
{
    SoundFrameFixture f;
    QCOMPARE(f.controller->InitialVoice(), std::int16_t(1));
    const QList<VoiceToken> voices = SpVoice::GetVoices();
    showCard(f, LongText);
    f.controller->SpeakCommand(f.controls.MainTxtBox);
    f.controller->Voice()->setVoice(voices.at(3));
    QTRY_COMPARE(f.controls.VoiceCB->listIndex(), 3);
    QCOMPARE(f.controller->Voice()->Voice().id, voices.at(3).id);

    VoiceToken unlisted = voices.at(5);
    unlisted.description = unlisted.description.toUpper();
    Q_EMIT f.controller->Voice()->VoiceChange(1, 0, unlisted);
    QCOMPARE(f.controls.VoiceCB->listIndex(), 3);
    f.controller->StopSpeakCommand();
}

void TestSpeechController::speakCommandReadsAndHighlights()
{
    SoundFrameFixture f;
    QCOMPARE(f.controller->InitialVoice(), std::int16_t(1));
    showCard(f, CardText);
    QStringList highlighted;
    connect(f.controller->Voice(), &SpVoice::Word, &f.form,
            [&] { highlighted.append(f.controls.MainTxtBox->textCursor().selectedText()); });
    VoiceEventLog log(*f.controller->Voice());

    f.controller->SpeakCommand(f.controls.MainTxtBox);
    QCOMPARE(f.state.IsSpeaking, std::int16_t(-1));
    QTRY_VERIFY_WITH_TIMEOUT(!log.entries().isEmpty() && log.entries().last().kind == VoiceEventLog::End, 10000);
    QCOMPARE(highlighted, (QStringList{QStringLiteral("天"), QStringLiteral("天"), QStringLiteral("空"),
                                       QStringLiteral("白"), QStringLiteral("天")}));
    QCOMPARE(f.state.IsSpeaking, std::int16_t(0));
}

void TestSpeechController::stopSpeakCommandSilences()
{
    SoundFrameFixture f;
    QCOMPARE(f.controller->InitialVoice(), std::int16_t(1));
    showCard(f, LongText);
    VoiceEventLog log(*f.controller->Voice());
    const qsizetype before = m_recorder->mark();
    f.controller->SpeakCommand(f.controls.MainTxtBox);
    QTRY_VERIFY_WITH_TIMEOUT(log.of(1, VoiceEventLog::Word).size() >= 2, 5000);
    QCOMPARE(f.state.IsSpeaking, std::int16_t(-1));
    QVERIFY(m_recorder->loudSamples(before) > 0);

    f.controller->StopSpeakCommand();
    QCOMPARE(f.state.IsSpeaking, std::int16_t(0));
    const int wordsAtStop = int(log.of(1, VoiceEventLog::Word).size());
    QTest::qWait(300);
    const qsizetype quietFrom = m_recorder->mark();
    QTest::qWait(700);
    QCOMPARE(m_recorder->loudSamples(quietFrom), 0);
    QCOMPARE(log.of(1, VoiceEventLog::Word).size(), wordsAtStop);
    QCOMPARE(f.state.IsSpeaking, std::int16_t(0));
    QVERIFY(!f.controller->Voice()->isBusy());
}

void TestSpeechController::rejectedTextIsNotRead()
{
    SoundFrameFixture f;
    QCOMPARE(f.controller->InitialVoice(), std::int16_t(1));
    showCard(f, QStringLiteral("<emph>天；\r\n\r\n天空"));
    VoiceEventLog log(*f.controller->Voice());
    f.state.IsSpeaking = -1;
    f.controller->SpeakCommand(f.controls.MainTxtBox);
    QCOMPARE(f.state.IsSpeaking, std::int16_t(0));
    QTest::qWait(500);
    QVERIFY(log.entries().isEmpty());
    QCOMPARE(f.state.IsSpeaking, std::int16_t(0));

    // Markup that is well formed is obeyed, not read.
    showCard(f, QStringLiteral("<emph>天</emph>空"));
    f.controller->SpeakCommand(f.controls.MainTxtBox);
    QTRY_VERIFY_WITH_TIMEOUT(log.ended(1), 10000);  // the refused text was no reading
    QCOMPARE(log.of(1, VoiceEventLog::Word).size(), 2);
}

// Ticking "发音" shows the box and reads the card; clearing it hides the box
// and lets the reading run to its end.
void TestSpeechController::soundBoxShowsTextAndReads()
{
    SoundFrameFixture f;
    f.state.VoiceReady = f.controller->InitialVoice();
    QCOMPARE(f.state.VoiceReady, std::int16_t(1));
    showCard(f, LongText);
    VoiceEventLog log(*f.controller->Voice());

    f.controls.ChkSound->setValue(1);
    QCOMPARE(f.state.SoundOn, std::int16_t(1));
    QVERIFY(f.controls.MainTxtBox->isVisible());
    QCOMPARE(f.state.IsSpeaking, std::int16_t(-1));
    QTRY_VERIFY_WITH_TIMEOUT(!log.of(1, VoiceEventLog::Word).isEmpty(), 5000);

    f.controls.ChkSound->setValue(0);
    QCOMPARE(f.state.SoundOn, std::int16_t(0));
    QVERIFY(!f.controls.MainTxtBox->isVisible());
    const qsizetype wordsThen = log.of(1, VoiceEventLog::Word).size();
    QCOMPARE(f.state.IsSpeaking, std::int16_t(-1));
    QTRY_VERIFY_WITH_TIMEOUT(log.ended(1), 20000);
    QVERIFY(log.of(1, VoiceEventLog::Word).size() > wordsThen);
    QCOMPARE(f.state.IsSpeaking, std::int16_t(0));
}

void TestSpeechController::soundBoxOnItemWithoutReading()
{
    SoundFrameFixture f;
    f.state.VoiceReady = f.controller->InitialVoice();
    showCard(f, QStringLiteral("ang"), 0);
    f.controls.ChkSound->setValue(1);
    QVERIFY(f.controls.MainTxtBox->isVisible());
    QCOMPARE(f.state.SoundOn, std::int16_t(1));
    QCOMPARE(f.state.IsSpeaking, std::int16_t(0));
    QVERIFY(!f.controller->Voice()->isBusy());
}

void TestSpeechController::editorBoxMovesMainSelection()
{
    SoundFrameFixture f;
    QCOMPARE(f.controller->InitialVoice(), std::int16_t(1));
    showCard(f, CardText);
    QLineEdit editorBox(QStringLiteral("白天"));
    QList<int> starts;
    connect(f.controller->Voice(), &SpVoice::Word, &f.form,
            [&] { starts.append(f.controls.MainTxtBox->textCursor().selectionStart()); });
    f.controller->SpeakCommand(&editorBox, {});
    QCOMPARE(f.state.IsSpeaking, std::int16_t(-1));
    QTRY_COMPARE_WITH_TIMEOUT(f.state.IsSpeaking, std::int16_t(0), 10000);
    QCOMPARE(starts, (QList<int>{0, 1}));
}

void TestSpeechController::highlightOutsideTextIsIgnored()
{
    SoundFrameFixture f;
    showCard(f, QStringLiteral("天空，白天"));
    f.controller->HighlightSpokenWord(3, 2);
    QCOMPARE(f.controls.MainTxtBox->textCursor().selectedText(), QStringLiteral("白天"));
    f.controller->HighlightSpokenWord(40, 1);
    QCOMPARE(f.controls.MainTxtBox->textCursor().selectedText(), QStringLiteral("白天"));
    f.controller->HighlightSpokenWord(4, 9);
    QCOMPARE(f.controls.MainTxtBox->textCursor().selectedText(), QStringLiteral("天"));
    // The study window shows the words joined (kept on one line); the voice
    // reads and counts the text without the joiners.
    const QString joined = TextFit::joinWords(QStringLiteral("天空，白天"), {{0, 2}, {3, 5}});
    QCOMPARE(joined.size(), 7);
    showCard(f, joined);
    QCOMPARE(textBoxText(f.controls.MainTxtBox), QStringLiteral("天空，白天"));
    f.controller->HighlightSpokenWord(3, 2);
    QCOMPARE(TextFit::withoutJoiners(f.controls.MainTxtBox->textCursor().selectedText()), QStringLiteral("白天"));
    QCOMPARE(f.controls.MainTxtBox->textCursor().selectionStart(), 4);
    f.controller->HighlightSpokenWord(1, 1);
    QCOMPARE(f.controls.MainTxtBox->textCursor().selectedText(), QStringLiteral("空"));
}

void TestSpeechController::cardHintIsTheCardsItem()
{
    SoundFrameFixture f;
    f.state.card.CurCharacter = QStringLiteral(" 长 ");
    f.state.card.CurPinyin = QStringLiteral("zhǎng ");
    const PronunciationHint hint = f.controller->cardHint();
    QCOMPARE(hint.text, QStringLiteral("长"));
    QCOMPARE(hint.reading, QStringLiteral("zhǎng"));
}

// The voice is given the program's pinyin; every word it reads lights up the
// characters (or digits) that syllable is the reading of, in order, on a card
// with phrases and a sentence.
void TestSpeechController::highlightFollowsTheProgramsReading()
{
    SoundFrameFixture f;
    QCOMPARE(f.controller->InitialVoice(), std::int16_t(1));
    const QString text = QStringLiteral("长；\r\n\r\n长大，校长；\r\n\r\n我长大了，有1.5米高！");
    f.state.card.CurCharacter = QStringLiteral("长");
    f.state.card.CurPinyin = QStringLiteral("zhǎng");
    f.state.card.CurType = 1;
    f.controls.MainTxtBox->setPlainText(text);
    QStringList highlighted;
    connect(f.controller->Voice(), &SpVoice::Word, &f.form,
            [&] { highlighted.append(f.controls.MainTxtBox->textCursor().selectedText()); });
    VoiceEventLog log(*f.controller->Voice());
    f.controller->SpeakCommand(f.controls.MainTxtBox);
    QTRY_VERIFY_WITH_TIMEOUT(log.ended(1), 20000);
    QCOMPARE(highlighted, QStringLiteral("长 长 大 校 长 我 长 大 了 有 1 . 5 米 高").split(u' '));
}

QTEST_MAIN(TestSpeechController)
#include "test_speechcontroller.moc"
