#pragma once
// Fsb5Codec: the kit codec of FSB5 sound banks (sound type 8), the
// container every asset clip's sound data lies in. A bank holds one or more
// samples, each a sub-sound of the kit sound: a packed header word, typed
// chunks, a name, and data of the bank's one sample format. Every count,
// offset and size the bank gives is checked against the bank before use:
// a bank that claims more than it holds answers ERR_FILE_BAD.
#include "Platform/AudioKit/Codec/Codec.h"

const AudioKit::CodecDescription& Fsb5CodecDescription();
