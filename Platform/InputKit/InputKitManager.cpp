/*
 * Drives the kit frame by frame over one shared state that holds the registered devices, the
 * attached ones, the action sets and the handler lists. An update raises events and updates
 * devices first, then commits them, then picks the active device, and action sets come last so
 * that they work from that frame's finished input. Devices and sets enter and leave through the
 * private register calls, and the lists hold plain pointers that own nothing. Lists whose visitors
 * may change them are walked through a copy.
 */
#include "Platform/InputKit/InputKitManager.h"

#include <algorithm>
#include <utility>
#include <vector>
#include "Platform/InputKit/InputKitActionSet.h"
#include "Platform/InputKit/InputKitDevice.h"
#include "Runtime/Core/Containers/STLAllocator.h"

namespace
{
    template<class List, class Visit>
    [[gnu::noinline]] void VisitCopy(const List& list, Visit visit)
    {
        // The copy keeps the iterators valid when visit adds to or erases from the original list;
        // an element erased meanwhile is still visited.
        const List copy = list;
        for (const typename List::value_type& element : copy)
            visit(element);
    }

    // Calls visit on each element of a copy of list taken now, so that visit
    // may change the list. Empty lists, as on most frames, are not copied,
    // and their test stays in the caller: the kit's update makes five a frame.
    template<class List, class Visit>
    inline void ForEachOfCopy(const List& list, Visit visit)
    {
        if (!list.empty())
            VisitCopy(list, visit);
    }

    // Handlers for one event, called in the order they were added. A handler is identified by its
    // function and userData together, so one function can serve several objects.
    template<class Handler>
    class HandlerList
    {
    public:
        typedef std::pair<Handler, void*> Entry;
        typedef std::vector<Entry, stl_allocator<Entry, kMemInput> > Entries;

        void Add(Handler handler, void* userData) { m_Entries.emplace_back(handler, userData); }
        void Remove(Handler handler, void* userData)
        {
            // Takes out one match, the earliest: a pair added twice runs twice per event and needs
            // two removals. A pair that is not in the list is ignored.
            typename Entries::iterator found = std::find(m_Entries.begin(), m_Entries.end(), Entry(handler, userData));
            if (found != m_Entries.end())
                m_Entries.erase(found);
        }
        // Raises the handlers the list holds when the event starts: a handler
        // that adds or removes one changes the next event.
        template<class... Args>
        void Raise(Args&&... args) const
        {
            // The arguments go to each handler as they are and are not forwarded, because a
            // forwarded one could be moved from by the first handler and reach the next one empty.
            ForEachOfCopy(m_Entries, [&](const Entry& entry) { entry.first(args..., entry.second); });
        }

        bool IsEmpty() const { return m_Entries.empty(); }
        void Clear() { m_Entries.clear(); }

    private:
        Entries m_Entries;
    };

    typedef std::vector<InputKitDevice*, stl_allocator<InputKitDevice*, kMemInput> > DeviceList;
    typedef std::vector<InputKitActionSet*, stl_allocator<InputKitActionSet*, kMemInput> > ActionSetList;

    struct KitState
    {
        uint64_t tick = 0;
        // Starts at 1 because FindDevice takes serial 0 for the empty device. Reset does not
        // rewind it, so devices that outlive a reset keep distinct serials.
        int32_t nextSerial = 1;
        bool setupDone = false;
        bool invertYAxis = false;
        InputKitKeyReader keyReader = nullptr;
        InputKitMouseReader mouseReader = nullptr;
        InputKitDevice* activeDevice = nullptr;
        DeviceList devices;
        // Goes together with each device's m_Attached flag: attach, detach and Reset change both.
        DeviceList attached;
        ActionSetList actionSets;
        HandlerList<InputKitSetupHandler> setup;
        // Added after the first update: each runs once at the next update.
        HandlerList<InputKitSetupHandler> lateSetup;
        HandlerList<InputKitTickHandler> updateDevices;
        HandlerList<InputKitTickHandler> commitDevices;
        HandlerList<InputKitDeviceHandler> deviceAttached;
        HandlerList<InputKitDeviceHandler> deviceDetached;
    };

    inline KitState& State()
    {
        // Built on the first call, so code that runs during static initialisation can already
        // register devices or add handlers.
        static KitState s_State;
        return s_State;
    }

