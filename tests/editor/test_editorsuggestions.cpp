// The library editor's suggestions and its 导入生字 window, driven through
// the windows on fixture libraries; what is stored is read through a
// connection of its own.

#include "EditorFixture.h"

#include "editor/LessonImport.h"
#include "library/SourceTable.h"
#include "reading/TextReader.h"
#include "ui/editor/EditorSuggestions.h"
#include "ui/editor/frmImport.h"

#include <QComboBox>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QTableWidget>

namespace {

QString text(const char *utf8) { return QString::fromUtf8(utf8); }

// Lesson 1 of grade 1: 天 and 地 in table 2, 长 read zhǎng in table 1;
// lesson 2: 山.
QString suggestFixture()
{
    return row(1, 1, QStringLiteral("1"), 2, text("天"), text("tiān")) + row(1, 1, QStringLiteral("1"), 2, text("地"), text("dì"))
           + row(1, 1, QStringLiteral("1"), 1, text("长"), text("zhǎng"))
           + row(1, 1, QStringLiteral("2"), 2, text("山"), text("shān"));
}

QStringList entries(const QListWidget *list, bool tickedOnly = false)
{
    QStringList values;
    for (int i = 0; i < list->count(); ++i) {
        if (!tickedOnly || list->item(i)->checkState() == Qt::Checked)
            values.append(list->item(i)->data(Qt::UserRole).toString());
    }
    return values;
}

// The syllable the text reader gives character inside phrase.
QString readingIn(const QString &phrase, const QString &character)
{
    for (const ReadSyllable &s : TextReader().read(phrase)) {
        if (phrase.mid(s.start, s.end - s.start) == character)
            return s.pinyin;
    }
    return QString();
}

constexpr int PrepareTimeout = 120000;  // the first preparation reads the dictionary (slow under the sanitizer)

}  // namespace

class TestEditorSuggestions : public EditorTestBase {
    Q_OBJECT

    frmDbaCre *editorFor(const QString &lesson)
    {
        LessonPlace selection;
        selection.lesson = lesson;
        start(selection, suggestFixture());
        return openEditor();
    }

    // 增加 on the editor, once the suggestions are prepared.
    bool addRecord(frmDbaCre *editor)
    {
        click(test::control<QPushButton>(*editor, "cmdNew"));
        return QTest::qWaitFor([editor] { return test::control<EditorSuggestions>(*editor, "fraSuggest")->ready(); }, PrepareTimeout);
    }

    frmImport *openImport(frmDbaCre *editor)
    {
        click(test::control<QPushButton>(*editor, "cmdImportLesson"));
        return editor->findChild<frmImport *>(QStringLiteral("frmImport"));
    }

    static void preview(frmImport *window, const QString &pasted)
    {
        test::control<QPlainTextEdit>(*window, "txtImportPaste")->setPlainText(pasted);
        click(test::control<QPushButton>(*window, "cmdImportPreview"));
        QVERIFY(QTest::qWaitFor([window] { return !window->busy(); }, PrepareTimeout));
    }

