/*
 * Tests the speech stack in two ways. The eSpeak engine is called directly, for phonemes and for
 * synchronous synthesis that gives baseline durations. SpVoice is run asynchronously, and its
 * events are captured by VoiceEventLog while a SinkRecorder listens to what reaches the sound
 * server. The recorder is created once in initTestCase and shared by every test that checks
 * audibility: each such test takes a mark() before speaking and measures loudness only from that
 * mark. The format table, rate, volume, silence and bookmark markup, and out-of-range property
 * setters are covered as well.
 */
#include "SpeechTestSupport.h"

#include "app/RuntimeError.h"
#include "speech/AudioFormats.h"
#include "speech/EspeakEngine.h"
#include "speech/SpVoice.h"

#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>

using namespace zilumo;
using zilumo::test::SinkRecorder;
using zilumo::test::VoiceEventLog;

namespace {

// Every Speak here uses these flags, so each call is asynchronous and purges whatever is still
// being read; secondSpeakCutsFirst and malformedMarkupIsNotRead depend on that purge.
constexpr int ReadingFlags = SpVoice::SVSFlagsAsync | SpVoice::SVSFPurgeBeforeSpeak | SpVoice::SVSFIsXML;
// Word positions count every code unit of this string: 天 is at 0, "；\r\n\r\n" fills 1–5, 天空 is at
// 6–7, the comma at 8 and 白天 at 9–10, which gives realReading its {0, 6, 7, 9, 10}.
const QString CardText = QStringLiteral("天；\r\n\r\n天空，白天");
const QString LongText = QStringLiteral("今天天气很好，我们都是中国人。小草从地里长出来。你们好，我的朋友。天空，白天，今天。");

// Linear search on the exact description; an empty identifier means no voice matched, which
// preferredVoiceReadsMandarin reports by name.
QString voiceId(const QString &description)
{
    for (const EngineVoice &voice : EspeakEngine::instance().voices()) {
        if (voice.description == description)
            return voice.identifier;
    }
    return {};
}

// Seconds of speech the engine makes of a text at a rate (format 22).
double synthesisedSeconds(const QString &markup, int rate)
{
    // Bypasses SpVoice entirely: the markup is translated for the engine, synthesised
    // synchronously, and the bytes of every piece are summed, giving an engine-side duration that
    // SpVoice results can be compared against.
    SynthesisJob job;
    job.text = SapiXml::translate(markup).text;
    job.voice = voiceId(PreferredVoiceDescription);
    job.rate = rate;
    job.formatNumber = AudioFormats::Default;
    qint64 bytes = 0;
    EspeakEngine::instance().runNow(job, [&](const SynthesisOutput &piece) { bytes += piece.audio.size(); });
    // 22050 frames per second at 2 bytes each, which holds only because the default format is 22
    // kHz 16-bit mono (checked in formatListNumbers); for example, 88200 bytes is 2.0 s.
    return double(bytes) / (22050 * 2);
}

int toneSyllables(const QString &phonemes)
{
    // The + makes a multi-digit tone such as "214" count once, so the result is one count per
    // tone-marked syllable.
    static const QRegularExpression tone(QStringLiteral("[0-9]+"));
    int count = 0;
    for (auto it = tone.globalMatch(phonemes); it.hasNext(); it.next())
        ++count;
    return count;
}

}  // namespace

class TestVoice : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void preferredVoiceReadsMandarin_data();
    void preferredVoiceReadsMandarin();
    void cardReadingDecidesPronunciation();
    void realReading();
    void wordPositions_data();
    void wordPositions();
    void secondSpeakCutsFirst();
    void malformedMarkupIsNotRead();
    void formatListNumbers();
    void everyFormatPlays_data();
    void everyFormatPlays();
    void rateChangesSpeed_data();
    void rateChangesSpeed();
    void volumeIsAudible();
    void silenceAndBookmarkObeyed();
    void propertiesRefuseOutOfRange();

