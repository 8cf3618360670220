/*
 * Copies the states of a component to and from packed records. A record carries no name, only its
 * position, so writer and reader must hold the same states in the same order. Both directions
 * clamp the count through RecordCount before they touch the buffer.
 */
#include "Runtime/Animation/Legacy/AnimationStateNetworkProvider.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include "Runtime/Animation/Legacy/Animation.h"
#include "Runtime/Objects/Modules/AnimationStateNetworkProvider.h"

namespace
{
// Byte 0 is the enabled flag, bytes 4 to 7 the weight and bytes 8 to 11 the time, both floats in
// native byte order. Bytes 1 to 3 are not written.
constexpr int32_t kRecordSize = 12;

int32_t RecordCount(Animation& animation, size_t byteSize, int32_t count)
{
    const size_t inBuffer = byteSize / kRecordSize;
    // A negative count becomes 0, and 12 bytes with a count of 2 give 1. The buffer's count is
    // capped before the narrowing cast.
    return std::max(0, std::min({ count, animation.GetStateCount(), int32_t(std::min<size_t>(inBuffer, INT32_MAX)) }));
}

class AnimationStateNetworkProvider final : public IAnimationStateNetworkProvider
{
public:
    int32_t GetNetworkStateCount(Animation& animation) override { return animation.GetStateCount(); }

    void WriteNetworkStates(Animation& animation, uint8_t* records, size_t byteSize, int32_t count) override
    {
        count = RecordCount(animation, byteSize, count);
        for (int32_t i = 0; i < count; ++i)
        {
            const AnimationState& state = *animation.GetStateAtIndex(i);
            uint8_t* record = records + size_t(i) * kRecordSize;
            record[0] = state.IsEnabled() ? 1 : 0;
            const float weight = state.GetWeight();
            const float time = float(state.GetTime());
            // memcpy lets the record start at any alignment.
            std::memcpy(record + 4, &weight, 4);
            std::memcpy(record + 8, &time, 4);
        }
    }

    // The records come from a peer: a count past the states or the buffer
    // is cut, and a record whose weight or time is not finite leaves its
    // state alone.
    void ReadNetworkStates(Animation& animation, const uint8_t* records, size_t byteSize, int32_t count) override
    {
        count = RecordCount(animation, byteSize, count);
        for (int32_t i = 0; i < count; ++i)
        {
            AnimationState* state = animation.GetStateAtIndex(i);
            const uint8_t* record = records + size_t(i) * kRecordSize;
            float weight;
            float time;
            std::memcpy(&weight, record + 4, 4);
            std::memcpy(&time, record + 8, 4);
            // Tested before the first setter, so a record is applied whole or not at all.
            if (state == nullptr || !std::isfinite(weight) || !std::isfinite(time))
                continue;
            state->SetEnabled(record[0] != 0);
            state->SetWeight(weight);
            state->SetTime(double(time));
        }
    }
};

AnimationStateNetworkProvider* s_Provider = nullptr;
}

void InstallAnimationStateNetworkProvider()
{
    s_Provider = new AnimationStateNetworkProvider();
    SetIAnimationStateNetworkProvider(s_Provider);
}

void RemoveAnimationStateNetworkProvider()
{
    // Unregistered before the delete, so that the seam never holds a dangling pointer.
    SetIAnimationStateNetworkProvider(nullptr);
    delete s_Provider;
    s_Provider = nullptr;
}
