#pragma once
// One control of an input kit device (a button, a trigger or one direction
// of a stick). Writers set a value for a tick; the device's commit makes the
// tick's value current. Within one tick the value of larger magnitude wins,
// so several writers (two touch buttons on one target, a key and a stick)
// combine as an OR.
#include <cstdint>
#include "Platform/InputKit/InputKitControlState.h"
#include "Runtime/Core/Strings/CoreString.h"

class InputKitControl
{
public:
    InputKitControl(int32_t id, const char* name);

    // The kit's shared null control (id 0): what a lookup of an empty slot
    // gives. Writes to it are ignored, so it always reads 0.
    static InputKitControl& Null();
    bool IsNull() const { return m_Id == 0; }

    int32_t GetId() const { return m_Id; }
    const core::string& GetName() const { return m_Name; }

    void SetValue(uint64_t tick, float value);
    void SetState(bool pressed, uint64_t tick) { SetValue(tick, pressed ? 1.0f : 0.0f); }
    // Makes the value written in this tick current; a control nothing wrote
    // in the tick reads 0. Returns whether the value changed.
    bool Commit(uint64_t tick);

    const InputKitControlState& GetState() const { return m_State; }
    float GetValue() const { return m_State.value; }
    bool IsPressed() const { return m_State.pressed; }
    bool WasPressed() const { return m_State.WasPressed(); }
    bool WasReleased() const { return m_State.WasReleased(); }
    float GetThreshold() const { return m_State.threshold; }
    void SetThreshold(float threshold) { m_State.threshold = threshold; }

private:
    static constexpr uint64_t kNoTick = ~uint64_t(0);

    int32_t m_Id;
    core::string m_Name;
    float m_PendingValue = 0.0f;
    uint64_t m_PendingTick = kNoTick;
    // The state before the last committed tick, so that a second commit in
    // the same tick re-applies the value and keeps the tick's edges.
    uint64_t m_CommitTick = kNoTick;
    InputKitControlState m_StateBeforeCommit;
    InputKitControlState m_State;
};
