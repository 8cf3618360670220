#pragma once
// An action set: named actions, each bound to engine keys and to controls
// of a device, and two-axis actions built from four of them. The kit
// updates every set after its devices: an action's value for the tick is
// the largest of its bindings (a held key counts 1), with the press edges of
// a control. A set reads the device given to it, or the active device when
// none is (serial 0 and a device that is gone read as nothing).
#include <cstdint>
#include <vector>
#include "Platform/InputKit/InputKitControl.h"
#include "Runtime/Core/Containers/STLAllocator.h"
#include "Runtime/Core/Math/Vector2.h"

enum InputKitBindingKind : int32_t
{
    kInputKitKeyBinding = 0,
    kInputKitControlBinding = 1
};

struct InputKitBinding
{
    InputKitBindingKind kind;
    // An engine key code or a control id.
    int32_t code;
    bool operator==(const InputKitBinding& other) const { return kind == other.kind && code == other.code; }
};

class InputKitActionSet
{
public:
    static constexpr int32_t kActiveDevice = -1;

    InputKitActionSet();
    ~InputKitActionSet();
    InputKitActionSet(const InputKitActionSet&) = delete;
    InputKitActionSet& operator=(const InputKitActionSet&) = delete;

    // Returns the new action's index.
    int32_t AddAction(const char* name);
    int32_t GetActionCount() const { return static_cast<int32_t>(m_Actions.size()); }
    // Adds the binding once; false for an index outside the actions.
    bool AddBinding(int32_t action, const InputKitBinding& binding);
    // The action's state; the null control outside the actions.
    const InputKitControl& GetAction(int32_t action) const;

    // Returns the new two-axis action's index, or -1 when an index is
    // outside the actions.
    int32_t AddTwoAxisAction(int32_t negativeX, int32_t positiveX, int32_t negativeY, int32_t positiveY);
    // (positive x − negative x, positive y − negative y); zero outside.
    Vector2f GetTwoAxisAction(int32_t index) const;

    // The serial of the device read, kActiveDevice for the active one.
    int32_t GetDeviceSerial() const { return m_DeviceSerial; }
    void SetDeviceSerial(int32_t serial) { m_DeviceSerial = serial; }

    void Update(uint64_t tick);

private:
    struct Action
    {
        InputKitControl state;
        std::vector<InputKitBinding, stl_allocator<InputKitBinding, kMemInput> > bindings;
    };
    struct TwoAxis
    {
        int32_t negativeX, positiveX, negativeY, positiveY;
    };

    std::vector<Action, stl_allocator<Action, kMemInput> > m_Actions;
    std::vector<TwoAxis, stl_allocator<TwoAxis, kMemInput> > m_TwoAxes;
    int32_t m_DeviceSerial = kActiveDevice;
};
