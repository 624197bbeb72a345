/*
 * Starts the study window through Start::Main against a small tab-separated fixture library in a
 * temporary program folder. The tests check how saved settings, the first-start question, library
 * editions, load errors and the program's end work together. Session holds the folder, a recorder
 * of message boxes and the MdlVar, and swaps the end handler so that ending only sets a flag.
 * FirstStartAnswers swaps the modal handler to answer the first-start dialog, and
 * ShippedRevisedEdition places a second library beside the test program. Results are read back
 * from controls found by object name, from Setting.sys through LoadSettings, from the log
 * datelog.txt and from the recorded boxes.
 */
#include "ui/app/CheckBox.h"
#include "ui/app/DropList.h"
#include "app/MdlVar.h"
#include "app/Program.h"
#include "app/RuntimeError.h"
#include "app/Settings.h"
#include "ui/app/Start.h"
#include "ui/app/Windows.h"
#include "library/Database.h"
#include "library/LibraryChoice.h"
#include "library/LibraryKeys.h"
#include "app/DataPaths.h"
#include "ui/app/StudyShell.h"
#include "support/TestSupport.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QDialog>
#include <QFile>
#include <QSettings>
#include <QPushButton>
#include <QSlider>
#include <QStringDecoder>
#include <QTest>

#include <memory>

using namespace zilumo;

namespace {

// The fixture holds five words over two grades. The first-start rows show the first column as
// grade and the second as term: grade 1 with 下学期 opens on 二, and grade 2 with 上学期 opens on 三.
const QString Fixture = QStringLiteral(
    "1\t1\t1\t1\t2\t一\tyī\t\t\t\t1\t0\n"
    "1\t2\t1\t1\t2\t二\tèr\t\t\t\t1\t0\n"
    "2\t1\t1\t1\t2\t三\tsān\t\t\t\t1\t0\n"
    "2\t1\t2\t3\t1\t四\tsì\t\t\t\t1\t0\n"
    "2\t1\t2\t4\t2\t五\twǔ\t\t\t\t1\t0\n");

// The program folder with a fixture library, the program's end observed
// instead of carried out, and every message box recorded.
struct Session {
    // The folder is declared first, so it is destroyed after everything that may still use it.
    test::ProgramFolder folder;
    test::MessageBoxRecorder boxes;
    MdlVar state;
    bool ended = false;
    Windows::EndHandler previousEnd;

    Session()
    {
        // qFatal stops the whole test program, since no test here can run without the library.
        if (!test::makeLibrary(folder.path(), Fixture))
            qFatal("fixture library");
        // setEndHandler hands back the handler it replaces, and the destructor puts that handler
        // back.
        previousEnd = Windows::setEndHandler([this] { ended = true; });
    }
    ~Session() { Windows::setEndHandler(std::move(previousEnd)); }

    std::unique_ptr<StudyShell> start(bool askOnFirstStart = false)
    {
        // The returned window is taken into a unique_ptr, so it is destroyed with the test's
        // pointer. askOnFirstStart decides whether the first-start question may be shown.
        return std::unique_ptr<StudyShell>(Start::Main(state, askOnFirstStart));
    }
};

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(bytes), bytes.size());
}

// The log is decoded as code page 936 and split at CRLF. A missing log gives an empty list.
QStringList logLines(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QStringDecoder codePage936("GBK");
    return QString(codePage936.decode(file.readAll())).split(QStringLiteral("\r\n"));
}

}  // namespace

class TestSettingsStart : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void mainLoadsTheSavedSettings();
    void loadFailureIsLogged();
    void saveButtonSavesTheState();
    void freshStartShowsTheWholeCard();
    void choicesAreKeptOnEnd_data();
    void choicesAreKeptOnEnd();
    void firstStartAsksOnce_data();
    void firstStartAsksOnce();
    void savedSettingsAreNoFirstStart();
    void firstStartOffersTheEditions_data();
    void firstStartOffersTheEditions();
};

