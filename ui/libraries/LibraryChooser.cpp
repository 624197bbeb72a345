#include "ui/libraries/LibraryChooser.h"

#include "app/Events.h"
#include "ui/app/Windows.h"
#include "ui/libraries/LibraryDialogs.h"

#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace zilumo {

LibraryChooser::LibraryChooser(const QList<LibraryChoice::Entry> &entries, const QString &openLibrary,
                               QWidget *parent)
    : QDialog(parent), m_entries(entries)
{
    setObjectName(QStringLiteral("LibraryChooser"));
    setWindowTitle(QStringLiteral("选择字库"));
    m_list = new QListWidget(this);
    m_list->setObjectName(QStringLiteral("lstLibraries"));
    for (const LibraryChoice::Entry &entry : m_entries) {
        auto *item = new QListWidgetItem(entry.name, m_list);
        item->setToolTip(QDir::toNativeSeparators(entry.libraryPath));
        if (QFileInfo(entry.libraryPath) == QFileInfo(openLibrary))
            m_list->setCurrentItem(item);
    }
    auto button = [this](const char *name, const QString &caption) {
        auto *b = new QPushButton(caption, this);
        b->setObjectName(QString::fromLatin1(name));
        return b;
    };
    QPushButton *open = button("cmdOpen", QStringLiteral("打开"));
    QPushButton *other = button("cmdOtherFile", QStringLiteral("其他文件…"));
    QPushButton *create = button("cmdNewLibrary", QStringLiteral("新建字库…"));
    QPushButton *cancel = button("cmdCancel", QStringLiteral("取消"));
    open->setDefault(true);
    Events::connect(open, &QPushButton::clicked, this, &LibraryChooser::openSelected);
    Events::connect(m_list, &QListWidget::itemDoubleClicked, this, &LibraryChooser::openSelected);
    Events::connect(other, &QPushButton::clicked, this, &LibraryChooser::openOtherFile);
    Events::connect(create, &QPushButton::clicked, this, &LibraryChooser::newLibrary);
    Events::connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(other);
    buttons->addWidget(create);
    buttons->addStretch(1);
    buttons->addWidget(open);
    buttons->addWidget(cancel);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_list);
    layout->addLayout(buttons);
    resize(420, 260);
}

void LibraryChooser::openSelected()
{
    const int row = m_list->currentRow();
    if (row < 0 || row >= m_entries.size())
        return;
    m_chosen = m_entries[row];
    accept();
}

void LibraryChooser::openOtherFile()
{
    const QString file = LibraryFiles::ask(this, LibraryFiles::Purpose::OpenLibrary);
    if (file.isEmpty())
        return;
    m_chosen = LibraryChoice::Entry{QFileInfo(file).completeBaseName(), file, QString()};
    accept();
}

void LibraryChooser::newLibrary()
{
    NewLibraryDialog dialog(this);
    if (Windows::showModal(&dialog) != QDialog::Accepted)
        return;
    m_newName = dialog.name();
    m_newTable = dialog.tableFile();
    accept();
}

}  // namespace zilumo
