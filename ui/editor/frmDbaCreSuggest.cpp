// The library editor's suggestions panel and its 导入生字 window.

#include "ui/editor/frmDbaCre.h"

#include "app/Events.h"
#include "render/Twips.h"
#include "ui/app/CheckBox.h"
#include "ui/app/DropList.h"
#include "ui/app/Windows.h"
#include "ui/editor/EditorSuggestions.h"
#include "ui/editor/frmImport.h"
#include "ui/editor/LimitedTextBox.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

namespace zilumo {

void frmDbaCre::createSuggestionControls()
{
    // A column beside the record for the suggestions, and the import below it.
    setFixedSize(Twips::toPixels(11520), Twips::toPixels(6855));
    fraSuggest = new EditorSuggestions(*this, m_state, this);
    fraSuggest->setGeometry(Twips::rect(7920, 120, 3480, 6120));
    Events::connect(txtWord, &QPlainTextEdit::textChanged, fraSuggest, [this] { fraSuggest->wordChanged(); });
    Events::connect(txtPron, &QPlainTextEdit::textChanged, fraSuggest, [this] { fraSuggest->pinyinChanged(); });
    cmdImportLesson = new QPushButton(QStringLiteral("导入生字…"), this);
    cmdImportLesson->setObjectName(QStringLiteral("cmdImportLesson"));
    cmdImportLesson->setGeometry(Twips::rect(7920, 6360, 1575, 375));
    cmdImportLesson->setToolTip(QStringLiteral("粘贴一课的生字，一次做好这一课的全部记录"));
    Events::connect(cmdImportLesson, &QPushButton::clicked, this, [this] { cmdImportLesson_Click(); });
    // After 返回: 导入生字, then the suggestions.
    setTabOrder(cmdOK, cmdImportLesson);
    fraSuggest->chainFocus(cmdImportLesson, ChkCreSound);
}

bool frmDbaCre::editing() const { return !txtWord->isReadOnly(); }

void frmDbaCre::markCharacterCard() { ChkWordType->setValue(1); }

void frmDbaCre::takeSuggestion(const EditorTexts &texts)
{
    ChkWordType->setValue(1);
    txtPron->setText(texts.pinyin);
    txtPhase->setText(texts.phrases);
    txtSentence->setText(texts.sentence);
    txtSame->setText(texts.similar);
}

void frmDbaCre::cmdImportLesson_Click()
{
    auto shown = [this](const LessonPlace &place) {
        ChangeDba = -1;
        cmbLevel->setText(QString::number(place.grade));
        CmbTerm->setText(place.term == 1 ? QStringLiteral("上学期") : QStringLiteral("下学期"));
        TxtUnit->setText(QString::number(place.unit));
        cmbChapter->setText(place.lesson);
        CmbTable->setText(place.table == 1 ? QStringLiteral("表1") : QStringLiteral("表2"));
        RequeryEditor();
        EnableMoveButtons();
    };
    Windows::showModal(new frmImport(m_state, filter(), shown, this));
}

}  // namespace zilumo
