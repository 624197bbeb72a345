#include "ui/editor/frmDbaCre.h"

#include "editor/RecordReading.h"
#include "library/Readings.h"
#include "reading/TextReader.h"

#include "ui/app/CheckBox.h"
#include "app/Conversions.h"
#include "ui/app/DropList.h"
#include "app/ErrorLog.h"
#include "app/Events.h"
#include "app/MdlVar.h"
#include "app/MessageBox.h"
#include "app/RuntimeError.h"
#include "ui/editor/EditorSuggestions.h"
#include "ui/editor/LimitedTextBox.h"
#include "editor/PinyinTones.h"
#include "render/TextFit.h"
#include "render/Twips.h"
#include "library/Database.h"
#include "library/MdlDba.h"
#include "speech/SapiXml.h"
#include "study/CardText.h"
#include "study/StudySession.h"
#include "ui/app/StudyWindow.h"

#include <QCloseEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>

#include <cstdlib>

namespace zilumo {

namespace {
const QString WindowName = QStringLiteral("frmDbaCre");

// Focus that leaves a control for another of the window's controls; losing
// it because another window or a pop-up list became active is no LostFocus
// (the control gets it back with the window).
bool leavesForAnotherControl(const QEvent *event)
{
    const auto reason = static_cast<const QFocusEvent *>(event)->reason();
    return reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason;
}
}  // namespace

frmDbaCre::frmDbaCre(StudyWindow &main, MdlVar &state) : QDialog(main.widget()), m_main(main), m_state(state)
{
    createControls();
    connectHandlers();
    createSuggestionControls();
    if (const QScreen *screen = main.widget()->screen())
        move(screen->availableGeometry().center() - rect().center());
}

frmDbaCre::~frmDbaCre()
{
    // Hiding the window on its way out moves the focus, and an editable list
    // then reports its text as chosen: no handler may run on a window being
    // destroyed.
    for (QObject *control : findChildren<QObject *>())
        control->disconnect(this);
}

void frmDbaCre::connectHandlers()
{
    auto on = [this](auto *sender, auto signal, auto handler) { Events::connect(sender, signal, this, handler); };
    auto requery = [this] {
        RequeryEditor();
        EnableMoveButtons();
    };
    for (DropList *list : {cmbLevel, CmbTerm, cmbChapter, CmbTable}) {
        on(list, &DropList::click, requery);
        on(list, &DropList::change, requery);
    }
    on(TxtUnit, &QLineEdit::textChanged, requery);

    auto move = [this](int mode) {
        return [this, mode] {
            MoveEditorRecord(mode);
            ShowRecordCounter();
            EnableMoveButtons();
        };
    };
    on(cmdTop, &QPushButton::clicked, move(MoveFirstRecord));
    on(cmdPrev, &QPushButton::clicked, move(MovePreviousRecord));
    on(cmdNext, &QPushButton::clicked, move(MoveNextRecord));
    on(cmdButtom, &QPushButton::clicked, move(MoveLastRecord));
    on(cmdNew, &QPushButton::clicked, [this] { cmdNew_Click(); });
    on(cmdModi, &QPushButton::clicked, [this] { cmdModi_Click(); });
    on(cmdSave, &QPushButton::clicked, [this] { cmdSave_Click(); });
    on(cmdDel, &QPushButton::clicked, [this] { cmdDel_Click(); });
    on(cmdOK, &QPushButton::clicked, [this] { cmdOK_Click(); });
    on(cmdCancel, &QPushButton::clicked, [this] { cmdCancel_Click(); });

    // The reading follows the texts until the teacher corrects it.
    for (LimitedTextBox *box : {txtWord, txtPron, txtPhase, txtSentence}) {
        on(box, &QPlainTextEdit::textChanged, [this] {
            if (!txtReading->isModified())
                ShowReading();
        });
    }

    // Focus (the hints, reading aloud) and the unit's keys.
    const QList<QWidget *> watched = {cmbLevel, CmbTerm, TxtUnit, cmbChapter, CmbTable,
                                      txtWord, txtPron, txtPhase, txtSentence, txtSame};
    for (QWidget *box : watched)
        box->installEventFilter(this);
}

// ---- Load, activation and the return --------------------------------------

void frmDbaCre::Form_Load()
{
    Events::Scope scope;
    try {
        // The lesson table of the card on show, which the study window's
        // selection may not name (all units or lessons, both tables, 今日复习).
        StudySession &session = m_main.session();
        const std::optional<EditorFilter> shown = session.hasCard() && m_state.LibraryDb
                                                      ? filterOfRecord(*m_state.LibraryDb, session.currentId())
                                                      : std::nullopt;
        if (shown) {
            cmbLevel->setText(shown->grade);
            CmbTerm->setText(shown->term);
            TxtUnit->setText(shown->unit);
            cmbChapter->setText(shown->lesson);
            CmbTable->setText(shown->table);
            return;
        }
        const LessonPlace &place = m_state.choice.place;
        cmbLevel->setText(QString::number(place.grade));
        CmbTerm->setText(LessonPlace::termName(place.term));
        TxtUnit->setText(QString::number(place.unit == 0 ? 1 : std::abs(place.unit)));
        cmbChapter->setText(place.everyLesson() ? QStringLiteral("1") : place.lesson);
        if (place.table == 1)
            CmbTable->setText(QStringLiteral("表1"));
        else if (place.table == 2 || place.table == 3)
            CmbTable->setText(QStringLiteral("表2"));
    } catch (const RuntimeError &error) {
        LogError(WindowName, QStringLiteral("Form_Load"), error);
    }
}

void frmDbaCre::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (!event->spontaneous())
        Events::run([this] { Form_Activate(); });
}

