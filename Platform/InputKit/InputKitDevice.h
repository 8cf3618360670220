#pragma once
// An input kit device: a table of control slots by control id, the controls
// in registration order, both sticks as two-axis values built from their
// four direction controls, and the tick of its last change, by which the
// kit picks the active device. A device subclass that reads hardware or a
// script writes its controls in Update; the kit commits them after every
// device has updated.
#include <cstdint>
#include <vector>
#include "Platform/InputKit/InputKitControl.h"
#include "Platform/InputKit/InputKitControlType.h"
#include "Runtime/Core/Containers/STLAllocator.h"
#include "Runtime/Core/Math/Vector2.h"
#include "Runtime/Core/Strings/CoreString.h"

enum InputKitStick : int32_t
{
    kInputKitLeftStick = 0,
    kInputKitRightStick = 1
};

class InputKitDevice
{
public:
    typedef std::vector<InputKitControl*, stl_allocator<InputKitControl*, kMemInput> > Controls;

    // isVirtual: fed by software (on-screen controls, keys, a script), not by
    // a controller.
    InputKitDevice(const char* name, bool isVirtual);
    // Detaches the device first (raising the detached event when attached).
    virtual ~InputKitDevice();
    InputKitDevice(const InputKitDevice&) = delete;
    InputKitDevice& operator=(const InputKitDevice&) = delete;

    // The kit's empty device: no controls, never attached, serial 0.
    static InputKitDevice& Null();
    bool IsNull() const { return m_Serial == 0; }

    // Unique for the run; the kit finds a device by it while it exists.
    int32_t GetSerial() const { return m_Serial; }
    const core::string& GetName() const { return m_Name; }
    bool IsVirtual() const { return m_IsVirtual; }
    bool IsAttached() const { return m_Attached; }

    // Creates the control in its slot and lists it; a taken slot gives the
    // control already there. An id outside the slots gives the null control
    // and logs an error naming the device.
    InputKitControl& RegisterControl(int32_t id, const char* name);
    // Registers every control of a standard controller under its name.
    void RegisterStandardControls();
    // The control in the slot, or the shared null control (never null).
    InputKitControl& FindControl(int32_t id) const;
    const Controls& GetControls() const { return m_Controls; }

    // Makes the device the newest one used, so the kit takes it as active.
    void RequestActivation();

    // Writes a stick vector into its four direction controls: left gets
    // max(0, -x), right max(0, x); up and down take y the same way, swapped
    // when the kit inverts the y axis.
    void SetLeftStick(const Vector2f& value, uint64_t tick);
    void SetRightStick(const Vector2f& value, uint64_t tick);

    // Called once per kit update, before the commit: subclasses write their
    // controls here.
    virtual void Update(uint64_t tick, float deltaTime);
    // Makes every control's value of the tick current, rebuilds the sticks
    // and stamps the last-change tick when anything changed.
    void Commit(uint64_t tick);

    // x = right − left, y = up − down of the stick's controls, as committed.
    Vector2f GetStick(InputKitStick stick) const { return m_Sticks[stick]; }
    // The stick whose value changed last (the left one until either has).
    InputKitStick GetLastChangedStick() const;
    uint64_t GetLastChangeTick() const { return m_LastChangeTick; }

private:
    friend class InputKitManager;
    struct NullTag {};
    explicit InputKitDevice(NullTag);

    // Nothing stays held on a device that is detached: every control reads
    // 0, with its release edge; the last-change tick stays.
    void ReleaseControls();
    void SetStick(const int32_t* controls, const Vector2f& value, uint64_t tick);
    Vector2f ReadStick(const int32_t* controls) const;

    int32_t m_Serial;
    core::string m_Name;
    bool m_IsVirtual;
    bool m_Attached = false;
    InputKitControl* m_Slots[kInputControlSlotCount] = {};
    Controls m_Controls;
    Vector2f m_Sticks[2];
    uint64_t m_StickChangeTicks[2] = {};
    uint64_t m_LastChangeTick = 0;
};