    template<class List, class T>
    void EraseValue(List& list, T* value)
    {
        // Removes every occurrence, and does nothing when the value is absent.
        list.erase(std::remove(list.begin(), list.end(), value), list.end());
    }

    // The device used last: a newer change than the active device's wins; a
    // tie keeps the active one, else the first attached.
    void ChooseActiveDevice(KitState& state)
    {
        InputKitDevice* best = state.activeDevice;
        // Without an active device the bar is tick 0, so a device whose last change tick is still
        // 0 is not picked and the empty device stays active.
        for (InputKitDevice* device : state.attached)
            if (device->GetLastChangeTick() > (best != nullptr ? best->GetLastChangeTick() : 0))
                best = device;
        state.activeDevice = best;
    }
}

void InputKitManager::Update(float deltaTime)
{
    KitState& state = State();
    // Advanced before any handler runs, so the first update is tick 1 and GetCurrentTick agrees
    // with the tick that handlers are passed.
    const uint64_t tick = ++state.tick;
    if (!state.setupDone)
    {
        // Set before the event is raised: a set-up handler that adds another then puts it on the
        // late list too, and it runs in the block below in this same update. With the flag set
        // afterwards, the new handler would miss its set-up.
        state.setupDone = true;
        state.setup.Raise();
    }
    if (!state.lateSetup.IsEmpty())
    {
        // Copied and cleared before raising, so that a handler added during this pass stays on the
        // list for the next update. Clearing afterwards would drop it unrun.
        const HandlerList<InputKitSetupHandler> late = state.lateSetup;
        state.lateSetup.Clear();
        late.Raise();
    }
    state.updateDevices.Raise(tick, deltaTime);
    // A handler or a device may detach a device: walk a copy.
    ForEachOfCopy(state.attached, [&](InputKitDevice* device) {
        // The copy can still hold a device that an earlier visit detached. A device attached
        // during the walk is not in the copy: it gets its first Update next frame, though the
        // commit loop below already reaches it.
        if (device->IsAttached())
            device->Update(tick, deltaTime);
    });
    state.commitDevices.Raise(tick, deltaTime);
    // Walks the live list, so a device's Commit must not attach or detach devices.
    for (InputKitDevice* device : state.attached)
        device->Commit(tick);
    // Comes before the action sets so that a set asking for the active device gets this frame's
    // choice.
    ChooseActiveDevice(state);
    ForEachOfCopy(state.actionSets, [tick](InputKitActionSet* set) { set->Update(tick); });
}

uint64_t InputKitManager::GetCurrentTick()
{
    return State().tick;
}

void InputKitManager::AttachDevice(InputKitDevice& device)
{
    if (device.IsNull() || device.m_Attached)
        return;
    KitState& state = State();
    // Flag and list are both settled before the event, so a handler sees the device as attached,
    // and attaching it again from there returns at the top.
    device.m_Attached = true;
    state.attached.push_back(&device);
    state.deviceAttached.Raise(device);
}

void InputKitManager::DetachDevice(InputKitDevice& device)
{
    // Lets UnregisterDevice call this for any device, and ends a second detach made from inside a
    // detached handler.
    if (!device.m_Attached)
        return;
    KitState& state = State();
    device.m_Attached = false;
    EraseValue(state.attached, &device);
    // Released, and no longer active, before the event is raised, so handlers see the device in
    // its final state.
    device.ReleaseControls();
    if (state.activeDevice == &device)
        state.activeDevice = nullptr;
    state.deviceDetached.Raise(device);
}

int32_t InputKitManager::GetAttachedDeviceCount()
{
    return static_cast<int32_t>(State().attached.size());
}

InputKitDevice* InputKitManager::GetAttachedDevice(int32_t index)
{
    const DeviceList& attached = State().attached;
    // The sign is tested before the cast, which would turn -1 into a huge unsigned value.
    if (index < 0 || static_cast<size_t>(index) >= attached.size())
        return nullptr;
    return attached[index];
}

InputKitDevice& InputKitManager::GetActiveDevice()
{
    InputKitDevice* active = State().activeDevice;
    return active != nullptr ? *active : InputKitDevice::Null();
}

