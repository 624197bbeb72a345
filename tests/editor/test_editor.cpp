// The library editor, driven through its real window over fixture libraries.
// Every write is checked by reading the library file through a connection of
// its own.

#include "EditorFixture.h"

#include "library/Readings.h"
#include "render/CardRenderer.h"

#include <QFontInfo>
#include "reading/TextReader.h"
#include "ui/editor/EditorFeature.h"
#include "ui/tree/TreeFeature.h"

// Drives the real editor window (frmDbaCre) over fixture libraries through the helpers of
// EditorTestBase. Each test starts the study window on a selection, opens the editor with
// openEditor or editorOn, acts on named controls, and then checks both the controls and the rows
// that `library` reads back. Each slot ending in _data supplies the rows for the test of the same
// name. QTEST compares a value with the column of that name in the current row, so the expected
// columns need no QFETCH.
class TestEditor : public EditorTestBase {
    Q_OBJECT

private Q_SLOTS:
    // Columns: the study window's selection (grade, unit, lesson, table mode), how far to step its
    // cards before opening, and the texts the editor's controls must show.
    void openingValues_data()
    {
        QTest::addColumn<int>("grade");
        QTest::addColumn<int>("unit");
        QTest::addColumn<QString>("lesson");
        QTest::addColumn<int>("tableMode");
        QTest::addColumn<int>("nexts");  // 下一字 clicks in the study window
        QTest::addColumn<QString>("unitText");
        QTest::addColumn<QString>("lessonText");
        QTest::addColumn<QString>("tableText");
        QTest::addColumn<QString>("word");
        QTest::addColumn<QString>("counter");
        QTest::addColumn<int>("chinese");

        // The editor opens on the lesson table of the card on show.
        QTest::newRow("saved lesson") << 1 << 1 << "1" << 2 << 0 << "1" << "1" << "表2" << "天" << " 1/ 5" << 1;
        // Five 下一字 clicks on the all-lessons selection move the shown card to 山 of lesson 2. The
        // editor then filters lesson 2, whose only record gives " 1/ 1", rather than the
        // selection's lesson.
        QTest::newRow("all lessons: the shown card's lesson")
            << 1 << 1 << "全部" << 2 << 5 << "1" << "2" << "表2" << "山" << " 1/ 1" << 1;
        // Table mode 3 with lesson 识字 opens on the shown card 口, whose table is 表1.
        QTest::newRow("both tables: the shown card's table")
            << 1 << 1 << "识字" << 3 << 0 << "1" << "识字" << "表1" << "口" << " 1/ 1" << 1;
        // A unit of -1 covers every unit, yet the editor's unit box shows "1": the unit of the
        // card on show.
        QTest::newRow("all units: the shown card's unit") << 1 << -1 << "2" << 2 << 0 << "1" << "2" << "表2" << "山" << " 1/ 1" << 1;
        // A record with the Chinese box cleared shows its character ā as stored.
        QTest::newRow("pinyin record") << 1 << 1 << "3" << 2 << 0 << "1" << "3" << "表2" << "ā" << " 1/ 2" << 0;
        QTest::newRow("other grade") << 2 << 1 << "1" << 2 << 0 << "1" << "1" << "表2" << "花" << " 1/ 1" << 1;
        // No card on show: the selection's lesson table.
        QTest::newRow("empty selection") << 1 << 1 << "12" << 1 << 0 << "1" << "12" << "表1" << "" << " 0/ 0" << 1;
    }

    // Only the inputs are fetched. Every expected value is read by QTEST from its column by name.
    void openingValues()
    {
        QFETCH(int, grade);
        QFETCH(int, unit);
        QFETCH(QString, lesson);
        QFETCH(int, tableMode);
        QFETCH(int, nexts);
        // The selection as the study window holds it when 字库管理 is clicked.
        LessonPlace selection;
        selection.grade = grade;
        selection.unit = unit;
        selection.lesson = lesson;
        selection.table = tableMode;
        start(selection);
        // These clicks happen before the editor opens, so the card on show can differ from the
        // first record of the selection.
        for (int i = 0; i < nexts; ++i)
            QTest::mouseClick(test::control<QPushButton>(*main, "cmdNext"), Qt::LeftButton);
        frmDbaCre *editor = openEditor();
        QVERIFY(editor);
        QCOMPARE(editor->windowTitle(), QStringLiteral("字库维护"));
        QCOMPARE(test::control<DropList>(*editor, "cmbLevel")->text(), QString::number(grade));
        // Every row expects 上学期, since the selection sets no term.
        QCOMPARE(test::control<DropList>(*editor, "CmbTerm")->text(), QStringLiteral("上学期"));
        QTEST(test::control<QLineEdit>(*editor, "TxtUnit")->text(), "unitText");
        QTEST(test::control<DropList>(*editor, "cmbChapter")->text(), "lessonText");
        QTEST(test::control<DropList>(*editor, "CmbTable")->text(), "tableText");
        QTEST(test::control<LimitedTextBox>(*editor, "txtWord")->text(), "word");
        QTEST(test::control<QLabel>(*editor, "LblRecNum")->text(), "counter");
        QTEST(test::control<CheckBox>(*editor, "ChkWordType")->value(), "chinese");
        // The editor always opens browsing, not editing.
        QVERIFY(browsing(*editor));
        // No row sets a ready voice, so the sound check stays disabled throughout this table.
        QVERIFY(!test::control<CheckBox>(*editor, "ChkCreSound")->isEnabled());  // no voice is ready
        // Opening must not show any message box.
        QVERIFY(boxes->boxes().isEmpty());
    }

    void soundCheckNeedsAReadyVoice()
    {
        start();
        // VoiceReady is set after the study window has loaded but before the editor opens. This is
        // the point at which the editor reads it. The box becomes enabled but is still left
        // unchecked.
        state->VoiceReady = 1;
        frmDbaCre *editor = openEditor();
        QVERIFY(test::control<CheckBox>(*editor, "ChkCreSound")->isEnabled());
        QCOMPARE(test::control<CheckBox>(*editor, "ChkCreSound")->value(), 0);
    }

    void loadFailureKeepsTheWindowUsable()
    {
        LessonPlace empty;  // no card on show: the editor opens on the selection
        empty.lesson = QStringLiteral("12");
        empty.table = 1;
        start(empty);
        // Grade 9 is set after start(), so the study window's own load succeeds. Only the editor's
        // load meets a grade its list does not hold.
        state->choice.place.grade = 9;  // not an entry of the editor's grade list
        frmDbaCre *editor = openEditor();
        QVERIFY(editor);
        // Logged with the window's and the handler's names, then shown.
        QCOMPARE(boxes->boxes().size(), 1);
        // The one box must carry the number the test looks for in its text.
        QVERIFY(boxes->boxes().first().text.contains(QStringLiteral("380")));
        // datelog.txt in the fixture folder is where the failure is logged.
        QFile log(folder->file(QStringLiteral("datelog.txt")));
        QVERIFY(log.open(QIODevice::ReadOnly));
        const QByteArray logged = log.readAll();
        QVERIFY(logged.contains("frmDbaCre"));
        QVERIFY(logged.contains("Form_Load"));
        QVERIFY(editor->isVisible());
        QCOMPARE(test::control<DropList>(*editor, "cmbLevel")->text(), QString());
        QCOMPARE(test::control<QLabel>(*editor, "LblRecNum")->text(), QStringLiteral(" 0/ 0"));
        // After the failure, choosing grade, term and lesson by hand still runs the query: grade
        // 1, 上学期, lesson 2 finds 山.
        test::control<DropList>(*editor, "cmbLevel")->setText(QStringLiteral("1"));
        test::control<DropList>(*editor, "CmbTerm")->setText(QStringLiteral("上学期"));
        test::control<DropList>(*editor, "cmbChapter")->setText(QStringLiteral("2"));
        QCOMPARE(test::control<LimitedTextBox>(*editor, "txtWord")->text(), QStringLiteral("山"));
    }

