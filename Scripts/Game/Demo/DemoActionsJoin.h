#pragma once
// "TarvoGame.DemoActionsJoin": the join demo over action sets. Two listener
// sets wait for a join: a press on the controller listener gives the active
// controller a player with a set of its own bound to that controller; a
// press on the keyboard listener gives the keyboard one player, which
// reads the listener itself. A detached controller takes its player away.
#include <cstdint>
#include "Platform/ScriptRuntime/Corlib/Collections/List.h"
#include "Scripts/Engine/EngineObject.h"
#include "Scripts/Engine/Math/Vector3.h"
#include "Scripts/Game/Demo/DemoActionsCube.h"
#include "Scripts/Game/GameTexts.h"
#include "Scripts/Kits/Input/InputDevice.h"
#include "Scripts/Kits/KitTexts.h"

namespace TarvoGame
{
    class DemoActionsJoin : public TarvoEngine::MonoBehaviour
    {
        TARVO_CLASS_NAMED(DemoActionsJoin, TarvoEngine::MonoBehaviour, "DemoActionsJoin", GameTexts::kGameNamespace, KitTexts::kGameImage)
    public:
        void Ctor();
        void Start();
        void Update();
        void OnGUI();
        // Both end the component: unsubscribe and destroy the listeners.
        void OnDisable();
        void OnDestroy();

        // A player reading the given set; null when four players exist.
        Ref<DemoActionsCube> CreatePlayer(const Ref<DemoPlayerActions>& actions);
        void OnDeviceDetached(const Ref<InputKit::InputDevice>& device);
        Ref<DemoActionsCube> FindPlayerUsingDevice(const Ref<InputKit::InputDevice>& device) const;
        Ref<DemoActionsCube> FindPlayerUsingActions(const Ref<DemoPlayerActions>& actions) const;

        Ref<TarvoEngine::GameObject> playerPrefab;
        Ref<List<TarvoEngine::Vector3>> freePositions;
        Ref<List<Ref<DemoActionsCube>>> players;
        Ref<DemoPlayerActions> keyboardListener;
        Ref<DemoPlayerActions> joystickListener;

    private:
        void End();
    };
}
