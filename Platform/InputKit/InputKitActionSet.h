#pragma once
// An action set: named actions, each bound to engine keys, to controls of
// a device and to the mouse (InputKitKeys.h), and two-axis actions built
// from four of them. The kit updates every set after its devices: an
// action's value for the tick is the largest of its bindings (a held key or
// button counts 1, the mouse's motion its amount), with the press edges of
// a control. A set reads the device given to it, or the active device when
// none is (serial 0 and a device that is gone read as nothing).
// The bindings an action is made with are its defaults, which a reset
// brings back. While an action listens, the first key, mouse button or
// motion or control that goes down is offered to the found handler, then
// added (or replaces the binding listened for) unless it is there already
// or the action has its most bindings; the added or rejected handler
// hears of it, and the action stops listening.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>
#include "Platform/InputKit/InputKitControl.h"
#include "Runtime/Core/Containers/STLAllocator.h"
#include "Runtime/Core/Math/Vector2.h"

enum InputKitBindingKind : int32_t
{
    kInputKitKeyBinding = 0,
    kInputKitControlBinding = 1,
    kInputKitMouseBinding = 2
};

struct InputKitBinding
{
    InputKitBindingKind kind;
    // An engine key code, a control id or a mouse code.
    int32_t code;
    bool operator==(const InputKitBinding& other) const { return kind == other.kind && code == other.code; }
};

// "Keyboard", "Controller" or "Mouse", and the binding's own name.
const char* InputKitBindingDeviceName(const InputKitBinding& binding);
std::string InputKitBindingName(const InputKitBinding& binding);

struct InputKitListenOptions
{
    // 0: no limit.
    int32_t maxBindingsPerAction = 0;
    bool includeKeys = true;
    bool includeMouse = true;
    bool includeControls = true;
    // False rejects the binding (the handler may stop the listening).
    std::function<bool(int32_t action, const InputKitBinding& binding)> onFound;
    std::function<void(int32_t action, const InputKitBinding& binding)> onAdded;
    std::function<void(int32_t action, const InputKitBinding& binding, const char* reason)> onRejected;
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
    // Adds the binding once, as a default too; false for an index outside
    // the actions.
    bool AddBinding(int32_t action, const InputKitBinding& binding);
    // Empty outside the actions.
    const char* GetActionName(int32_t action) const;
    using Bindings = std::vector<InputKitBinding, stl_allocator<InputKitBinding, kMemInput> >;
    // Empty outside the actions.
    const Bindings& GetBindings(int32_t action) const;
    // False for an index outside the action or its bindings.
    bool RemoveBinding(int32_t action, int32_t binding);
    void ResetBindings(int32_t action);
    void ResetAllBindings();

    void SetListenOptions(const InputKitListenOptions& options) { m_Listen = options; }
    // The action listens for a new binding, or for one replacing its
    // binding of that index; false outside the actions.
    bool ListenForBinding(int32_t action, int32_t replacing = -1);
    void StopListening() { m_ListeningAction = -1; }
    // -1 when none listens.
    int32_t GetListeningAction() const { return m_ListeningAction; }
    // The kind of the binding that last pressed an action; -1 before any.
    int32_t GetLastInputKind() const { return m_LastInputKind; }

    // One line an action: its name, then each binding's kind ("key",
    // "control" or "mouse") and code.
    std::string SaveBindings() const;
    // A text that does not read whole (an unknown action, kind or code, a
    // missing code) changes nothing: false, with what was wrong logged.
    bool LoadBindings(const std::string& text);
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
        Bindings bindings;
        Bindings defaults;
    };
    // The binding that went down this tick, if any; keeps the held keys
    // and buttons for the next tick's edges.
    bool FindNewInput(const class InputKitDevice& device, InputKitBinding& found);
    void OfferBinding(const InputKitBinding& binding);
    struct TwoAxis
    {
        int32_t negativeX, positiveX, negativeY, positiveY;
    };

    std::vector<Action, stl_allocator<Action, kMemInput> > m_Actions;
    std::vector<TwoAxis, stl_allocator<TwoAxis, kMemInput> > m_TwoAxes;
    int32_t m_DeviceSerial = kActiveDevice;
    InputKitListenOptions m_Listen;
    int32_t m_ListeningAction = -1;
    int32_t m_LastInputKind = -1;
    int32_t m_Replacing = -1;
    // The kit's keys (by kit code - 1), then the three mouse buttons.
    std::vector<uint8_t, stl_allocator<uint8_t, kMemInput> > m_Held;
};