    static QString column(const QTableWidget *table, int column)
    {
        QString values;
        for (int row = 0; row < table->rowCount(); ++row)
            values += table->item(row, column)->text();
        return values;
    }

private Q_SLOTS:
    void typedCharacterIsOfferedAndAcceptedIntoTheBoxes()
    {
        frmDbaCre *editor = editorFor(QStringLiteral("2"));
        QVERIFY(addRecord(editor));
        auto *reading = test::control<QComboBox>(*editor, "cmbSuggestReading");
        auto *phrases = test::control<QListWidget>(*editor, "lstSuggestPhrases");
        auto *similar = test::control<QListWidget>(*editor, "lstSuggestSimilar");
        auto *accept = test::control<QPushButton>(*editor, "cmdSuggestAccept");
        QVERIFY(!accept->isEnabled());
        test::control<CheckBox>(*editor, "ChkWordType")->setValue(0);

        typeInto(test::control<LimitedTextBox>(*editor, "txtWord"), text("清"));
        QCOMPARE(test::control<EditorSuggestions>(*editor, "fraSuggest")->character(), text("清"));
        QCOMPARE(test::control<CheckBox>(*editor, "ChkWordType")->value(), 1);
        QCOMPARE(reading->currentText(), text("qīng"));
        QVERIFY(phrases->count() >= 2);
        for (const QString &phrase : entries(phrases))
            QCOMPARE(readingIn(phrase, text("清")), QStringLiteral("qing1"));
        // Each look-alike says how it is alike; two are alike in shape (青).
        QVERIFY(similar->count() >= 2);
        for (int i = 0; i < similar->count(); ++i)
            QVERIFY(QStringList({text("形近"), text("同音"), text("近音")}).contains(similar->item(i)->text().right(2)));
        QVERIFY(similar->item(1)->text().endsWith(text("形近")));
        QCOMPARE(test::control<LimitedTextBox>(*editor, "txtPron")->text(), QString());  // nothing is filled before 采用建议

        // The teacher leaves out the first phrase; 采用建议 fills the boxes.
        phrases->item(0)->setCheckState(Qt::Unchecked);
        const QStringList keptPhrases = entries(phrases, true);
        click(accept);
        QCOMPARE(test::control<LimitedTextBox>(*editor, "txtWord")->text(), text("清"));
        QCOMPARE(test::control<LimitedTextBox>(*editor, "txtPron")->text(), text("qīng"));
        QCOMPARE(test::control<LimitedTextBox>(*editor, "txtPhase")->text(), keptPhrases.join(text("，")));
        QCOMPARE(test::control<LimitedTextBox>(*editor, "txtSame")->text(), entries(similar).join(text("，")));
        QCOMPARE(test::control<LimitedTextBox>(*editor, "txtSentence")->text(), QString());  // no sentence is made up

        // Nothing is stored before 保存; the teacher's change is.
        const QString added = QStringLiteral("课='2' AND 拼音=''");
        QCOMPARE(library->count(added), 1);
        typeInto(test::control<LimitedTextBox>(*editor, "txtSentence"), text("水很清。"));
        click(test::control<QPushButton>(*editor, "cmdSave"));
        const QList<SourceRecord> stored = SourceTable::load(library->db(), library->codec());
        const auto saved = std::find_if(stored.cbegin(), stored.cend(),
                                        [](const SourceRecord &r) { return r.character == text("清"); });
        QVERIFY(saved != stored.cend());
        QCOMPARE(saved->pinyin, text("qīng"));
        QCOMPARE(saved->phrases, keptPhrases.join(text("，")));
        QCOMPARE(saved->sentence, text("水很清。"));
        QCOMPARE(saved->type, 1);
        QVERIFY(!accept->isEnabled());  // no longer editing
    }

    void readingOfTheLessonLeadsAndChangingItRefreshesThePhrases()
    {
        // Lesson 1 already gives 长 as zhǎng (its table 1).
        frmDbaCre *editor = editorFor(QStringLiteral("1"));
        QVERIFY(addRecord(editor));
        auto *reading = test::control<QComboBox>(*editor, "cmbSuggestReading");
        auto *phrases = test::control<QListWidget>(*editor, "lstSuggestPhrases");
        typeInto(test::control<LimitedTextBox>(*editor, "txtWord"), text("长"));
        QCOMPARE(reading->currentText(), text("zhǎng"));
        QVERIFY(reading->findText(text("cháng")) > 0);
        QVERIFY(phrases->count() > 0);
        for (const QString &phrase : entries(phrases))
            QCOMPARE(readingIn(phrase, text("长")), QStringLiteral("zhang3"));

        // Another reading chosen in the list.
        reading->setCurrentIndex(reading->findText(text("cháng")));
        Q_EMIT reading->activated(reading->currentIndex());
        QVERIFY(phrases->count() > 0);
        for (const QString &phrase : entries(phrases))
            QCOMPARE(readingIn(phrase, text("长")), QStringLiteral("chang2"));

        // ... or typed in the 拼音 box.
        typeInto(test::control<LimitedTextBox>(*editor, "txtPron"), text("zhǎng"));
        QCOMPARE(reading->currentText(), text("zhǎng"));
        QCOMPARE(readingIn(entries(phrases).value(0), text("长")), QStringLiteral("zhang3"));

        // The library's sentence for 长 reads it cháng: not offered for zhǎng.
        // A sentence typed first stays.
        click(test::control<QPushButton>(*editor, "cmdSuggestAccept"));
        QCOMPARE(test::control<LimitedTextBox>(*editor, "txtSentence")->text(), QString());
        QCOMPARE(test::control<LimitedTextBox>(*editor, "txtPron")->text(), text("zhǎng"));
        typeInto(test::control<LimitedTextBox>(*editor, "txtSentence"), text("我长高了。"));
        click(test::control<QPushButton>(*editor, "cmdSuggestAccept"));
        QCOMPARE(test::control<LimitedTextBox>(*editor, "txtSentence")->text(), text("我长高了。"));
    }