void frmDbaCre::Form_Activate()
{
    if (m_state.VoiceReady == 1)
        ChkCreSound->setEnabled(true);
    RequeryEditor();
    EnableMoveButtons();
}

void frmDbaCre::cmdOK_Click()
{
    // The flag is cleared and the window hidden whatever the refresh meets;
    // the study window's modal call returns only after the refresh.
    const bool changed = ChangeDba != 0;
    ChangeDba = 0;
    hide();
    if (changed)
        m_main.RefreshAfterLibraryChange();
}

void frmDbaCre::closeEvent(QCloseEvent *event)
{
    Events::run([this] { cmdOK_Click(); });
    event->accept();
    // The close box discards the window (返  回 only hides it): the next
    // showing loads it again.
    Q_EMIT discarded();
    deleteLater();
}

void frmDbaCre::reject()
{
    // Esc leaves an addition or change as 取  消 does; otherwise it does
    // nothing (返  回 is the way back).
    if (cmdCancel->isVisible())
        Events::run([&] { cmdCancel_Click(); });
}

// ---- The records ------------------------------------------------------------

EditorFilter frmDbaCre::filter() const
{
    return {cmbLevel->text(), CmbTerm->text(), TxtUnit->text(), cmbChapter->text(), CmbTable->text()};
}

EditorTexts frmDbaCre::texts() const
{
    return {txtWord->text(), txtPron->text(), txtPhase->text(), txtSentence->text(), txtSame->text()};
}

void frmDbaCre::RequeryEditor()
{
    try {
        m_records = m_state.LibraryDb ? m_state.LibraryDb->openRecordset(filter().query()) : nullptr;
    } catch (const RuntimeError &error) {
        // A damaged library: the editor stays usable with an empty set.
        m_records.reset();
        ShowDatabaseError(error);
    }
    if (m_records && m_records->recordCount() > 0) {
        m_records->moveFirst();
        RecordPosState = RecordPosition::AtFirst;
        ShowEditorRecord();
    } else {
        RecordPosState = RecordPosition::Opened;
        clearTextBoxes();
    }
    ShowRecordCounter();
}

void frmDbaCre::ShowEditorRecord()
{
    if (!m_records)
        return;
    CharacterCard card;  // steps that fail leave the empty texts and Type 0
    CardText::readCard(*m_records, m_state.Codec.get(), card);
    txtWord->setText(card.CurCharacter);
    txtPhase->setText(card.CurPhrases);
    txtSentence->setText(card.CurSentence);
    txtPron->setText(card.CurPinyin);
    txtSame->setText(card.CurSimilar);
    ShowReading();
    if (card.CurType == 2)
        ChkWordType->setValue(0);
    else if (card.CurType == 0 || card.CurType == 1)
        ChkWordType->setValue(card.CurType);
}

void frmDbaCre::ShowReading()
{
    txtReading->setText(RecordReading::text(
        {txtWord->text().trimmed(), txtPron->text().trimmed(), txtPhase->text(), txtSentence->text()},
        TextReader::shared()));
    txtReading->setCursorPosition(0);  // from its start, as the record's texts are read
    txtReading->setModified(false);
}

void frmDbaCre::MoveEditorRecord(int mode)
{
    if (MoveInRecordset(m_state.LibraryDb, m_records, filter().query(), mode, RecordPosState, false, 0))
        ShowEditorRecord();
}

void frmDbaCre::ShowRecordCounter()
{
    LblRecNum->setText(m_records ? CardText::counterText(m_records->absolutePosition(), m_records->recordCount())
                                 : CardText::counterText(-1, 0));
}

void frmDbaCre::EnableMoveButtons()
{
    const MoveButtonStates states = moveButtonStates(RecordPosState, m_records ? m_records->recordCount() : 0);
    auto apply = [](QPushButton *button, std::optional<bool> enabled) {
        if (enabled)
            button->setEnabled(*enabled);
    };
    apply(cmdTop, states.top);
    apply(cmdPrev, states.previous);
    apply(cmdNext, states.next);
    apply(cmdButtom, states.bottom);
    apply(cmdModi, states.modify);
    apply(cmdDel, states.remove);
}

void frmDbaCre::LockTextBoxes(bool locked)
{
    for (LimitedTextBox *box : {txtWord, txtPron, txtPhase, txtSentence, txtSame})
        box->setLocked(locked);
    txtReading->setReadOnly(locked);
}

