#pragma once

#include "app/MdlVar.h"
#include "ui/app/CheckBox.h"
#include "ui/app/DropList.h"
#include "ui/app/PictureBox.h"
#include "app/Program.h"
#include "library/Database.h"
#include "ui/app/Windows.h"
#include "ui/app/StudyShell.h"

#include <QAbstractButton>
#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSlider>
#include "support/TestSupport.h"

#include <QStringList>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>

namespace zilumo::test {

// Three cards of grade 1, first term, unit 1, lesson 1, table 2: the lesson the
// default settings open.
inline const QString ThreeCards = QStringLiteral(
    "1\t1\t1\t1\t2\t天\ttiān\t天空，白天\t今天天气很好。\t夫，大\t1\t0\n"
    "1\t1\t1\t1\t2\t地\tdì\t土地，大地\t小草从地里长出来。\t也，他\t1\t0\n"
    "1\t1\t1\t1\t2\t人\trén\t大人，工人\t我们都是中国人。\t入，八\t1\t0\n");

// A click of the user on a button or check box (the check box's own click()
// is its signal).
inline void userClick(QAbstractButton *button) { button->QAbstractButton::click(); }

// The control of the study window (or another StudyWindow) by its object name.
template <class T>
T *control(::zilumo::StudyWindow &window, const char *name)
{
    return control<T>(*window.widget(), name);
}

// The one fixture of the study window: the window loaded on a small library,
// with message boxes recorded and the end of the program counted instead of
// ending the test.
struct StudyWindow {
    using Prepare = std::function<void(MdlVar &)>;

    // On a library built from source in a temporary program folder of its own
    // (none when source is null), opened on the saved selection; the load's
    // failures are kept in loadFailures.
    // titles: lesson titles of the library (a titles file's lines), if any.
    explicit StudyWindow(const QString &source, const LessonPlace &saved = LessonPlace(), const QString &titles = {});
    // On the library of the current program folder, which a test case shares
    // between its windows, with the settings prepare sets; a failure of the
    // load fails the test.
    explicit StudyWindow(const Prepare &prepare = {});
    ~StudyWindow();

    // The entries of a list, in order.
    static QStringList entries(const DropList &list);
    // The character shown on the card.
    QString character() const { return state.card.CurCharacter; }
    // 0-based position of the card shown.
    int position() const { return state.CardRecordset->absolutePosition(); }

    // The window as the program's start gives it, and as a widget.
    StudyShell *operator->() const { return window.get(); }
    StudyShell &operator*() const { return *window; }
    QWidget *widget() const { return window->widget(); }
    // One tick of the cycling timer, as its timeout gives it (tests stop the
    // timer and tick it themselves instead of waiting).
    void tick() const { QMetaObject::invokeMethod(control<QTimer>(*window, "TimProg"), "timeout", Qt::DirectConnection); }

    std::unique_ptr<ProgramFolder> folder;  // the window's own folder, if it has one
    MessageBoxRecorder boxes;
    MdlVar state;
    std::unique_ptr<StudyShell> window;
    QStringList loadFailures;  // the error log's records of the load, "module/procedure/number"
    int ended = 0;

private:
    void load();
};

}  // namespace zilumo::test