    void onlyOneChineseCharacterWhileEditingIsOffered()
    {
        frmDbaCre *editor = editorFor(QStringLiteral("1"));
        auto *accept = test::control<QPushButton>(*editor, "cmdSuggestAccept");
        QCOMPARE(test::control<LimitedTextBox>(*editor, "txtWord")->text(), text("天"));
        QCOMPARE(test::control<EditorSuggestions>(*editor, "fraSuggest")->character(), QString());  // browsing: no offer

        // 修改 offers the record's own character.
        click(test::control<QPushButton>(*editor, "cmdModi"));
        QVERIFY(QTest::qWaitFor([editor] { return test::control<EditorSuggestions>(*editor, "fraSuggest")->ready(); }, PrepareTimeout));
        QCOMPARE(test::control<EditorSuggestions>(*editor, "fraSuggest")->character(), text("天"));
        QVERIFY(accept->isEnabled());

        for (const QString &typed : {QStringLiteral("AB"), text("天地"), QStringLiteral(" "), QString()}) {
            typeInto(test::control<LimitedTextBox>(*editor, "txtWord"), typed);
            QCOMPARE(test::control<EditorSuggestions>(*editor, "fraSuggest")->character(), QString());
            QVERIFY2(!accept->isEnabled(), qPrintable(typed));
        }
        typeInto(test::control<LimitedTextBox>(*editor, "txtWord"), text("地"));
        QCOMPARE(test::control<QComboBox>(*editor, "cmbSuggestReading")->currentText(), text("dì"));
        click(test::control<QPushButton>(*editor, "cmdSave"));
        QCOMPARE(test::control<EditorSuggestions>(*editor, "fraSuggest")->character(), QString());
        QVERIFY(!accept->isEnabled());
    }

    void importPaste_data()
    {
        QTest::addColumn<QString>("pasted");
        QTest::addColumn<QString>("characters");  // the preview's rows
        QTest::addColumn<QString>("message");     // a box refusing the paste, or empty
        QTest::addColumn<QString>("note");        // a part of the preview's note, or empty
        QTest::newRow("blanks and punctuation") << text(" 清　晴，睛、\n请;\t“情”") << text("清晴睛请情") << QString() << QString();
        QTest::newRow("repeated character") << text("清 晴 清 清") << text("清晴") << QString() << text("重复的字只导入一次：清");
        QTest::newRow("not Chinese") << text("清 a 晴 3") << QString() << text("不是汉字：a 3") << QString();
        QTest::newRow("empty") << QString() << QString() << text("没有可导入的生字") << QString();
        QTest::newRow("blanks only") << text(" ，\n ") << QString() << text("没有可导入的生字") << QString();
        QTest::newRow("already in the lesson table") << text("天清") << text("清") << QString() << text("本课该表已有，不再导入：天");
        QTest::newRow("several readings") << text("长清") << text("长清") << QString() << text("多音字，导入后请检查读音：长");
    }