private:
    SpVoice *m_voice = nullptr;
    // Owned by the test object and shared by all tests; its mark() lets each test look only at
    // samples recorded after its own reading began.
    std::unique_ptr<SinkRecorder> m_recorder;
};

void TestVoice::initTestCase()
{
    QString why;
    // The whole run stops here with the reason if no sound server is available, since most tests
    // need to hear output.
    QVERIFY2(test::soundServerReady(why), qPrintable(why));
    m_recorder = std::make_unique<SinkRecorder>();
    QVERIFY(m_recorder->isRecording());
}

void TestVoice::preferredVoiceReadsMandarin_data()
{
    QTest::addColumn<QString>("voice");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("mandarin");
    QTest::addColumn<int>("syllables");

    // Six characters give six tone marks.
    QTest::newRow("sentence") << PreferredVoiceDescription << QStringLiteral("今天天气很好。") << true << 6;
    QTest::newRow("pinyin item") << PreferredVoiceDescription << QStringLiteral("bā") << true << 1;
    // The card text has five Han characters (天, 天空, 白天), so five tone marks are expected and the
    // punctuation adds none.
    QTest::newRow("card text") << PreferredVoiceDescription << CardText << true << 5;
    // Why the plain Mandarin voice is not the one: it spells pinyin in English.
    QTest::newRow("plain cmn voice on pinyin") << QStringLiteral("Chinese (Mandarin, latin as English)")
                                               << QStringLiteral("bā") << false << 0;
}

void TestVoice::preferredVoiceReadsMandarin()
{
    QFETCH(QString, voice);
    QFETCH(QString, text);
    QFETCH(bool, mandarin);
    QFETCH(int, syllables);
    const QString id = voiceId(voice);
    QVERIFY2(!id.isEmpty(), qPrintable(voice));
    const QString phonemes = EspeakEngine::instance().phonemes(id, text);
    // A '(' in the phoneme output is taken as the engine switching language; Mandarin rows must
    // not switch, while the plain Mandarin voice must switch on pinyin.
    const bool switchesLanguage = phonemes.contains(u'(');
    QVERIFY2(switchesLanguage != mandarin, qPrintable(phonemes));
    if (mandarin)
        QVERIFY2(toneSyllables(phonemes) == syllables, qPrintable(phonemes));
}

// 长 alone is cháng to the engine; with the card's pinyin it is zhǎng.
void TestVoice::cardReadingDecidesPronunciation()
{
    const QString id = voiceId(PreferredVoiceDescription);
    const QString text = QStringLiteral("长；\r\n\r\n长大");
    // The same text is phonemised twice, once without a card hint and once with the card's item
    // and pinyin, so any difference comes from the hint alone.
    const QString own = EspeakEngine::instance().phonemes(id, SapiXml::plainText(text).ssml);
    const QString card =
        EspeakEngine::instance().phonemes(id, SapiXml::plainText(text, {QStringLiteral("长"), QStringLiteral("zhǎng")}).ssml);
    const QString rising = QStringLiteral("35");  // second tone: cháng
    const QString dipping = QStringLiteral("214");  // third tone: zhǎng
    // Only the first space-separated phoneme word, the lone item, is checked for its tone, so the
    // later 长 in 长大 cannot satisfy it.
    QVERIFY2(own.startsWith(u't') && own.section(u' ', 0, 0).contains(rising), qPrintable(own));
    QVERIFY2(card.section(u' ', 0, 0).contains(dipping), qPrintable(card));
    // Three tone marks: 长, 长 and 大; the separator and line breaks add none.
    QVERIFY2(toneSyllables(card) == 3, qPrintable(card));
}

