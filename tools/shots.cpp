// zilumo-shots: renders the windows offscreen into PNG files for the README:
// the study window in the large and the small layout, the splash and the About
// window, the library chooser, the lesson tree with the lessons' titles
// (tree-window.png), a sheet of random cards of each term
// (cards-<grade>-<term>.png), the study window reading a card aloud
// (speech.png, which needs a sound output: run under
// tools/with-sound-server.sh) and the library editor browsing and editing
// (with 取消 and the suggestions), the progress window (学习进度) after marks
// written for the first unit, the dictation window (听写) with a card
// shown, 写一写 in the middle of a character with a stroke refused
// (writing.png) and the summary of a dictation written on the grid and
// marked by the program, beside the window's list of marks
// (dictation-writing.png). The marks go into the library: run with QT_QPA_PLATFORM=offscreen
// on a copy of a program folder holding a library, never on the one to be kept.
//
//   zilumo-shots PROGRAM_FOLDER OUT_FOLDER

#include "CardSheet.h"
#include "ui/app/CheckBox.h"
#include "ui/app/DropList.h"
#include "app/MdlVar.h"
#include "app/Program.h"
#include "library/LibraryChoice.h"
#include "library/LibraryKeys.h"
#include "library/MdlDba.h"
#include "study/LearningRecord.h"
#include "study/StudySession.h"
#include "ui/app/Start.h"
#include "ui/app/StudyShell.h"
#include "ui/app/Windows.h"
#include "ui/dictation/frmDictation.h"
#include "ui/dictation/frmProgress.h"
#include "ui/frames/frmAbout.h"
#include "ui/frames/frmSplash.h"
#include "ui/libraries/LibraryChooser.h"
#include "ui/tree/frmTreeContent.h"
#include "ui/writing/WritingSurface.h"
#include "render/StrokeData.h"
#include "speech/SpVoice.h"
#include "ui/speech/SpeechController.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QSet>
#include <QTreeWidget>
#include <QTextStream>

#include <algorithm>
#include <memory>

using namespace zilumo;

