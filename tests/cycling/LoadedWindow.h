#pragma once

#include "app/MdlVar.h"
#include "app/Program.h"
#include "ui/app/Windows.h"
#include "library/Database.h"
#include "ui/study/frmMain.h"
#include "support/TestSupport.h"

#include <QAbstractButton>
#include <QTest>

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

// A study window loaded on the library of the current program folder (shared
// by a whole test case), with the values of the settings the test prepares.
// The program's end is observed instead of stopping the test; a failure of the
// load fails the test.
struct LoadedWindow {
    MdlVar state;
    std::unique_ptr<frmMain> window;
    Windows::EndHandler previousEnd;

    explicit LoadedWindow(const std::function<void(MdlVar &)> &prepare = {})
    {
        previousEnd = Windows::setEndHandler([] {});
        if (prepare)
            prepare(state);
        window = std::make_unique<frmMain>(state);
        const auto logged = loggedErrors(Program::folder()).size();
        window->Form_Load();
        if (loggedErrors(Program::folder()).size() != logged)
            QTest::qFail(qPrintable(loggedErrors(Program::folder()).join(u' ')), __FILE__, __LINE__);
    }
    ~LoadedWindow()
    {
        window.reset();
        Windows::setEndHandler(std::move(previousEnd));
    }
    frmMain *operator->() const { return window.get(); }

    // 0-based position of the card shown.
    int position() const { return state.CardRecordset->absolutePosition(); }
};

}  // namespace zilumo::test
