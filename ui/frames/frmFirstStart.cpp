#include "ui/frames/frmFirstStart.h"

#include "app/Events.h"
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace zilumo {

frmFirstStart::frmFirstStart(const QStringList &grades, const QStringList &editions, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                          | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("frmFirstStart"));
    setWindowTitle(QStringLiteral("欢迎使用"));

    auto *intro = new QLabel(QStringLiteral("孩子现在读几年级？选好后，程序就从这一册的第一单元开始。\n"
                                            "以后可以随时在主界面上改选。"),
                             this);
    intro->setObjectName(QStringLiteral("lblIntro"));
    intro->setWordWrap(true);

    cmbGrade = new QComboBox(this);
    cmbGrade->setObjectName(QStringLiteral("cmbGrade"));
    for (const QString &grade : grades)
        cmbGrade->addItem(gradeName(grade), grade);
    cmbTerm = new QComboBox(this);
    cmbTerm->setObjectName(QStringLiteral("cmbTerm"));
    cmbTerm->addItems({QStringLiteral("上学期"), QStringLiteral("下学期")});

    // Each list labelled by its caption, which names it for a screen reader.
    auto *form = new QFormLayout;
    const auto row = [&](const QString &caption, QComboBox *list) {
        auto *label = new QLabel(caption, this);
        label->setBuddy(list);
        list->setAccessibleName(caption);
        form->addRow(label, list);
    };
    row(QStringLiteral("年级"), cmbGrade);
    row(QStringLiteral("学期"), cmbTerm);
    QLabel *editionHint = nullptr;
    if (editions.size() > 1) {
        cmbEdition = new QComboBox(this);
        cmbEdition->setObjectName(QStringLiteral("cmbEdition"));
        cmbEdition->addItems(editions);
        row(QStringLiteral("课本"), cmbEdition);
        editionHint = new QLabel(QStringLiteral("封面上印着“根据2022年版课程标准修订”的是修订版。"), this);
        editionHint->setObjectName(QStringLiteral("lblEdition"));
        editionHint->setWordWrap(true);
    }

    auto *buttons = new QDialogButtonBox(this);
    cmdOK = buttons->addButton(QStringLiteral("确  定"), QDialogButtonBox::AcceptRole);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->setDefault(true);
    Events::connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(intro);
    layout->addLayout(form);
    if (editionHint)
        layout->addWidget(editionHint);
    layout->addWidget(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

QString frmFirstStart::grade() const { return cmbGrade->currentData().toString(); }

QString frmFirstStart::term() const { return cmbTerm->currentText(); }

int frmFirstStart::edition() const { return cmbEdition ? cmbEdition->currentIndex() : 0; }

QString frmFirstStart::gradeName(const QString &grade)
{
    static const QStringList names{QStringLiteral("一"), QStringLiteral("二"), QStringLiteral("三"),
                                   QStringLiteral("四"), QStringLiteral("五"), QStringLiteral("六")};
    bool number = false;
    const int value = grade.trimmed().toInt(&number);
    if (number && value >= 1 && value <= names.size())
        return names.at(value - 1) + QStringLiteral("年级");
    return grade;
}

}  // namespace zilumo
