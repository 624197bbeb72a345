#include "ui/editor/frmImport.h"

#include "app/BackgroundJob.h"
#include "app/ErrorLog.h"
#include "app/Events.h"
#include "app/MdlVar.h"
#include "app/MessageBox.h"
#include "app/RuntimeError.h"
#include "editor/EditorRecord.h"
#include "editor/EditorSuggestion.h"
#include "library/Database.h"
#include "library/SourceTable.h"
#include "reading/Suggestions.h"
#include "render/CardRenderer.h"
#include "ui/app/DropList.h"

#include <QColor>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace zilumo {

namespace {
const QString Title = QStringLiteral("导入生字");
const QString MadeSentenceNote = QStringLiteral("造句是程序生成的，请看一看");

enum Column { CharacterColumn, PinyinColumn, PhrasesColumn, SimilarColumn, SentenceColumn, NoteColumn, Columns };
}  // namespace

frmImport::frmImport(MdlVar &state, const EditorFilter &place, std::function<void(const LessonPlace &)> imported,
                     QWidget *parent)
    : QDialog(parent), m_state(state), m_imported(std::move(imported)), m_job(new BackgroundJob(this))
{
    createControls(place);
    Events::connectWithArguments(m_job, &BackgroundJob::progress, this, [this](qint64 done, qint64 total) {
        prgImport->setMaximum(int(total));
        prgImport->setValue(int(done));
    });
    Events::connect(m_job, &BackgroundJob::finished, this, [this] { previewReady(m_job->error()); });
    Events::connect(cmdImportPreview, &QPushButton::clicked, this, &frmImport::cmdPreview_Click);
    Events::connect(cmdImportOK, &QPushButton::clicked, this, &frmImport::cmdImport_Click);
    Events::connect(cmdImportClose, &QPushButton::clicked, this, [this] { close(); });
    // A preview holds for the place and the characters it was made of.
    for (DropList *list : {cmbImportGrade, cmbImportTerm, cmbImportLesson, cmbImportTable}) {
        Events::connect(list, &DropList::click, this, &frmImport::forgetPreview);
        Events::connect(list, &DropList::change, this, &frmImport::forgetPreview);
    }
    Events::connect(txtImportUnit, &QLineEdit::textChanged, this, &frmImport::forgetPreview);
    Events::connect(txtImportPaste, &QPlainTextEdit::textChanged, this, &frmImport::forgetPreview);
    Events::connect(txtImportTitle, &QLineEdit::textChanged, this, &frmImport::forgetPreview);
    Events::connect(txtImportText, &QPlainTextEdit::textChanged, this, &frmImport::forgetPreview);
}

frmImport::~frmImport()
{
    m_job->stop();
    // The handlers must not run on a window being destroyed.
    for (QObject *control : findChildren<QObject *>())
        control->disconnect(this);
}

