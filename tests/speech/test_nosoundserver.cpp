#include "SoundFrameFixture.h"

#include "speech/SpVoice.h"
#include "support/TestSupport.h"

#include <QApplication>
#include <QTest>

using namespace zilumo;
using zilumo::test::SoundFrameFixture;

// Without a sound server there is no audio output: the voice exists but the
// sound frame cannot be used and nothing waits for speech.
class TestNoSoundServer : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void noOutputMeansNoSpeech();
};

void TestNoSoundServer::noOutputMeansNoSpeech()
{
    QVERIFY(SpVoice::GetAudioOutputs().isEmpty());
    test::MessageBoxRecorder boxes;
    SoundFrameFixture f;
    f.state.VoiceReady = f.controller->InitialVoice();

    QCOMPARE(f.state.VoiceReady, std::int16_t(0));
    QVERIFY(boxes.boxes().isEmpty());
    QCOMPARE(f.controls.AudioOutputCB->entryCount(), 1);
    QCOMPARE(f.controls.AudioOutputCB->entryText(0), QStringLiteral("没有声音输出对象！"));
    QCOMPARE(f.controls.AudioOutputCB->listIndex(), 0);
    QVERIFY(!f.controls.AudioOutputCB->isEnabled());
    QVERIFY(!f.controls.FraSoundSet->isEnabled());
    QCOMPARE(f.controls.VoiceCB->entryCount(), SpVoice::GetVoices().size());
    QCOMPARE(f.state.settings.SpeechFormat, QStringLiteral("SAFT22kHz16BitMono"));

    f.state.card.CurCharacter = QStringLiteral("天");
    f.state.card.CurType = 1;
    f.controls.MainTxtBox->setPlainText(QStringLiteral("天；\r\n\r\n天空"));
    f.controls.ChkSound->setValue(1);
    QVERIFY(f.controls.MainTxtBox->isVisible());
    QCOMPARE(f.state.IsSpeaking, std::int16_t(0));
    f.controller->SpeakCommand(f.controls.MainTxtBox);
    QCOMPARE(f.state.IsSpeaking, std::int16_t(0));
    QVERIFY(!f.controller->Voice()->isBusy());
}

int main(int argc, char **argv)
{
    // Before anything reaches for audio: a server address where none listens.
    qputenv("PULSE_SERVER", "unix:/nonexistent/zilumo-no-sound-server");
    QApplication app(argc, argv);
    TestNoSoundServer test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_nosoundserver.moc"