void TestSettingsStart::mainLoadsTheSavedSettings()
{
    Session program;
    // The file holds grade 2, unit 2, lesson "4", table 3, switches 1,1,0, interval 30 and grid
    // colour 65280.
    writeFile(program.folder.file(QStringLiteral("Setting.sys")),
              "2,\"\xc9\xcf\xd1\xa7\xc6\xda\",2,\"4\",3\r\n1,1,0,30\r\n0,255,65280\r\n-3,70,\"\"\r\n#FALSE#\r\n");
    const auto window = program.start();
    QVERIFY(window);
    QVERIFY(window->widget()->isVisible());
    QCOMPARE(test::control<DropList>(*window->widget(), "cmbLevel")->text(), QStringLiteral("2"));
    QCOMPARE(test::control<DropList>(*window->widget(), "CmbTerm")->text(), QStringLiteral("上学期"));
    QCOMPARE(test::control<DropList>(*window->widget(), "cmbUnit")->text(), QStringLiteral("2"));
    QCOMPARE(test::control<DropList>(*window->widget(), "cmbChapter")->text(), QStringLiteral("4"));
    // Table 3 from the file shows as both table boxes checked.
    QCOMPARE(test::control<CheckBox>(*window->widget(), "chkTable1")->value(), 1);
    QCOMPARE(test::control<CheckBox>(*window->widget(), "ChkTable2")->value(), 1);
    QCOMPARE(test::control<CheckBox>(*window->widget(), "chkPhrase")->value(), 1);
    // The speed slider shows CycleIntervalSec, which is 30 here.
    QCOMPARE(test::control<QSlider>(*window->widget(), "SldSpeed")->value(), 30);
    QCOMPARE(program.state.choice.place.lesson, QStringLiteral("4"));
    QCOMPARE(program.state.settings.GridColor, 65280u);
    QVERIFY(program.boxes.boxes().isEmpty());
    // A start without errors writes no log.
    QVERIFY(!QFile::exists(program.folder.file(QStringLiteral("datelog.txt"))));
}

void TestSettingsStart::loadFailureIsLogged()
{
    // A library opened with a wrong password.
    Session program;
    const QString keyFile = program.folder.file(KeyFileName);
    // Changing only the stored password makes the library fail to open while its file is still in
    // place.
    LibraryKeys keys = LibraryKeys::load(keyFile);
    keys.password = QStringLiteral("abcdefghijkl");
    keys.save(keyFile);
    const int number = ErrorNumber::CannotOpenDatabase;

    // The window stays, as far as its load got, and the program goes on.
    const auto window = program.start();
    QVERIFY(window);
    QVERIFY(window->widget()->isVisible());
    QVERIFY(!program.ended);

    const QStringList lines = logLines(program.folder.file(QStringLiteral("datelog.txt")));
    QCOMPARE(lines.size(), 7);  // one record
    QVERIFY2(lines.at(0).startsWith(QStringLiteral("***产生错误时间")), qPrintable(lines.at(0)));
    QCOMPARE(lines.at(1), QStringLiteral("错误模块：frmMain"));
    QCOMPARE(lines.at(2), QStringLiteral("错误过程或函数：Form_Load"));
    QCOMPARE(lines.at(3), QStringLiteral("错误号：%1").arg(number));
    // The user is told in Chinese what happened and what to do; the engine's
    // own text is in the log only.
    const QString description = LibraryMessages::wrongKey(libraryPathIn(program.folder.path()));
    // In the log, the CRLFs of the user message become spaces, and the engine's text follows in
    // full-width parentheses.
    QCOMPARE(lines.at(4), QStringLiteral("错误描述：") + QString(description).replace(QStringLiteral("\r\n"), QStringLiteral(" "))
                              + QStringLiteral("（file is encrypted or is not a database）"));

    QCOMPARE(program.boxes.boxes().size(), 1);
    const MessageBoxRequest &box = program.boxes.boxes().at(0);
    QCOMPARE(box.title, QStringLiteral("错误！ 软件版本： 1. 0.66"));
    QVERIFY2(box.text.startsWith(QStringLiteral("产生错误：%1 ！\r\n  错误号：%2\r\n\r\n错误模块：frmMain\r\n"
                                                "错误过程或函数：Form_Load\r\n")
                                     .arg(description)
                                     .arg(number)),
             qPrintable(box.text));
    QVERIFY(!box.text.contains(QStringLiteral("encrypted")));
}

