#pragma once
// The kit's MPEG audio file codec (sound type 13) over libmpg123, reading
// through the sound's data source. It hands out 16-bit PCM in the machine's
// byte order. A file must start with a frame (after an ID3v2 tag) unless
// the mode asks the kit to search for the first one (MODE_MPEGSEARCH); a
// stream whose rate or channels change ends where they change. The
// library allocates its decode state itself, outside the kit's memory
// callbacks.
#include "Platform/AudioKit/Codec/Codec.h"

namespace AudioKit
{
    const CodecDescription& MpegCodecDescription();
}