void TestVoice::realReading()
{
    SpVoice voice;
    VoiceEventLog log(voice);
    const qsizetype before = m_recorder->mark();
    const int stream = voice.Speak(CardText, ReadingFlags);
    // An empty log right after Speak shows that events arrive later through the event loop, never
    // synchronously inside the call.
    QVERIFY2(log.entries().isEmpty(), "no event inside Speak");
    QTRY_VERIFY_WITH_TIMEOUT(log.ended(stream), 10000);

    const QList<VoiceEventLog::Entry> events = log.of(stream);
    QCOMPARE(events.first().kind, VoiceEventLog::Start);
    QCOMPARE(events.last().kind, VoiceEventLog::End);
    const QList<VoiceEventLog::Entry> words = log.of(stream, VoiceEventLog::Word);
    // Everything between Start and End must be a Word event, so no other kind appears for plain
    // text.
    QCOMPARE(words.size(), events.size() - 2);
    QList<int> positions;
    for (const auto &word : words) {
        positions.append(word.position);
        QCOMPARE(word.length, 1);
    }
    QCOMPARE(positions, (QList<int>{0, 6, 7, 9, 10}));

    // Each word comes when the output has played up to it, not all at once.
    const qint64 bytesPerSecond = 22050 * 2;
    for (qsizetype i = 1; i < words.size(); ++i) {
        // Converts the byte distance between two words into milliseconds of sound: for example,
        // 22050 bytes apart is 500 ms, so that word must arrive at least 400 ms after the first,
        // allowing 20% slack.
        const qint64 soundMs = (words.at(i).streamPosition - words.first().streamPosition) * 1000 / bytesPerSecond;
        const qint64 arrivedMs = words.at(i).msecs - words.first().msecs;
        QVERIFY2(arrivedMs >= soundMs * 8 / 10, qPrintable(QStringLiteral("word %1: %2 ms of sound, %3 ms later")
                                                                  .arg(i)
                                                                  .arg(soundMs)
                                                                  .arg(arrivedMs)));
    }
    QVERIFY(words.last().msecs - words.first().msecs > 500);

    // The sound reached the sink: everything handed over, and heard there.
    QVERIFY(log.bytesWritten(stream) >= events.last().streamPosition);
    // More than a quarter second's worth of loud samples, at the sink's rate, must be heard after
    // the mark.
    QTRY_VERIFY_WITH_TIMEOUT(m_recorder->loudSamples(before) > SinkRecorder::Rate / 4, 2000);
}

void TestVoice::wordPositions_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("card");
    QTest::addColumn<QString>("pinyin");
    QTest::addColumn<QList<int>>("positions");

    // Positions index the markup string, not the stripped text: the rate tag takes 16 code units,
    // so 天空 is at 16–17; "</rate>", the comma and "<emph>" then fill 18–31, putting 白天 at 32–33.
    QTest::newRow("markup before the words") << QStringLiteral("<rate speed=\"3\">天空</rate>，<emph>白天</emph>")
                                             << QString() << QString() << QList<int>{16, 17, 32, 33};
    // 长 is at 0, the separator and line breaks at 1–5, and 长大 at 6–7; the hint must not shift
    // positions.
    QTest::newRow("card's item read with its pinyin")
        << QStringLiteral("长；\r\n\r\n长大") << QStringLiteral("长") << QStringLiteral("zhǎng") << QList<int>{0, 6, 7};
}

void TestVoice::wordPositions()
{
    QFETCH(QString, text);
    QFETCH(QString, card);
    QFETCH(QString, pinyin);
    QFETCH(QList<int>, positions);
    SpVoice voice;
    VoiceEventLog log(voice);
    const int stream = voice.Speak(text, ReadingFlags, {card, pinyin});
    QTRY_VERIFY_WITH_TIMEOUT(log.ended(stream), 10000);
    QList<int> found;
    for (const auto &word : log.of(stream, VoiceEventLog::Word)) {
        found.append(word.position);
        QCOMPARE(word.length, 1);
    }
    QCOMPARE(found, positions);
}

