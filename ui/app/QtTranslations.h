#pragma once

#include <QLocale>
#include <QString>

class QCoreApplication;

namespace zilumo::QtTranslations {

// Qt's own texts (the buttons of standard dialogs, file and print dialogs)
// in Chinese: Qt's translations (qtbase_zh_CN and the others of the
// translation package) from Qt's translations folder, for the locale when it
// is Chinese and for zh_CN otherwise, since every text of the program is
// Chinese. The translators are children of the application. Returns the
// locale name loaded ("zh_CN", "zh_TW"), or an empty string when Qt has no
// Chinese translation installed.
QString install(QCoreApplication &app, const QLocale &locale = QLocale());

}  // namespace zilumo::QtTranslations