namespace {

// Writes stroke k of the surface's character with the mouse along the stroke
// data's median (1024 units, y up from 900), backwards when asked.
void writeStroke(WritingSurface &surface, int k, bool backwards = false)
{
    const QRectF box = surface.gridRect();
    QList<QPointF> points;
    for (const QPointF &p : StrokeData::shipped().strokes(surface.session()->character()).medians.value(k))
        points << box.topLeft() + QPointF(p.x() / 1024.0, (900.0 - p.y()) / 1024.0) * box.width();
    if (points.isEmpty())
        return;
    if (backwards)
        std::reverse(points.begin(), points.end());
    const auto send = [&](QEvent::Type type, const QPointF &at, Qt::MouseButton button, Qt::MouseButtons buttons) {
        QMouseEvent event(type, at, surface.mapToGlobal(at), button, buttons, Qt::NoModifier);
        QApplication::sendEvent(&surface, &event);
    };
    send(QEvent::MouseButtonPress, points.first(), Qt::LeftButton, Qt::LeftButton);
    for (const QPointF &p : points.mid(1))
        send(QEvent::MouseMove, p, Qt::NoButton, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, points.last(), Qt::LeftButton, Qt::NoButton);
}

}  // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    if (args.size() != 2) {
        QTextStream(stderr) << "usage: zilumo-shots PROGRAM_FOLDER OUT_FOLDER\n";
        return 2;
    }
    Windows::installFontSubstitutions();
    Program::setFolder(args[0]);
    QDir().mkpath(args[1]);
    MdlVar state;
    // The study window as the program builds it, driven through its shell and
    // its controls' object names.
    const std::unique_ptr<StudyShell> study = Start::studyWindow(state);
    StudyShell &shell = *study;
    QWidget &window = *shell.widget();
    shell.Form_Load();
    window.show();
    // A lesson with a title, which the status bar names.
    shell.chooseFilter(StudyWindow::Filter::Lesson, QStringLiteral("识字2"));
    QApplication::processEvents();
    window.grab().save(QDir(args[1]).filePath(QStringLiteral("study-window.png")));
    // The library chooser ("选择字库...") with the libraries of the folder.
    {
        LibraryChooser chooser(LibraryChoice::available(QCoreApplication::applicationDirPath(), Program::folder()),
                               libraryPathIn(Program::folder()), &window);
        chooser.show();
        QApplication::processEvents();
        chooser.grab().save(QDir(args[1]).filePath(QStringLiteral("chooser.png")));
    }

    // The lesson tree, as wide as its titles, with the first term of grade 1
    // opened at a unit of named lessons and one of numbered lessons.
    window.findChild<QAction *>(QStringLiteral("mnContent"))->trigger();
    if (auto *tree = window.findChild<frmTreeContent *>(QStringLiteral("frmTreeContent"))) {
        auto *nodes = tree->findChild<QTreeWidget *>(QStringLiteral("TVWContent"));
        const QSet<QString> opened{QStringLiteral("R"), QStringLiteral("L-1"), QStringLiteral("T-1-1"),
                                   QStringLiteral("U-1-1-1"), QStringLiteral("U-1-1-4")};
        QList<QTreeWidgetItem *> items;
        for (int i = 0; i < nodes->topLevelItemCount(); ++i)
            items << nodes->topLevelItem(i);
        for (int i = 0; i < items.size(); ++i) {
            QTreeWidgetItem *item = items.at(i);
            for (int c = 0; c < item->childCount(); ++c)
                items << item->child(c);
            item->setExpanded(opened.contains(tree->nodeKey(item)));
        }
        QApplication::processEvents();
        tree->grab().save(QDir(args[1]).filePath(QStringLiteral("tree-window.png")));
        tree->hide();
    }

    frmSplash splash;
    splash.setAttribute(Qt::WA_DeleteOnClose, false);
    splash.Form_Load();
    splash.grab().save(QDir(args[1]).filePath(QStringLiteral("splash.png")));
    frmAbout about;
    about.Form_Load();
    about.show();
    about.grab().save(QDir(args[1]).filePath(QStringLiteral("about.png")));
    // The library editor, shown without waiting, browsing a lesson and then
    // editing the record it shows ("修改"); nothing is saved.
    Windows::setModalHandler([](QDialog *dialog) {
        dialog->show();
        return 0;
    });
    window.findChild<QPushButton *>(QStringLiteral("cmdCreWordDba"))->click();
    auto *editor = window.findChild<QDialog *>(QStringLiteral("frmDbaCre"));
    editor->findChild<DropList *>(QStringLiteral("cmbChapter"))->setText(QStringLiteral("识字2"));
    QApplication::processEvents();
    editor->grab().save(QDir(args[1]).filePath(QStringLiteral("editor-browse.png")));
    editor->findChild<QPushButton *>(QStringLiteral("cmdModi"))->click();
    // The suggestions beside the record are prepared in the background from
    // the whole library.
    QElapsedTimer prepared;
    prepared.start();
    auto *note = editor->findChild<QLabel *>(QStringLiteral("lblSuggestNote"));
    do
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    while (note && note->text().startsWith(QStringLiteral("正在准备")) && prepared.elapsed() < 60000);
    QApplication::processEvents();
    editor->grab().save(QDir(args[1]).filePath(QStringLiteral("editor-edit.png")));
    editor->hide();

    // The progress window after a fortnight of dictations on the cards of the
    // first selection: the first ones right on four days (mastered), the next
    // ones right once or missed (being learnt), the rest not yet asked.
    StudySession &session = shell.session();
    const QDate start = session.today().addDays(-14);
    const int cards = session.count();
    for (int position = 0; position < cards; ++position) {
        session.move(MoveToPosition, position);
        const qint64 id = session.currentId();
        const QString character = session.card().CurCharacter;
        if (position < cards * 2 / 5) {
            for (const int day : {0, 1, 3, 7})
                session.learning().mark(id, character, LearningMark::Right, start.addDays(day));
        } else if (position < cards * 3 / 4) {
            session.learning().mark(id, character, position % 3 ? LearningMark::Right : LearningMark::Wrong,
                                    start.addDays(10));
        }
    }
    session.move(MoveToPosition, 0);
    window.findChild<QAction *>(QStringLiteral("mnProgress"))->trigger();
    auto *progress = window.findChild<frmProgress *>(QStringLiteral("frmProgress"));
    QApplication::processEvents();
    progress->grab().save(QDir(args[1]).filePath(QStringLiteral("progress.png")));
    progress->hide();

    // The dictation: the first card missed, the second one shown.
    window.findChild<QPushButton *>(QStringLiteral("cmdDictation"))->click();
    auto *dictation = window.findChild<frmDictation *>(QStringLiteral("frmDictation"));
    for (const char *name : {"cmdStart", "cmdReveal", "cmdWrong", "cmdReveal"})
        dictation->findChild<QPushButton *>(QString::fromLatin1(name))->click();
    QApplication::processEvents();
    dictation->grab().save(QDir(args[1]).filePath(QStringLiteral("dictation.png")));
    shell.StopSpeakCommand();
    const auto closeSummary = Windows::setModalHandler([](QDialog *) { return int(QDialog::Accepted); });
    dictation->findChild<QPushButton *>(QStringLiteral("cmdEnd"))->click();

    // 写一写 on the first card of four strokes or more: two strokes written,
    // the third one backwards (refused, drawn at once while it fades).
    for (int position = 0; position < session.count(); ++position) {
        session.move(MoveToPosition, position);
        if (StrokeData::shipped().strokes(session.card().CurCharacter).medians.size() >= 4)
            break;
    }
    shell.showSessionCard();
    window.findChild<QPushButton *>(QStringLiteral("cmdWrite"))->click();
    if (auto *surface = window.findChild<WritingSurface *>(QStringLiteral("writingSurface")); surface && surface->isVisible()) {
        writeStroke(*surface, 0);
        writeStroke(*surface, 1);
        writeStroke(*surface, 2, true);
        window.grab().save(QDir(args[1]).filePath(QStringLiteral("writing.png")));
        QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(surface, &escape);
    }
    session.move(MoveToPosition, 0);
    shell.showSessionCard();

    // A dictation written on the grid: four characters, the second with one
    // stroke tried twice (right), the third with two (wrong), then 结束; the
    // summary beside the window's list of the program's marks.
    window.findChild<QPushButton *>(QStringLiteral("cmdDictation"))->click();
    dictation->findChild<QCheckBox *>(QStringLiteral("chkWriteOnGrid"))->click();
    dictation->findChild<QPushButton *>(QStringLiteral("cmdStart"))->click();
    auto *grid = dictation->findChild<WritingSurface *>(QStringLiteral("writingGrid"));
    for (int asked = 0; asked < 4 && grid->isVisible() && grid->session(); ++asked) {
        const int strokes = grid->session()->strokeCount();
        for (int k = 0; k < strokes; ++k) {
            if ((asked == 1 && k == 0) || (asked == 2 && k < 2))
                writeStroke(*grid, k, true);
            writeStroke(*grid, k);
        }
    }
    QApplication::processEvents();
    const QImage marks = dictation->grab().toImage();
    Windows::setModalHandler([&](QDialog *summary) {
        summary->show();
        QApplication::processEvents();
        const QImage result = summary->grab().toImage();
        QImage both(marks.width() + result.width() + 12, std::max(marks.height(), result.height()),
                    QImage::Format_RGB32);
        both.fill(Qt::white);
        QPainter painter(&both);
        painter.drawImage(0, 0, marks);
        painter.drawImage(marks.width() + 12, 0, result);
        painter.end();
        both.save(QDir(args[1]).filePath(QStringLiteral("dictation-writing.png")));
        summary->hide();
        return int(QDialog::Accepted);
    });
    shell.StopSpeakCommand();
    dictation->findChild<QPushButton *>(QStringLiteral("cmdEnd"))->click();
    Windows::setModalHandler(closeSummary);
    dictation->hide();
    // The small layout, as the layout button switches to it.
    window.findChild<QPushButton *>(QStringLiteral("cmdSmall"))->click();
    QApplication::processEvents();
    window.grab().save(QDir(args[1]).filePath(QStringLiteral("study-small.png")));

    // The card sheets, from a study session of their own.
    MdlVar sheetState;
    StudySession sheets(sheetState);
    sheets.openLibrary(libraryPathIn(Program::folder()), keyFilePathIn(Program::folder()));
    saveCardSheets(sheets, args[1]);

    // Reading a card aloud: "发音" ticked, a word of the reading highlighted.
    // Needs a sound output (tools/with-sound-server.sh gives a silent one).
    MdlVar reading;
    reading.settings.ShowPhrases = 1;
    reading.settings.ShowSentence = 1;
    const std::unique_ptr<StudyShell> speakingShell = Start::studyWindow(reading);
    StudyShell &speaking = *speakingShell;
    speaking.Form_Load();
    speaking.widget()->show();
    if (reading.VoiceReady != 1) {
        QTextStream(stderr) << "no voice or no sound output: speech.png not made\n";
        return 1;
    }
    int words = 0;
    QObject::connect(speaking.speech().Voice(), &SpVoice::Word, [&] { ++words; });
    speaking.widget()->findChild<CheckBox *>(QStringLiteral("ChkSound"))->setValue(1);
    QElapsedTimer waited;
    waited.start();
    while (words < 3 && waited.elapsed() < 10000)
        QApplication::processEvents(QEventLoop::AllEvents, 5);
    speaking.widget()->grab().save(QDir(args[1]).filePath(QStringLiteral("speech.png")));
    speaking.StopSpeakCommand();
    return 0;
}
