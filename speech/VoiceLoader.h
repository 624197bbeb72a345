#pragma once

#include <QString>
#include <QStringList>

namespace zilumo {
class VoiceLayer;
}

// voiceLayer() of a program that loads the voice layer from the voice module
// (zilumo_voice_loader) instead of linking it: the program does not pay for
// the engine and Qt Multimedia at its start, only when it first asks for the
// voice. The module exports VoiceModuleEntry, a function without arguments
// that returns the VoiceLayer.
namespace zilumo::VoiceLoader {

inline constexpr char VoiceModuleEntry[] = "zilumo_voice_layer";

// The files the module is looked for, in order: under the installation
// prefix's library folder beside the program's folder ("../lib/zilumo"), then
// in the program's folder itself (a portable copy or a build folder).
QStringList candidates(const QString &programFolder);

// The layer of the first module found for a program in programFolder (it
// stays loaded). Throws a RuntimeError that says why when none is found or it
// cannot be loaded (a missing library, a missing symbol, no entry).
// voiceLayer() is load(QCoreApplication::applicationDirPath()), once.
VoiceLayer &load(const QString &programFolder);

}  // namespace zilumo::VoiceLoader