void TestSettingsStart::saveButtonSavesTheState()
{
    Session program;
    const auto window = program.start();
    QVERIFY(window);
    // Setting the grade list to 2 changes program.state. The button saves that state together with
    // SmallScreen, which is set directly.
    test::control<DropList>(*window->widget(), "cmbLevel")->setText(QStringLiteral("2"));
    program.state.settings.SmallScreen = true;
    QTest::mouseClick(window->widget()->findChild<QPushButton *>(QStringLiteral("cmdSaveSetting")), Qt::LeftButton);
    QVERIFY(program.boxes.boxes().isEmpty());

    MdlVar reloaded;
    LoadSettings(reloaded);
    QCOMPARE(reloaded.choice.place.grade, int(2));
    QCOMPARE(reloaded.choice.place.unit, program.state.choice.place.unit);
    QCOMPARE(reloaded.choice.place.lesson, program.state.choice.place.lesson);
    // Table 2 is the default and is untouched here.
    QCOMPARE(reloaded.choice.place.table, int(2));
    QVERIFY(reloaded.settings.SmallScreen);

    // A folder where nothing can be written: the user is told, nothing is logged.
    writeFile(program.folder.file(QStringLiteral("plain")), "x");
    // From here on the program folder cannot be created, so the second click must fail to save.
    Program::setFolder(program.folder.file(QStringLiteral("plain/program")));
    test::control<QPushButton>(*window->widget(), "cmdSaveSetting")->click();
    // Exactly one box appears: the failure reaches the user as a message box rather than as an
    // exception out of the click.
    QCOMPARE(program.boxes.boxes().size(), 1);
    const MessageBoxRequest &box = program.boxes.boxes().at(0);
    QCOMPARE(box.title, QStringLiteral("保存设置"));
    QCOMPARE(box.icon, MsgIcon::Exclamation);
    QVERIFY2(box.text.startsWith(QStringLiteral("设置没有保存！")), qPrintable(box.text));
}

void TestSettingsStart::freshStartShowsTheWholeCard()
{
    Session program;
    const auto window = program.start();
    QVERIFY(window);
    // Each switch is paired with the text it governs. On a fresh start every switch is on and its
    // text is visible within the window.
    for (const auto &[box, text] : {std::pair{"chkPhrase", "txtPhrase"}, std::pair{"chkSentence", "txtSentence"},
                                    std::pair{"chkSameW", "txtSame"}}) {
        QVERIFY2(test::control<CheckBox>(*window->widget(), box)->value() == 1, box);
        QVERIFY2(test::control<QWidget>(*window->widget(), text)->isVisibleTo(window->widget()), text);
    }
}

// Ending the program by 退出 or by closing the window keeps the lesson, the
// switches and the open library without 保存设置; a colour and the speech
// values changed without 保存设置 stay as saved.
void TestSettingsStart::choicesAreKeptOnEnd_data()
{
    QTest::addColumn<bool>("byButton");
    QTest::newRow("退出") << true;
    QTest::newRow("window closed") << false;
}

