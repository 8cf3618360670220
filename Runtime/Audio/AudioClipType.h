#pragma once
// The kit's sound type a file or URL name's extension stands for: the text
// after the last "." of the last path segment, in any case. A query or
// fragment after the extension is part of it, so such a name matches
// nothing.
#include "Platform/AudioKit/SoundTypes.h"

// SOUND_TYPE_UNKNOWN for a name without a known extension (or null).
AudioKit::SoundType AudioTypeFromName(const char* name);
// Tracker music (IT, MOD, S3M, XM): played only once fully downloaded.
bool IsTrackerSoundType(AudioKit::SoundType type);
