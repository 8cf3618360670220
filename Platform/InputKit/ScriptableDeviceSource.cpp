/*
 * Lets calls play the part of a hardware controller. SetValue and SetStick store the held state in
 * the Controller that Find returns, and Controller::Update passes it to the kit's controls at each
 * update. The source owns its controllers from AddController to Remove, and the destructor removes
 * those still left. The host source at the end is a plain pointer that this code neither creates
 * nor deletes.
 */
#include "Platform/InputKit/ScriptableDeviceSource.h"

#include <algorithm>
#include "Platform/InputKit/InputKitManager.h"
#include "Runtime/Core/Memory/Memory.h"

class ScriptableDeviceSource::Controller : public InputKitDevice
{
public:
    explicit Controller(const char* name)
        : InputKitDevice(name, false)
    {
        RegisterStandardControls();
    }

    void Update(uint64_t tick, float) override
    {
        // Ids start at 1, matching the range SetValue accepts. A control at 0 gets no reading for
        // this tick, while both sticks are set every time, centred or not.
        for (int32_t id = 1; id < kInputControlSlotCount; ++id)
            if (m_Held[id] != 0.0f)
                FindControl(id).SetValue(tick, m_Held[id]);
        SetLeftStick(m_Sticks[kInputKitLeftStick], tick);
        SetRightStick(m_Sticks[kInputKitRightStick], tick);
    }

    float m_Held[kInputControlSlotCount] = {};
    Vector2f m_Sticks[2];
};

ScriptableDeviceSource::~ScriptableDeviceSource()
{
    // Remove takes the controller out of the list, which is what ends this loop.
    while (!m_Controllers.empty())
        Remove(*m_Controllers.back());
}

InputKitDevice& ScriptableDeviceSource::AddController(const char* name)
{
    Controller* controller = NewWithLabel<Controller>(kMemInput, name);
    m_Controllers.push_back(controller);
    InputKitManager::AttachDevice(*controller);
    return *controller;
}

void ScriptableDeviceSource::Remove(InputKitDevice& device)
{
    Controller* controller = Find(device);
    if (controller == nullptr)
        return;
    // The controller leaves the list before it is detached, so during the detach Find no longer
    // returns it and setters ignore it. Deletion comes last because DetachDevice still uses the
    // object.
    m_Controllers.erase(std::find(m_Controllers.begin(), m_Controllers.end(), controller));
    InputKitManager::DetachDevice(*controller);
    DeleteWithLabel(controller, kMemInput);
}

void ScriptableDeviceSource::SetValue(InputKitDevice& device, int32_t controlId, float value)
{
    Controller* controller = Find(device);
    if (controller != nullptr && controlId > 0 && controlId < kInputControlSlotCount)
        controller->m_Held[controlId] = value;
}

void ScriptableDeviceSource::SetStick(InputKitDevice& device, InputKitStick stick, const Vector2f& value)
{
    Controller* controller = Find(device);
    if (controller != nullptr && (stick == kInputKitLeftStick || stick == kInputKitRightStick))
        controller->m_Sticks[stick] = value;
}

ScriptableDeviceSource::Controller* ScriptableDeviceSource::Find(InputKitDevice& device) const
{
    for (Controller* controller : m_Controllers)
        if (controller == &device)
            return controller;
    return nullptr;
}

static ScriptableDeviceSource* s_HostDeviceSource = nullptr;

ScriptableDeviceSource* GetHostDeviceSource()
{
    return s_HostDeviceSource;
}

void SetHostDeviceSource(ScriptableDeviceSource* source)
{
    s_HostDeviceSource = source;
}
