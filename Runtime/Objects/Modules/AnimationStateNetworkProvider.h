#pragma once
// The seam through which the network layer reads and writes the state of
// legacy animations. Null until the animation module's initialise callback
// installs it and again after its cleanup callback; callers skip the step.
#include <cstddef>
#include <cstdint>

class Animation;

// A state's network record: byte 0 enabled, bytes 4-7 the weight, bytes
// 8-11 the time narrowed to a float; native byte order, 12 bytes.
class IAnimationStateNetworkProvider
{
public:
    virtual ~IAnimationStateNetworkProvider() = default;
    // The component's state count, building its states first.
    virtual int32_t GetNetworkStateCount(Animation& animation) = 0;
    // One record per state into buffer (byteSize bytes) for the first
    // count states, in list order; a count past the states or the buffer
    // is cut.
    virtual void WriteNetworkStates(Animation& animation, uint8_t* buffer, size_t byteSize, int32_t count) = 0;
    // The records of a peer applied to the first count states likewise cut;
    // a record whose weight or time is not finite leaves its state alone.
    virtual void ReadNetworkStates(Animation& animation, const uint8_t* buffer, size_t byteSize, int32_t count) = 0;
};

IAnimationStateNetworkProvider* GetIAnimationStateNetworkProvider();
// Installs (or, with null, removes) the provider; main thread.
void SetIAnimationStateNetworkProvider(IAnimationStateNetworkProvider* provider);