void frmImport::createControls(const EditorFilter &place)
{
    setObjectName(QStringLiteral("frmImport"));
    setWindowTitle(Title);
    setAttribute(Qt::WA_DeleteOnClose);
    setModal(true);

    auto *layout = new QVBoxLayout(this);
    auto *placeRow = new QHBoxLayout;
    // Each box is named by its caption; "第 … 课" is named by "课".
    auto labelled = [&](const QString &caption, QWidget *box, const QString &after = QString()) {
        auto *label = new QLabel(caption, this);
        placeRow->addWidget(label);
        placeRow->addWidget(box);
        if (!after.isEmpty()) {
            label = new QLabel(after, this);
            placeRow->addWidget(label);
        }
        label->setBuddy(box);
        box->setAccessibleName(label->text());
    };
    cmbImportGrade = new DropList(this);
    cmbImportGrade->setObjectName(QStringLiteral("cmbImportGrade"));
    for (int grade = 0; grade <= 6; ++grade)
        cmbImportGrade->addEntry(QString::number(grade));
    cmbImportTerm = new DropList(this);
    cmbImportTerm->setObjectName(QStringLiteral("cmbImportTerm"));
    cmbImportTerm->setEntries({QStringLiteral("上学期"), QStringLiteral("下学期")});
    txtImportUnit = new QLineEdit(this);
    txtImportUnit->setObjectName(QStringLiteral("txtImportUnit"));
    txtImportUnit->setMaximumWidth(60);
    cmbImportLesson = new DropList(this);
    cmbImportLesson->setObjectName(QStringLiteral("cmbImportLesson"));
    cmbImportLesson->setEditable(true);
    cmbImportLesson->addEntry(QStringLiteral("识字"));
    cmbImportLesson->addEntry(QStringLiteral("语文园地"));
    for (int lesson = 1; lesson <= 40; ++lesson)
        cmbImportLesson->addEntry(QString::number(lesson));
    cmbImportTable = new DropList(this);
    cmbImportTable->setObjectName(QStringLiteral("cmbImportTable"));
    cmbImportTable->setEntries({QStringLiteral("表1"), QStringLiteral("表2")});
    cmbImportTable->setToolTip(QStringLiteral("表1是要求会认的字，表2是要求会认和写的字"));
    labelled(QStringLiteral("年级"), cmbImportGrade);
    labelled(QStringLiteral("学期"), cmbImportTerm);
    labelled(QStringLiteral("单元"), txtImportUnit);
    labelled(QStringLiteral("第"), cmbImportLesson, QStringLiteral("课"));
    labelled(QStringLiteral("要求"), cmbImportTable);
    placeRow->addStretch();
    layout->addLayout(placeRow);

    auto *pasteLabel = new QLabel(QStringLiteral("本课的生字（照课本粘贴或输入，识字表、写字表都可以，空格和标点不要紧）："), this);
    layout->addWidget(pasteLabel);
    txtImportPaste = new QPlainTextEdit(this);
    txtImportPaste->setObjectName(QStringLiteral("txtImportPaste"));
    txtImportPaste->setMaximumHeight(90);
    pasteLabel->setBuddy(txtImportPaste);
    layout->addWidget(txtImportPaste);

    auto *titleRow = new QHBoxLayout;
    auto *titleLabel = new QLabel(QStringLiteral("课题（可以不填）："), this);
    txtImportTitle = new QLineEdit(this);
    txtImportTitle->setObjectName(QStringLiteral("txtImportTitle"));
    titleLabel->setBuddy(txtImportTitle);
    titleRow->addWidget(titleLabel);
    titleRow->addWidget(txtImportTitle, 1);
    layout->addLayout(titleRow);
    auto *textLabel = new QLabel(QStringLiteral("课文（可以不贴；贴上后，读音和第一个组词按课文来定）："), this);
    layout->addWidget(textLabel);
    txtImportText = new QPlainTextEdit(this);
    txtImportText->setObjectName(QStringLiteral("txtImportText"));
    txtImportText->setMaximumHeight(120);
    textLabel->setBuddy(txtImportText);
    layout->addWidget(txtImportText);

    auto *previewRow = new QHBoxLayout;
    cmdImportPreview = new QPushButton(QStringLiteral("预览"), this);
    cmdImportPreview->setObjectName(QStringLiteral("cmdImportPreview"));
    cmdImportPreview->setToolTip(QStringLiteral("为每个生字准备读音、组词和形近字，先看一看再导入"));
    prgImport = new QProgressBar(this);
    prgImport->setObjectName(QStringLiteral("prgImport"));
    prgImport->setVisible(false);
    previewRow->addWidget(cmdImportPreview);
    previewRow->addWidget(prgImport, 1);
    previewRow->addStretch();
    layout->addLayout(previewRow);

    tblImportPreview = new QTableWidget(0, Columns, this);
    tblImportPreview->setObjectName(QStringLiteral("tblImportPreview"));
    tblImportPreview->setHorizontalHeaderLabels({QStringLiteral("生字"), QStringLiteral("拼音"), QStringLiteral("组词"),
                                                 QStringLiteral("形近字"), QStringLiteral("造句"), QStringLiteral("请注意")});
    tblImportPreview->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tblImportPreview->horizontalHeader()->setSectionResizeMode(PhrasesColumn, QHeaderView::Stretch);
    tblImportPreview->setMinimumSize(640, 260);
    layout->addWidget(tblImportPreview, 1);

    lblImportNote = new QLabel(this);
    lblImportNote->setObjectName(QStringLiteral("lblImportNote"));
    lblImportNote->setWordWrap(true);
    lblImportNote->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    lblImportNote->setMinimumHeight(lblImportNote->fontMetrics().lineSpacing() * 4);  // up to four lines of notes
    layout->addWidget(lblImportNote);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    cmdImportOK = new QPushButton(QStringLiteral("导入"), this);
    cmdImportOK->setObjectName(QStringLiteral("cmdImportOK"));
    cmdImportOK->setToolTip(QStringLiteral("把预览中的记录一次存入字库"));
    cmdImportOK->setEnabled(false);
    cmdImportClose = new QPushButton(QStringLiteral("关闭"), this);
    cmdImportClose->setObjectName(QStringLiteral("cmdImportClose"));
    buttons->addWidget(cmdImportOK);
    buttons->addWidget(cmdImportClose);
    layout->addLayout(buttons);

    // The editor's place to start with.
    cmbImportGrade->selectEntryOrFirst(place.grade);
    cmbImportTerm->selectEntryOrFirst(place.term);
    const auto unit = wholeNumber(place.unit);
    txtImportUnit->setText(unit && *unit > 0 ? QString::number(*unit) : QStringLiteral("1"));
    const QString lesson = place.lesson.trimmed();
    cmbImportLesson->setText(lesson.isEmpty() || lesson == QStringLiteral("全部") ? QStringLiteral("1") : lesson);
    cmbImportTable->selectEntryOrFirst(place.table);
    txtImportPaste->setFocus();
}