void TestSettingsStart::choicesAreKeptOnEnd()
{
    QFETCH(bool, byButton);
    Session program;
    const auto window = program.start();
    QVERIFY(window);
    // No settings file exists before the end, so whatever loads afterwards was written when the
    // program ended.
    QVERIFY(!QFile::exists(program.folder.file(QStringLiteral("Setting.sys"))));
    window->chooseFilter(StudyWindow::Filter::Grade, QStringLiteral("2"));
    window->chooseFilter(StudyWindow::Filter::Unit, QStringLiteral("2"));
    window->chooseFilter(StudyWindow::Filter::Lesson, QStringLiteral("4"));
    // Turning the similar-words box off shows that the switch values are taken at the end.
    test::control<CheckBox>(*window->widget(), "chkSameW")->setValue(0);
    program.state.settings.CycleIntervalSec = 9;  // as the speed slider sets it
    program.state.settings.CardBackColor = 0x00FF00;  // picked, not saved
    program.state.settings.SpeechVolume = 40;
    if (byButton)
        test::control<QPushButton>(*window->widget(), "cmdOK")->click();
    else
        window->widget()->close();
    // The end handler only records the end, so the state and the files can still be inspected.
    QVERIFY(program.ended);
    QVERIFY(program.boxes.boxes().isEmpty());

    MdlVar reloaded;
    LoadSettings(reloaded);
    QCOMPARE(reloaded.choice.place.grade, int(2));
    QCOMPARE(reloaded.choice.place.unit, int(2));
    QCOMPARE(reloaded.choice.place.lesson, QStringLiteral("4"));
    // ShowSimilar 0 and the interval 9 come back. The colour and the volume, changed only in the
    // state, come back at their defaults.
    QCOMPARE(reloaded.settings.ShowSimilar, std::int16_t(0));
    QCOMPARE(reloaded.settings.ShowPhrases, std::int16_t(1));
    QCOMPARE(reloaded.settings.CycleIntervalSec, 9);
    QCOMPARE(reloaded.settings.CardBackColor, AppSettings{}.CardBackColor);
    QCOMPARE(reloaded.settings.SpeechVolume, AppSettings{}.SpeechVolume);
    // The open library is remembered in the program folder.
    QCOMPARE(LibraryChoice::remembered(Program::folder()), DataPaths::libraryFile());
}

// Answers the first-start question (a grade and term, or closing the window)
// and counts the questions; any other modal window fails the test.
class FirstStartAnswers {
public:
    // edition: the index to choose in the edition list, or -1 to leave it.
    FirstStartAnswers(QString grade, QString term, int edition = -1)
        : m_grade(std::move(grade)), m_term(std::move(term)), m_edition(edition)
    {
        // Any modal window other than frmFirstStart is rejected with a warning, so an unexpected
        // dialog cannot block the test.
        m_previous = Windows::setModalHandler([this](QDialog *dialog) {
            if (dialog->objectName() != QLatin1String("frmFirstStart")) {
                qWarning("unexpected modal window %s", qPrintable(dialog->objectName()));
                return int(QDialog::Rejected);
            }
            ++asked;
            auto *grades = dialog->findChild<QComboBox *>(QStringLiteral("cmbGrade"));
            auto *terms = dialog->findChild<QComboBox *>(QStringLiteral("cmbTerm"));
            if (!grades || !terms)
                return int(QDialog::Rejected);
            // The grade texts are recorded before an edition is chosen, so offered holds the list
            // as it was first shown, once per question.
            for (int i = 0; i < grades->count(); ++i)
                offered << grades->itemText(i);
            if (auto *editions = dialog->findChild<QComboBox *>(QStringLiteral("cmbEdition"))) {
                for (int i = 0; i < editions->count(); ++i)
                    offeredEditions << editions->itemText(i);
                if (m_edition >= 0)
                    editions->setCurrentIndex(m_edition);
            }
            // An empty grade rejects the dialog without touching any of its choices.
            if (m_grade.isEmpty())
                return int(QDialog::Rejected);  // closed without a choice
            // The grade is chosen by its item data, such as "2", while the texts read 一年级 and 二年级.
            // The term is chosen by its text.
            grades->setCurrentIndex(grades->findData(m_grade));
            terms->setCurrentIndex(terms->findText(m_term));
            // Clicking OK lets the dialog set its own result, which is handed back to the code
            // that opened it.
            dialog->findChild<QPushButton *>(QStringLiteral("cmdOK"))->click();
            return dialog->result();
        });
    }
    // Restoring the previous handler keeps later tests free of these answers.
    ~FirstStartAnswers() { Windows::setModalHandler(std::move(m_previous)); }

    int asked = 0;
    QStringList offered;
    QStringList offeredEditions;

private:
    QString m_grade;
    QString m_term;
    int m_edition = -1;
    Windows::ModalHandler m_previous;
};

