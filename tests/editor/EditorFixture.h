// The library editor's test harness: the study window's fixture on a small
// library, its editor shown without blocking, and the library file read
// through a connection of its own.

#pragma once

#include "ui/app/CheckBox.h"
#include "ui/app/DropList.h"
#include "app/MdlVar.h"
#include "ui/app/Windows.h"
#include "ui/editor/EditorSuggestions.h"
#include "ui/editor/LimitedTextBox.h"
#include "ui/editor/frmDbaCre.h"
#include "library/Database.h"
#include "library/FieldCodec.h"
#include "library/LibraryKeys.h"
#include "library/MdlDba.h"
#include "library/Schema.h"
#include "StudyFixture.h"
#include "support/TestSupport.h"
#include "ui/editor/EditorFeature.h"

#include <QClipboard>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

#include <sqlcipher/sqlite3.h>

#include <functional>
#include <memory>

using namespace zilumo;

inline QString row(int grade, int unit, const QString &lesson, int table, const QString &character,
                   const QString &pinyin = QStringLiteral("py"), int type = 1, int difficult = 0)
{
    return QStringList{QString::number(grade), QStringLiteral("1"), QString::number(unit), lesson,
                       QString::number(table), character, pinyin, character + QStringLiteral("字"),
                       character + QStringLiteral("是句子。"), QStringLiteral("相"), QString::number(type),
                       QString::number(difficult)}
               .join(u'\t')
           + u'\n';
}

// Grade 1, first term. Lesson "1" of unit 1 holds five records of table 2,
// the fourth marked difficult; lesson "2" one; lesson "12" two; lesson "3" a
// pinyin record (Type 2) and a plain one (Type 0); lesson "识字" one of table
// 1; grade 2 one; unit 2 lessons whose texts hold quotes.
inline QString fixture()
{
    QString text;
    for (const QString &c : {QStringLiteral("天"), QStringLiteral("地"), QStringLiteral("人")})
        text += row(1, 1, QStringLiteral("1"), 2, c);
    text += row(1, 1, QStringLiteral("1"), 2, QStringLiteral("你"), QStringLiteral("nǐ"), 1, 1);
    text += row(1, 1, QStringLiteral("1"), 2, QStringLiteral("我"));
    text += row(1, 1, QStringLiteral("2"), 2, QStringLiteral("山"));
    text += row(1, 1, QStringLiteral("12"), 2, QStringLiteral("十"));
    text += row(1, 1, QStringLiteral("12"), 2, QStringLiteral("千"));
    text += row(1, 1, QStringLiteral("3"), 2, QStringLiteral("ā"), QStringLiteral("a"), 2);
    text += row(1, 1, QStringLiteral("3"), 2, QStringLiteral("AB"), QStringLiteral("ab"), 0);
    text += row(1, 1, QStringLiteral("识字"), 1, QStringLiteral("口"));
    text += row(2, 1, QStringLiteral("1"), 2, QStringLiteral("花"));
    text += row(1, 2, QStringLiteral("a'b"), 2, QStringLiteral("甲"));
    text += row(1, 2, QStringLiteral("x' Or '1'='1"), 2, QStringLiteral("乙"));
    text += row(1, 2, QStringLiteral("%"), 2, QStringLiteral("丙"));
    return text;
}

// The library file read through a connection of its own.
class LibraryFile {
public:
    explicit LibraryFile(const QString &folder)
        : m_keys(LibraryKeys::load(QDir(folder).filePath(KeyFileName))), m_codec(m_keys),
          m_db(Database::open(QDir(folder).filePath(LibraryFileName), m_keys.password))
    {
    }

