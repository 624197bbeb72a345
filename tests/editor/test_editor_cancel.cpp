// Leaving an addition or a change without saving (取  消 and Esc), the refusal
// to save a record without a character, and tone numbers typed in the pinyin
// box.

#include "EditorFixture.h"

class TestEditorCancel : public EditorTestBase {
    Q_OBJECT

private Q_SLOTS:
    void cancelLeavesTheLibraryAsItWas_data()
    {
        QTest::addColumn<bool>("byEsc");
        QTest::newRow("取消") << false;
        QTest::newRow("Esc") << true;
    }

    void cancelLeavesTheLibraryAsItWas()
    {
        QFETCH(bool, byEsc);
        frmDbaCre *editor = editorOn();
        const auto leave = [&] {
            if (byEsc)
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
            else
                click(test::control<QPushButton>(*editor, "cmdCancel"));
        };
        QVERIFY(!test::control<QPushButton>(*editor, "cmdCancel")->isVisible());
        const auto before = library->rows();
        const QString counter = test::control<QLabel>(*editor, "LblRecNum")->text();

        // After 增加 the added record goes again.
        click(test::control<QPushButton>(*editor, "cmdNew"));
        QCOMPARE(library->count(), before.size() + 1);
        QVERIFY(test::control<QPushButton>(*editor, "cmdCancel")->isVisible());
        type(test::control<LimitedTextBox>(*editor, "txtWord"), QStringLiteral("山"));
        leave();
        QCOMPARE(library->rows(), before);
        QVERIFY(browsing(*editor));
        QVERIFY(!test::control<QPushButton>(*editor, "cmdCancel")->isVisible());
        QCOMPARE(test::control<QLabel>(*editor, "LblRecNum")->text(), counter);
        QVERIFY(editor->isVisible());

        // After 修改 the record is shown as stored.
        const QString stored = test::control<LimitedTextBox>(*editor, "txtWord")->text();
        click(test::control<QPushButton>(*editor, "cmdModi"));
        typeInto(test::control<LimitedTextBox>(*editor, "txtWord"), QStringLiteral("水"));
        leave();
        QCOMPARE(test::control<LimitedTextBox>(*editor, "txtWord")->text(), stored);
        QCOMPARE(library->rows(), before);
        QVERIFY(browsing(*editor));

        // Not editing, Esc leaves the window open.
        QTest::keyClick(editor, Qt::Key_Escape);
        QVERIFY(editor->isVisible());
        QCOMPARE(boxes->boxes().size(), 0);
    }

    void saveRefusesAnEmptyCharacter()
    {
        frmDbaCre *editor = editorOn();
        const int before = library->count();
        click(test::control<QPushButton>(*editor, "cmdNew"));
        typeInto(test::control<LimitedTextBox>(*editor, "txtPron"), QStringLiteral("shān"));
        click(test::control<QPushButton>(*editor, "cmdSave"));
        QCOMPARE(boxes->boxes().size(), 1);
        QVERIFY(boxes->boxes().first().text.contains(QStringLiteral("生字")));
        QVERIFY(editing(*editor));
        QCOMPARE(test::control<LimitedTextBox>(*editor, "txtPron")->text(), QStringLiteral("shān"));  // what was typed stays
        // The record 增加 added stays empty until it is filled in, or cancelled.
        click(test::control<QPushButton>(*editor, "cmdCancel"));
        QCOMPARE(library->count(), before);
    }

    void toneNumbersBecomeMarksWhenThePinyinBoxIsLeft()
    {
        frmDbaCre *editor = editorOn();
        QVERIFY(test::control<LimitedTextBox>(*editor, "txtPron")->toolTip().contains(QStringLiteral("cai3")));
        click(test::control<QPushButton>(*editor, "cmdNew"));
        type(test::control<LimitedTextBox>(*editor, "txtWord"), QStringLiteral("菜"));
        typeInto(test::control<LimitedTextBox>(*editor, "txtPron"), QStringLiteral("cai4"));
        QCOMPARE(test::control<LimitedTextBox>(*editor, "txtPron")->text(), QStringLiteral("cai4"));  // unchanged while typing
        QTest::mouseClick(test::control<LimitedTextBox>(*editor, "txtPhase")->viewport(), Qt::LeftButton);  // on to the next box
        QCOMPARE(test::control<LimitedTextBox>(*editor, "txtPron")->text(), QStringLiteral("cài"));
        typeInto(test::control<LimitedTextBox>(*editor, "txtPron"), QStringLiteral("lv4"));
        click(test::control<QPushButton>(*editor, "cmdSave"));  // leaving the box by a click converts as well
        const QVariantMap saved = library->rows().last();
        QCOMPARE(saved[Schema::Pinyin].toString(), QStringLiteral("lǜ"));
    }
};

QTEST_MAIN(TestEditorCancel)
#include "test_editor_cancel.moc"
