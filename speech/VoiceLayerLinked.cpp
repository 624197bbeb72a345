// voiceLayer() where the voice layer is linked in (zilumo_speech).
#include "speech/LinkedVoiceLayer.h"

namespace zilumo {

VoiceLayer &voiceLayer() { return linkedVoiceLayer(); }

}  // namespace zilumo