    // The records matching a condition, in ID order, fields by name as stored.
    QList<QVariantMap> rows(const QString &condition = QStringLiteral("1=1")) const
    {
        QList<QVariantMap> result;
        auto set = m_db->openRecordset(QStringLiteral("SELECT * FROM word WHERE %1 ORDER BY ID").arg(condition));
        for (int i = 0; i < set->recordCount(); ++i) {
            set->setAbsolutePosition(i);
            QVariantMap record;
            for (const QString &field : set->fieldNames())
                record[field] = set->field(field);
            result << record;
        }
        return result;
    }
    int count(const QString &condition = QStringLiteral("1=1")) const { return int(rows(condition).size()); }
    // The character of a record as the program reads it.
    QString character(const QVariantMap &record) const
    {
        const QString stored = record[Schema::Character].toString();
        return record[Schema::Type].toInt() == 1 ? m_codec.decodeCharacter(stored) : stored;
    }
    const FieldCodec &codec() const { return m_codec; }
    Database &db() { return *m_db; }

private:
    LibraryKeys m_keys;
    FieldCodec m_codec;
    std::shared_ptr<Database> m_db;
};

// Hands every statement run on a connection to a function, while it lives.
class StatementWatch {
public:
    StatementWatch(Database &db, std::function<void(const QString &)> seen) : m_db(db), m_seen(std::move(seen))
    {
        sqlite3_trace_v2(m_db.handle(), SQLITE_TRACE_STMT, &StatementWatch::trace, this);
    }
    ~StatementWatch() { sqlite3_trace_v2(m_db.handle(), 0, nullptr, nullptr); }
    StatementWatch(const StatementWatch &) = delete;
    StatementWatch &operator=(const StatementWatch &) = delete;

private:
    static int trace(unsigned, void *context, void *, void *sql)
    {
        static_cast<StatementWatch *>(context)->m_seen(QString::fromUtf8(static_cast<const char *>(sql)));
        return 0;
    }
    Database &m_db;
    std::function<void(const QString &)> m_seen;
};

class EditorTestBase : public QObject {
    Q_OBJECT

protected:
    std::unique_ptr<test::StudyWindow> study;
    // The parts of the study window's fixture the tests use.
    test::ProgramFolder *folder = nullptr;
    MdlVar *state = nullptr;
    QWidget *main = nullptr;  // the study window
    test::MessageBoxRecorder *boxes = nullptr;
    std::unique_ptr<LibraryFile> library;
    Windows::ModalHandler previousModal;

    // The study window on a fixture library, loaded and shown.
    void start(const LessonPlace &selection = {}, const QString &source = fixture())
    {
        study = std::make_unique<test::StudyWindow>(source, selection);
        folder = study->folder.get();
        state = &study->state;
        main = study->widget();
        boxes = &study->boxes;
        library = std::make_unique<LibraryFile>(folder->path());
        main->show();
        QVERIFY(QTest::qWaitForWindowExposed(main));
    }

    // "字库管理": the editor, shown without blocking.
    frmDbaCre *openEditor()
    {
        QTest::mouseClick(test::control<QPushButton>(*main, "cmdCreWordDba"), Qt::LeftButton);
        frmDbaCre *editor = test::control<EditorFeature>(*main, "EditorFeature")->editor();
        if (editor && !QTest::qWaitFor([editor] { return QApplication::activeWindow() == editor; }))
            qWarning("the editor did not become active");
        return editor;
    }

    // The study window on the fixture and its editor, opened on its own
    // selection (lesson 1) or then moved to another lesson.
    frmDbaCre *editorOn(const QString &lesson = {})
    {
        start();
        frmDbaCre *editor = openEditor();
        if (editor && !lesson.isEmpty())
            test::control<DropList>(*editor, "cmbChapter")->setText(lesson);
        return editor;
    }

    static void click(QPushButton *button)
    {
        if (!button->isEnabled())
            QFAIL(qPrintable(button->toolTip() + QStringLiteral(" is disabled")));
        QTest::mouseClick(button, Qt::LeftButton);
    }