void frmDbaCre::clearTextBoxes()
{
    for (LimitedTextBox *box : {txtWord, txtPron, txtPhase, txtSentence, txtSame})
        box->clear();
    txtReading->clear();
}

void frmDbaCre::setEditing(bool editing)
{
    LockTextBoxes(!editing);
    FraBasic->setEnabled(!editing);
    if (!editing)
        cmdDel->setEnabled(true);
    cmdSave->setEnabled(editing);
    for (QPushButton *button : {cmdNew, cmdModi, cmdOK, cmdImportLesson})
        button->setEnabled(!editing);
    if (editing) {
        for (QPushButton *button : {cmdDel, cmdTop, cmdPrev, cmdNext, cmdButtom})
            button->setEnabled(false);
    }
    if (fraSuggest)
        fraSuggest->editingChanged();
    // 取  消 shows while editing, beside the directions.
    cmdCancel->setVisible(editing);
    // Beside it, the directions of editing, which fit the narrower place.
    if (auto *directions = findChild<QLabel *>(QStringLiteral("lblDirections"))) {
        if (!directions->property("browsingText").isValid())
            directions->setProperty("browsingText", directions->text());
        directions->setFixedWidth(Twips::toPixels(editing ? 4920 : 6255));
        directions->setText(editing ? QStringLiteral("    正在编辑：输入或修改内容后单击“保存”；单击“取消”或按 Esc "
                                                     "键放弃，字库不变。")
                                    : directions->property("browsingText").toString());
    }
}

// ---- Hints, the unit's key filter and reading aloud ------------------------

QString frmDbaCre::hintFor(const QObject *box) const
{
    if (box == cmbLevel)
        return QStringLiteral("    请选择0-6之间的数字。");
    if (box == CmbTerm)
        return QStringLiteral("    请选择“上学期”或“下学期”。");
    if (box == TxtUnit)
        return QStringLiteral("    请输入第几单元（数字）。");
    if (box == cmbChapter)
        return QStringLiteral("     生字如果是识字部分,请选择“识字”；是语文园地部分,请选择“语文园地”；其它则请输入课文的数字(第几课)。");
    if (box == CmbTable)
        return QStringLiteral("    请选择“表1”或“表2”。表1是要求会认的字，表2是要求会认和写的字。");
    return {};
}

void frmDbaCre::showHint(const QString &hint)
{
    // The whole hint inside its frame: at the window's size when it fits,
    // smaller when it is long (a little room kept for the label's own line
    // breaking).
    constexpr double HintMaxPoints = 9;
    constexpr double HintMinPoints = 6;
    QFont font = LblNote->font();
    font.setPointSizeF(
        TextFit::fittingPointSize(hint, font, LblNote->size() - QSize(2, 2), HintMaxPoints, HintMinPoints));
    LblNote->setFont(font);
    LblNote->setText(hint);
    LblNote->setVisible(true);
}

bool frmDbaCre::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::FocusIn:
        if (const QString hint = hintFor(watched); !hint.isEmpty()) {
            showHint(hint);
        }
        break;
    case QEvent::FocusOut:
        if (watched == txtPron) {
            // Tone numbers become tone marks ("cai3" -> "cǎi"); the pinyin box
            // is not read aloud.
            if (!txtPron->isReadOnly())
                txtPron->setText(PinyinTones::toMarks(txtPron->text()));
            break;
        }
        if (!leavesForAnotherControl(event))
            break;
        if (!hintFor(watched).isEmpty()) {
            LblNote->setVisible(false);
        } else if (ChkCreSound->value() == 1) {
            // Read the box being left; this runs before the Click of a button
            // that took the focus. The record's character is read with the
            // record's pinyin (not the study window's card's).
            auto *box = static_cast<LimitedTextBox *>(watched);
            const PronunciationHint hint{txtWord->text().trimmed(), txtPron->text().trimmed()};
            Events::run([&] { m_main.SpeakCommand(box, hint); });
        }
        break;
    case QEvent::KeyPress:
        if (watched == TxtUnit) {
            const int code = unitKeyCode(*static_cast<QKeyEvent *>(event));
            if (code >= 0 && FilterNumericKey(code, unitEmptyOrAllSelected()) == 0)
                return true;  // swallowed
        }
        break;
    default:
        break;
    }
    return QDialog::eventFilter(watched, event);
}

int frmDbaCre::unitKeyCode(const QKeyEvent &key)
{
    // The character code of the key; keys that type nothing (arrows, Delete)
    // and the Tab key, which moves the focus, have none and pass as they are.
    if (key.key() == Qt::Key_Delete || key.key() == Qt::Key_Tab || key.key() == Qt::Key_Backtab)
        return -1;
    if (key.key() == Qt::Key_Backspace)
        return 8;
    if (key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter)
        return 13;
    return key.text().isEmpty() ? -1 : key.text().at(0).unicode();
}

bool frmDbaCre::unitEmptyOrAllSelected() const
{
    return TxtUnit->text().isEmpty() || TxtUnit->selectedText() == TxtUnit->text();
}

}  // namespace zilumo
