#pragma once

#include "speech/VoiceLayer.h"

#include <QObject>
#include <QString>

#include <cstdint>
#include <memory>

class QGroupBox;
class QPlainTextEdit;
class QSlider;
class QWidget;

namespace zilumo {

class CheckBox;
class DropList;
struct MdlVar;

// The study window's controls that the voice works with.
struct SpeechControls {
    QGroupBox *FraSoundSet = nullptr;
    DropList *FormatCB = nullptr;
    DropList *AudioOutputCB = nullptr;
    DropList *VoiceCB = nullptr;  // never shown: the installed voices
    QSlider *RateSldr = nullptr;
    QSlider *VolumeSldr = nullptr;
    QPlainTextEdit *MainTxtBox = nullptr;
    CheckBox *ChkSound = nullptr;
};

// The study window's voice: set-up, the sound frame's handlers, reading aloud
// and the highlighting of the word being read. The study window owns it and
// hands it its controls; every reading of the program goes through
// SpeakCommand and StopSpeakCommand.
class SpeechController : public QObject {
    Q_OBJECT
public:
    SpeechController(MdlVar &state, const SpeechControls &controls, QObject *parent = nullptr);
    ~SpeechController() override;

    // Creates the voice and fills the sound frame; 1 when speech can be used.
    // The caller stores the result in VoiceReady.
    std::int16_t InitialVoice();
    void FillFormatList();
    void AddFormatItem(const QString &name, std::int32_t number);
    static std::int32_t SetOrClearFlag(bool on, std::int32_t flags, std::int32_t bit);

    void FormatCB_Click();
    void AudioOutputCB_Click();
    void VoiceCB_Click();
    void RateSldr_Scroll();
    void VolumeSldr_Scroll();
    void Voice_VoiceChange(int streamNumber, qint64 streamPosition, const VoiceToken &voice);
    void Voice_StartStream(int streamNumber, qint64 streamPosition);
    void Voice_EndStream(int streamNumber, qint64 streamPosition);
    void Voice_Word(int streamNumber, qint64 streamPosition, int characterPosition, int length);

    // Reads the text of a text box (plain or multi-line) with the current
    // card's item read as the card gives it. Never fails; without a voice, or
    // when the voice refuses the text, IsSpeaking is cleared.
    void SpeakCommand(const QWidget *txtObjW);
    // The same with the reading of another item (the library editor's record).
    void SpeakCommand(const QWidget *txtObjW, const PronunciationHint &hint);
    // Silences the voice and drops whatever was waiting; clears IsSpeaking.
    void StopSpeakCommand();
    void UpdateSpeechState(bool speaking);
    // Selects length characters of MainTxtBox from position (0-based).
    void HighlightSpokenWord(int position, int length);
    void ChkSound_Click();

    // The current card's item and its pinyin.
    PronunciationHint cardHint() const;

    // The voice (nullptr before the set-up and after a failed one); released
    // when the program ends.
    SpeechVoice *Voice() const { return m_voice.get(); }
    void releaseVoice();
    std::int32_t SpeakFlags() const { return m_speakFlags; }

Q_SIGNALS:
    // Every reading and every stop of the voice passes here, with a voice or
    // without one.
    void speakCommandCalled();
    void stopSpeakCommandCalled();

private:
    MdlVar &m_state;
    SpeechControls m_controls;
    std::unique_ptr<SpeechVoice> m_voice;
    std::int32_t m_speakFlags = 0;
};

// The text of a text box of any kind (QLineEdit, QPlainTextEdit, QTextEdit).
QString textBoxText(const QWidget *box);

}  // namespace zilumo