    void withoutAnOpenLibraryTheEditorStaysUsable()
    {
        // As after a study window whose load could not open the library.
        start();
        // Dropping both the connection and the study record set leaves the editor nothing to
        // query.
        state->LibraryDb.reset();
        state->CardRecordset.reset();
        frmDbaCre *editor = openEditor();
        QVERIFY(editor);
        QCOMPARE(test::control<QLabel>(*editor, "LblRecNum")->text(), QStringLiteral(" 0/ 0"));
        // "------" means all six move buttons are disabled.
        QCOMPARE(moveButtons(*editor), QStringLiteral("------"));
        click(test::control<QPushButton>(*editor, "cmdNew"));
        QCOMPARE(boxes->boxes().size(), 1);  // the failure is reported
        QVERIFY(browsing(*editor));
        click(test::control<QPushButton>(*editor, "cmdOK"));
        QVERIFY(!editor->isVisible());
    }

    void recordDisplay_data()
    {
        QTest::addColumn<QString>("lesson");
        // When not empty, this SQL runs on the library before the editor opens, so the editor
        // reads the changed row.
        QTest::addColumn<QString>("change");  // made to the library before opening
        QTest::addColumn<QString>("moves");
        // "<stored>" means: compare with the raw column value read back from the library, not with
        // a literal.
        QTest::addColumn<QString>("word");    // "<stored>": the stored text of 生字
        QTest::addColumn<QString>("phrases");
        QTest::addColumn<int>("chinese");
        QTest::newRow("chinese record decoded") << "1" << "" << "" << "天" << "天字" << 1;
        QTest::newRow("pinyin record as stored") << "3" << "" << "" << "ā" << "ā字" << 0;
        // One move (N) from the first record of lesson 3 reaches AB, which is not a Chinese record
        // and is shown as stored.
        QTest::newRow("plain record as stored") << "3" << "" << "N" << "AB" << "AB字" << 0;
        QTest::newRow("blank character, other fields decoded")
            << "1" << "UPDATE word SET 生字='  ' WHERE ID=1" << "" << "" << "天字" << 1;
        QTest::newRow("null type: as stored, box cleared")
            << "1" << "UPDATE word SET Type=NULL WHERE ID=1" << "" << "<stored>" << "<stored>" << 0;
    }

    void recordDisplay()
    {
        QFETCH(QString, lesson);
        QFETCH(QString, change);
        QFETCH(QString, moves);
        QFETCH(QString, word);
        QFETCH(QString, phrases);
        LessonPlace selection;
        selection.lesson = lesson;
        start(selection);
        if (!change.isEmpty())
            library->db().execute(change);
        frmDbaCre *editor = openEditor();
        // The qualified name is needed because the local QString `moves` hides the helper of the
        // same name.
        TestEditor::moves(*editor, moves);
        // Row ID=1 is read after the change, so "<stored>" compares with the changed value.
        const QVariantMap first = library->rows(QStringLiteral("ID=1")).first();
        QCOMPARE(test::control<LimitedTextBox>(*editor, "txtWord")->text(), word == u"<stored>" ? first[Schema::Character].toString() : word);
        QCOMPARE(test::control<LimitedTextBox>(*editor, "txtPhase")->text(), phrases == u"<stored>" ? first[Schema::Phrases].toString() : phrases);
        QTEST(test::control<CheckBox>(*editor, "ChkWordType")->value(), "chinese");
        // Sentence, pinyin and similar characters have fixture values only for the unchanged
        // lesson 1 record.
        if (lesson == u"1" && change.isEmpty()) {
            QCOMPARE(test::control<LimitedTextBox>(*editor, "txtSentence")->text(), QStringLiteral("天是句子。"));
            QCOMPARE(test::control<LimitedTextBox>(*editor, "txtPron")->text(), QStringLiteral("py"));
            QCOMPARE(test::control<LimitedTextBox>(*editor, "txtSame")->text(), QStringLiteral("相"));
        }
    }

    // Moves: N next, P previous, B last, T first. In the button string, '-' marks a disabled
    // button. On these rows T and P drop out at the first record and N and B at the last.
    void moveButtonTable_data()
    {
        QTest::addColumn<QString>("lesson");
        QTest::addColumn<QString>("moves");
        QTest::addColumn<QString>("counter");
        QTest::addColumn<QString>("buttons");
        QTest::addColumn<QString>("word");
        QTest::newRow("no records") << "99" << "" << " 0/ 0" << "------" << "";
        QTest::newRow("one record") << "2" << "" << " 1/ 1" << "----MD" << "山";
        QTest::newRow("first of five") << "1" << "" << " 1/ 5" << "--NBMD" << "天";
        QTest::newRow("moved forward") << "1" << "N" << " 2/ 5" << "TPNBMD" << "地";
        // Stepping back onto the first record with P leaves all six buttons enabled (TPNBMD). Only
        // a further P at the first record disables T and P, as the next row shows.
        QTest::newRow("moved back onto the first") << "1" << "NP" << " 1/ 5" << "TPNBMD" << "天";
        QTest::newRow("back past the first stays") << "1" << "NPP" << " 1/ 5" << "--NBMD" << "天";
        // Jumping straight to the last record disables N and B at once. Reaching it with four N
        // keeps them enabled until a fifth N is pressed.
        QTest::newRow("last at once") << "1" << "B" << " 5/ 5" << "TP--MD" << "我";
        QTest::newRow("first at once") << "1" << "BT" << " 1/ 5" << "--NBMD" << "天";
        QTest::newRow("onto the last") << "1" << "NNNN" << " 5/ 5" << "TPNBMD" << "我";
        QTest::newRow("past the last stays") << "1" << "NNNNN" << " 5/ 5" << "TP--MD" << "我";
    }

    void moveButtonTable()
    {
        QFETCH(QString, lesson);
        QFETCH(QString, moves);
        frmDbaCre *editor = editorOn(lesson);
        TestEditor::moves(*editor, moves);
        QTEST(test::control<QLabel>(*editor, "LblRecNum")->text(), "counter");
        QTEST(moveButtons(*editor), "buttons");
        QTEST(test::control<LimitedTextBox>(*editor, "txtWord")->text(), "word");
        // Adding stays possible in every row, even over an empty filter.
        QVERIFY(test::control<QPushButton>(*editor, "cmdNew")->isEnabled());
    }

    // The counter and buttons expected after the save. An empty filter becomes " 1/ 1". A filter
    // of five becomes " 6/ 6" and sits on the new last record.
    void addThenSave_data()
    {
        QTest::addColumn<QString>("lesson");
        QTest::addColumn<QString>("counter");
        QTest::addColumn<QString>("buttons");
        QTest::newRow("filter without records") << "99" << " 1/ 1" << "----MD";
        QTest::newRow("filter of five") << "1" << " 6/ 6" << "TP--MD";
    }