bool frmImport::busy() const { return m_job->isRunning(); }

void frmImport::setBusy(bool busy)
{
    for (QWidget *control : std::initializer_list<QWidget *>{cmbImportGrade, cmbImportTerm, txtImportUnit,
                                                              cmbImportLesson, cmbImportTable, txtImportPaste,
                                                              txtImportTitle, txtImportText, cmdImportPreview})
        control->setEnabled(!busy);
    prgImport->setVisible(busy);
    if (busy) {
        prgImport->setRange(0, 0);  // until the first report
        cmdImportOK->setEnabled(false);
    }
}

void frmImport::forgetPreview()
{
    if (!m_previewed)
        return;
    m_previewed = false;
    m_preview = LessonImport();
    tblImportPreview->setRowCount(0);
    lblImportNote->clear();
    cmdImportOK->setEnabled(false);
}

void frmImport::cmdPreview_Click()
{
    if (busy())
        return;
    forgetPreview();
    QString refusal;
    const auto place = lessonPlace({cmbImportGrade->text(), cmbImportTerm->text(), txtImportUnit->text(),
                                    cmbImportLesson->text(), cmbImportTable->text()},
                                   refusal);
    if (!place) {
        msgBox(refusal, Title, MsgButtons::Ok, MsgIcon::Exclamation);
        return;
    }
    const LessonPaste paste = LessonPaste::parse(txtImportPaste->toPlainText());
    if (const QString problem = paste.problem(); !problem.isEmpty()) {
        msgBox(problem, Title, MsgButtons::Ok, MsgIcon::Exclamation);
        txtImportPaste->setFocus();
        return;
    }
    if (!m_state.LibraryDb || !m_state.Codec)
        throw RuntimeError(ErrorNumber::ObjectRequired, Title, QStringLiteral("没有打开的字库"));
    // The library is read here; the suggestions are made off the window thread.
    const QList<SourceRecord> library = SourceTable::load(*m_state.LibraryDb, *m_state.Codec);
    m_place = *place;
    m_repeated = paste.repeated;
    auto result = std::make_shared<LessonImport>();
    m_preparing = result;
    setBusy(true);
    const LessonPlace where = *place;
    const QStringList characters = paste.characters;
    const QString text = txtImportText->toPlainText();
    const QString title = txtImportTitle->text().simplified();
    m_job->start([library, where, characters, text, title, result](const Progress &report) {
        const Suggestions suggestions = LessonImport::suggestionsFor(library);
        *result = LessonImport::prepare(
            library, where, characters, suggestions,
            [&report](int done, int total) {
                report(done, total);  // throws when the job is stopped
                return true;
            },
            text);
        result->title = title;
    });
}