void TestVoice::secondSpeakCutsFirst()
{
    SpVoice voice;
    VoiceEventLog log(voice);
    const int first = voice.Speak(LongText, ReadingFlags);
    QTRY_VERIFY_WITH_TIMEOUT(!log.of(first, VoiceEventLog::Word).isEmpty(), 5000);
    // Entries from this index on are logged after the second Speak, so none of them may belong to
    // the first stream.
    const qsizetype cut = log.entries().size();
    const int second = voice.Speak(CardText, ReadingFlags);
    QTRY_VERIFY_WITH_TIMEOUT(log.ended(second), 10000);
    // Leaves time for any late event of the first reading to show up before the check.
    QTest::qWait(200);

    for (qsizetype i = cut; i < log.entries().size(); ++i)
        QVERIFY2(log.entries().at(i).stream != first, "nothing more of the first reading after the second Speak");
    QVERIFY(!log.ended(first));
    QCOMPARE(log.of(second, VoiceEventLog::Word).size(), 5);
    QVERIFY(!voice.isBusy());
}

void TestVoice::malformedMarkupIsNotRead()
{
    SpVoice voice;
    VoiceEventLog log(voice);
    const int reading = voice.Speak(LongText, ReadingFlags);
    QTRY_VERIFY_WITH_TIMEOUT(!log.of(reading, VoiceEventLog::Word).isEmpty(), 5000);
    // Unclosed markup makes Speak throw, yet the test requires the reading already in progress to
    // stop as well.
    QVERIFY_THROWS_EXCEPTION(RuntimeError, voice.Speak(QStringLiteral("<rate speed=\"5\">天空"), ReadingFlags));
    const qsizetype after = log.entries().size();
    const qsizetype heard = m_recorder->mark();
    QTest::qWait(800);
    QCOMPARE(log.entries().size(), after);  // the purge went through; nothing new is read
    QVERIFY(!voice.isBusy());
    // Counting starts half a sink second after the mark, so sound that was already queued may
    // drain first; after that point the sink must be silent.
    QTRY_VERIFY_WITH_TIMEOUT(m_recorder->loudSamples(heard + SinkRecorder::Rate / 2) == 0, 1000);
}

void TestVoice::formatListNumbers()
{
    const QList<AudioFormatType> &list = AudioFormats::all();
    // 9 sample rates × 2 bit depths × 2 channel counts give 36 formats, numbered 4 to 39.
    QCOMPARE(list.size(), 36);
    QCOMPARE(list.first().name, QStringLiteral("SAFT8kHz8BitMono"));
    QCOMPARE(list.first().number, 4);
    QCOMPARE(list.last().name, QStringLiteral("SAFT48kHz16BitStereo"));
    QCOMPARE(list.last().number, 39);
    QCOMPARE(AudioFormats::defaultName(), QStringLiteral("SAFT22kHz16BitMono"));
    QCOMPARE(AudioFormats::byNumber(AudioFormats::Default)->number, 22);
    // The list shows names for people; the settings file keeps the names.
    QCOMPARE(list.first().shownName, QStringLiteral("8 kHz 8 位 单声道"));
    QCOMPARE(AudioFormats::byNumber(11)->shownName, QStringLiteral("11 kHz 16 位 立体声"));
    QCOMPARE(AudioFormats::byNumber(AudioFormats::Default)->shownName, QStringLiteral("22 kHz 16 位 单声道"));
    QCOMPARE(list.last().shownName, QStringLiteral("48 kHz 16 位 立体声"));
    // Name lookup ignores case but accepts only the internal names, never the shown ones; numbers
    // outside 4–39 give null.
    QCOMPARE(AudioFormats::byName(QStringLiteral("saft44khz8bitmono")), AudioFormats::byNumber(32));
    QVERIFY(!AudioFormats::byName(QStringLiteral("SAFT96kHz24BitMono")));
    QVERIFY(!AudioFormats::byName(QStringLiteral("22 kHz 16 位 单声道")));
    QVERIFY(!AudioFormats::byNumber(3));
    QVERIFY(!AudioFormats::byNumber(40));
}