    void addThenSave()
    {
        QFETCH(QString, lesson);
        frmDbaCre *editor = editorOn(lesson);
        // Rows are counted by lesson alone, so that exactly one more row can be expected once 新增
        // is clicked.
        const int before = library->count(QStringLiteral("课='%1'").arg(lesson));
        const QString counterBefore = test::control<QLabel>(*editor, "LblRecNum")->text();

        click(test::control<QPushButton>(*editor, "cmdNew"));
        // 新增 writes the empty row at once, before 保存, and ChangeDba becomes -1.
        QCOMPARE(editor->ChangeDba, -1);
        const auto added = library->rows(QStringLiteral("课='%1'").arg(lesson));
        QCOMPARE(added.size(), before + 1);
        // The new row is taken as the last row of the lesson. Its grade, term, unit and table come
        // from the editor's filter.
        const QVariantMap fresh = added.last();
        QCOMPARE(fresh[Schema::Grade].toInt(), 1);
        QCOMPARE(fresh[Schema::Term].toInt(), 1);
        QCOMPARE(fresh[Schema::Unit].toInt(), 1);
        QCOMPARE(fresh[Schema::CharTable].toInt(), 2);
        // Each text field must be an empty string, not NULL.
        for (const QString &field : {Schema::Character, Schema::Pinyin, Schema::Phrases, Schema::Sentence, Schema::Similar}) {
            QVERIFY2(!fresh[field].isNull(), qPrintable(field));
            QCOMPARE(fresh[field].toString(), QString());
        }
        QCOMPARE(fresh[Schema::Type].toInt(), 0);
        QCOMPARE(fresh[Schema::Difficult].toInt(), 0);
        QVERIFY(editing(*editor));
        QCOMPARE(test::control<LimitedTextBox>(*editor, "txtWord")->text(), QString());
        // The counter keeps its old value while editing. The new row is counted only after 保存.
        QCOMPARE(test::control<QLabel>(*editor, "LblRecNum")->text(), counterBefore);  // until 保存
        QVERIFY(test::control<LimitedTextBox>(*editor, "txtWord")->hasFocus());

        type(test::control<LimitedTextBox>(*editor, "txtWord"), QStringLiteral("山"));
        typeInto(test::control<LimitedTextBox>(*editor, "txtPron"), QStringLiteral("shān"));
        typeInto(test::control<LimitedTextBox>(*editor, "txtPhase"), QStringLiteral("大山，山水"));
        test::control<CheckBox>(*editor, "ChkWordType")->setValue(1);
        click(test::control<QPushButton>(*editor, "cmdSave"));

        // The row is read back by the new ID, because the lesson filter can hold other rows.
        const QVariantMap saved = library->rows(QStringLiteral("ID=%1").arg(fresh[Schema::Id].toLongLong())).first();
        QCOMPARE(library->character(saved), QStringLiteral("山"));
        QCOMPARE(saved[Schema::Pinyin].toString(), QStringLiteral("shān"));
        // Type is 1 here, so the phrases are stored scrambled and are compared only after
        // decoding.
        QCOMPARE(library->codec().decodePhrases(saved[Schema::Phrases].toString()), QStringLiteral("大山，山水"));
        QCOMPARE(saved[Schema::Type].toInt(), 1);
        QCOMPARE(saved[Schema::Lesson].toString(), lesson);
        QVERIFY(browsing(*editor));
        QCOMPARE(test::control<LimitedTextBox>(*editor, "txtWord")->text(), QStringLiteral("山"));
        QTEST(test::control<QLabel>(*editor, "LblRecNum")->text(), "counter");
        QTEST(moveButtons(*editor), "buttons");
        // The test expects position state 4 after a save.
        QCOMPARE(editor->RecordPosState, 4);
    }

    void addWithoutGradeChoosesGradeOne()
    {
        start();
        // Grade 9 leaves the grade box empty, as in loadFailureKeepsTheWindowUsable.
        state->choice.place.grade = 9;
        frmDbaCre *editor = openEditor();
        test::control<DropList>(*editor, "CmbTerm")->setText(QStringLiteral("上学期"));
        test::control<DropList>(*editor, "cmbChapter")->setText(QStringLiteral("2"));
        // Clears the box of the load failure, so only what 新增 shows is left.
        boxes->clear();
        click(test::control<QPushButton>(*editor, "cmdNew"));
        QCOMPARE(test::control<DropList>(*editor, "cmbLevel")->text(), QStringLiteral("1"));
        // Grade 1, lesson 2 held one record (山), so two means 新增 filled in grade 1 and inserted a
        // row there.
        QCOMPARE(library->count(QStringLiteral("年级=1 AND 课='2'")), 2);
        QVERIFY(editing(*editor));
    }

    void addRefusesAUnitThatIsNoNumber_data()
    {
        QTest::addColumn<QString>("unit");
        QTest::newRow("empty") << "";
        QTest::newRow("sign only") << "-";
        QTest::newRow("zero") << "0";
        QTest::newRow("negative") << "-1";
        // 40000 exceeds 32767, the largest signed 16-bit value.
        QTest::newRow("beyond 16 bits") << "40000";
    }

    void addRefusesAUnitThatIsNoNumber()
    {
        QFETCH(QString, unit);
        frmDbaCre *editor = editorOn();
        test::control<QLineEdit>(*editor, "TxtUnit")->setText(unit);
        const int before = library->count();
        const QString shown = test::control<LimitedTextBox>(*editor, "txtWord")->text();
        click(test::control<QPushButton>(*editor, "cmdNew"));
        // One box names 单元. No row is written, the window stays browsing on the same record, and
        // ChangeDba stays 0.
        QCOMPARE(boxes->boxes().size(), 1);
        QVERIFY(boxes->boxes().first().text.contains(QStringLiteral("单元")));
        QCOMPARE(library->count(), before);
        QVERIFY(browsing(*editor));
        QCOMPARE(test::control<LimitedTextBox>(*editor, "txtWord")->text(), shown);
        QCOMPARE(editor->ChangeDba, 0);
    }

    void modifyThenSave_data()
    {
        QTest::addColumn<QString>("moves");
        QTest::addColumn<QString>("changed");
        QTest::addColumn<QString>("counter");
        QTest::addColumn<QString>("shown");
        // Saving the second record 地 moves on to the third record, 人, at " 3/ 5".
        QTest::newRow("second of five shows the third") << "N" << "地" << " 3/ 5" << "人";
        // Saving the last record 我 has nowhere to move, so it stays at " 5/ 5".
        QTest::newRow("last stays on it") << "B" << "我" << " 5/ 5" << "我";
    }

    void modifyThenSave()
    {
        QFETCH(QString, moves);
        QFETCH(QString, changed);
        frmDbaCre *editor = editorOn();
        TestEditor::moves(*editor, moves);
        // The comparison below pairs rows by index. It relies on library->rows() returning the
        // same order before and after the save.
        const auto before = library->rows();

        click(test::control<QPushButton>(*editor, "cmdModi"));
        QCOMPARE(editor->ChangeDba, -1);
        QVERIFY(editing(*editor));
        QVERIFY(test::control<LimitedTextBox>(*editor, "txtWord")->hasFocus());
        // 修改 only unlocks the boxes. The library is unchanged until 保存.
        QCOMPARE(library->rows(), before);  // nothing written yet
        typeInto(test::control<LimitedTextBox>(*editor, "txtPron"), QStringLiteral("new"));
        typeInto(test::control<LimitedTextBox>(*editor, "txtSame"), QStringLiteral("甲,乙"));
        click(test::control<QPushButton>(*editor, "cmdSave"));

        const auto after = library->rows();
        QCOMPARE(after.size(), before.size());
        for (int i = 0; i < after.size(); ++i) {
            // Only the edited row of lesson 1 may differ, and only in pinyin and similar
            // characters.
            if (library->character(after[i]) != changed || after[i][Schema::Lesson] != QStringLiteral("1")) {
                QCOMPARE(after[i], before[i]);
                continue;
            }
            QCOMPARE(after[i][Schema::Pinyin].toString(), QStringLiteral("new"));
            QCOMPARE(after[i][Schema::Similar].toString(), QStringLiteral("甲,乙"));
            // The phrases were rewritten from the same text and must come out byte-equal, so the
            // scramble gives the same stored text for the same input.
            QCOMPARE(after[i][Schema::Phrases], before[i][Schema::Phrases]);  // scrambled the same way again
            QCOMPARE(after[i][Schema::Unit].toInt(), 1);
        }
        QVERIFY(browsing(*editor));
        QTEST(test::control<QLabel>(*editor, "LblRecNum")->text(), "counter");
        QTEST(test::control<LimitedTextBox>(*editor, "txtWord")->text(), "shown");
        // Only when the save stayed on the edited record (the B row) does the pinyin box show
        // "new", read back from the library.
        if (changed == test::control<LimitedTextBox>(*editor, "txtWord")->text())
            QCOMPARE(test::control<LimitedTextBox>(*editor, "txtPron")->text(), QStringLiteral("new"));  // read back from the library
    }

