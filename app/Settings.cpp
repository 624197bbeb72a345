#include "app/Settings.h"

#include "app/AnsiText.h"
#include "app/Conversions.h"
#include "app/FileSafety.h"
#include "app/MdlVar.h"
#include "app/Program.h"
#include "app/RuntimeError.h"
#include "library/LessonPlace.h"
#include "library/MdlDba.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>
#include <QSettings>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <optional>

namespace zilumo {

namespace {

const QString FileName = QStringLiteral("Setting.sys");
// The program's own settings, beside the five lines: the choices those lines
// have no place for.
const QString OwnFileName = QStringLiteral("Zilumo.ini");
const QString ReadAloudKey = QStringLiteral("display/readAloud");
const QString ShowProgressKey = QStringLiteral("display/showProgress");
const QString FirstStartKey = QStringLiteral("start/firstStartAnswered");

// The five lines hold a few dozen bytes; anything past this is not ours.
constexpr qint64 MaxFileBytes = 64 * 1024;

// One value as the file holds it: the bytes between two delimiters (a comma or
// a line end), without the quotation marks of a text.
struct Field {
    QByteArray bytes;
    bool complete = true;  // false: a text whose closing quotation mark is missing
};

bool isBlank(char c) { return c == ' ' || c == '\t'; }

// Splits the file into values. Commas and line ends both end a value; a text in
// quotation marks may hold commas and doubled marks (each one mark of the text)
// and ends at its closing mark (what follows it
// up to the next delimiter is dropped). Empty lines and a comma right before a
// line end add no value; an opening mark without its closing one on the same
// line gives an incomplete value, so one damaged text cannot swallow the rest.
QList<Field> splitFields(const QByteArray &data)
{
    QList<Field> fields;
    const QList<QByteArray> lines = QByteArray(data).replace("\r\n", "\n").replace('\r', '\n').split('\n');
    for (const QByteArray &line : lines) {
        const qsizetype n = line.size();
        qsizetype pos = 0;
        while (true) {
            while (pos < n && isBlank(line[pos]))
                ++pos;
            if (pos >= n)
                break;  // empty line, or a comma at the end of the line
            Field field;
            if (line[pos] == '"') {
                // A doubled mark inside the text stands for one mark.
                qsizetype close = pos + 1;
                while (true) {
                    const qsizetype mark = line.indexOf('"', close);
                    if (mark < 0) {
                        field.bytes += line.mid(close);
                        close = -1;
                        break;
                    }
                    field.bytes += line.mid(close, mark - close);
                    if (mark + 1 < n && line[mark + 1] == '"') {
                        field.bytes += '"';
                        close = mark + 2;
                        continue;
                    }
                    close = mark;
                    break;
                }
                if (close < 0) {
                    field.complete = false;
                    pos = n;
                } else {
                    const qsizetype comma = line.indexOf(',', close + 1);
                    pos = comma < 0 ? n : comma;
                }
            } else {
                const qsizetype comma = line.indexOf(',', pos);
                const qsizetype end = comma < 0 ? n : comma;
                field.bytes = line.mid(pos, end - pos).trimmed();
                pos = end;
            }
            fields.append(field);
            if (pos >= n)
                break;
            ++pos;  // the comma
        }
    }
    return fields;
}

// Takes the values in order; each is assigned only when it can be read and
// lies in its range, otherwise the variable keeps what it holds.
class FieldReader {
public:
    explicit FieldReader(QList<Field> fields) : m_fields(std::move(fields)) {}

    template <typename T>
    void integer(T &target, std::int64_t low = std::numeric_limits<T>::min(),
                 std::int64_t high = std::numeric_limits<T>::max())
    {
        const std::optional<QString> text = next();
        if (!text)
            return;
        const std::optional<std::int64_t> value = number(*text);
        if (value && *value >= low && *value <= high)
            target = static_cast<T>(*value);
    }

    void text(QString &target, const QStringList &allowed = {})
    {
        const std::optional<QString> value = next();
        if (!value)
            return;
        if (!allowed.isEmpty()
            && std::none_of(allowed.begin(), allowed.end(),
                            [&](const QString &word) { return Conversions::sameText(word, *value); }))
            return;
        target = *value;
    }

    void boolean(bool &target)
    {
        const std::optional<QString> text = next();
        if (!text)
            return;
        if (Conversions::sameText(*text, QStringLiteral("#TRUE#")))
            target = true;
        else if (Conversions::sameText(*text, QStringLiteral("#FALSE#")))
            target = false;
        else if (const std::optional<std::int64_t> value = number(*text))
            target = *value != 0;
    }

private:
    // The next value as text, or nothing when the file has no more values or
    // this one is damaged (cut off, or bytes that are no text).
    std::optional<QString> next()
    {
        if (m_index >= m_fields.size())
            return std::nullopt;
        const Field &field = m_fields.at(m_index++);
        bool ok = false;
        QString text = AnsiText::decode(field.bytes, &ok);
        if (!field.complete || !ok)
            return std::nullopt;
        return text;
    }

