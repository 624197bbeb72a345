#include "ui/app/QtTranslations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace zilumo::QtTranslations {

QString install(QCoreApplication &app, const QLocale &locale)
{
    const QLocale chinese = locale.language() == QLocale::Chinese ? locale : QLocale(QLocale::Chinese, QLocale::China);
    const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    auto *translator = new QTranslator(&app);
    // "qt" is the catalogue of all Qt modules' translations (qtbase,
    // qtmultimedia, ...); qtbase alone where it is missing.
    if (!translator->load(chinese, QStringLiteral("qt"), QStringLiteral("_"), folder)
        && !translator->load(chinese, QStringLiteral("qtbase"), QStringLiteral("_"), folder)) {
        delete translator;
        return {};
    }
    QCoreApplication::installTranslator(translator);
    return translator->language();
}

}  // namespace zilumo::QtTranslations