void TestVoice::everyFormatPlays_data()
{
    QTest::addColumn<int>("number");
    QTest::addColumn<int>("sampleRate");
    QTest::addColumn<int>("bytesPerFrame");
    const struct {
        const char *label;
        int hertz;
    } rates[] = {{"8", 8000},   {"11", 11025}, {"12", 12000}, {"16", 16000}, {"22", 22050},
                 {"24", 24000}, {"32", 32000}, {"44", 44100}, {"48", 48000}};
    // Numbers follow the loop order rate, then bits, then channels: 22 kHz is the fifth rate, so
    // its 8-bit mono is 4 + 4×4 = 20 and its 16-bit mono is 22, the default.
    int number = 4;
    for (const auto &rate : rates) {
        for (int bits : {8, 16}) {
            for (int channels : {1, 2}) {
                const QByteArray name = QByteArray("SAFT") + rate.label + "kHz" + QByteArray::number(bits) + "Bit"
                                        + (channels == 1 ? "Mono" : "Stereo");
                QCOMPARE(AudioFormats::byNumber(number)->name, QString::fromLatin1(name));
                // For example, 16-bit stereo gives 2 bytes × 2 channels = 4 bytes per frame.
                QTest::newRow(name.constData()) << number++ << rate.hertz << bits / 8 * channels;
            }
        }
    }
}

// Each format is applied, converted to and played: the reading is as long in
// every format as the engine made it, and the sink hears it.
void TestVoice::everyFormatPlays()
{
    QFETCH(int, number);
    QFETCH(int, sampleRate);
    QFETCH(int, bytesPerFrame);
    // Static, so the engine baseline is synthesised once and shared by all 36 rows.
    static const double engineSeconds = synthesisedSeconds(QStringLiteral("天空"), 0);

    SpVoice voice;
    voice.setAudioFormat(number);
    QCOMPARE(voice.AudioFormat(), number);
    VoiceEventLog log(voice);
    const qsizetype before = m_recorder->mark();
    const int stream = voice.Speak(QStringLiteral("天空"), ReadingFlags);
    QTRY_VERIFY_WITH_TIMEOUT(log.ended(stream), 10000);
    const qint64 speechBytes = log.of(stream, VoiceEventLog::End).first().streamPosition;
    QCOMPARE(speechBytes % bytesPerFrame, 0);
    // For example, 192000 bytes at 48 kHz 16-bit stereo is 192000 / 4 / 48000 = 1 s; it must match
    // the engine's duration within 20 ms, so conversion neither stretches nor clips the reading.
    const double seconds = double(speechBytes) / bytesPerFrame / sampleRate;
    QVERIFY2(qAbs(seconds - engineSeconds) < 0.02, qPrintable(QStringLiteral("%1 s, engine %2 s").arg(seconds).arg(engineSeconds)));
    QCOMPARE(log.of(stream, VoiceEventLog::Word).size(), 2);
    QTRY_VERIFY_WITH_TIMEOUT(m_recorder->loudSamples(before) > SinkRecorder::Rate / 10, 2000);
}

void TestVoice::rateChangesSpeed_data()
{
    QTest::addColumn<int>("rate");
    QTest::addColumn<double>("speedUp");
    QTest::newRow("10: three times") << 10 << 3.0;
    // The rows fit a speed factor of 3 for every 10 rate steps: 3^0.5 ≈ 1.73 and 3^-0.5 ≈ 0.58.
    QTest::newRow("5") << 5 << 1.73;
    QTest::newRow("-5") << -5 << 0.58;
    QTest::newRow("-10: a third") << -10 << 1.0 / 3;
}

void TestVoice::rateChangesSpeed()
{
    QFETCH(int, rate);
    QFETCH(double, speedUp);
    const QString text = QStringLiteral("今天天气很好，我们都是中国人。");
    const double normal = synthesisedSeconds(text, 0);
    const double changed = synthesisedSeconds(text, rate);
    // For example, 3 s at rate 0 and 1 s at rate 10 give a speed-up of 3; anything from 0.8 to
    // 1.25 times the row's figure passes.
    const double found = normal / changed;
    QVERIFY2(found > speedUp * 0.8 && found < speedUp * 1.25,
             qPrintable(QStringLiteral("speed-up %1, wanted about %2").arg(found).arg(speedUp)));
}