    void saveWritesTheBoxes_data()
    {
        QTest::addColumn<int>("chinese");
        QTest::addColumn<QString>("word");
        QTest::addColumn<QString>("phrases");
        QTest::addColumn<QString>("sentence");
        QTest::addColumn<QString>("storedWord");  // decoded for Chinese records
        QTest::addColumn<QString>("storedPhrases");
        QTest::addColumn<QString>("storedSentence");
        // For a Chinese record only the first character of " 中国" is kept (中). The phrases and
        // sentence are trimmed and then scrambled.
        QTest::newRow("chinese: first character, trimmed and scrambled")
            << 1 << " 中国" << "  中国，中间 " << " 我是中国人。 " << "中" << "中国，中间" << "我是中国人。";
        // A phrases text of a single space is stored as an empty string.
        QTest::newRow("chinese: blank texts stored empty") << 1 << "中" << " " << "" << "中" << "" << "";
        // With the Chinese box cleared, every text is stored with its spaces, exactly as typed.
        QTest::newRow("not chinese: exactly as typed")
            << 0 << " ab " << " x, y " << " s. " << " ab " << " x, y " << " s. ";
    }

    void saveWritesTheBoxes()
    {
        QFETCH(int, chinese);
        QFETCH(QString, word);
        QFETCH(QString, phrases);
        QFETCH(QString, sentence);
        QFETCH(QString, storedWord);
        frmDbaCre *editor = editorOn();
        test::control<DropList>(*editor, "cmbChapter")->setText(QStringLiteral("2"));
        // Lesson 2 holds one record (山). Its ID is taken before editing, so the row can be found
        // after 保存.
        const qint64 id = library->rows(QStringLiteral("课='2'")).first()[Schema::Id].toLongLong();
        click(test::control<QPushButton>(*editor, "cmdModi"));
        typeInto(test::control<LimitedTextBox>(*editor, "txtWord"), word);
        typeInto(test::control<LimitedTextBox>(*editor, "txtPhase"), phrases);
        typeInto(test::control<LimitedTextBox>(*editor, "txtSentence"), sentence);
        test::control<CheckBox>(*editor, "ChkWordType")->setValue(chinese);
        click(test::control<QPushButton>(*editor, "cmdSave"));

        const QVariantMap saved = library->rows(QStringLiteral("ID=%1").arg(id)).first();
        QCOMPARE(saved[Schema::Type].toInt(), chinese);
        const QString stored = saved[Schema::Character].toString();
        QVERIFY(!saved[Schema::Character].isNull());
        if (chinese) {
            // A Chinese character is stored as four stored characters: 中 becomes a stored text of
            // size 4.
            QCOMPARE(stored.size(), storedWord.size() * 4);
            QCOMPARE(library->codec().decodeCharacter(stored), storedWord);
            // Fetched here because only the Chinese branch compares decoded phrases and sentence.
            QFETCH(QString, storedPhrases);
            QFETCH(QString, storedSentence);
            QCOMPARE(library->codec().decodePhrases(saved[Schema::Phrases].toString()), storedPhrases);
            QCOMPARE(library->codec().decodeSentence(saved[Schema::Sentence].toString()), storedSentence);
            // A non-empty stored text must differ from the plain text, which shows it was
            // scrambled.
            if (!storedPhrases.isEmpty())
                QVERIFY(saved[Schema::Phrases].toString() != storedPhrases);  // scrambled
        } else {
            QTEST(stored, "storedWord");
            QTEST(saved[Schema::Phrases].toString(), "storedPhrases");
            QTEST(saved[Schema::Sentence].toString(), "storedSentence");
        }
        // The same record is shown again (the only one), as the library holds it.
        QCOMPARE(test::control<LimitedTextBox>(*editor, "txtWord")->text(), storedWord);
    }

    void saveUnderAFilterOfManyLessonsKeepsThePlace_data()
    {
        QTest::addColumn<QString>("unit");
        QTest::addColumn<QString>("lesson");
        // Unit 0 or -1 over lesson 12, or lesson 全部, each selects records from more than one
        // place.
        QTest::newRow("all units") << "0" << "12";
        QTest::newRow("negative unit") << "-1" << "12";
        QTest::newRow("all lessons") << "1" << "全部";
    }

    void saveUnderAFilterOfManyLessonsKeepsThePlace()
    {
        // Such a filter names no unit or lesson to write: the record keeps its own.
        QFETCH(QString, unit);
        QFETCH(QString, lesson);
        frmDbaCre *editor = editorOn(lesson);
        test::control<QLineEdit>(*editor, "TxtUnit")->setText(unit);
        // Moves to the last record of that wider set before modifying it.
        moves(*editor, QStringLiteral("B"));
        const QString shown = test::control<LimitedTextBox>(*editor, "txtWord")->text();
        click(test::control<QPushButton>(*editor, "cmdModi"));
        typeInto(test::control<LimitedTextBox>(*editor, "txtPron"), QStringLiteral("kept"));
        click(test::control<QPushButton>(*editor, "cmdSave"));
        // Pinyin 'kept' is unique after the save, so exactly one row must carry it.
        const auto saved = library->rows(QStringLiteral("拼音='kept'"));
        QCOMPARE(saved.size(), 1);
        QCOMPARE(library->character(saved.first()), shown);
        // The row keeps a real unit (1 or more) and lesson, not the filter's 0, -1 or 全部.
        QVERIFY(saved.first()[Schema::Unit].toInt() >= 1);
        QVERIFY(saved.first()[Schema::Lesson].toString() != QStringLiteral("全部"));
        QCOMPARE(saved.first()[Schema::Grade].toInt(), 1);
    }

    void saveClearsTheDifficultMark()
    {
        frmDbaCre *editor = editorOn();
        // Last then previous reaches the fourth record, 你. Its fixture row has the 难 mark
        // (Difficult) set to 1.
        moves(*editor, QStringLiteral("BP"));
        QCOMPARE(test::control<LimitedTextBox>(*editor, "txtWord")->text(), QStringLiteral("你"));
        QCOMPARE(library->rows(QStringLiteral("拼音='nǐ'")).first()[Schema::Difficult].toInt(), 1);
        click(test::control<QPushButton>(*editor, "cmdModi"));
        // Saving without typing anything is enough to reset Difficult to 0.
        click(test::control<QPushButton>(*editor, "cmdSave"));
        QCOMPARE(library->rows(QStringLiteral("拼音='nǐ'")).first()[Schema::Difficult].toInt(), 0);
    }