    void importPaste()
    {
        QFETCH(QString, pasted);
        QFETCH(QString, characters);
        QFETCH(QString, message);
        QFETCH(QString, note);
        frmDbaCre *editor = editorFor(QStringLiteral("1"));
        frmImport *window = openImport(editor);
        QVERIFY(window);
        QCOMPARE(test::control<DropList>(*window, "cmbImportLesson")->text(), QStringLiteral("1"));
        QCOMPARE(test::control<DropList>(*window, "cmbImportTable")->text(), text("表2"));
        const int before = library->count();
        preview(window, pasted);
        auto *table = test::control<QTableWidget>(*window, "tblImportPreview");
        QCOMPARE(column(table, 0), characters);
        if (message.isEmpty()) {
            QVERIFY(boxes->boxes().isEmpty());
        } else {
            QCOMPARE(boxes->boxes().size(), 1);
            QVERIFY2(boxes->boxes().first().text.contains(message), qPrintable(boxes->boxes().first().text));
        }
        QVERIFY(test::control<QLabel>(*window, "lblImportNote")->text().contains(note));
        QCOMPARE(test::control<QPushButton>(*window, "cmdImportOK")->isEnabled(), !characters.isEmpty());
        QCOMPARE(library->count(), before);  // a preview stores nothing
    }

    void importAddsTheLessonAtOnceAndTheEditorShowsIt()
    {
        frmDbaCre *editor = editorFor(QStringLiteral("1"));
        frmImport *window = openImport(editor);
        QVERIFY(window);
        test::control<DropList>(*window, "cmbImportGrade")->setText(QStringLiteral("2"));
        test::control<DropList>(*window, "cmbImportTerm")->setText(text("下学期"));
        test::control<QLineEdit>(*window, "txtImportUnit")->setText(QStringLiteral("3"));
        test::control<DropList>(*window, "cmbImportLesson")->setText(QStringLiteral("5"));
        test::control<DropList>(*window, "cmbImportTable")->setText(text("表1"));

        // The preview is made off the window thread, its progress shown.
        test::control<QPlainTextEdit>(*window, "txtImportPaste")->setPlainText(text("长清晴"));
        auto *previewButton = test::control<QPushButton>(*window, "cmdImportPreview");
        previewButton->click();
        QVERIFY(window->busy());
        QVERIFY(test::control<QProgressBar>(*window, "prgImport")->isVisible());
        QVERIFY(!previewButton->isEnabled());
        QVERIFY(QTest::qWaitFor([window] { return !window->busy(); }, PrepareTimeout));
        QVERIFY(!test::control<QProgressBar>(*window, "prgImport")->isVisible());
        auto *table = test::control<QTableWidget>(*window, "tblImportPreview");
        QCOMPARE(column(table, 0), text("长清晴"));
        QCOMPARE(table->item(0, 5)->text(), text("多音字，请检查读音"));
        QCOMPARE(table->item(1, 1)->text(), text("qīng"));
        QVERIFY(!table->item(1, 2)->text().isEmpty());
        QVERIFY(!table->item(1, 4)->text().isEmpty());  // a reviewed sentence of the shipped libraries
        QVERIFY(!table->item(1, 5)->text().contains(text("程序生成")));

        // A changed paste needs a new preview before 导入.
        auto *importButton = test::control<QPushButton>(*window, "cmdImportOK");
        test::control<QPlainTextEdit>(*window, "txtImportPaste")->setPlainText(text("长清晴睛"));
        QVERIFY(!importButton->isEnabled());
        preview(window, text("长清晴睛"));
        click(importButton);

        QCOMPARE(boxes->boxes().size(), 1);
        QVERIFY(boxes->boxes().first().text.contains(text("已导入 4 个生字：长清晴睛")));
        QVERIFY(boxes->boxes().first().text.contains(text("多音字，请检查读音：长")));
        QCOMPARE(boxes->boxes().first().icon, MsgIcon::Information);  // a success, with a note
        QVERIFY(QTest::qWaitFor([editor] { return !editor->findChild<frmImport *>(); }));
        const QList<QVariantMap> rows = library->rows(QStringLiteral("年级=2 AND 学期=2 AND 单元=3 AND 课='5' AND 表12=1"));
        QCOMPARE(rows.size(), 4);
        QString stored;
        for (const QVariantMap &r : rows)
            stored += library->character(r);
        QCOMPARE(stored, text("长清晴睛"));
        QCOMPARE(rows.at(1)[Schema::Pinyin].toString(), text("qīng"));
        QVERIFY(library->codec().decodePhrases(rows.at(1)[Schema::Phrases].toString()).contains(text("清")));

        // The editor shows the imported lesson.
        QCOMPARE(test::control<DropList>(*editor, "cmbLevel")->text(), QStringLiteral("2"));
        QCOMPARE(test::control<DropList>(*editor, "CmbTerm")->text(), text("下学期"));
        QCOMPARE(test::control<DropList>(*editor, "cmbChapter")->text(), QStringLiteral("5"));
        QCOMPARE(test::control<DropList>(*editor, "CmbTable")->text(), text("表1"));
        QCOMPARE(test::control<QLabel>(*editor, "LblRecNum")->text(), QStringLiteral(" 1/ 4"));
        QCOMPARE(test::control<LimitedTextBox>(*editor, "txtWord")->text(), text("长"));
        QCOMPARE(editor->ChangeDba, std::int16_t(-1));

        // The same lesson again: all refused, nothing to import.
        window = openImport(editor);
        preview(window, text("长清"));
        table = test::control<QTableWidget>(*window, "tblImportPreview");
        QCOMPARE(table->rowCount(), 0);
        QVERIFY(!test::control<QPushButton>(*window, "cmdImportOK")->isEnabled());
        QCOMPARE(library->count(QStringLiteral("年级=2")), 4);
    }

