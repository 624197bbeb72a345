// The study window's side of the library editor: opening it and taking it
// back after the library changed.

#include "ui/study/frmMain.h"

#include "ui/app/CheckBox.h"
#include "ui/app/DropList.h"
#include "app/Events.h"
#include "app/MdlVar.h"
#include "app/RuntimeError.h"
#include "ui/app/Windows.h"
#include "ui/editor/frmDbaCre.h"
#include "library/Database.h"
#include "library/Schema.h"
#include "ui/study/Filters.h"

namespace zilumo {

void frmMain::cmdCreWordDba_Click()
{
    if (ChkCycleAuto->value() == 1)
        ChkCycleAuto->setValue(0);  // its Click switches cycling off
    if (!DbaCre) {
        DbaCre = new frmDbaCre(*this, m_state);
        DbaCre->Form_Load();
    }
    DbaCre->ChangeDba = 0;
    Windows::showModal(DbaCre);
}

void frmMain::RefreshAfterLibraryChange()
{
    // Failures come back here instead of ending in a box, and the window goes
    // on with whichever selection could be opened.
    Events::Scope scope;
    unloadTreeContent();  // the next "课文选择" builds the tree from the changed library
    if (!m_state.LibraryDb)
        return;
    const Selection &s = m_state.selection;
    const auto before = m_state.CardRecordset;
    auto attempt = [](auto &&step) {
        try {
            step();
        } catch (const RuntimeError &) {
        }
    };
    attempt([&] {
        AddItemToComb(*m_state.LibraryDb, QStringLiteral("word"), *cmbLevel, Schema::Grade, s.SelTerm, NoCondition,
                      NoCondition);
        InitSystem();
    });
    // The saved selection was not opened again (the library lost its grade, or
    // the last list fill found nothing): start the filter chain from the
    // saved grade or the first one, so the window never steps through records
    // read before the change.
    if (m_state.CardRecordset == before && cmbLevel->entryCount() > 0)
        attempt([&] { SelectListEntry(*cmbLevel, QString::number(s.SelGrade)); });
    if (m_state.CardRecordset == before)
        attempt([&] { OpenSelection(*m_state.LibraryDb); });
}

}  // namespace zilumo
