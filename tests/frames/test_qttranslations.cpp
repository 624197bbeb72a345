#include "ui/app/QtTranslations.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QTest>
#include <QTranslator>

using namespace zilumo;

class TestQtTranslations : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Qt's own buttons speak Chinese once the translations are installed,
    // for a Chinese locale and for any other (the program is Chinese).
    void standardButtonsInChinese_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("loaded");
        QTest::newRow("zh_CN") << "zh_CN" << "zh_CN";
        QTest::newRow("en_US") << "en_US" << "zh_CN";
    }

    void standardButtonsInChinese()
    {
        QFETCH(QString, locale);
        QFETCH(QString, loaded);
        QDialogButtonBox before(QDialogButtonBox::Cancel | QDialogButtonBox::Close);
        QVERIFY(before.button(QDialogButtonBox::Cancel)->text().contains(QStringLiteral("Cancel")));

        QCOMPARE(QtTranslations::install(*qApp, QLocale(locale)), loaded);
        QDialogButtonBox after(QDialogButtonBox::Cancel | QDialogButtonBox::Close);
        QVERIFY2(after.button(QDialogButtonBox::Cancel)->text().contains(QStringLiteral("取消")),
                 qPrintable(after.button(QDialogButtonBox::Cancel)->text()));
        QVERIFY(after.button(QDialogButtonBox::Close)->text().contains(QStringLiteral("关闭")));

        // The next row starts without them.
        for (QTranslator *translator : qApp->findChildren<QTranslator *>()) {
            QCoreApplication::removeTranslator(translator);
            delete translator;
        }
    }
};

QTEST_MAIN(TestQtTranslations)
#include "test_qttranslations.moc"