    // 首字, 前一字, 下一字, 末字, 修改, 删除: a letter when enabled, "-" when not.
    static QString moveButtons(const frmDbaCre &e)
    {
        QString mask;
        const QList<QPair<QPushButton *, QChar>> buttons = {{test::control<QPushButton>(e, "cmdTop"), u'T'},  {test::control<QPushButton>(e, "cmdPrev"), u'P'}, {test::control<QPushButton>(e, "cmdNext"), u'N'},
                                                            {test::control<QPushButton>(e, "cmdButtom"), u'B'}, {test::control<QPushButton>(e, "cmdModi"), u'M'}, {test::control<QPushButton>(e, "cmdDel"), u'D'}};
        for (const auto &[button, letter] : buttons)
            mask += button->isEnabled() ? letter : u'-';
        return mask;
    }

    static void moves(frmDbaCre &e, const QString &keys)
    {
        for (const QChar key : keys) {
            QPushButton *button = key == u'T' ? test::control<QPushButton>(e, "cmdTop") : key == u'P' ? test::control<QPushButton>(e, "cmdPrev") : key == u'N' ? test::control<QPushButton>(e, "cmdNext") : test::control<QPushButton>(e, "cmdButtom");
            click(button);
        }
    }

    static bool editing(const frmDbaCre &e)
    {
        return test::control<QPushButton>(e, "cmdSave")->isEnabled() && !test::control<QGroupBox>(e, "FraBasic")->isEnabled() && !test::control<LimitedTextBox>(e, "txtWord")->isReadOnly()
               && !test::control<LimitedTextBox>(e, "txtSame")->isReadOnly() && !test::control<QPushButton>(e, "cmdNew")->isEnabled() && !test::control<QPushButton>(e, "cmdModi")->isEnabled()
               && !test::control<QPushButton>(e, "cmdDel")->isEnabled() && !test::control<QPushButton>(e, "cmdOK")->isEnabled() && moveButtons(e) == QStringLiteral("------");
    }
    static bool browsing(const frmDbaCre &e)
    {
        return !test::control<QPushButton>(e, "cmdSave")->isEnabled() && test::control<QGroupBox>(e, "FraBasic")->isEnabled() && test::control<LimitedTextBox>(e, "txtWord")->isReadOnly() && test::control<LimitedTextBox>(e, "txtPron")->isReadOnly()
               && test::control<LimitedTextBox>(e, "txtPhase")->isReadOnly() && test::control<LimitedTextBox>(e, "txtSentence")->isReadOnly() && test::control<LimitedTextBox>(e, "txtSame")->isReadOnly()
               && test::control<QPushButton>(e, "cmdNew")->isEnabled() && test::control<QPushButton>(e, "cmdOK")->isEnabled();
    }

    // Types text as a user does: Latin letters, digits and blanks on the
    // keyboard, every other character through the input method.
    static void type(QWidget *widget, const QString &text)
    {
        for (qsizetype i = 0; i < text.size(); ++i) {
            const qsizetype length = text[i].isHighSurrogate() ? 2 : 1;
            const QString character = text.mid(i, length);
            i += length - 1;
            if (character[0].unicode() < 0x80) {
                QTest::keyClicks(widget, character);
            } else {
                QInputMethodEvent commit;
                commit.setCommitString(character);
                QApplication::sendEvent(widget, &commit);
            }
        }
    }

    static void typeInto(LimitedTextBox *box, const QString &text)
    {
        box->setFocus();
        box->selectAll();
        QTest::keyClick(box, Qt::Key_Delete);
        type(box, text);
    }

    static void closeWindow(frmDbaCre *editor)
    {
        editor->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

private Q_SLOTS:
    void init()
    {
        previousModal = Windows::setModalHandler([](QDialog *dialog) {
            dialog->show();
            dialog->activateWindow();
            return 0;
        });
    }

    void cleanup()
    {
        library.reset();
        study.reset();
        folder = nullptr;
        state = nullptr;
        main = nullptr;
        boxes = nullptr;
        Windows::setModalHandler(std::move(previousModal));
    }

};
