#pragma once
// The audio processing tap the media loader puts on a track that plays
// through an engine audio source: it takes the track's audio from the
// player (which then plays silence for it) and submits it, interleaved, to
// the playback object's output for the track, until it is stopped.
#include <atomic>
#include <cstdint>
#include <memory>
#include "Runtime/Core/Containers/DynamicArray.h"

class MTAudioProcessingTap;
struct PlayerPriv;

// One per tap, made by its init callback and freed by its finalize.
struct AudioTapContext
{
    explicit AudioTapContext(PlayerPriv* owner) : priv(owner), buffer(kMemVideo) {}

    PlayerPriv* priv;
    // The block's samples interleaved: prepare sizes it to the most frames
    // a block has × the channels.
    dynamic_array<float> buffer;
    uint16_t track = 0;
    // Set by the loader's StopOutput, read on the player's audio thread.
    std::atomic<bool> stopped{ false };
};

// A post-effects tap whose client data is priv; null when the player
// refuses it.
std::shared_ptr<MTAudioProcessingTap> CreateMediaLoaderAudioTap(PlayerPriv* priv);
// The context of a tap made above.
AudioTapContext* GetAudioTapContext(MTAudioProcessingTap* tap);
