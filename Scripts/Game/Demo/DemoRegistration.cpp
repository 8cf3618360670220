/*
 * Describes the demo's script classes to the runtime in one pass: for each class its fields with
 * their flags, its message methods and the methods listed by name. A field or method added to one
 * of these classes does not appear here by itself and needs its own entry.
 */
#include "Scripts/Game/Demo/DemoRegistration.h"

#include "Platform/ScriptRuntime/Metadata/ScriptRegistration.h"
#include "Scripts/Game/Demo/DemoActionsCube.h"
#include "Scripts/Game/Demo/DemoActionsJoin.h"
#include "Scripts/Game/Demo/DemoCube.h"
#include "Scripts/Game/Demo/DemoDeviceJoin.h"
#include "Scripts/Game/Demo/DemoPlayerActions.h"

namespace TarvoGame
{
    namespace
    {
        // For fields that are set up from outside, here the player prefabs.
        constexpr uint32_t kDemoSetting = kFieldPublic;
        // For fields filled in while the demo runs. They are registered as private and left out of
        // serialization, although the C++ members are public.
        constexpr uint32_t kDemoState = kFieldPrivate | kFieldNotSerialized;
    }

    void RegisterDemo(ScriptRegistration& r)
    {
        const char* ns = GameTexts::kGameNamespace;
        // The namespace and name repeat those in the class's TARVO_CLASS_NAMED line, so a rename
        // has to change both.
        r.Class<DemoCube>(ns, "DemoCube")
            .TARVO_FIELD(DemoCube, device, kDemoState)
            .TARVO_FIELD(DemoCube, cubeRenderer, kDemoState)
            .MessageMethods();
        // Only the prefab is a setting; Ctor builds the two lists anew for each component.
        r.Class<DemoDeviceJoin>(ns, "DemoDeviceJoin")
            .TARVO_FIELD(DemoDeviceJoin, playerPrefab, kDemoSetting)
            .TARVO_FIELD(DemoDeviceJoin, freePositions, kDemoState)
            .TARVO_FIELD(DemoDeviceJoin, players, kDemoState)
            .MessageMethods()
            .TARVO_METHOD(DemoDeviceJoin, CreatePlayer)
            .TARVO_METHOD(DemoDeviceJoin, OnDeviceDetached);
        // An action set, not a component, so it has no message methods. Its actions are registered
        // as plain public fields.
        r.Class<DemoPlayerActions>(ns, "DemoPlayerActions")
            .TARVO_FIELD(DemoPlayerActions, green, kFieldPublic)
            .TARVO_FIELD(DemoPlayerActions, red, kFieldPublic)
            .TARVO_FIELD(DemoPlayerActions, blue, kFieldPublic)
            .TARVO_FIELD(DemoPlayerActions, yellow, kFieldPublic)
            .TARVO_FIELD(DemoPlayerActions, left, kFieldPublic)
            .TARVO_FIELD(DemoPlayerActions, right, kFieldPublic)
            .TARVO_FIELD(DemoPlayerActions, up, kFieldPublic)
            .TARVO_FIELD(DemoPlayerActions, down, kFieldPublic)
            .TARVO_FIELD(DemoPlayerActions, rotate, kFieldPublic)
            .TARVO_METHOD(DemoPlayerActions, CreateWithKeyboardBindings)
            .TARVO_METHOD(DemoPlayerActions, CreateWithJoystickBindings);
        r.Class<DemoActionsCube>(ns, "DemoActionsCube")
            .TARVO_FIELD(DemoActionsCube, actions, kDemoState)
            .TARVO_FIELD(DemoActionsCube, cubeRenderer, kDemoState)
            .MessageMethods();
        // Has the same shape as DemoDeviceJoin, plus the two listener sets, which are also
        // run-time state.
        r.Class<DemoActionsJoin>(ns, "DemoActionsJoin")
            .TARVO_FIELD(DemoActionsJoin, playerPrefab, kDemoSetting)
            .TARVO_FIELD(DemoActionsJoin, freePositions, kDemoState)
            .TARVO_FIELD(DemoActionsJoin, players, kDemoState)
            .TARVO_FIELD(DemoActionsJoin, keyboardListener, kDemoState)
            .TARVO_FIELD(DemoActionsJoin, joystickListener, kDemoState)
            .MessageMethods()
            .TARVO_METHOD(DemoActionsJoin, CreatePlayer)
            .TARVO_METHOD(DemoActionsJoin, OnDeviceDetached);
    }
}