void frmImport::previewReady(const QString &error)
{
    setBusy(false);
    const std::shared_ptr<LessonImport> result = std::move(m_preparing);
    if (!error.isEmpty()) {
        msgBox(QStringLiteral("不能准备预览：%1").arg(error), Title, MsgButtons::Ok, MsgIcon::Exclamation);
        return;
    }
    if (!result)
        return;
    m_preview = *result;
    m_previewed = true;
    showPreview();
}

void frmImport::showPreview()
{
    const QFont pinyinFont = CardRenderer::pinyinFont(tblImportPreview->font());
    tblImportPreview->setRowCount(int(m_preview.records.size()));
    for (int row = 0; row < m_preview.records.size(); ++row) {
        const SourceRecord &r = m_preview.records.at(row);
        const bool review = m_preview.review.contains(r.character);
        const bool made = m_preview.madeSentences.contains(r.character);
        QStringList note;
        if (review)
            note.append(QStringLiteral("多音字，请检查读音"));
        if (made)
            note.append(MadeSentenceNote);
        const QString texts[Columns] = {r.character, r.pinyin, r.phrases, r.similar, r.sentence, note.join(u'；')};
        for (int column = 0; column < Columns; ++column) {
            auto *item = new QTableWidgetItem(texts[column]);
            if (column == PinyinColumn)
                item->setFont(pinyinFont);
            if (review)
                item->setBackground(QColor(0xff, 0xf0, 0xb0));
            if (made && column == SentenceColumn) {
                item->setBackground(QColor(0xd8, 0xe8, 0xff));
                item->setToolTip(MadeSentenceNote);
            }
            tblImportPreview->setItem(row, column, item);
        }
    }
    tblImportPreview->resizeColumnToContents(CharacterColumn);
    tblImportPreview->resizeColumnToContents(NoteColumn);

    QStringList notes;
    notes.append(QStringLiteral("将导入 %1 个生字。").arg(m_preview.records.size()));
    if (!m_repeated.isEmpty())
        notes.append(QStringLiteral("重复的字只导入一次：%1").arg(m_repeated.join(QString())));
    if (!m_preview.alreadyThere.isEmpty())
        notes.append(QStringLiteral("本课该表已有，不再导入：%1").arg(m_preview.alreadyThere.join(QString())));
    if (!m_preview.review.isEmpty())
        notes.append(QStringLiteral("多音字，导入后请检查读音：%1").arg(m_preview.review.join(QString())));
    if (!m_preview.madeSentences.isEmpty())
        notes.append(QStringLiteral("这些字的造句是程序生成的，请看一看：%1").arg(m_preview.madeSentences.join(QString())));
    if (!m_preview.title.isEmpty())
        notes.append(QStringLiteral("课题：%1").arg(m_preview.title));
    lblImportNote->setText(notes.join(u'\n'));
    cmdImportOK->setEnabled(!m_preview.records.isEmpty());
}

void frmImport::cmdImport_Click()
{
    if (busy() || !m_previewed || m_preview.records.isEmpty())
        return;
    if (!m_state.LibraryDb || !m_state.Codec)
        throw RuntimeError(ErrorNumber::ObjectRequired, Title, QStringLiteral("没有打开的字库"));
    try {
        m_preview.store(*m_state.LibraryDb, *m_state.Codec);
    } catch (const RuntimeError &error) {
        // Nothing was added: the preview stays, to be imported again.
        msgBox(QStringLiteral("不能导入：%1\r\n（错误号：%2）\r\n字库没有改变。").arg(error.description()).arg(error.number()),
               Title, MsgButtons::Ok, MsgIcon::Exclamation);
        return;
    }
    const LessonImport done = m_preview;
    const LessonPlace place = m_place;
    forgetPreview();
    txtImportPaste->clear();
    // A success, also when it notes characters whose reading wants a look.
    msgBox(done.report(), Title, MsgButtons::Ok, MsgIcon::Information);
    if (m_imported)
        m_imported(place);
    close();
}

}  // namespace zilumo
