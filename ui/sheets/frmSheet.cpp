#include "ui/sheets/frmSheet.h"

#include "app/Events.h"
#include "app/MdlVar.h"
#include "app/MessageBox.h"
#include "app/Program.h"
#include "app/RuntimeError.h"
#include "library/Database.h"
#include "library/FieldCodec.h"
#include "render/Colors.h"
#include "ui/app/FileDialogs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardPaths>
#include <QVBoxLayout>

namespace zilumo {

bool printSheet(const PracticeSheet &sheet, QPrinter &printer)
{
    printer.setFullPage(true);
    QString error;
    if (!sheet.paint(printer, &error)) {
        msgBox(QStringLiteral("无法打印：") + error, Program::title(), MsgButtons::Ok, MsgIcon::Exclamation);
        return false;
    }
    return true;
}

frmSheet::frmSheet(std::shared_ptr<Database> db, std::shared_ptr<const FieldCodec> codec,
                   const LessonChoice &selection, QWidget *parent)
    : QDialog(parent), m_db(std::move(db)), m_codec(std::move(codec)), m_selection(selection)
{
    setObjectName(QStringLiteral("frmSheet"));
    setWindowTitle(QStringLiteral("练习纸"));
    m_ink = Colors::fromBgr(AppSettings{}.CardForeColor);
    m_grid = Colors::fromBgr(AppSettings{}.GridColor);

    auto *scopeBox = new QGroupBox(QStringLiteral("内容"), this);
    auto *scopeLayout = new QVBoxLayout(scopeBox);
    m_optSelection = new QRadioButton(QStringLiteral("当前选择的字"), scopeBox);
    m_optSelection->setObjectName(QStringLiteral("optSelection"));
    m_optLesson = new QRadioButton(QStringLiteral("本课的写字表"), scopeBox);
    m_optLesson->setObjectName(QStringLiteral("optLesson"));
    m_optDifficult = new QRadioButton(QStringLiteral("本学期的难字"), scopeBox);
    m_optDifficult->setObjectName(QStringLiteral("optDifficult"));
    m_optGiven = new QRadioButton(scopeBox);
    m_optGiven->setObjectName(QStringLiteral("optGiven"));
    m_optGiven->hide();  // until another window gives characters
    for (QRadioButton *option : {m_optSelection, m_optLesson, m_optDifficult, m_optGiven}) {
        scopeLayout->addWidget(option);
        Events::connect(option, &QRadioButton::toggled, this, &frmSheet::updateSummary);
    }
    m_optSelection->setChecked(true);

    m_cmbGrid = new QComboBox(this);
    m_cmbGrid->setObjectName(QStringLiteral("cmbGrid"));
    m_cmbGrid->addItems({QStringLiteral("米字格"), QStringLiteral("田字格")});
    m_cmbGrid->setAccessibleName(QStringLiteral("格子"));
    m_chkStrokes = new QCheckBox(QStringLiteral("笔顺"), this);
    m_chkStrokes->setObjectName(QStringLiteral("chkStrokes"));
    m_chkStrokes->setToolTip(QStringLiteral("在每个字下面逐笔画出笔顺"));
    Events::connect(m_chkStrokes, &QCheckBox::toggled, this, &frmSheet::updateSummary);
    auto *options = new QHBoxLayout;
    options->addWidget(new QLabel(QStringLiteral("格子："), this));
    options->addWidget(m_cmbGrid);
    options->addWidget(m_chkStrokes);
    options->addStretch();

    m_lblSummary = new QLabel(this);
    m_lblSummary->setObjectName(QStringLiteral("lblSummary"));

    auto *buttons = new QDialogButtonBox(this);
    auto addButton = [&](const QString &text, const QString &name, void (frmSheet::*slot)()) {
        auto *button = buttons->addButton(text, QDialogButtonBox::ActionRole);
        button->setObjectName(name);
        Events::connect(button, &QPushButton::clicked, this, slot);
    };
    addButton(QStringLiteral("打印预览..."), QStringLiteral("cmdPreview"), &frmSheet::preview);
    addButton(QStringLiteral("打印..."), QStringLiteral("cmdPrint"), &frmSheet::print);
    addButton(QStringLiteral("保存为PDF..."), QStringLiteral("cmdSavePdf"), &frmSheet::savePdf);
    buttons->addButton(QDialogButtonBox::Close);
    Events::connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(scopeBox);
    layout->addLayout(options);
    layout->addWidget(m_lblSummary);
    layout->addWidget(buttons);
    updateSummary();
}

void frmSheet::setScope(Scope scope)
{
    QRadioButton *option = scope == Scope::Selection ? m_optSelection
                           : scope == Scope::Lesson  ? m_optLesson
                           : scope == Scope::Given   ? m_optGiven
                                                     : m_optDifficult;
    option->setChecked(true);
}

void frmSheet::setGiven(QList<SheetEntry> entries, const QString &caption, const QString &title)
{
    m_given = std::move(entries);
    m_givenTitle = title;
    m_optGiven->setText(caption);
    m_optGiven->show();
    m_optGiven->setChecked(true);
    updateSummary();
}

void frmSheet::setInk(const QColor &ink, const QColor &grid)
{
    m_ink = ink;
    m_grid = grid;
}

frmSheet::Scope frmSheet::scope() const
{
    return m_optLesson->isChecked()      ? Scope::Lesson
           : m_optDifficult->isChecked() ? Scope::Difficult
           : m_optGiven->isChecked()     ? Scope::Given
                                         : Scope::Selection;
}

LessonChoice frmSheet::query(Scope scope) const
{
    LessonChoice q = m_selection;
    switch (scope) {
    case Scope::Selection:
    case Scope::Given:
        break;
    case Scope::Lesson:
        q.place.table = 2;
        q.difficultOnly = false;
        break;
    case Scope::Difficult:
        q.place.unit = 0;
        q.place.lesson = LessonPlace::EveryLesson;
        q.place.table = 3;
        q.difficultOnly = true;
        break;
    }
    return q;
}

bool frmSheet::readSheet(PracticeSheet &out) const
{
    const LessonChoice q = query(scope());
    const QString title = scope() == Scope::Given ? m_givenTitle : q.title();
    QList<SheetEntry> entries;
    if (scope() == Scope::Given) {
        entries = m_given;
    } else {
        try {
            if (!m_db || !m_codec)
                throw RuntimeError(ErrorNumber::ObjectRequired, QStringLiteral("frmSheet"), QStringLiteral("没有字库"));
            for (const LessonCharacter &c : readLessonCharacters(*m_db, *m_codec, q))
                entries << SheetEntry{c.character, c.pinyin};
        } catch (const RuntimeError &error) {
            msgBox(QStringLiteral("无法读取字库：") + error.description(), Program::title(), MsgButtons::Ok,
                   MsgIcon::Exclamation);
            return false;
        }
    }
    if (entries.isEmpty()) {
        msgBox(title + QStringLiteral("：没有可以练习的字。"), Program::title(), MsgButtons::Ok,
               MsgIcon::Information);
        return false;
    }
    SheetOptions options;
    options.grid = m_cmbGrid->currentIndex() == 1 ? CardRenderer::GridStyle::Tian : CardRenderer::GridStyle::Mi;
    options.strokeOrder = m_chkStrokes->isChecked();
    out = PracticeSheet(entries, title, options);
    out.setColors(m_ink, m_grid);
    return true;
}

PracticeSheet frmSheet::sheet() const
{
    PracticeSheet result({}, QString());
    readSheet(result);
    return result;
}

void frmSheet::updateSummary()
{
    if (!m_lblSummary)
        return;  // still being built
    m_lblSummary->setText(scope() == Scope::Given ? m_givenTitle : query(scope()).title());
}

void frmSheet::preview()
{
    PracticeSheet sheet({}, QString());
    if (!readSheet(sheet))
        return;
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageSize(QPageSize(QPageSize::A4));
    QPrintPreviewDialog dialog(&printer, this);
    dialog.setObjectName(QStringLiteral("sheetPreview"));
    Events::connectWithArguments(&dialog, &QPrintPreviewDialog::paintRequested, this,
                                 [&sheet](QPrinter *target) { printSheet(sheet, *target); });
    dialog.exec();
}

void frmSheet::print()
{
    PracticeSheet sheet({}, QString());
    if (!readSheet(sheet))
        return;
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageSize(QPageSize(QPageSize::A4));
    QPrintDialog dialog(&printer, this);
    dialog.setObjectName(QStringLiteral("sheetPrint"));
    if (dialog.exec() == QDialog::Accepted)
        printSheet(sheet, printer);
}

void frmSheet::savePdf()
{
    PracticeSheet sheet({}, QString());
    if (!readSheet(sheet))
        return;
    const QDir documents(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
    QString path = FileDialogs::ask(this, {FileDialogs::Request::Kind::Save, QStringLiteral("保存为PDF"),
                                           documents.filePath(sheet.pdfFileName()), QStringLiteral("PDF (*.pdf)")});
    if (path.isEmpty())
        return;
    if (!path.endsWith(QStringLiteral(".pdf"), Qt::CaseInsensitive))
        path += QStringLiteral(".pdf");
    QString error;
    if (!sheet.savePdf(path, &error)) {
        msgBox(QStringLiteral("无法保存：") + error, Program::title(), MsgButtons::Ok, MsgIcon::Exclamation);
        return;
    }
    msgBox(QStringLiteral("已保存到 ") + QDir::toNativeSeparators(path), Program::title(), MsgButtons::Ok,
           MsgIcon::Information);
}

}  // namespace zilumo
