#include "Runtime/Animation/Legacy/AnimationStateNetworkProvider.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include "Runtime/Animation/Legacy/Animation.h"
#include "Runtime/Objects/Modules/AnimationStateNetworkProvider.h"

namespace
{
constexpr int32_t kRecordSize = 12;

class AnimationStateNetworkProvider final : public IAnimationStateNetworkProvider
{
public:
    int32_t GetStateCount(Animation& animation) override { return animation.GetStateCount(); }

    void ReadStates(Animation& animation, uint8_t* records, int32_t count) override
    {
        for (int32_t i = 0; i < count; ++i)
        {
            const AnimationState& state = *animation.GetStateAtIndex(i);
            uint8_t* record = records + size_t(i) * kRecordSize;
            record[0] = state.IsEnabled() ? 1 : 0;
            const float weight = state.GetWeight();
            const float time = float(state.GetTime());
            std::memcpy(record + 4, &weight, 4);
            std::memcpy(record + 8, &time, 4);
        }
    }

    // The records come from a peer: a count past the states is cut, and a
    // record whose weight or time is not finite leaves its state alone.
    void WriteStates(Animation& animation, const uint8_t* records, int32_t count) override
    {
        count = std::min(count, animation.GetStateCount());
        for (int32_t i = 0; i < count; ++i)
        {
            AnimationState* state = animation.GetStateAtIndex(i);
            const uint8_t* record = records + size_t(i) * kRecordSize;
            float weight;
            float time;
            std::memcpy(&weight, record + 4, 4);
            std::memcpy(&time, record + 8, 4);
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
    SetIAnimationStateNetworkProvider(nullptr);
    delete s_Provider;
    s_Provider = nullptr;
}
