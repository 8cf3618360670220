#pragma once
// "TarvoGame.DemoDeviceJoin": up to four players join the demo by pressing
// an action button on a controller that no player uses yet; each gets a
// cube at the first free position. A detached controller takes its player
// away and frees its position first in line.
#include <cstdint>
#include "Platform/ScriptRuntime/Corlib/Collections/List.h"
#include "Scripts/Engine/EngineObject.h"
#include "Scripts/Engine/Math/Vector3.h"
#include "Scripts/Game/Demo/DemoCube.h"
#include "Scripts/Game/GameTexts.h"
#include "Scripts/Kits/KitTexts.h"

namespace TarvoGame
{
    // The positions the demo's players take, in order.
    Ref<List<TarvoEngine::Vector3>> MakeDemoFreePositions();
    // The prefab's new instance at the first free position (taken from the
    // list), with identity rotation.
    Ref<TarvoEngine::GameObject> SpawnDemoPlayer(const Ref<TarvoEngine::GameObject>& prefab, const Ref<List<TarvoEngine::Vector3>>& freePositions);
    // A leaving player's position goes back to the front of the list, and its
    // object is destroyed.
    void RemoveDemoPlayer(const Ref<TarvoEngine::Component>& player, const Ref<List<TarvoEngine::Vector3>>& freePositions);
    // Whether any of the device's four action buttons went down this frame.
    bool DemoJoinButtonWasPressed(const Ref<InputKit::InputDevice>& device);
    // The player count against the most players, and below it the join
    // prompt while there is room.
    void DrawDemoJoinLabels(int32_t players, const char* prompt);

    class DemoDeviceJoin : public TarvoEngine::MonoBehaviour
    {
        TARVO_CLASS_NAMED(DemoDeviceJoin, TarvoEngine::MonoBehaviour, "DemoDeviceJoin", GameTexts::kGameNamespace, KitTexts::kGameImage)
    public:
        static constexpr int32_t kMaxPlayers = 4;

        void Ctor();
        void Start();
        void Update();
        void OnGUI();

        // Null when four players exist.
        Ref<DemoCube> CreatePlayer(const Ref<InputKit::InputDevice>& device);
        void OnDeviceDetached(const Ref<InputKit::InputDevice>& device);
        // The player the device drives, or null.
        Ref<DemoCube> FindPlayerUsingDevice(const Ref<InputKit::InputDevice>& device) const;

        Ref<TarvoEngine::GameObject> playerPrefab;
        Ref<List<TarvoEngine::Vector3>> freePositions;
        Ref<List<Ref<DemoCube>>> players;
    };
}