    void deleteRecord_data()
    {
        QTest::addColumn<QString>("lesson");
        QTest::addColumn<QString>("moves");
        QTest::addColumn<bool>("yes");
        QTest::addColumn<int>("left");
        QTest::addColumn<QString>("word");
        QTest::addColumn<QString>("counter");
        QTest::addColumn<QString>("buttons");
        // Answering No keeps all five rows and leaves the window on 地 at " 2/ 5".
        QTest::newRow("answered no") << "1" << "N" << false << 5 << "地" << " 2/ 5" << "TPNBMD";
        QTest::newRow("the only record") << "2" << "" << true << 0 << "" << " 0/ 0" << "------";
        // Deleting the last record shows the new last, 你, at " 4/ 4", with N and B disabled.
        QTest::newRow("the last of five") << "1" << "B" << true << 4 << "你" << " 4/ 4" << "TP--MD";
        // Deleting the second record moves 人 up into position 2, at " 2/ 4".
        QTest::newRow("the second of five") << "1" << "N" << true << 4 << "人" << " 2/ 4" << "TPNBMD";
    }

    void deleteRecord()
    {
        QFETCH(QString, lesson);
        QFETCH(QString, moves);
        QFETCH(bool, yes);
        frmDbaCre *editor = editorOn(lesson);
        TestEditor::moves(*editor, moves);
        const QString shown = test::control<LimitedTextBox>(*editor, "txtWord")->text();
        // Queues the answer for the next message box, which is the confirmation 删除 asks for.
        boxes->answerNext(yes ? MsgResult::Yes : MsgResult::No);
        click(test::control<QPushButton>(*editor, "cmdDel"));

        QCOMPARE(boxes->boxes().size(), 1);
        const MessageBoxRequest &box = boxes->boxes().first();
        QCOMPARE(box.text, QStringLiteral("确实要删除本记录？"));
        QCOMPARE(box.title, QStringLiteral("删除记录"));
        QCOMPARE(box.buttons, MsgButtons::YesNo);
        QCOMPARE(box.icon, MsgIcon::Information);
        // Counts what is left in the editor's filter: grade 1, unit 1 and the lesson.
        const auto left = library->rows(QStringLiteral("年级=1 AND 单元=1 AND 课='%1'").arg(lesson));
        QTEST(int(left.size()), "left");
        bool stillThere = false;
        // Looks for the shown record by its decoded character, since IDs are not compared here.
        for (const auto &record : left)
            stillThere = stillThere || library->character(record) == shown;
        QCOMPARE(stillThere, !yes);
        QTEST(test::control<LimitedTextBox>(*editor, "txtWord")->text(), "word");
        QTEST(test::control<QLabel>(*editor, "LblRecNum")->text(), "counter");
        QTEST(moveButtons(*editor), "buttons");
        // ChangeDba becomes -1 only when a row was really deleted.
        QCOMPARE(editor->ChangeDba, yes ? -1 : 0);
        QVERIFY(browsing(*editor));
    }

    void failedWritesAreReportedAndKeepTheRecord()
    {
        frmDbaCre *editor = editorOn();
        const int before = library->count();
        // The trigger makes every INSERT into word fail with that message, so 新增's write fails
        // inside the library.
        library->db().execute(QStringLiteral(
            "CREATE TRIGGER refuse_insert BEFORE INSERT ON word BEGIN SELECT RAISE(ABORT, 'disk is full'); END"));
        click(test::control<QPushButton>(*editor, "cmdNew"));
        QCOMPARE(boxes->boxes().size(), 1);
        QVERIFY(boxes->boxes().first().text.contains(QStringLiteral("disk is full")));
        QCOMPARE(library->count(), before);
        QVERIFY(browsing(*editor));
        // The window stays on the record it showed before 新增: 天 at " 1/ 5".
        QCOMPARE(test::control<LimitedTextBox>(*editor, "txtWord")->text(), QStringLiteral("天"));
        QCOMPARE(test::control<QLabel>(*editor, "LblRecNum")->text(), QStringLiteral(" 1/ 5"));

        // An update trigger likewise makes 保存 fail. The insert trigger stays, but 修改 only updates.
        library->db().execute(QStringLiteral(
            "CREATE TRIGGER refuse_update BEFORE UPDATE ON word BEGIN SELECT RAISE(ABORT, 'disk is full'); END"));
        click(test::control<QPushButton>(*editor, "cmdModi"));
        typeInto(test::control<LimitedTextBox>(*editor, "txtPron"), QStringLiteral("tiān"));
        // The box of the failed insert is cleared, so the count below covers only the save.
        boxes->clear();
        click(test::control<QPushButton>(*editor, "cmdSave"));
        QCOMPARE(boxes->boxes().size(), 1);
        QVERIFY(boxes->boxes().first().text.contains(QStringLiteral("disk is full")));
        // After a failed save the window stays in editing, with the typed pinyin kept and the
        // row's stored pinyin still "py".
        QVERIFY(editing(*editor));
        QCOMPARE(test::control<LimitedTextBox>(*editor, "txtPron")->text(), QStringLiteral("tiān"));
        QCOMPARE(library->rows(QStringLiteral("课='1'")).first()[Schema::Pinyin].toString(), QStringLiteral("py"));

        // Once the library takes it, the same record is saved.
        library->db().execute(QStringLiteral("DROP TRIGGER refuse_update"));
        // The same edit is saved again without retyping once the update can pass.
        click(test::control<QPushButton>(*editor, "cmdSave"));
        QVERIFY(browsing(*editor));
        QCOMPARE(library->rows(QStringLiteral("课='1'")).first()[Schema::Pinyin].toString(), QStringLiteral("tiān"));
    }

