#include "ui/libraries/LibraryDialogs.h"

#include "app/Events.h"
#include "app/MessageBox.h"
#include "app/RuntimeError.h"
#include "library/SourceTable.h"
#include "ui/app/FileDialogs.h"
#include "ui/app/Windows.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace zilumo {

namespace LibraryFiles {

namespace {
const QString Tables = QStringLiteral("字表 (*.tsv *.csv *.txt);;所有文件 (*)");
}  // namespace

QString ask(QWidget *owner, Purpose purpose, const QString &suggested)
{
    using Kind = FileDialogs::Request::Kind;
    const QString start = QDir(QDir::homePath()).filePath(suggested);
    switch (purpose) {
    case Purpose::OpenLibrary:
        return FileDialogs::ask(owner, {Kind::Open, QStringLiteral("打开字库或字库包"), QDir::homePath(),
                                        QStringLiteral("字库或字库包 (*.mdb *.zilumo)")});
    case Purpose::OpenTable:
        return FileDialogs::ask(owner, {Kind::Open, QStringLiteral("导入字表"), QDir::homePath(), Tables});
    case Purpose::SaveTable:
        return FileDialogs::ask(owner, {Kind::Save, QStringLiteral("导出字表"), start,
                                        QStringLiteral("制表符分隔 (*.tsv);;逗号分隔 (*.csv)")});
    case Purpose::SavePackage:
        return FileDialogs::ask(owner, {Kind::Save, QStringLiteral("分享字库"), start, QStringLiteral("字库包 (*.zilumo)")});
    }
    return QString();
}

}  // namespace LibraryFiles

TransferDialog::TransferDialog(const QString &title, const QString &text, BackgroundJob &job, QWidget *parent)
    : QDialog(parent), m_job(job)
{
    setObjectName(QStringLiteral("TransferDialog"));
    setWindowTitle(title);
    m_text = new QLabel(text, this);
    m_text->setObjectName(QStringLiteral("lblTransfer"));
    m_text->setWordWrap(true);
    m_bar = new QProgressBar(this);
    m_bar->setObjectName(QStringLiteral("barTransfer"));
    m_bar->setRange(0, 0);  // moving until the job knows its total
    m_cancel = new QPushButton(QStringLiteral("取消"), this);
    m_cancel->setObjectName(QStringLiteral("cmdCancelTransfer"));
    Events::connect(m_cancel, &QPushButton::clicked, this, &TransferDialog::reject);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_text);
    layout->addWidget(m_bar);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_cancel);
    layout->addLayout(buttons);
    resize(380, 120);
    Events::connectWithArguments(&job, &BackgroundJob::progress, this, [this](qint64 done, qint64 total) {
        m_bar->setRange(0, 1000);
        m_bar->setValue(total > 0 ? int(done * 1000 / total) : 0);
    });
    Events::connect(&job, &BackgroundJob::finished, this, [this] { done(m_job.cancelled() ? Rejected : Accepted); });
}

void TransferDialog::reject()
{
    if (m_job.isFinished()) {
        QDialog::reject();
        return;
    }
    // The dialog closes when the job has stopped.
    m_job.cancel();
    m_cancel->setEnabled(false);
    m_text->setText(QStringLiteral("正在取消……"));
}

JobOutcome runWithProgress(QWidget *parent, const QString &title, const QString &text, BackgroundJob::Work work)
{
    BackgroundJob job(std::move(work));
    TransferDialog dialog(title, text, job, parent);
    job.start();
    Windows::showModal(&dialog);
    // A dialog closed another way than by the job's end: stop the job and let it end.
    if (!job.isFinished())
        job.cancel();
    job.wait();
    return JobOutcome{job.cancelled(), job.error()};
}

