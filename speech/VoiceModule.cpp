// The voice module (zilumo-voice): the linked voice layer in a shared library
// of its own, which the program loads after its start (VoiceLoader.h). The
// program exports its own symbols, so that the module shares the program's
// state (the reading of text, the error log, the start's trace) rather than
// keeping copies.
#include "speech/LinkedVoiceLayer.h"

#include <QtGlobal>

extern "C" Q_DECL_EXPORT zilumo::VoiceLayer *zilumo_voice_layer()
{
    return &zilumo::linkedVoiceLayer();
}