InputKitDevice* InputKitManager::FindDevice(int32_t serial)
{
    if (serial == 0)
        return &InputKitDevice::Null();
    // Searches every registered device, attached or not, so a serial still resolves while its
    // device is detached.
    for (InputKitDevice* device : State().devices)
        if (device->GetSerial() == serial)
            return device;
    return nullptr;
}

void InputKitManager::AddSetupHandler(InputKitSetupHandler handler, void* userData)
{
    KitState& state = State();
    state.setup.Add(handler, userData);
    // After set-up has run, the handler goes on both lists: the late one runs it once at the
    // coming update, the main one keeps it for the set-up that follows a Reset.
    if (state.setupDone)
        state.lateSetup.Add(handler, userData);
}

void InputKitManager::RemoveSetupHandler(InputKitSetupHandler handler, void* userData)
{
    KitState& state = State();
    state.setup.Remove(handler, userData);
    // Also takes back a late handler that has not run yet.
    state.lateSetup.Remove(handler, userData);
}
void InputKitManager::AddUpdateDevicesHandler(InputKitTickHandler handler, void* userData) { State().updateDevices.Add(handler, userData); }
void InputKitManager::RemoveUpdateDevicesHandler(InputKitTickHandler handler, void* userData) { State().updateDevices.Remove(handler, userData); }
void InputKitManager::AddCommitDevicesHandler(InputKitTickHandler handler, void* userData) { State().commitDevices.Add(handler, userData); }
void InputKitManager::RemoveCommitDevicesHandler(InputKitTickHandler handler, void* userData) { State().commitDevices.Remove(handler, userData); }
void InputKitManager::AddDeviceAttachedHandler(InputKitDeviceHandler handler, void* userData) { State().deviceAttached.Add(handler, userData); }
void InputKitManager::RemoveDeviceAttachedHandler(InputKitDeviceHandler handler, void* userData) { State().deviceAttached.Remove(handler, userData); }
void InputKitManager::AddDeviceDetachedHandler(InputKitDeviceHandler handler, void* userData) { State().deviceDetached.Add(handler, userData); }
void InputKitManager::RemoveDeviceDetachedHandler(InputKitDeviceHandler handler, void* userData) { State().deviceDetached.Remove(handler, userData); }

bool InputKitManager::GetInvertYAxis()
{
    return State().invertYAxis;
}

void InputKitManager::SetInvertYAxis(bool invert)
{
    State().invertYAxis = invert;
}

void InputKitManager::SetKeyReader(InputKitKeyReader reader)
{
    // Passing null uninstalls the reader, after which IsKeyHeld answers false. Reset leaves both
    // readers installed.
    State().keyReader = reader;
}

bool InputKitManager::IsKeyHeld(int32_t keyCode)
{
    InputKitKeyReader reader = State().keyReader;
    return reader != nullptr && reader(keyCode);
}

void InputKitManager::SetMouseReader(InputKitMouseReader reader)
{
    State().mouseReader = reader;
}

Vector2f InputKitManager::GetMouseMotion()
{
    InputKitMouseReader reader = State().mouseReader;
    return reader != nullptr ? reader() : Vector2f(0.0f, 0.0f);
}

void InputKitManager::Reset()
{
    KitState& state = State();
    // The flags must go along with the list, or a later AttachDevice would take these devices for
    // attached and return early. No detached event is raised here and no controls are released.
    for (InputKitDevice* device : state.attached)
        device->m_Attached = false;
    state.attached.clear();
    state.activeDevice = nullptr;
    state.tick = 0;
    state.setupDone = false;
    // The pending set-up raises the main list, which also holds these handlers; left here, they
    // would run twice in the next update.
    state.lateSetup.Clear();
    state.invertYAxis = false;
}

int32_t InputKitManager::RegisterDevice(InputKitDevice& device)
{
    KitState& state = State();
    state.devices.push_back(&device);
    // The first device gets 1, and a serial is not handed out again when its device goes.
    return state.nextSerial++;
}

void InputKitManager::UnregisterDevice(InputKitDevice& device)
{
    // Detached first, so the detached handlers run while FindDevice can still find the device by
    // its serial.
    DetachDevice(device);
    EraseValue(State().devices, &device);
}

void InputKitManager::RegisterActionSet(InputKitActionSet& set)
{
    State().actionSets.push_back(&set);
}

void InputKitManager::UnregisterActionSet(InputKitActionSet& set)
{
    EraseValue(State().actionSets, &set);
}