void TestVoice::volumeIsAudible()
{
    SpVoice voice;
    VoiceEventLog log(voice);
    double loudness[2] = {0, 0};
    const int volumes[2] = {100, 25};
    // The same voice is used for both volumes, so only the volume setting differs between the two
    // measurements.
    for (int i = 0; i < 2; ++i) {
        voice.setVolume(volumes[i]);
        const qsizetype from = m_recorder->mark();
        const int stream = voice.Speak(QStringLiteral("今天天气很好。"), ReadingFlags);
        QTRY_VERIFY_WITH_TIMEOUT(log.ended(stream), 10000);
        // Lets the tail of the audio reach the recorder before the RMS is taken.
        QTest::qWait(300);
        loudness[i] = m_recorder->rms(from);
    }
    QVERIFY(loudness[0] > 100);
    const double ratio = loudness[1] / loudness[0];
    // Volume 25 is a quarter of 100, so a ratio near 0.25 is expected, with 0.15–0.35 accepted.
    QVERIFY2(ratio > 0.15 && ratio < 0.35, qPrintable(QString::number(ratio)));
}

void TestVoice::silenceAndBookmarkObeyed()
{
    const double plain = synthesisedSeconds(QStringLiteral("天空"), 0);
    const double paused = synthesisedSeconds(QStringLiteral("天<silence msec=\"1000\"/>空"), 0);
    // A 1000 ms silence tag should add about one second, within 0.2 s.
    QVERIFY2(qAbs(paused - plain - 1.0) < 0.2, qPrintable(QStringLiteral("%1 s against %2 s").arg(paused).arg(plain)));

    SpVoice voice;
    VoiceEventLog log(voice);
    const int stream = voice.Speak(QStringLiteral("天<bookmark mark=\"middle\"/>空"), ReadingFlags);
    QTRY_VERIFY_WITH_TIMEOUT(log.ended(stream), 10000);
    QList<VoiceEventLog::Kind> kinds;
    for (const auto &entry : log.of(stream))
        kinds.append(entry.kind);
    // The bookmark event must fall between the two words, in text order.
    QCOMPARE(kinds, (QList<VoiceEventLog::Kind>{VoiceEventLog::Start, VoiceEventLog::Word, VoiceEventLog::Bookmark,
                                                VoiceEventLog::Word, VoiceEventLog::End}));
    QCOMPARE(log.of(stream, VoiceEventLog::Bookmark).first().name, QStringLiteral("middle"));
}

void TestVoice::propertiesRefuseOutOfRange()
{
    SpVoice voice;
    // Each setter is tried just outside its range: rate 11, volume −1, format numbers 3 and 40,
    // and output indexes −1 and size.
    QVERIFY_THROWS_EXCEPTION(RuntimeError, voice.setRate(11));
    QVERIFY_THROWS_EXCEPTION(RuntimeError, voice.setVolume(-1));
    QVERIFY_THROWS_EXCEPTION(RuntimeError, voice.setAudioFormat(3));
    QVERIFY_THROWS_EXCEPTION(RuntimeError, voice.setAudioFormat(40));
    const QList<AudioOutputToken> outputs = SpVoice::GetAudioOutputs();
    QVERIFY(!outputs.isEmpty());
    QVERIFY_THROWS_EXCEPTION(RuntimeError, voice.setAudioOutputAt(-1));
    QVERIFY_THROWS_EXCEPTION(RuntimeError, voice.setAudioOutputAt(int(outputs.size())));
    // The last valid output index is accepted and selects that device.
    voice.setAudioOutputAt(int(outputs.size()) - 1);
    QCOMPARE(voice.AudioOutput().device.id(), outputs.last().device.id());
    // Properties still hold their defaults, so the refused setters changed nothing.
    QCOMPARE(voice.Rate(), 0);
    QCOMPARE(voice.Volume(), 100);
    QCOMPARE(voice.AudioFormat(), AudioFormats::Default);
    QCOMPARE(voice.Voice().description, PreferredVoiceDescription);
}

QTEST_GUILESS_MAIN(TestVoice)
#include "test_voice.moc"