    void closeBoxAfterAddKeepsTheEmptyRecord()
    {
        frmDbaCre *editor = editorOn();
        // Grade 3 has no rows in the fixture, so the filter is empty (" 0/ 0").
        test::control<DropList>(*editor, "cmbLevel")->setText(QStringLiteral("3"));
        QCOMPARE(test::control<QLabel>(*editor, "LblRecNum")->text(), QStringLiteral(" 0/ 0"));
        // Kept so that the study record set can be checked as replaced after the return.
        const auto studySet = state->CardRecordset;
        click(test::control<QPushButton>(*editor, "cmdNew"));
        // Closes the editor with its close box rather than 返回.
        closeWindow(editor);

        // Closing by the box discards the editor, so the feature no longer holds one.
        QCOMPARE(test::control<EditorFeature>(*main, "EditorFeature")->editor(), nullptr);
        // The empty row that 新增 wrote stays in the library: an empty character and Type 0.
        const auto added = library->rows(QStringLiteral("年级=3"));
        QCOMPARE(added.size(), 1);
        QCOMPARE(added.first()[Schema::Character].toString(), QString());
        QCOMPARE(added.first()[Schema::Type].toInt(), 0);
        // The study window was refreshed: every grade of the library, its own
        // selection opened again.
        QStringList grades;
        for (int i = 0; i < test::control<DropList>(*main, "cmbLevel")->entryCount(); ++i)
            grades << test::control<DropList>(*main, "cmbLevel")->entryText(i);
        // Grade 3 now appears in the study window's grade list, which shows it was rebuilt from
        // the changed library.
        QCOMPARE(grades, (QStringList{QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")}));
        QVERIFY(state->CardRecordset != studySet);
        QCOMPARE(test::control<DropList>(*main, "cmbLevel")->text(), QStringLiteral("1"));
        QCOMPARE(test::control<QLabel>(*main, "lblWordCount")->text(), QStringLiteral(" 1/ 5"));
        // The reopened study set must still move: from " 1/ 5" to " 2/ 5".
        QTest::mouseClick(test::control<QPushButton>(*main, "cmdNext"), Qt::LeftButton);
        QCOMPARE(test::control<QLabel>(*main, "lblWordCount")->text(), QStringLiteral(" 2/ 5"));

        // Discarded: the next showing loads the study window's selection again.
        frmDbaCre *again = openEditor();
        QVERIFY(again);
        QCOMPARE(test::control<DropList>(*again, "cmbLevel")->text(), QStringLiteral("1"));
        QCOMPARE(again->ChangeDba, 0);
        QVERIFY(browsing(*again));
    }

    void returnWithoutChangeKeepsTheStudySelection()
    {
        start();
        QTest::mouseClick(test::control<QPushButton>(*main, "cmdNext"), Qt::LeftButton);
        QTest::mouseClick(test::control<QPushButton>(*main, "cmdNext"), Qt::LeftButton);
        QCOMPARE(test::control<QLabel>(*main, "lblWordCount")->text(), QStringLiteral(" 3/ 5"));
        const auto studySet = state->CardRecordset;
        // Switches automatic cycling on, so that opening the editor can be seen switching it off.
        test::control<CheckBox>(*main, "ChkCycleAuto")->setValue(1);
        test::control<QAction>(*main, "mnContent")->trigger();  // the lesson tree window is open
        QVERIFY(test::control<TreeFeature>(*main, "TreeFeature")->window());
        // Kept to check that the same tree window survives the return.
        const auto *tree = test::control<TreeFeature>(*main, "TreeFeature")->window();

        frmDbaCre *editor = openEditor();
        QCOMPARE(test::control<CheckBox>(*main, "ChkCycleAuto")->value(), 0);  // cycling is switched off first
        QVERIFY(!test::control<QTimer>(*main, "TimProg")->isActive());
        test::control<DropList>(*editor, "cmbChapter")->setText(QStringLiteral("12"));
        // The editor's own lesson 12 query and move must not touch the study window's record set.
        moves(*editor, QStringLiteral("N"));
        // The study window's own record set is untouched by the editor's
        // queries, and still moves (as the voice's events may ask meanwhile).
        QCOMPARE(state->CardRecordset, studySet);
        // While the editor is open, the study window still steps its own set from 3/5 to 4/5.
        test::userClick(test::control<QPushButton>(*main, "cmdNext"));
        QCOMPARE(test::control<QLabel>(*main, "lblWordCount")->text(), QStringLiteral(" 4/ 5"));
        // 返回 only hides the editor. The feature still holds the same object afterwards.
        click(test::control<QPushButton>(*editor, "cmdOK"));
        QVERIFY(!editor->isVisible());
        // The window system gives the study window the focus back.
        main->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(main));
        QCOMPARE(test::control<EditorFeature>(*main, "EditorFeature")->editor(), editor);
        QCOMPARE(state->CardRecordset, studySet);
        QCOMPARE(test::control<QLabel>(*main, "lblWordCount")->text(), QStringLiteral(" 4/ 5"));
        QCOMPARE(test::control<TreeFeature>(*main, "TreeFeature")->window(), tree);
        // No change was made, so the tree window is kept and TreeOpen stays -1.
        QCOMPARE(state->TreeOpen, -1);
        QTest::mouseClick(test::control<QPushButton>(*main, "cmdNext"), Qt::LeftButton);
        QCOMPARE(test::control<QLabel>(*main, "lblWordCount")->text(), QStringLiteral(" 5/ 5"));

        // The next showing keeps the editor's own filter, from its first record.
        QCOMPARE(openEditor(), editor);
        QCOMPARE(test::control<DropList>(*editor, "cmbChapter")->text(), QStringLiteral("12"));
        QCOMPARE(test::control<LimitedTextBox>(*editor, "txtWord")->text(), QStringLiteral("十"));
        QCOMPARE(test::control<QLabel>(*editor, "LblRecNum")->text(), QStringLiteral(" 1/ 2"));
    }

    void returnAfterLosingTheStudySelection_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("grades");
        QTest::addColumn<QString>("counter");
        // source is the library text to start from. fixture() is the usual library, whose only
        // grade-2 record is 花.
        QTest::newRow("grade deleted: first grade") << fixture() << "1" << " 1/ 5";
        // A library of one grade-2 row, which becomes empty after the delete.
        QTest::newRow("library emptied") << row(2, 1, QStringLiteral("1"), 2, QStringLiteral("花")) << "" << " 0/ 0";
    }

    void returnAfterLosingTheStudySelection()
    {
        QFETCH(QString, source);
        LessonPlace selection;
        selection.grade = 2;
        start(selection, source);
        QCOMPARE(test::control<QLabel>(*main, "lblWordCount")->text(), QStringLiteral(" 1/ 1"));
        test::control<QAction>(*main, "mnContent")->trigger();  // the lesson tree window is open
        QVERIFY(test::control<TreeFeature>(*main, "TreeFeature")->window());
        frmDbaCre *editor = openEditor();
        QCOMPARE(test::control<LimitedTextBox>(*editor, "txtWord")->text(), QStringLiteral("花"));
        // No answer is queued for this confirmation. The expected rows show the record deleted.
        click(test::control<QPushButton>(*editor, "cmdDel"));
        click(test::control<QPushButton>(*editor, "cmdOK"));

        QVERIFY(!editor->isVisible());
        // The delete set ChangeDba to -1, and after 返回 it reads 0.
        QCOMPARE(editor->ChangeDba, 0);
        QStringList grades;
        for (int i = 0; i < test::control<DropList>(*main, "cmbLevel")->entryCount(); ++i)
            grades << test::control<DropList>(*main, "cmbLevel")->entryText(i);
        // After the grade-2 row is gone the study window falls back to the first grade left. An
        // emptied library leaves no grade and " 0/ 0".
        QTEST(grades.join(u','), "grades");
        QTEST(test::control<QLabel>(*main, "lblWordCount")->text(), "counter");
        // The tree is discarded, to be built from the changed library.
        QCOMPARE(state->TreeOpen, 0);
        QCOMPARE(test::control<TreeFeature>(*main, "TreeFeature")->window(), nullptr);
    }

    void lessonTypedDigitByDigit()
    {
        frmDbaCre *editor = editorOn();
        test::control<DropList>(*editor, "cmbChapter")->setFocus();
        test::control<DropList>(*editor, "cmbChapter")->lineEdit()->selectAll();
        // Clearing the lesson box itself runs a query that finds nothing (" 0/ 0").
        QTest::keyClick(test::control<DropList>(*editor, "cmbChapter"), Qt::Key_Delete);
        QCOMPARE(test::control<QLabel>(*editor, "LblRecNum")->text(), QStringLiteral(" 0/ 0"));
        int queries = 0;
        // The watch is made after the clearing query, so it counts only the queries that the typed
        // digits cause.
        StatementWatch watch(*state->LibraryDb, [&](const QString &sql) {
            queries += sql.startsWith(QStringLiteral("Select *  from Word Where")) ? 1 : 0;
        });
        // Each keystroke runs exactly one query. "1" finds 天.
        QTest::keyClick(test::control<DropList>(*editor, "cmbChapter"), Qt::Key_1);
        QCOMPARE(queries, 1);
        QCOMPARE(test::control<LimitedTextBox>(*editor, "txtWord")->text(), QStringLiteral("天"));
        // "12" (the 1 followed by 2) finds lesson 12, whose first record is 十.
        QTest::keyClick(test::control<DropList>(*editor, "cmbChapter"), Qt::Key_2);
        QCOMPARE(queries, 2);
        QCOMPARE(test::control<LimitedTextBox>(*editor, "txtWord")->text(), QStringLiteral("十"));
        QCOMPARE(test::control<QLabel>(*editor, "LblRecNum")->text(), QStringLiteral(" 1/ 2"));
    }

    void lessonTextIsOnlyAText_data()
    {
        // The fixture's unit-2 rows have lessons named by these very texts. Each must match only
        // its own row, as plain text.
        QTest::addColumn<QString>("lesson");
        QTest::addColumn<QString>("counter");
        QTest::addColumn<QString>("word");
        QTest::newRow("quote") << "a'b" << " 1/ 1" << "甲";
        // The condition text finds only the one row literally named so (" 1/ 1"), not every row.
        QTest::newRow("condition") << "x' Or '1'='1" << " 1/ 1" << "乙";
        // "%" matches only the row named "%" and does not act as a wildcard.
        QTest::newRow("wildcard") << "%" << " 1/ 1" << "丙";
        // A lesson named like a comment or a second statement finds nothing, and the row count
        // stays the same.
        QTest::newRow("comment") << "a' --" << " 0/ 0" << "";
        QTest::newRow("statement") << "'; DELETE FROM word; --" << " 0/ 0" << "";
    }

    void lessonTextIsOnlyAText()
    {
        QFETCH(QString, lesson);
        frmDbaCre *editor = editorOn();
        // Unit 2 is where the fixture holds the rows with these odd lesson names.
        test::control<QLineEdit>(*editor, "TxtUnit")->setText(QStringLiteral("2"));
        const int before = library->count();
        test::control<DropList>(*editor, "cmbChapter")->setFocus();
        test::control<DropList>(*editor, "cmbChapter")->lineEdit()->selectAll();
        // The lesson is typed key by key over the selected text, so each partial text runs its own
        // query too.
        QTest::keyClicks(test::control<DropList>(*editor, "cmbChapter"), lesson);
        QCOMPARE(test::control<DropList>(*editor, "cmbChapter")->text(), lesson);
        QTEST(test::control<QLabel>(*editor, "LblRecNum")->text(), "counter");
        QTEST(test::control<LimitedTextBox>(*editor, "txtWord")->text(), "word");
        QCOMPARE(library->count(), before);
        QVERIFY(boxes->boxes().isEmpty());
    }

    void unitKeyFilter_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("selectAll");
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("result");
        // Digits are appended. Minus is taken only into an empty box or over a selection that
        // replaces everything, so the box can start with a sign.
        QTest::newRow("digit") << "3" << false << int(Qt::Key_4) << "34";
        QTest::newRow("minus after a digit") << "3" << false << int(Qt::Key_Minus) << "3";
        QTest::newRow("plus after a digit") << "3" << false << int(Qt::Key_Plus) << "3";
        QTest::newRow("minus over the selection") << "3" << true << int(Qt::Key_Minus) << "-";
        QTest::newRow("minus into an empty box") << "" << false << int(Qt::Key_Minus) << "-";
        QTest::newRow("letter") << "3" << false << int(Qt::Key_A) << "3";
        QTest::newRow("full stop") << "3" << false << int(Qt::Key_Period) << "3";
        QTest::newRow("comma") << "3" << false << int(Qt::Key_Comma) << "3";
        // Enter is swallowed: the text stays and the window stays open.
        QTest::newRow("enter") << "3" << false << int(Qt::Key_Return) << "3";
        // Backspace still deletes.
        QTest::newRow("backspace") << "3" << false << int(Qt::Key_Backspace) << "";
    }

