#pragma once

#include <QStringList>

namespace zilumo {

struct MdlVar;
struct LessonPlace;

// "Setting.sys" in the program folder: the chosen lesson's place (grade, term,
// unit, lesson, tables) and the user's display, cycling, colour, speech and layout
// choices, five lines of comma-separated values in the ANSI code page.
// "Zilumo.ini" beside it keeps what the five lines have no place for: the
// 发音 and 显示进度条 ticks (AppSettings::ReadAloud, ShowProgress).

// Sets the built-in defaults, then takes every value that can be read from
// the file, in file order. A missing, damaged, cut-off or unreadable file
// never fails: what cannot be read keeps its default, and the file is left
// as it is. SpeechFormat and the 难字 switch keep their values unless the file
// has a SpeechFormat.
void LoadSettings(MdlVar &state);

// The place as the file's first line holds it, texts unquoted: grade, term
// ("上学期" or "下学期"), unit (-1 every unit), lesson, tables (3 both).
QStringList settingsPlaceFields(const LessonPlace &place);

// The very first start: there is no "Setting.sys" and "Zilumo.ini" does not
// record that the first-start question was answered.
bool IsFirstStart();
// Records in "Zilumo.ini" that the first-start question was answered (or
// closed), so that it is never asked again. Throws RuntimeError (75) when
// the file cannot be written.
void MarkFirstStartAnswered();

// Writes the values as they stand. The old file is replaced only by a
// complete new one. Throws RuntimeError (75) whose description tells the user
// in Chinese that the settings were not saved and why.
void SaveSettings(const MdlVar &state);

// Writes what the user chose as it stands (the selection, the display and
// cycling switches, the layout, 发音 and 显示进度条) and keeps the speech and
// colour values as last saved: SaveSettings (保存设置) alone changes those.
// The program keeps the choices this way when it ends. Throws as SaveSettings.
void SaveChoices(const MdlVar &state);

}  // namespace zilumo