ExportScopeDialog::ExportScopeDialog(const QString &libraryName, int selectionCount, QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("ExportScopeDialog"));
    setWindowTitle(QStringLiteral("导出字表"));
    auto *whole = new QRadioButton(QStringLiteral("整个字库“%1”").arg(libraryName), this);
    whole->setObjectName(QStringLiteral("optWholeLibrary"));
    m_selection = new QRadioButton(QStringLiteral("当前选择（%1 个字）").arg(selectionCount), this);
    m_selection->setObjectName(QStringLiteral("optSelection"));
    m_selection->setEnabled(selectionCount > 0);
    whole->setChecked(true);
    auto *exportButton = new QPushButton(QStringLiteral("导出..."), this);
    exportButton->setObjectName(QStringLiteral("cmdExport"));
    exportButton->setDefault(true);
    auto *cancel = new QPushButton(QStringLiteral("取消"), this);
    cancel->setObjectName(QStringLiteral("cmdCancel"));
    Events::connect(exportButton, &QPushButton::clicked, this, &QDialog::accept);
    Events::connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("导出哪些字？"), this));
    layout->addWidget(whole);
    layout->addWidget(m_selection);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(exportButton);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);
}

bool ExportScopeDialog::selectionOnly() const { return m_selection->isChecked(); }

NewLibraryDialog::NewLibraryDialog(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("NewLibraryDialog"));
    setWindowTitle(QStringLiteral("新建字库"));
    m_name = new QLineEdit(this);
    m_name->setObjectName(QStringLiteral("txtLibraryName"));
    m_table = new QLineEdit(this);
    m_table->setObjectName(QStringLiteral("txtTableFile"));
    m_table->setPlaceholderText(QStringLiteral("（可不填：建立空字库）"));
    auto *browse = new QPushButton(QStringLiteral("浏览..."), this);
    browse->setObjectName(QStringLiteral("cmdBrowseTable"));
    Events::connect(browse, &QPushButton::clicked, this, [this] {
        const QString file = LibraryFiles::ask(this, LibraryFiles::Purpose::OpenTable);
        if (!file.isEmpty())
            m_table->setText(QDir::toNativeSeparators(file));
    });
    auto *create = new QPushButton(QStringLiteral("建立"), this);
    create->setObjectName(QStringLiteral("cmdCreate"));
    create->setDefault(true);
    auto *cancel = new QPushButton(QStringLiteral("取消"), this);
    cancel->setObjectName(QStringLiteral("cmdCancel"));
    Events::connect(create, &QPushButton::clicked, this, &NewLibraryDialog::create);
    Events::connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    auto *table = new QHBoxLayout;
    table->addWidget(m_table, 1);
    table->addWidget(browse);
    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("字库名称："), m_name);
    form->addRow(QStringLiteral("从字表导入："), table);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(create);
    buttons->addWidget(cancel);
    auto *help = new QLabel(SourceTable::columnsHelp(), this);
    help->setObjectName(QStringLiteral("lblTableHelp"));
    help->setWordWrap(true);
    help->setTextInteractionFlags(Qt::TextSelectableByMouse);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(help);
    layout->addLayout(buttons);
    resize(480, 320);
}

QString NewLibraryDialog::name() const { return m_name->text().trimmed(); }
QString NewLibraryDialog::tableFile() const { return QDir::fromNativeSeparators(m_table->text().trimmed()); }

void NewLibraryDialog::create()
{
    if (name().isEmpty()) {
        msgBox(QStringLiteral("请给新字库起一个名字。"), windowTitle(), MsgButtons::Ok, MsgIcon::Exclamation);
        return;
    }
    // A table with faults is told now, and the dialog stays open with what
    // the user typed, so the table can be mended and tried again.
    if (!tableFile().isEmpty()) {
        try {
            SourceTable::read(tableFile());
        } catch (const RuntimeError &error) {
            msgBox(QStringLiteral("字表有错，字库还没有建立：\n%1\n\n请改正字表后再按“建立”。").arg(error.description()),
                   windowTitle(), MsgButtons::Ok, MsgIcon::Exclamation);
            return;
        }
    }
    accept();
}

}  // namespace zilumo
