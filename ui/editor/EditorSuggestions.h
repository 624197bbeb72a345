#pragma once

#include "reading/Suggestions.h"

#include <QGroupBox>

#include <memory>

class QComboBox;
class QLabel;
class QListWidget;
class QPushButton;

namespace zilumo {

class BackgroundJob;
class EditorRecordView;
struct MdlVar;

// The editor's suggestions "建议": while a record is added or changed and the
// 生字 box holds one Chinese character, its readings (the one to take first
// selected), its phrases in the chosen reading and its look-alike, same- and
// near-sound characters, each phrase and character with a tick. 采用建议
// writes the chosen ones into the record's boxes, where the teacher changes
// what they like; nothing is saved before 保存. Choosing another of the
// character's readings, here or by typing it in the 拼音 box, offers that
// reading's phrases and look-alikes.
//
// The suggestions are prepared off the window thread from the library as it
// is when an addition or change starts; until the first preparation ends the
// panel says it is preparing.
class EditorSuggestions : public QGroupBox {
    Q_OBJECT
public:
    EditorSuggestions(EditorRecordView &record, MdlVar &state, QWidget *parent);
    ~EditorSuggestions() override;

    // Reads the library again and prepares the suggestions from it.
    void reloadLibrary();
    // The character on offer (empty when there is none).
    QString character() const { return m_offer.character; }
    bool ready() const { return m_suggestions != nullptr; }
    // Puts the panel's controls between two of the window's in the Tab order.
    void chainFocus(QWidget *before, QWidget *after);

    // Calls from the editor: the record's editing began or ended, its 生字 or
    // 拼音 box changed.
    void editingChanged();
    void wordChanged();
    void pinyinChanged();

private:
    void createControls();
    void offer(const QString &character);
    void showReading(const QString &reading);
    void clearOffer(const QString &note);
    void readingChosen();
    void accept();
    void prepared(const QString &error);

    EditorRecordView &m_record;
    MdlVar &m_state;
    BackgroundJob *m_job = nullptr;
    std::shared_ptr<const Suggestions> m_suggestions;
    std::shared_ptr<std::shared_ptr<const Suggestions>> m_preparing;
    CharacterSuggestion m_offer;
    bool m_filling = false;

    QLabel *lblSuggestNote = nullptr;
    QComboBox *cmbSuggestReading = nullptr;
    QListWidget *lstSuggestPhrases = nullptr;
    QListWidget *lstSuggestSimilar = nullptr;
    QLabel *lblSuggestSentence = nullptr;
    QPushButton *cmdSuggestAccept = nullptr;
};

}  // namespace zilumo