    // A decimal number, rounded halves to even as the program converts numbers.
    static std::optional<std::int64_t> number(const QString &text)
    {
        static const QRegularExpression pattern(QStringLiteral(R"(^[-+]?([0-9]+(\.[0-9]*)?|\.[0-9]+)$)"));
        const QString trimmed = text.trimmed();
        if (!pattern.match(trimmed).hasMatch())
            return std::nullopt;
        bool ok = false;
        const double value = trimmed.toDouble(&ok);
        if (!ok || !(value >= -9.0e18 && value <= 9.0e18))
            return std::nullopt;
        return Conversions::roundHalfEven(value);
    }

    QList<Field> m_fields;
    qsizetype m_index = 0;
};

constexpr std::int64_t MaxColor = 0xFFFFFF;

// A place as the file's first line has always held it: the unit -1 for every
// unit; -2 and the lesson "-2" marked "no library", which is every unit and
// lesson.
LessonPlace placeFromFile(std::int16_t grade, const QString &term, std::int16_t unit, const QString &lesson,
                          std::int16_t table)
{
    LessonPlace place;
    place.grade = grade;
    place.term = termNumber(term);
    place.unit = unit > 0 ? unit : 0;
    place.lesson = lesson == QStringLiteral("-2") ? LessonPlace::EveryLesson : lesson;
    place.table = table;
    return place;
}

QByteArray settingsBytes(const MdlVar &state)
{
    const QStringList place = settingsPlaceFields(state.choice.place);
    const AppSettings &a = state.settings;
    // A text's own quotation marks are doubled; a text without any is written
    // as it always was.
    const auto quoted = [](QString text) { return u'"' + text.replace(u'"', QStringLiteral("\"\"")) + u'"'; };
    const QString crlf = QStringLiteral("\r\n");
    const QString text =
        QStringList{place[0], quoted(place[1]), place[2], quoted(place[3]), place[4]}
            .join(u',')
        + crlf
        + QStringList{QString::number(a.ShowPhrases), QString::number(a.ShowSentence),
                      QString::number(a.ShowSimilar), QString::number(a.CycleIntervalSec)}
              .join(u',')
        + crlf
        + QStringList{QString::number(a.CardBackColor), QString::number(a.CardForeColor),
                      QString::number(a.GridColor)}
              .join(u',')
        + crlf
        + QStringList{QString::number(a.SpeechRate), QString::number(a.SpeechVolume), quoted(a.SpeechFormat)}
              .join(u',')
        + crlf + (a.SmallScreen ? QStringLiteral("#TRUE#") : QStringLiteral("#FALSE#")) + crlf;
    return AnsiText::encode(text);
}

[[noreturn]] void failSave(const QString &path, const QString &reason, const QString &detail)
{
    QString text = QStringLiteral("设置没有保存！\r\n\r\n") + reason;
    if (!detail.isEmpty())
        text += QStringLiteral("\r\n（%1：%2）").arg(QFileInfo(path).fileName(), detail);
    throw RuntimeError(ErrorNumber::PathFileAccess, QStringLiteral("SaveSettings"), text);
}

QString openFailureReason(const QString &path)
{
    const QFileInfo target(path);
    const QFileInfo folder(target.absolutePath());
    if (target.isDir())
        return QStringLiteral("程序文件夹里有一个名为“%1”的文件夹，设置文件不能写在那里。").arg(target.fileName());
    if (!folder.isDir())
        return QStringLiteral("程序文件夹“%1”不存在。").arg(folder.absoluteFilePath());
    return QStringLiteral("不能在程序文件夹里建立设置文件：文件夹没有写入权限，或磁盘是只读的。");
}

}  // namespace

QStringList settingsPlaceFields(const LessonPlace &place)
{
    const auto int16 = [](int value) { return QString::number(std::clamp(value, -32768, 32767)); };
    return {int16(place.grade), LessonPlace::termName(place.term), place.everyUnit() ? QStringLiteral("-1") : int16(place.unit),
            place.lesson, int16(place.table)};
}

void LoadSettings(MdlVar &state)
{
    // The built-in defaults are the initial values of the state's types.
    const QStringList defaults = settingsPlaceFields(LessonPlace());
    std::int16_t grade = std::int16_t(defaults[0].toInt());
    QString term = defaults[1];
    std::int16_t unit = std::int16_t(defaults[2].toInt());
    QString lesson = defaults[3];
    std::int16_t table = std::int16_t(defaults[4].toInt());
    AppSettings settings;
    settings.SpeechFormat = state.settings.SpeechFormat;

    const QString path = Program::pathInFolder(FileName);
    QFile file(path);
    if (QFileInfo(path).isFile() && file.open(QIODevice::ReadOnly)) {
        const QByteArray data = file.read(MaxFileBytes);
        file.close();
        FieldReader read(splitFields(data));
        read.integer(grade);
        read.text(term, {QStringLiteral("上学期"), QStringLiteral("下学期")});
        read.integer(unit);
        read.text(lesson);
        read.integer(table, 1, 3);
        read.integer(settings.ShowPhrases, 0, 1);
        read.integer(settings.ShowSentence, 0, 1);
        read.integer(settings.ShowSimilar, 0, 1);
        read.integer(settings.CycleIntervalSec);
        read.integer(settings.CardBackColor, 0, MaxColor);
        read.integer(settings.CardForeColor, 0, MaxColor);
        read.integer(settings.GridColor, 0, MaxColor);
        read.integer(settings.SpeechRate, -10, 10);
        read.integer(settings.SpeechVolume, 0, 100);
        read.text(settings.SpeechFormat);
        read.boolean(settings.SmallScreen);
    }
    const QString ownPath = Program::pathInFolder(OwnFileName);
    if (QFileInfo(ownPath).isFile()) {
        const QSettings own(ownPath, QSettings::IniFormat);
        settings.ReadAloud = own.value(ReadAloudKey, false).toBool();
        settings.ShowProgress = own.value(ShowProgressKey, false).toBool();
    }
    state.choice.place = placeFromFile(grade, term, unit, lesson, table);
    state.settings = settings;
}

bool IsFirstStart()
{
    if (QFileInfo::exists(Program::pathInFolder(FileName)))
        return false;
    const QString ownPath = Program::pathInFolder(OwnFileName);
    if (!QFileInfo(ownPath).isFile())
        return true;
    const QSettings own(ownPath, QSettings::IniFormat);
    return !own.value(FirstStartKey, false).toBool();
}

void MarkFirstStartAnswered()
{
    const QString ownPath = Program::pathInFolder(OwnFileName);
    QSettings own(ownPath, QSettings::IniFormat);
    own.setValue(FirstStartKey, true);
    own.sync();
    if (own.status() != QSettings::NoError)
        failSave(ownPath, QStringLiteral("不能写入程序的设置文件，下次启动时还会询问年级和学期。"), {});
}

void SaveSettings(const MdlVar &state)
{
    const QString path = Program::pathInFolder(FileName);
    const QByteArray bytes = settingsBytes(state);
    // Copies left by a save that was stopped before its rename are complete
    // but no longer needed.
    FileSafety::removeLeftoverCopies(path);
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        failSave(path, openFailureReason(path), file.errorString());
    // The flush is checked here: a failed flush inside commit() goes unnoticed
    // there, and the cut-off file would replace the good one.
    if (file.write(bytes) != bytes.size() || !file.flush()) {
        const QString detail = file.errorString();
        file.cancelWriting();
        failSave(path, QStringLiteral("写入设置文件时出错，磁盘可能已满。原来的设置文件没有改变。"), detail);
    }
    if (!file.commit())
        failSave(path, QStringLiteral("新的设置文件不能替换原来的设置文件。原来的设置文件没有改变。"),
                 file.errorString());
    // The rename reaches the disk with the folder.
    FileSafety::syncFolder(path);

    const QString ownPath = Program::pathInFolder(OwnFileName);
    QSettings own(ownPath, QSettings::IniFormat);
    own.setValue(ReadAloudKey, state.settings.ReadAloud);
    own.setValue(ShowProgressKey, state.settings.ShowProgress);
    own.sync();
    if (own.status() != QSettings::NoError)
        failSave(ownPath, QStringLiteral("不能写入程序的设置文件，“发音”和“显示进度条”没有保存。"), {});
}

void SaveChoices(const MdlVar &state)
{
    MdlVar kept;
    LoadSettings(kept);
    MdlVar choices;
    choices.choice = state.choice;
    choices.settings = state.settings;
    AppSettings &settings = choices.settings;
    settings.CardBackColor = kept.settings.CardBackColor;
    settings.CardForeColor = kept.settings.CardForeColor;
    settings.GridColor = kept.settings.GridColor;
    settings.SpeechRate = kept.settings.SpeechRate;
    settings.SpeechVolume = kept.settings.SpeechVolume;
    settings.SpeechFormat = kept.settings.SpeechFormat;
    SaveSettings(choices);
}

}  // namespace zilumo
