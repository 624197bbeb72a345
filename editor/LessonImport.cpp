#include "editor/LessonImport.h"

#include "library/Database.h"
#include "library/FieldCodec.h"
#include "library/LessonTitles.h"
#include "reading/Dictionary.h"
#include "reading/Pinyin.h"
#include "reading/ReferenceCards.h"
#include "reading/Suggestions.h"
#include "reading/TextReader.h"

#include <QHash>

namespace zilumo {

namespace {

const QString Comma = QStringLiteral("，");

}  // namespace

LessonPaste LessonPaste::parse(const QString &text)
{
    LessonPaste paste;
    for (uint code : text.toUcs4()) {
        const char32_t c = code;
        const QString item = QString::fromUcs4(&c, 1);
        if (Suggestions::isChinese(c)) {
            if (paste.characters.contains(item)) {
                if (!paste.repeated.contains(item))
                    paste.repeated.append(item);
            } else {
                paste.characters.append(item);
            }
            continue;
        }
        const QChar::Category category = QChar::category(code);
        const bool separator = QChar::isSpace(code) || (category >= QChar::Punctuation_Connector &&
                                                        category <= QChar::Punctuation_Other);
        if (!separator && !paste.refused.contains(item))
            paste.refused.append(item);
    }
    return paste;
}

QString LessonPaste::problem() const
{
    if (!refused.isEmpty())
        return QStringLiteral("不是汉字：%1\n请只粘贴本课的生字。").arg(refused.join(u' '));
    if (characters.isEmpty())
        return QStringLiteral("没有可导入的生字。");
    return QString();
}

LessonText::LessonText(const QString &text) : m_text(text)
{
    if (isEmpty())
        return;
    static const TextReader reader;
    m_words = TextReader::words(text);
    for (const ReadSyllable &s : reader.read(text)) {
        if (!s.pause && s.known && s.end - s.start >= 1 && Suggestions::isChinese(text.mid(s.start, s.end - s.start).toUcs4().value(0)))
            m_syllables.append({s.start, s.pinyin});
    }
}

namespace {

// The reading a card gives a character the text reads so: 一 and 不 in their
// own tone, a neutral tone as the character's usual reading of that syllable
// (子 in 桌子 is zǐ); empty when the neutral syllable is not one of its own.
QString cardReading(const QString &character, const QString &syllable)
{
    if (character == QStringLiteral("一"))
        return QStringLiteral("yi1");
    if (character == QStringLiteral("不"))
        return QStringLiteral("bu4");
    if (Pinyin::tone(syllable) != 5)
        return syllable;
    Dictionary::Entry single;
    if (Dictionary::instance().find(character.toUtf8(), single) && single.syllables.size() == 1 &&
        Pinyin::letters(single.syllables.first()) == Pinyin::letters(syllable))
        return single.syllables.first();
    return QString();
}

}  // namespace

TextClue LessonText::clue(const QString &character) const
{
    TextClue result;
    QHash<QString, int> count;
    QList<QPair<int, QString>> places;  // start, card reading
    for (const auto &[start, syllable] : m_syllables) {
        if (m_text.mid(start, character.size()) != character)
            continue;
        const QString reading = cardReading(character, syllable);
        if (reading.isEmpty())
            continue;
        places.append({start, reading});
        ++count[reading];
    }
    for (const auto &place : places) {
        if (result.reading.isEmpty() || count.value(place.second) > count.value(result.reading))
            result.reading = place.second;
    }
    if (result.reading.isEmpty())
        return result;
    // The text's word at the first place read so; else the commonest word
    // of the dictionary around one of its places that reads it so.
    qint64 best = -1;
    QString fallback;
    for (const auto &[start, reading] : places) {
        if (reading != result.reading)
            continue;
        for (const auto &[from, to] : m_words) {
            if (from <= start && start < to) {
                const QString word = m_text.mid(from, to - from);
                const qsizetype length = word.toUcs4().size();
                if (length >= 2 && length <= 4 && Suggestions::readsAs(word, character, result.reading)) {
                    result.phrase = word;
                    return result;
                }
            }
        }
        for (int length = 2; length <= 4; ++length) {
            for (int from = qMax(0, start - length + 1); from <= start && from + length <= m_text.size(); ++from) {
                const QString word = m_text.mid(from, length);
                Dictionary::Entry entry;
                if (!Dictionary::instance().find(word.toUtf8(), entry) || entry.syllables.size() != length ||
                    entry.frequency <= best || !Suggestions::readsAs(word, character, result.reading))
                    continue;
                best = entry.frequency;
                fallback = word;
            }
        }
    }
    result.phrase = fallback;
    return result;
}

Suggestions LessonImport::suggestionsFor(const QList<SourceRecord> &library)
{
    return Suggestions(SuggestionLibrary::fromRecords(library), ReferenceCards::shipped());
}

LessonImport LessonImport::prepare(const QList<SourceRecord> &library, const LessonPlace &place,
                                   const QStringList &characters, const Suggestions &suggestions,
                                   const std::function<bool(int done, int total)> &progress, const QString &text)
{
    LessonImport result;
    result.place = place;
    const LessonText lessonText(text);
    for (qsizetype i = 0; i < characters.size(); ++i) {
        if (progress && !progress(int(i), int(characters.size())))
            return LessonImport();
        const QString &character = characters.at(i);
        const bool there = std::any_of(library.cbegin(), library.cend(), [&](const SourceRecord &r) {
            return r.type == 1 && r.place == place && r.character == character;
        });
        if (there) {
            result.alreadyThere.append(character);
            continue;
        }
        const TextClue clue = lessonText.clue(character);
        CharacterSuggestion s = suggestions.suggest(
            character, SuggestionLibrary::lessonKey(place.grade, place.term, place.unit, place.lesson), clue);
        if (s.sentence.isEmpty() && !s.readings.isEmpty()) {
            s.sentence = Suggestions::madeSentence(character, s.readings.first(), s.phrases);
            if (!s.sentence.isEmpty())
                result.madeSentences.append(character);
        }
        SourceRecord record;
        record.place = place;
        record.character = character;
        record.pinyin = s.readings.value(0);
        record.phrases = s.phrases.join(Comma);
        record.sentence = s.sentence;
        record.similar = s.lookAlikes.join(Comma);
        record.type = 1;
        record.difficult = 0;
        result.records.append(record);
        if (s.needsReview() && clue.reading.isEmpty())
            result.review.append(character);
    }
    if (progress)
        progress(int(characters.size()), int(characters.size()));
    return result;
}

LessonImport LessonImport::run(Database &db, const FieldCodec &codec, const LessonPlace &place,
                               const QStringList &characters, const QString &text, const QString &title)
{
    const QList<SourceRecord> library = SourceTable::load(db, codec);
    LessonImport result = prepare(library, place, characters, suggestionsFor(library), {}, text);
    result.title = title.simplified();
    result.store(db, codec);
    return result;
}

void LessonImport::store(Database &db, const FieldCodec &codec) const
{
    if (!records.isEmpty())
        SourceTable::store(db, codec, records);
    if (!title.isEmpty()) {
        LessonTitles::Entry entry;
        entry.grade = place.grade;
        entry.term = place.term;
        entry.unit = place.unit;
        entry.lesson = place.lesson;
        entry.title = title;
        LessonTitles::store(db, {entry});
    }
}

QString LessonImport::report() const
{
    QStringList lines;
    QString added;
    for (const SourceRecord &r : records)
        added += r.character;
    lines.append(QStringLiteral("已导入 %1 个生字：%2").arg(records.size()).arg(added));
    if (!alreadyThere.isEmpty())
        lines.append(QStringLiteral("本课该表已有，未导入：%1").arg(alreadyThere.join(QString())));
    if (!review.isEmpty())
        lines.append(QStringLiteral("多音字，请检查读音：%1").arg(review.join(QString())));
    if (!madeSentences.isEmpty())
        lines.append(QStringLiteral("造句由程序生成，请看一看：%1").arg(madeSentences.join(QString())));
    return lines.join(u'\n');
}

}  // namespace zilumo
