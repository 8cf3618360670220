#pragma once
// The seam through which the network layer reads and writes the state of
// legacy animations. Null until the animation module's initialise callback
// installs it and again after its cleanup callback; callers skip the step.
#include <cstdint>

class Animation;

// A state's network record: byte 0 enabled, bytes 4-7 the weight, bytes
// 8-11 the time narrowed to a float; native byte order, 12 bytes.
class IAnimationStateNetworkProvider
{
public:
    virtual ~IAnimationStateNetworkProvider() = default;
    // The component's state count, building its states first.
    virtual int32_t GetStateCount(Animation& animation) = 0;
    // One record per state for the first count states, in list order; the
    // caller keeps count within the state count. Writing (a peer's records)
    // cuts a larger count and skips records whose weight or time is not
    // finite.
    virtual void ReadStates(Animation& animation, uint8_t* records, int32_t count) = 0;
    virtual void WriteStates(Animation& animation, const uint8_t* records, int32_t count) = 0;
};

IAnimationStateNetworkProvider* GetIAnimationStateNetworkProvider();
// Installs (or, with null, removes) the provider; main thread.
void SetIAnimationStateNetworkProvider(IAnimationStateNetworkProvider* provider);
