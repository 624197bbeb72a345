#include "speech/VoiceLoader.h"

#include "app/RuntimeError.h"
#include "app/StartTrace.h"
#include "speech/VoiceLayer.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibrary>
#include <QMutex>

namespace zilumo {

namespace VoiceLoader {

QStringList candidates(const QString &programFolder)
{
    const QDir folder(programFolder);
    return {QDir::cleanPath(folder.filePath(QStringLiteral(ZILUMO_RELATIVE_VOICE_DIR "/" ZILUMO_VOICE_MODULE))),
            QDir::cleanPath(folder.filePath(QStringLiteral(ZILUMO_VOICE_MODULE)))};
}

}  // namespace VoiceLoader

VoiceLayer &VoiceLoader::load(const QString &programFolder)
{
    QString problem = QStringLiteral("no voice module in %1").arg(programFolder);
    for (const QString &path : candidates(programFolder)) {
        if (!QFileInfo::exists(path))
            continue;
        QLibrary module(path);
        // Every symbol now: a module that does not fit the program fails here,
        // not at its first reading. The module stays loaded for the process.
        module.setLoadHints(QLibrary::ResolveAllSymbolsHint);
        using Entry = VoiceLayer *(*)();
        if (const auto entry = reinterpret_cast<Entry>(module.resolve(VoiceModuleEntry))) {
            StartTrace::mark("voice module loaded");
            return *entry();
        }
        problem = module.errorString();
        break;
    }
    throw RuntimeError(ErrorNumber::ObjectRequired, QStringLiteral("Voice"),
                       QStringLiteral("The voice module cannot be loaded: %1").arg(problem));
}

VoiceLayer &voiceLayer()
{
    // Loaded once; a failed load is tried again on the next call.
    static QMutex mutex;
    static VoiceLayer *layer = nullptr;
    const QMutexLocker lock(&mutex);
    if (!layer)
        layer = &VoiceLoader::load(QCoreApplication::applicationDirPath());
    return *layer;
}

}  // namespace zilumo