    void unitKeyFilter()
    {
        QFETCH(QString, text);
        QFETCH(bool, selectAll);
        QFETCH(int, key);
        frmDbaCre *editor = editorOn();
        test::control<QLineEdit>(*editor, "TxtUnit")->setText(text);
        test::control<QLineEdit>(*editor, "TxtUnit")->setFocus();
        // Puts the cursor at the end without selecting, so a key is appended rather than replacing
        // the text.
        test::control<QLineEdit>(*editor, "TxtUnit")->end(false);
        if (selectAll)
            test::control<QLineEdit>(*editor, "TxtUnit")->selectAll();
        QTest::keyClick(test::control<QLineEdit>(*editor, "TxtUnit"), Qt::Key(key));
        QTEST(test::control<QLineEdit>(*editor, "TxtUnit")->text(), "result");
        QVERIFY(editor->isVisible());  // Enter did not leave the window
    }

    void typingInTheUnitRunsTheQuery()
    {
        frmDbaCre *editor = editorOn();
        test::control<QLineEdit>(*editor, "TxtUnit")->setFocus();
        test::control<QLineEdit>(*editor, "TxtUnit")->selectAll();
        // Typing 2 over the selected unit runs the query for unit 2.
        QTest::keyClick(test::control<QLineEdit>(*editor, "TxtUnit"), Qt::Key_2);
        // With unit 2 and lesson a'b the query finds 甲.
        test::control<DropList>(*editor, "cmbChapter")->setText(QStringLiteral("a'b"));
        QCOMPARE(test::control<LimitedTextBox>(*editor, "txtWord")->text(), QStringLiteral("甲"));
        // Changing the unit from 2 to 1 by keys requeries: unit 1 has no lesson a'b, giving " 0/
        // 0".
        QTest::keyClick(test::control<QLineEdit>(*editor, "TxtUnit"), Qt::Key_Backspace);
        QTest::keyClick(test::control<QLineEdit>(*editor, "TxtUnit"), Qt::Key_1);
        QCOMPARE(test::control<QLabel>(*editor, "LblRecNum")->text(), QStringLiteral(" 0/ 0"));
    }

    void hintsFollowTheFocus()
    {
        frmDbaCre *editor = editorOn();
        // The grade list, first in the focus order, has the focus on opening.
        QCOMPARE(QApplication::focusWidget(), test::control<DropList>(*editor, "cmbLevel"));
        QVERIFY(test::control<QLabel>(*editor, "LblNote")->isVisible());
        QCOMPARE(test::control<QLabel>(*editor, "LblNote")->text(), QStringLiteral("    请选择0-6之间的数字。"));
        const QStringList hints = {QStringLiteral("    请选择“上学期”或“下学期”。"),
                                   QStringLiteral("    请输入第几单元（数字）。"),
                                   QStringLiteral("    请选择“表1”或“表2”。表1是要求会认的字，表2是要求会认和写的字。")};
        for (const QString &hint : hints) {
            // Each Tab moves to the next filter box, and LblNote switches to that box's hint.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QVERIFY(test::control<QLabel>(*editor, "LblNote")->isVisible());
            QCOMPARE(test::control<QLabel>(*editor, "LblNote")->text(), hint);
        }
        // From the table box, Tab goes to the Chinese check box, which has no hint, and LblNote
        // hides.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), test::control<CheckBox>(*editor, "ChkWordType"));
        QVERIFY(!test::control<QLabel>(*editor, "LblNote")->isVisible());
        // The lesson box is reached here by setFocus. In the tab order it comes only after 导入课文
        // (see focusOrder).
        test::control<DropList>(*editor, "cmbChapter")->setFocus();
        QCOMPARE(test::control<QLabel>(*editor, "LblNote")->text(),
                 QStringLiteral("     生字如果是识字部分,请选择“识字”；是语文园地部分,请选择“语文园地”；其它则请输入课文的数字(第几课)。"));
        // No filter box can take the focus while editing, so no hint shows.
        click(test::control<QPushButton>(*editor, "cmdModi"));
        // While editing, the filter boxes are disabled and cannot take focus, so no hint shows.
        QVERIFY(!test::control<QLabel>(*editor, "LblNote")->isVisible());
    }

