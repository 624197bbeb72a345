// The voice layer as the program gets it: loaded from the voice module after
// the start (speech/VoiceLoader.h), in an executable linked as the program is
// (zilumo_program_executable), not the layer linked into the other tests.

#include "SoundFrameFixture.h"

#include "app/RuntimeError.h"
#include "speech/VoiceLayer.h"
#include "speech/VoiceLoader.h"
#include "support/TestSupport.h"

#include <QApplication>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>

using namespace zilumo;

class TestVoiceLoader : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void moduleBesideTheProgramGivesTheVoice();
    void withoutAModuleTheWindowHasNoVoice();
};

void TestVoiceLoader::moduleBesideTheProgramGivesTheVoice()
{
    VoiceLayer &layer = VoiceLoader::load(QStringLiteral(ZILUMO_VOICE_FOLDER));
    QCOMPARE(&VoiceLoader::load(QStringLiteral(ZILUMO_VOICE_FOLDER)), &layer);
    const QList<VoiceToken> voices = layer.voices();
    QVERIFY(std::any_of(voices.begin(), voices.end(),
                        [](const VoiceToken &voice) { return voice.description == PreferredVoiceDescription; }));
    const std::unique_ptr<SpeechVoice> voice = layer.newVoice();
    QCOMPARE(voice->Voice().description, PreferredVoiceDescription);
    // The module's errors are the program's own RuntimeError.
    QVERIFY_THROWS_EXCEPTION(RuntimeError, voice->setRate(11));
    voice->setRate(-3);
    QCOMPARE(voice->Rate(), -3);
}

void TestVoiceLoader::withoutAModuleTheWindowHasNoVoice()
{
    const QTemporaryDir empty;
    try {
        VoiceLoader::load(empty.path());
        QFAIL("a folder without a module gave a voice layer");
    } catch (const RuntimeError &error) {
        QCOMPARE(error.number(), ErrorNumber::ObjectRequired);
        QVERIFY(error.description().contains(empty.path()));
    }

    // This test's own folder holds no module either: the sound frame's set-up
    // says so, once, and leaves the window without a voice.
    test::MessageBoxRecorder boxes;
    test::SoundFrameFixture f;
    QCOMPARE(f.controller->InitialVoice(), std::int16_t(0));
    QVERIFY(!f.controller->Voice());
    QCOMPARE(boxes.boxes().size(), 1);
    QVERIFY(boxes.boxes().first().text.contains(QStringLiteral("The voice module cannot be loaded")));
    f.controller->SpeakCommand(f.controls.MainTxtBox);
    QCOMPARE(f.state.IsSpeaking, std::int16_t(0));
}

QTEST_MAIN(TestVoiceLoader)
#include "test_voiceloader.moc"
