#pragma once
// Tests only: an animation module that installs itself for its lifetime
// and keeps the last binding a class registers with it, calling the class's
// cleanup when it goes so that the next test registers afresh.
#include <cstdint>
#include "Runtime/Objects/Animation/AnimationSeam.h"

class RecordingAnimationModule final : public IAnimation
{
public:
    explicit RecordingAnimationModule(void (*cleanup)()) : m_Cleanup(cleanup) { SetIAnimation(this); }
    ~RecordingAnimationModule() override
    {
        m_Cleanup();
        SetIAnimation(nullptr);
    }

    void RegisterIAnimationBinding(const TypeRecord& registeredType, int32_t registeredKind, IAnimationBinding* registered) override
    {
        type = &registeredType;
        kind = registeredKind;
        binding = registered;
        ++count;
    }

    const TypeRecord* type = nullptr;
    int32_t kind = -1;
    IAnimationBinding* binding = nullptr;
    int32_t count = 0;

private:
    void (*m_Cleanup)();
};