void TestSettingsStart::firstStartAsksOnce_data()
{
    QTest::addColumn<QString>("grade");
    QTest::addColumn<QString>("term");
    QTest::addColumn<QString>("shownGrade");
    QTest::addColumn<QString>("shownTerm");
    QTest::addColumn<QString>("character");
    QTest::newRow("grade 2, 上学期") << "2" << "上学期" << "2" << "上学期" << "三";
    QTest::newRow("grade 1, 下学期") << "1" << "下学期" << "1" << "下学期" << "二";
    // Closing without a choice leaves grade 1, 上学期 and the first word 一.
    QTest::newRow("closed") << "" << "" << "1" << "上学期" << "一";
}

void TestSettingsStart::firstStartAsksOnce()
{
    QFETCH(QString, grade);
    QFETCH(QString, term);
    QFETCH(QString, shownGrade);
    QFETCH(QString, shownTerm);
    QFETCH(QString, character);
    Session program;
    {
        FirstStartAnswers answers(grade, term);
        const auto window = program.start(true);
        QVERIFY(window);
        QCOMPARE(answers.asked, 1);
        QCOMPARE(answers.offered, (QStringList{"一年级", "二年级"}));
        QCOMPARE(test::control<DropList>(*window->widget(), "cmbLevel")->text(), shownGrade);
        QCOMPARE(test::control<DropList>(*window->widget(), "CmbTerm")->text(), shownTerm);
        QCOMPARE(test::control<DropList>(*window->widget(), "cmbUnit")->text(), QStringLiteral("1"));
        QCOMPARE(program.state.card.CurCharacter, character);
    }
    QVERIFY(program.boxes.boxes().isEmpty());
    QCOMPARE(test::loggedErrors(program.folder.path()), QStringList());

    // The next start opens where the first one ended, without asking.
    FirstStartAnswers again(QStringLiteral("1"), QStringLiteral("上学期"));
    MdlVar next;
    // A fresh MdlVar with the question allowed still gets no question, because the first start was
    // recorded.
    const std::unique_ptr<StudyShell> window(Start::Main(next, true));
    QVERIFY(window);
    QCOMPARE(again.asked, 0);
    QCOMPARE(test::control<DropList>(*window->widget(), "cmbLevel")->text(), shownGrade);
    QCOMPARE(test::control<DropList>(*window->widget(), "CmbTerm")->text(), shownTerm);

    // Even with the five lines gone, the program's own file remembers.
    QVERIFY(QFile::remove(program.folder.file(QStringLiteral("Setting.sys"))));
    QVERIFY(!IsFirstStart());
}

void TestSettingsStart::savedSettingsAreNoFirstStart()
{
    Session program;
    // A fresh folder with neither file is a first start.
    QVERIFY(IsFirstStart());
    // Settings saved by an earlier version, without the program's own file.
    writeFile(program.folder.file(QStringLiteral("Setting.sys")),
              "2,\"\xc9\xcf\xd1\xa7\xc6\xda\",1,\"1\",2\r\n1,1,0,30\r\n0,255,65280\r\n-3,70,\"\"\r\n#FALSE#\r\n");
    // A settings file alone is enough to end the first start.
    QVERIFY(!IsFirstStart());
    FirstStartAnswers answers(QStringLiteral("1"), QStringLiteral("下学期"));
    const auto window = program.start(true);
    QVERIFY(window);
    QCOMPARE(answers.asked, 0);
    QCOMPARE(test::control<DropList>(*window->widget(), "cmbLevel")->text(), QStringLiteral("2"));
    // Without the program's question (tests, tools) nothing is asked either.
    QVERIFY(QFile::remove(program.folder.file(QStringLiteral("Setting.sys"))));
    // After the settings file is removed, a start without the question leaves the folder in its
    // first-start state, so neither start recorded anything of its own.
    const auto quiet = program.start();
    QVERIFY(quiet);
    QCOMPARE(answers.asked, 0);
    QVERIFY(IsFirstStart());
}

