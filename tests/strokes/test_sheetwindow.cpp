#include "SheetFixture.h"
#include "library/Database.h"
#include "library/FieldCodec.h"
#include "library/LibraryKeys.h"
#include "support/FileAnswers.h"
#include "support/TestSupport.h"
#include "ui/sheets/frmSheet.h"

#include <QApplication>
#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPushButton>
#include <QStandardPaths>
#include <QTest>
#include <QTimer>

using namespace zilumo;

class TestSheetWindow : public QObject {
    Q_OBJECT

    test::ProgramFolder m_folder;
    std::shared_ptr<Database> m_db;
    std::shared_ptr<FieldCodec> m_codec;

    std::unique_ptr<frmSheet> window()
    {
        LessonChoice selection;
        selection.place = {1, 1, 1, QStringLiteral("识字2"), 3};
        return std::make_unique<frmSheet>(m_db, m_codec, selection);
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(test::makeLibrary(m_folder.path(), test::sheetFixture()));
        const LibraryKeys keys = LibraryKeys::load(m_folder.file(KeyFileName));
        m_codec = std::make_shared<FieldCodec>(keys);
        m_db = Database::open(m_folder.file(LibraryFileName), keys.password);
    }

    // Each choice saves its own characters: the selection (both tables of
    // the lesson), the lesson's 写字表, the term's 难字.
    void savesEachScopeAsPdf_data()
    {
        QTest::addColumn<int>("scope");
        QTest::addColumn<int>("characters");
        QTest::addColumn<QString>("title");
        QTest::newRow("selection") << int(frmSheet::Scope::Selection) << 18 << "一年级上学期 第1单元 识字2";
        QTest::newRow("lesson") << int(frmSheet::Scope::Lesson) << 17 << "一年级上学期 第1单元 识字2 写字表";
        QTest::newRow("difficult") << int(frmSheet::Scope::Difficult) << 3 << "一年级上学期 全部单元 难字";
    }

    void savesEachScopeAsPdf()
    {
        QFETCH(int, scope);
        QFETCH(int, characters);
        QFETCH(QString, title);
        test::MessageBoxRecorder boxes;
        auto w = window();
        w->setScope(frmSheet::Scope(scope));
        QVERIFY(w->findChild<QLabel *>(QStringLiteral("lblSummary"))->text().contains(title));
        const PracticeSheet sheet = w->sheet();
        QCOMPARE(sheet.entries().size(), characters);
        const QString path = m_folder.file(QStringLiteral("scope%1").arg(scope));
        test::FileAnswers files({path});
        w->findChild<QPushButton *>(QStringLiteral("cmdSavePdf"))->click();
        // The name proposed: the title and the day, in the documents folder.
        const QString proposed = files.last.start;
        QCOMPARE(QFileInfo(proposed).fileName(),
                 title + QDate::currentDate().toString(QStringLiteral(" yyyy-MM-dd")) + QStringLiteral(".pdf"));
        QCOMPARE(QFileInfo(proposed).absolutePath(),
                 QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
        // The save is confirmed with the path.
        QCOMPARE(boxes.boxes().size(), 1);
        QCOMPARE(boxes.boxes().first().text, QStringLiteral("已保存到 ") + QDir::toNativeSeparators(path + QStringLiteral(".pdf")));
        QFile pdf(path + QStringLiteral(".pdf"));
        QVERIFY(pdf.open(QIODevice::ReadOnly));
        QVERIFY(pdf.readAll().startsWith("%PDF"));
    }

    // Nothing to print, a cancelled file choice and an unwritable file: a
    // box says so, or nothing happens; no file is left.
    void saveFailuresAreReported()
    {
        test::MessageBoxRecorder boxes;
        LessonChoice empty;
        empty.place = {2, 1, 0, LessonPlace::EveryLesson, 2};
        frmSheet w(m_db, m_codec, empty);
        int asked = 0;
        test::FileAnswers files;
        files.answer = [&] {
            ++asked;
            return QString();
        };
        w.savePdf();
        QCOMPARE(asked, 0);
        QCOMPARE(boxes.boxes().size(), 1);
        QVERIFY(boxes.boxes().first().text.contains(QStringLiteral("没有可以练习的字")));

        boxes.clear();
        auto ok = window();
        files.answer = [&] {
            ++asked;
            return QString();
        };
        ok->savePdf();
        QCOMPARE(asked, 1);
        QVERIFY(boxes.boxes().isEmpty());
        files.answer = [&] { return m_folder.file(QStringLiteral("no/such/folder/x.pdf")); };
        ok->savePdf();
        QCOMPARE(boxes.boxes().size(), 1);
        QVERIFY(boxes.boxes().first().text.startsWith(QStringLiteral("无法保存")));
    }

    // The print preview shows every page of the sheet.
    void previewShowsThePages()
    {
        auto w = window();
        w->setScope(frmSheet::Scope::Lesson);
        int pages = -1;
        QTimer probe;
        probe.setInterval(50);
        connect(&probe, &QTimer::timeout, this, [&] {
            auto *dialog = qobject_cast<QPrintPreviewDialog *>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            auto *view = dialog->findChild<QPrintPreviewWidget *>();
            if (!view || view->pageCount() == 0)
                return;
            pages = view->pageCount();
            dialog->reject();
        });
        probe.start();
        QTimer::singleShot(20000, this, [] {
            if (QWidget *modal = QApplication::activeModalWidget())
                modal->close();
        });
        w->findChild<QPushButton *>(QStringLiteral("cmdPreview"))->click();
        QCOMPARE(pages, 2);
    }
};

QTEST_MAIN(TestSheetWindow)
#include "test_sheetwindow.moc"
