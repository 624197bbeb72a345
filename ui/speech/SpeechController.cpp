#include "ui/speech/SpeechController.h"

#include "app/Events.h"
#include "ui/app/CheckBox.h"
#include "app/Conversions.h"
#include "ui/app/DropList.h"
#include "app/MdlVar.h"
#include "app/MessageBox.h"
#include "app/RuntimeError.h"
#include "render/TextFit.h"
#include "speech/AudioFormats.h"
#include "speech/VoiceLayer.h"

#include <QGroupBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSlider>
#include <QTextCursor>
#include <QTextEdit>

namespace zilumo {

namespace {

const QString NoOutputEntry = QStringLiteral("没有声音输出对象！");

RuntimeError noVoice()
{
    return RuntimeError(ErrorNumber::ObjectRequired, QStringLiteral("frmMain"), QStringLiteral("Object required"));
}

}  // namespace

QString textBoxText(const QWidget *box)
{
    if (const auto *line = qobject_cast<const QLineEdit *>(box))
        return line->text();
    if (const auto *plain = qobject_cast<const QPlainTextEdit *>(box))
        return TextFit::withoutJoiners(plain->toPlainText());  // the reading text's words are joined
    if (const auto *rich = qobject_cast<const QTextEdit *>(box))
        return rich->toPlainText();
    throw RuntimeError(ErrorNumber::TypeMismatch, QStringLiteral("frmMain"), QStringLiteral("Not a text box"));
}

SpeechController::SpeechController(MdlVar &state, const SpeechControls &controls, QObject *parent)
    : QObject(parent), m_state(state), m_controls(controls)
{
    const SpeechControls &c = m_controls;
    Events::connect(c.FormatCB, &DropList::click, this, &SpeechController::FormatCB_Click);
    Events::connect(c.AudioOutputCB, &DropList::click, this, &SpeechController::AudioOutputCB_Click);
    Events::connect(c.VoiceCB, &DropList::click, this, &SpeechController::VoiceCB_Click);
    Events::connect(c.RateSldr, &QSlider::valueChanged, this, &SpeechController::RateSldr_Scroll);
    Events::connect(c.VolumeSldr, &QSlider::valueChanged, this, &SpeechController::VolumeSldr_Scroll);
    Events::connect(c.ChkSound, &CheckBox::click, this, &SpeechController::ChkSound_Click);
}

SpeechController::~SpeechController() = default;

std::int16_t SpeechController::InitialVoice()
{
    const SpeechControls &c = m_controls;
    std::int16_t result = 1;
    try {
        VoiceLayer &layer = voiceLayer();
        m_voice = layer.newVoice();
        Events::connectWithArguments(m_voice.get(), &SpeechVoice::StartStream, this, &SpeechController::Voice_StartStream);
        Events::connectWithArguments(m_voice.get(), &SpeechVoice::EndStream, this, &SpeechController::Voice_EndStream);
        Events::connectWithArguments(m_voice.get(), &SpeechVoice::Word, this, &SpeechController::Voice_Word);
        Events::connectWithArguments(m_voice.get(), &SpeechVoice::VoiceChange, this, &SpeechController::Voice_VoiceChange);
        // The voice starts at the speed and loudness the sliders were given
        // from the settings.
        m_voice->setRate(c.RateSldr->value());
        m_voice->setVolume(c.VolumeSldr->value());

        bool preferredFound = false;
        const QList<VoiceToken> voices = layer.voices();
        int i = 0;
        for (const VoiceToken &voice : voices) {
            if (Conversions::sameText(voice.GetDescription(), PreferredVoiceDescription)) {
                m_voice->setVoice(layer.voices().at(i));
                preferredFound = true;
                c.FraSoundSet->setEnabled(true);
                c.FormatCB->setEnabled(true);
            }
            ++i;
            c.VoiceCB->addEntry(voice.GetDescription());
        }

        FillFormatList();
        // The list shows each format by its shown name; the settings keep its
        // name. A stored name the list does not know fails as before.
        const QString stored = Conversions::sameText(m_state.settings.SpeechFormat, QString())
                                   ? AudioFormats::defaultName()
                                   : m_state.settings.SpeechFormat;
        const AudioFormatType *format = AudioFormats::byName(stored);
        c.FormatCB->setText(format ? format->shownName : stored);

        const QStringList outputs = layer.audioOutputs();
        if (preferredFound && !outputs.isEmpty()) {
            for (const QString &output : outputs)
                c.AudioOutputCB->addEntry(output);
        } else {
            c.AudioOutputCB->addEntry(NoOutputEntry);
            c.AudioOutputCB->setEnabled(false);
            result = 0;
            c.FraSoundSet->setEnabled(false);
        }
        c.AudioOutputCB->setListIndex(0);

        m_speakFlags = SpeechVoice::SVSFlagsAsync | SpeechVoice::SVSFPurgeBeforeSpeak | SpeechVoice::SVSFIsXML;
        m_speakFlags = SetOrClearFlag(true, m_speakFlags, SpeechVoice::SVSFlagsAsync);
        UpdateSpeechState(false);
        return result;
    } catch (const RuntimeError &error) {
        msgBox(QStringLiteral("Error in initialization: \r\n\r\n") + error.description()
                   + QStringLiteral("\r\n\r\nShutting down."),
               QStringLiteral("TTSApp"), MsgButtons::Ok);
        releaseVoice();
        return 0;
    }
}

void SpeechController::FillFormatList()
{
    for (const AudioFormatType &format : AudioFormats::all())
        AddFormatItem(format.shownName, format.number);
}

void SpeechController::AddFormatItem(const QString &name, std::int32_t number)
{
    m_controls.FormatCB->addEntry(name, number);
}

std::int32_t SpeechController::SetOrClearFlag(bool on, std::int32_t flags, std::int32_t bit)
{
    return on ? (flags | bit) : (flags & ~bit);
}

void SpeechController::FormatCB_Click()
{
    DropList *list = m_controls.FormatCB;
    try {
        if (!m_voice)
            throw noVoice();
        const AudioFormatType *format =
            list->listIndex() < 0 ? nullptr : AudioFormats::byNumber(list->entryData(list->listIndex()));
        if (!format)
            throw RuntimeError(ErrorNumber::InvalidPropertyValue, list->objectName(), QStringLiteral("Invalid property value"));
        m_voice->setAudioFormat(format->number);
        m_state.settings.SpeechFormat = format->name;
    } catch (const RuntimeError &) {
        m_state.settings.SpeechFormat = AudioFormats::defaultName();
    }
}

void SpeechController::AudioOutputCB_Click()
{
    try {
        if (!m_voice)
            return;
        const int index = m_controls.AudioOutputCB->listIndex();
        if (index < 0 || index >= voiceLayer().audioOutputs().size())
            return;
        m_voice->setAudioOutputAt(index);
    } catch (const RuntimeError &) {
        return;
    }
    FormatCB_Click();
}

void SpeechController::VoiceCB_Click()
{
    try {
        if (!m_voice)
            return;
        const QList<VoiceToken> voices = voiceLayer().voices();
        const int index = m_controls.VoiceCB->listIndex();
        if (index >= 0 && index < voices.size())
            m_voice->setVoice(voices.at(index));
    } catch (const RuntimeError &) {
        // The voice keeps reading with the voice it had.
    }
}

void SpeechController::RateSldr_Scroll()
{
    const int position = m_controls.RateSldr->value();
    try {
        if (m_voice)
            m_voice->setRate(position);
    } catch (const RuntimeError &) {
        // The voice keeps its speed; the setting still follows the slider.
    }
    m_state.settings.SpeechRate = std::int16_t(position);
}

void SpeechController::VolumeSldr_Scroll()
{
    const int position = m_controls.VolumeSldr->value();
    try {
        if (m_voice)
            m_voice->setVolume(position);
    } catch (const RuntimeError &) {
        // The voice keeps its loudness; the setting still follows the slider.
    }
    m_state.settings.SpeechVolume = std::int16_t(position);
}

void SpeechController::Voice_VoiceChange(int, qint64, const VoiceToken &voice)
{
    DropList *list = m_controls.VoiceCB;
    for (int i = 0; i < list->entryCount(); ++i) {
        if (list->entryText(i) == voice.GetDescription()) {
            list->setListIndex(i);
            return;
        }
    }
}

void SpeechController::Voice_StartStream(int, qint64) { UpdateSpeechState(true); }

void SpeechController::Voice_EndStream(int, qint64) { UpdateSpeechState(false); }

void SpeechController::Voice_Word(int, qint64, int characterPosition, int length)
{
    HighlightSpokenWord(characterPosition, length);
}

PronunciationHint SpeechController::cardHint() const
{
    return {m_state.card.CurCharacter.trimmed(), m_state.card.CurPinyin.trimmed()};
}

void SpeechController::SpeakCommand(const QWidget *txtObjW) { SpeakCommand(txtObjW, cardHint()); }

void SpeechController::SpeakCommand(const QWidget *txtObjW, const PronunciationHint &hint)
{
    Q_EMIT speakCommandCalled();
    try {
        if (!m_voice)
            throw noVoice();
        m_voice->Speak(textBoxText(txtObjW), m_speakFlags, hint);
        UpdateSpeechState(true);
    } catch (const RuntimeError &) {
        UpdateSpeechState(false);
    }
}

void SpeechController::StopSpeakCommand()
{
    Q_EMIT stopSpeakCommandCalled();
    try {
        if (!m_voice)
            return;
        m_voice->Speak(QString(), SpeechVoice::SVSFPurgeBeforeSpeak);
        UpdateSpeechState(false);
    } catch (const RuntimeError &) {
        // A voice that cannot be stopped ends its reading by itself.
    }
}

void SpeechController::UpdateSpeechState(bool speaking) { m_state.IsSpeaking = speaking ? -1 : 0; }

void SpeechController::HighlightSpokenWord(int position, int length)
{
    QPlainTextEdit *box = m_controls.MainTxtBox;
    // The voice counts in the text it read, which is the box's text without
    // the joiners that keep its words on one line.
    const QString shown = box->toPlainText();
    const int end = int(shown.size());
    if (position < 0 || length < 0 || position > int(TextFit::withoutJoiners(shown).size()))
        return;
    const int begin = TextFit::joinedPosition(shown, position);
    QTextCursor cursor(box->document());
    cursor.setPosition(begin);
    cursor.setPosition(qMin(length == 0 ? begin : TextFit::joinedPosition(shown, position + length - 1) + 1, end),
                       QTextCursor::KeepAnchor);
    box->setTextCursor(cursor);
}

void SpeechController::ChkSound_Click()
{
    const SpeechControls &c = m_controls;
    if (c.ChkSound->value() == 1) {
        m_state.SoundOn = 1;
        c.MainTxtBox->setVisible(true);
        if (m_state.VoiceReady == 1 && m_state.card.CurType != 0)
            SpeakCommand(c.MainTxtBox);
    } else {
        c.MainTxtBox->setVisible(false);
        m_state.SoundOn = 0;
    }
}

void SpeechController::releaseVoice() { m_voice.reset(); }

}  // namespace zilumo