// The revised edition shipped beside the test program (as a build folder
// ships it) for the life of the object.
struct ShippedRevisedEdition {
    // The folder lies beside the test program, where a build folder ships its libraries. Any
    // leftover is removed first.
    QString folder = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("libraries/revised"));
    bool made = false;

    ShippedRevisedEdition()
    {
        QDir(folder).removeRecursively();
        // made is false if either the folder or the library could not be created. This library
        // holds grade 1 only, so grade 2 is missing from it.
        made = QDir().mkpath(folder)
               && test::makeLibrary(folder, QStringLiteral("1\t1\t1\t1\t2\t天\ttiān\t\t\t\t1\t0\n"
                                                           "1\t2\t1\t1\t2\t地\tdì\t\t\t\t1\t0\n"));
    }
    // The destructor removes the whole libraries folder, the parent of revised.
    ~ShippedRevisedEdition() { QDir(QFileInfo(folder).path()).removeRecursively(); }
};

void TestSettingsStart::firstStartOffersTheEditions_data()
{
    QTest::addColumn<int>("edition");
    QTest::addColumn<QString>("grade");
    QTest::addColumn<QString>("term");
    QTest::addColumn<bool>("revisedOpen");
    QTest::addColumn<QString>("character");
    QTest::addColumn<int>("messages");
    QTest::newRow("revised, grade 1") << 0 << "1" << "下学期" << true << "地" << 0;
    QTest::newRow("earlier books, grade 2") << 1 << "2" << "上学期" << false << "三" << 0;
    // The revised books have no grade 2 here: the earlier ones open, and the user is told.
    QTest::newRow("revised without the grade") << 0 << "2" << "上学期" << false << "三" << 1;
    // Closing without a choice keeps the revised edition, which is listed first, and opens at its
    // first word 天.
    QTest::newRow("closed") << -1 << "" << "" << true << "天" << 0;
}

void TestSettingsStart::firstStartOffersTheEditions()
{
    QFETCH(int, edition);
    QFETCH(QString, grade);
    QFETCH(QString, term);
    QFETCH(bool, revisedOpen);
    QFETCH(QString, character);
    QFETCH(int, messages);
    ShippedRevisedEdition shipped;
    QVERIFY(shipped.made);
    Session program;
    DataPaths::setLibraryFile(QString());  // the program folder's library, as main() leaves it
    FirstStartAnswers answers(grade, term, edition);
    const auto window = program.start(true);
    QVERIFY(window);
    QCOMPARE(answers.asked, 1);
    // Index 0 is the revised edition and index 1 the earlier books, which fits the edition column
    // of the rows.
    QCOMPARE(answers.offeredEditions.size(), 2);
    QVERIFY(answers.offeredEditions.first().startsWith(QStringLiteral("修订版")));
    QCOMPARE(answers.offered.size(), 6);  // grades 1 to 6 of both editions
    // A revised choice is expected to open a library under libraries/revised inside the program
    // folder, not the one beside the test program.
    const QString revised = QDir(program.folder.path()).filePath(QStringLiteral("libraries/revised/CnWord.mdb"));
    const QString open = revisedOpen ? revised : program.folder.file(LibraryFileName);
    QCOMPARE(QFileInfo(DataPaths::libraryFile()), QFileInfo(open));
    QCOMPARE(program.state.card.CurCharacter, character);
    QCOMPARE(program.boxes.boxes().size(), messages);
    // The single message names the grade and term that the revised books lack.
    if (messages)
        QVERIFY2(program.boxes.boxes().first().text.contains(QStringLiteral("二年级上学期")),
                 qPrintable(program.boxes.boxes().first().text));
    // The edition choice is remembered in the program folder and matches the library opened.
    QCOMPARE(QFileInfo(LibraryChoice::remembered(program.folder.path())), QFileInfo(open));
    QCOMPARE(test::loggedErrors(program.folder.path()), QStringList());
}

// QTEST_MAIN creates a full application because these tests build widgets.
QTEST_MAIN(TestSettingsStart)
#include "test_settings_start.moc"
