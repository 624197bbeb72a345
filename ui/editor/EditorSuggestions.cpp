#include "ui/editor/EditorSuggestions.h"

#include "app/BackgroundJob.h"
#include "app/ErrorLog.h"
#include "app/Events.h"
#include "app/MdlVar.h"
#include "editor/EditorSuggestion.h"
#include "library/Database.h"
#include "library/SourceTable.h"
#include "reading/Pinyin.h"
#include "render/CardRenderer.h"
#include "render/Twips.h"
#include "ui/app/CheckBox.h"
#include "ui/editor/LimitedTextBox.h"
#include "ui/editor/EditorRecordView.h"

#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

namespace zilumo {

namespace {

template <class W>
W *placed(W *widget, const char *name, int left, int top, int width, int height)
{
    widget->setObjectName(QLatin1String(name));
    widget->setGeometry(Twips::rect(left, top, width, height));
    return widget;
}

QString likenessName(Suggestions::Likeness likeness)
{
    switch (likeness) {
    case Suggestions::Likeness::Shape:
        return QStringLiteral("形近");
    case Suggestions::Likeness::SameSound:
        return QStringLiteral("同音");
    case Suggestions::Likeness::NearSound:
        return QStringLiteral("近音");
    case Suggestions::Likeness::None:
        break;
    }
    return QString();
}

// The ticked entries of a list, as their values.
QStringList ticked(const QListWidget *list)
{
    QStringList values;
    for (int i = 0; i < list->count(); ++i) {
        if (list->item(i)->checkState() == Qt::Checked)
            values.append(list->item(i)->data(Qt::UserRole).toString());
    }
    return values;
}

void addTicked(QListWidget *list, const QString &value, const QString &shown)
{
    auto *item = new QListWidgetItem(shown, list);
    item->setData(Qt::UserRole, value);
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
    item->setCheckState(Qt::Checked);
}

const QString Preparing = QStringLiteral("正在准备建议……");
const QString TypeACharacter = QStringLiteral("单击“增加”或“修改”，在“生字”框中输入一个汉字，这里给出读音、组词和形近字的建议。");

}  // namespace

EditorSuggestions::EditorSuggestions(EditorRecordView &record, MdlVar &state, QWidget *parent)
    : QGroupBox(QStringLiteral("建议"), parent), m_record(record), m_state(state), m_job(new BackgroundJob(this))
{
    createControls();
    Events::connect(m_job, &BackgroundJob::finished, this, [this] { prepared(m_job->error()); });
    Events::connect(cmbSuggestReading, &QComboBox::activated, this, [this] { readingChosen(); });
    Events::connect(cmdSuggestAccept, &QPushButton::clicked, this, [this] { accept(); });
    clearOffer(TypeACharacter);
}

EditorSuggestions::~EditorSuggestions() = default;

void EditorSuggestions::createControls()
{
    setObjectName(QStringLiteral("fraSuggest"));
    lblSuggestNote = placed(new QLabel(this), "lblSuggestNote", 120, 240, 3240, 720);
    lblSuggestNote->setWordWrap(true);
    lblSuggestNote->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    auto caption = [this](const QString &text, int top, QWidget *buddy) {
        auto *label = placed(new QLabel(text, this), "", 120, top, 3240, 255);
        label->setBuddy(buddy);
        buddy->setAccessibleName(QStringLiteral("建议的") + text);
    };
    cmbSuggestReading = placed(new QComboBox(this), "cmbSuggestReading", 120, 1260, 3240, 360);
    cmbSuggestReading->setFont(CardRenderer::pinyinFont(cmbSuggestReading->font()));
    cmbSuggestReading->setToolTip(QStringLiteral("生字的读音：多音字请选择本课的读音，组词随读音更新"));
    caption(QStringLiteral("读音"), 1000, cmbSuggestReading);
    lstSuggestPhrases = placed(new QListWidget(this), "lstSuggestPhrases", 120, 1980, 3240, 1260);
    lstSuggestPhrases->setToolTip(QStringLiteral("这个读音的常用组词；打勾的组词在“采用建议”时写入“组词”框"));
    caption(QStringLiteral("组词"), 1720, lstSuggestPhrases);
    lstSuggestSimilar = placed(new QListWidget(this), "lstSuggestSimilar", 120, 3600, 3240, 1260);
    lstSuggestSimilar->setToolTip(QStringLiteral("形近字、同音字、近音字；打勾的字在“采用建议”时写入“形近字,同音字,近音字”框"));
    caption(QStringLiteral("形近字、同音字、近音字"), 3340, lstSuggestSimilar);
    lblSuggestSentence = placed(new QLabel(this), "lblSuggestSentence", 120, 4920, 3240, 600);
    lblSuggestSentence->setWordWrap(true);
    lblSuggestSentence->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    cmdSuggestAccept = placed(new QPushButton(QStringLiteral("采用建议"), this), "cmdSuggestAccept", 120, 5580,
                              1455, 375);
    cmdSuggestAccept->setToolTip(QStringLiteral("把选中的读音、组词和形近字写入左边的框中（单击“保存”后才存入字库）"));
}

void EditorSuggestions::chainFocus(QWidget *before, QWidget *after)
{
    const QList<QWidget *> order = {before, cmbSuggestReading, lstSuggestPhrases, lstSuggestSimilar, cmdSuggestAccept,
                                    after};
    for (qsizetype i = 1; i < order.size(); ++i)
        setTabOrder(order[i - 1], order[i]);
}

void EditorSuggestions::reloadLibrary()
{
    QList<SourceRecord> records;
    if (m_state.LibraryDb && m_state.Codec) {
        try {
            records = SourceTable::load(*m_state.LibraryDb, *m_state.Codec);
        } catch (const RuntimeError &error) {
            // Suggestions then come from the dictionary alone.
            LogError(QStringLiteral("EditorSuggestions"), QStringLiteral("reloadLibrary"), error);
        }
    }
    auto result = std::make_shared<std::shared_ptr<const Suggestions>>();
    m_preparing = result;
    if (!m_suggestions)
        clearOffer(Preparing);
    m_job->start([records, result](const Progress &) {
        *result = std::make_shared<const Suggestions>(SuggestionLibrary::fromRecords(records));
    });
}

void EditorSuggestions::prepared(const QString &error)
{
    if (!error.isEmpty()) {
        if (!m_suggestions)
            clearOffer(QStringLiteral("不能准备建议：%1").arg(error));
        return;
    }
    if (m_preparing && *m_preparing)
        m_suggestions = *m_preparing;
    m_preparing.reset();
    // A character typed while the suggestions were prepared gets them now.
    if (m_record.editing() && m_offer.character.isEmpty())
        wordChanged();
}

void EditorSuggestions::editingChanged()
{
    if (m_record.editing()) {
        reloadLibrary();
        wordChanged();
    } else {
        clearOffer(TypeACharacter);
    }
}

void EditorSuggestions::wordChanged()
{
    if (!m_record.editing()) {
        if (!m_offer.character.isEmpty())
            clearOffer(TypeACharacter);
        return;
    }
    const QString word = m_record.texts().word;
    const QString character = Suggestions::singleCharacter(word);
    if (character.isEmpty()) {
        clearOffer(word.trimmed().isEmpty()
                       ? TypeACharacter
                       : QStringLiteral("“生字”框中不是一个汉字，没有建议。"));
        return;
    }
    m_record.markCharacterCard();
    if (character != m_offer.character)
        offer(character);
}

void EditorSuggestions::offer(const QString &character)
{
    if (!m_suggestions) {
        clearOffer(Preparing);
        return;
    }
    m_offer = m_suggestions->suggest(character, suggestionLessonKey(m_record.filter()));
    m_filling = true;
    cmbSuggestReading->clear();
    cmbSuggestReading->addItems(m_offer.readings);
    m_filling = false;
    for (QWidget *control : std::initializer_list<QWidget *>{cmbSuggestReading, lstSuggestPhrases, lstSuggestSimilar,
                                                              cmdSuggestAccept})
        control->setEnabled(!m_offer.readings.isEmpty());
    if (m_offer.readings.isEmpty())
        lblSuggestNote->setText(QStringLiteral("“%1”：词典中没有它的读音。").arg(character));
    else if (m_offer.needsReview())
        lblSuggestNote->setText(QStringLiteral("“%1”是多音字，请选择本课的读音。").arg(character));
    else
        lblSuggestNote->setText(QStringLiteral("“%1”的建议：").arg(character));
    lblSuggestSentence->setText(m_offer.sentence.isEmpty()
                                    ? QStringLiteral("造句：请自己写一个句子（不自动造句）。")
                                    : QStringLiteral("造句：字库中已有“%1”").arg(m_offer.sentence));
    showReading(m_offer.readings.value(0));
}

void EditorSuggestions::showReading(const QString &reading)
{
    lstSuggestPhrases->clear();
    lstSuggestSimilar->clear();
    if (reading.isEmpty() || !m_suggestions)
        return;
    m_offer.phrases = m_suggestions->phrases(m_offer.character, reading);
    m_offer.lookAlikes = m_suggestions->lookAlikes(m_offer.character, reading);
    for (const QString &phrase : m_offer.phrases)
        addTicked(lstSuggestPhrases, phrase, phrase);
    for (const QString &other : m_offer.lookAlikes) {
        addTicked(lstSuggestSimilar, other,
                  other + QStringLiteral("　") + likenessName(m_suggestions->likeness(m_offer.character, reading, other)));
    }
}

void EditorSuggestions::clearOffer(const QString &note)
{
    m_offer = CharacterSuggestion();
    m_filling = true;
    cmbSuggestReading->clear();
    m_filling = false;
    lstSuggestPhrases->clear();
    lstSuggestSimilar->clear();
    lblSuggestSentence->clear();
    lblSuggestNote->setText(note);
    for (QWidget *control : std::initializer_list<QWidget *>{cmbSuggestReading, lstSuggestPhrases, lstSuggestSimilar,
                                                              cmdSuggestAccept})
        control->setEnabled(false);
}

void EditorSuggestions::readingChosen()
{
    if (!m_filling && !m_offer.character.isEmpty())
        showReading(cmbSuggestReading->currentText());
}

void EditorSuggestions::pinyinChanged()
{
    // One of the character's readings typed into the 拼音 box: its phrases are offered.
    if (!m_record.editing() || m_offer.character.isEmpty())
        return;
    const QStringList typed = Pinyin::firstReading(m_record.texts().pinyin);
    if (typed.size() != 1)
        return;
    const QString marked = Pinyin::marked(typed.first());
    if (marked.isEmpty() || marked == cmbSuggestReading->currentText())
        return;
    const int index = cmbSuggestReading->findText(marked);
    if (index < 0)
        return;  // not (yet) one of the character's readings
    cmbSuggestReading->setCurrentIndex(index);
    showReading(marked);
}

void EditorSuggestions::accept()
{
    if (!m_record.editing() || m_offer.character.isEmpty())
        return;
    m_record.takeSuggestion(acceptedTexts(m_record.texts(), cmbSuggestReading->currentText(),
                                          ticked(lstSuggestPhrases), ticked(lstSuggestSimilar), m_offer.sentence));
}

}  // namespace zilumo