    void focusOrder()
    {
        frmDbaCre *editor = editorOn();
        test::control<DropList>(*editor, "cmbLevel")->setFocus();
        QList<QWidget *> visited = {QApplication::focusWidget()};
        // Nineteen tabs from the grade box visit twenty widgets. The last is the grade box again,
        // which closes the cycle.
        for (int i = 0; i < 19; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            visited << QApplication::focusWidget();
        }
        // 首字, 前一字 (at the first record), 保存, the suggestions (not editing)
        // and 发音检查 (no voice) are disabled.
        const QList<QWidget *> expected = {test::control<DropList>(*editor, "cmbLevel"), test::control<DropList>(*editor, "CmbTerm"), test::control<QLineEdit>(*editor, "TxtUnit"), test::control<DropList>(*editor, "CmbTable"),
                                           test::control<CheckBox>(*editor, "ChkWordType"), test::control<LimitedTextBox>(*editor, "txtWord"), test::control<LimitedTextBox>(*editor, "txtPron"), test::control<LimitedTextBox>(*editor, "txtPhase"),
                                           test::control<LimitedTextBox>(*editor, "txtSentence"), test::control<LimitedTextBox>(*editor, "txtSame"), test::control<QLineEdit>(*editor, "txtReading"), test::control<QPushButton>(*editor, "cmdModi"), test::control<QPushButton>(*editor, "cmdNew"),
                                           test::control<QPushButton>(*editor, "cmdDel"), test::control<QPushButton>(*editor, "cmdNext"), test::control<QPushButton>(*editor, "cmdButtom"), test::control<QPushButton>(*editor, "cmdOK"),
                                           test::control<QPushButton>(*editor, "cmdImportLesson"), test::control<DropList>(*editor, "cmbChapter"), test::control<DropList>(*editor, "cmbLevel")};
        QCOMPARE(visited, expected);
    }

    void lengthLimitsCountCharacters_data()
    {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("kept");
        // The limits are 4 characters for txtWord, 10 for txtPron, 20 for txtSame and 40 for
        // txtPhase.
        QTest::newRow("fifth character") << "txtWord" << "天地人你我" << "天地人你";
        QTest::newRow("eleventh letter") << "txtPron" << "abcdefghijk" << "abcdefghij";
        QTest::newRow("twenty-first character") << "txtSame" << QString(21, QChar(0x4E00)) << QString(20, QChar(0x4E00));
        QTest::newRow("forty-first character") << "txtPhase" << QString(41, u'a') << QString(40, u'a');
        // Each of these is a surrogate pair of two UTF-16 units. Four are kept, which is eight
        // units, because the limit counts characters rather than units.
        QTest::newRow("characters beyond 16 bits count once")
            << "txtWord" << QStringLiteral("𠀀𠀁𠀂𠀃𠀄") << QStringLiteral("𠀀𠀁𠀂𠀃");
    }

    void lengthLimitsCountCharacters()
    {
        QFETCH(QString, box);
        QFETCH(QString, typed);
        frmDbaCre *editor = editorOn();
        click(test::control<QPushButton>(*editor, "cmdModi"));
        // The box is looked up by the row's name, so one test covers all four limits.
        auto *target = editor->findChild<LimitedTextBox *>(box);
        QVERIFY(target);
        typeInto(target, typed);
        QTEST(target->text(), "kept");
        // Pasting is held to the same limit.
        target->selectAll();
        QApplication::clipboard()->setText(typed);
        // The paste replaces the selected text and is cut to the same length as the typing.
        target->paste();
        QTEST(target->text(), "kept");
    }

    // The 读音 box shows the reading the voice will use for the record's
    // phrases and sentence; a correction is saved as a reviewed reading in the
    // library (a new table; the fixture library has none) and read from then
    // on, a part equal to the program's own reading is not stored, and a part
    // that does not fit its text is refused before anything is saved.
    void readingIsShownAndCorrected()
    {
        frmDbaCre *editor = editorOn();
        // The reading shows the phrase reading, then ‖, then the sentence reading, and is
        // read-only while browsing.
        QCOMPARE(test::control<QLineEdit>(*editor, "txtReading")->text(), QStringLiteral("tiān zì ‖ tiān shì jù zi。"));
        QVERIFY(test::control<QLineEdit>(*editor, "txtReading")->isReadOnly());
        // The fixture library holds no reviewed readings before the correction.
        QVERIFY(ReviewedReadings::load(library->db()).isEmpty());
        // Shown from its start, in the pinyin face (where ǎ and ǔ stand apart),
        // on every record shown.
        for (int shown = 0; shown < 2; ++shown) {
            QCOMPARE(test::control<QLineEdit>(*editor, "txtReading")->cursorPosition(), 0);
            QCOMPARE(QFontInfo(test::control<QLineEdit>(*editor, "txtReading")->font()).family(),
                     QString::fromLatin1(CardRenderer::PinyinFamily));
            moves(*editor, QStringLiteral("N"));
        }
        // Back to the first record (天) before editing.
        moves(*editor, QStringLiteral("T"));

        click(test::control<QPushButton>(*editor, "cmdModi"));
        QVERIFY(!test::control<QLineEdit>(*editor, "txtReading")->isReadOnly());
        test::control<QLineEdit>(*editor, "txtReading")->setFocus();
        test::control<QLineEdit>(*editor, "txtReading")->selectAll();
        type(test::control<QLineEdit>(*editor, "txtReading"), QStringLiteral("tiān ‖ tiān shì jù zǐ。"));
        click(test::control<QPushButton>(*editor, "cmdSave"));
        // The phrase part "tiān" gives one syllable for the two characters 天字. It is refused with
        // one box, and the window stays editing with nothing stored.
        QCOMPARE(boxes->boxes().size(), 1);  // one syllable for two characters
        QVERIFY(editing(*editor));
        QVERIFY(ReviewedReadings::load(library->db()).isEmpty());

        test::control<QLineEdit>(*editor, "txtReading")->setFocus();
        test::control<QLineEdit>(*editor, "txtReading")->selectAll();
        // The phrase part now equals the program's own reading, so only the sentence, with zǐ in
        // place of zi, is stored.
        type(test::control<QLineEdit>(*editor, "txtReading"), QStringLiteral("tiān zì ‖ tiān shì jù zǐ。"));
        click(test::control<QPushButton>(*editor, "cmdSave"));
        QVERIFY(browsing(*editor));
        const QHash<QString, QString> stored = ReviewedReadings::load(library->db());
        QCOMPARE(stored, (QHash<QString, QString>{{QStringLiteral("天是句子。"), QStringLiteral("tiān shì jù zǐ。")}}));
        const QString sentence = QStringLiteral("天是句子。");
        // The shared reader now reads the sentence with the reviewed reading.
        QCOMPARE(TextReader::line(sentence, TextReader::shared().read(sentence), true), QStringLiteral("tiān shì jù zǐ。"));
        // Empties the shared reader's reviewed readings, so later tests do not pick up this
        // correction.
        TextReader::shared().setReviewed({});
    }
};

// Builds the application and runs every private slot in order, with each _data slot feeding its
// test. The moc include is needed because Q_OBJECT is declared in this .cpp.
QTEST_MAIN(TestEditor)
#include "test_editor.moc"
