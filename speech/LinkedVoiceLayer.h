#pragma once

#include "speech/VoiceLayer.h"

namespace zilumo {

// The voice layer of this build (EspeakEngine, SpVoice, the sound server's
// outputs through Qt Multimedia): what voiceLayer() is where zilumo_speech is
// linked in, and what the voice module hands to the program that loads it.
VoiceLayer &linkedVoiceLayer();

}  // namespace zilumo