    void textDecidesAndMadeSentencesAreMarked()
    {
        frmDbaCre *editor = editorFor(QStringLiteral("1"));
        frmImport *window = openImport(editor);
        QVERIFY(window);
        test::control<QLineEdit>(*window, "txtImportTitle")->setText(text("长大了"));
        test::control<QPlainTextEdit>(*window, "txtImportText")->setPlainText(text("妹妹长大了，她收到了好消息。"));
        preview(window, text("长讯"));
        auto *table = test::control<QTableWidget>(*window, "tblImportPreview");
        QCOMPARE(column(table, 0), text("长讯"));
        // The text reads 长 zhǎng: no review of the reading.
        QCOMPARE(table->item(0, 1)->text(), text("zhǎng"));
        QVERIFY2(table->item(0, 2)->text().startsWith(text("长大")), qPrintable(table->item(0, 2)->text()));
        QVERIFY(!table->item(0, 5)->text().contains(text("多音字")));
        // 讯 has no reviewed sentence anywhere: the program makes one and says so.
        QVERIFY(table->item(1, 4)->text().contains(table->item(1, 2)->text().section(text("，"), 0, 0)));
        QCOMPARE(table->item(1, 5)->text(), text("造句是程序生成的，请看一看"));
        QCOMPARE(table->item(1, 4)->toolTip(), text("造句是程序生成的，请看一看"));
        // Each row is marked as the preview says, no more.
        QCOMPARE(table->item(0, 4)->toolTip().isEmpty(), !window->preview().madeSentences.contains(text("长")));
        QCOMPARE(table->item(0, 5)->text().contains(text("程序生成")), window->preview().madeSentences.contains(text("长")));
        const QString note = test::control<QLabel>(*window, "lblImportNote")->text();
        const QString made = window->preview().madeSentences.join(QString());
        QVERIFY2(made.endsWith(text("讯")), qPrintable(made));
        QVERIFY2(note.contains(text("这些字的造句是程序生成的，请看一看：") + made), qPrintable(note));
        QVERIFY2(note.contains(text("课题：长大了")), qPrintable(note));

        click(test::control<QPushButton>(*window, "cmdImportOK"));
        QCOMPARE(boxes->boxes().size(), 1);
        QVERIFY(boxes->boxes().first().text.contains(text("造句由程序生成，请看一看：") + made));
    }

    void closingWhilePreparingStopsTheWork()
    {
        frmDbaCre *editor = editorFor(QStringLiteral("1"));
        frmImport *window = openImport(editor);
        test::control<QPlainTextEdit>(*window, "txtImportPaste")->setPlainText(text("清晴睛请情"));
        test::control<QPushButton>(*window, "cmdImportPreview")->click();
        QVERIFY(window->busy());
        window->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!editor->findChild<frmImport *>());
        QVERIFY(test::control<QPushButton>(*editor, "cmdImportLesson")->isEnabled());
        QTest::qWait(50);  // no late report reaches the closed window
        QVERIFY(boxes->boxes().isEmpty());
    }
};

QTEST_MAIN(TestEditorSuggestions)
#include "test_editorsuggestions.moc"
