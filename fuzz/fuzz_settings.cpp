// The settings reader: any file loads without failing, and what it loads is
// saved and loaded back unchanged.
#include "FuzzSupport.h"

#include "app/MdlVar.h"
#include "app/Program.h"
#include "app/Settings.h"

#include <QDir>

using namespace zilumo;

namespace {

QString summary(const MdlVar &state)
{
    const AppSettings &a = state.settings;
    return (settingsPlaceFields(state.choice.place)
            + QStringList{QString::number(a.ShowPhrases),
                       QString::number(a.ShowSentence), QString::number(a.ShowSimilar),
                       QString::number(a.CycleIntervalSec), QString::number(a.CardBackColor),
                       QString::number(a.CardForeColor), QString::number(a.GridColor),
                       QString::number(a.SpeechRate), QString::number(a.SpeechVolume), a.SpeechFormat,
                       QString::number(a.SmallScreen)})
        .join(u'|');
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, std::size_t size)
{
    const QString &dir = fuzz::folder();
    Program::setFolder(dir);
    fuzz::writeFile(QDir(dir).filePath(QStringLiteral("Setting.sys")), data, size);
    MdlVar loaded;
    LoadSettings(loaded);
    SaveSettings(loaded);
    MdlVar reloaded;
    LoadSettings(reloaded);
    if (summary(loaded) != summary(reloaded))
        fuzz::fail("settings changed on saving", summary(loaded) + u'\n' + summary(reloaded));
    return 0;
}
