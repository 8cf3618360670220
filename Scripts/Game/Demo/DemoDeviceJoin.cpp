/*
 * Joins controllers to cubes through two lists that mirror each other: a join moves a position out
 * of freePositions and a cube into players, and a detach reverses both, so the two counts add up
 * to four. Update polls the active device for joins, while departures arrive through the input
 * manager's event, which Start subscribes to. The free functions hold the steps that need no
 * component state.
 */
#include "Scripts/Game/Demo/DemoDeviceJoin.h"

#include "Platform/ScriptRuntime/Corlib/Text/Strings.h"
#include "Platform/ScriptRuntime/ScriptAllocation.h"
#include "Platform/ScriptRuntime/ScriptString.h"
#include "Scripts/Engine/IMGUI/GUI.h"
#include "Scripts/Engine/Math/Quaternion.h"
#include "Scripts/Engine/Math/Rect.h"
#include "Scripts/Engine/Objects/ObjectGenerics.h"
#include "Scripts/Kits/Input/InputManager.h"

namespace TarvoGame
{
    namespace TE = TarvoEngine;

    Ref<List<TE::Vector3>> MakeDemoFreePositions()
    {
        Ref<List<TE::Vector3>> positions = New<List<TE::Vector3>>();
        // The order is the joining order: the upper pair first, then the lower pair, each from
        // negative to positive x.
        for (const TE::Vector3& position : { TE::Vector3(-1, 1, -10), TE::Vector3(1, 1, -10), TE::Vector3(-1, -1, -10), TE::Vector3(1, -1, -10) })
            positions->Add(position);
        return positions;
    }

    Ref<TE::GameObject> SpawnDemoPlayer(const Ref<TE::GameObject>& prefab, const Ref<List<TE::Vector3>>& freePositions)
    {
        // Copied out before RemoveAt takes the entry off the list. The list must not be empty
        // here; CreatePlayer's limit check sees to that.
        const TE::Vector3 position = freePositions->get_Item(0);
        freePositions->RemoveAt(0);
        return TE::Object::Instantiate(prefab, position, TE::Quaternion::get_identity());
    }

    void RemoveDemoPlayer(const Ref<TE::Component>& player, const Ref<List<TE::Vector3>>& freePositions)
    {
        // The position is read while the object still exists. It is the one the cube was spawned
        // at, since DemoCube only ever rotates itself.
        freePositions->Insert(0, player->get_transform()->get_position());
        TE::Object::Destroy(player->get_gameObject());
    }

    bool DemoJoinButtonWasPressed(const Ref<InputKit::InputDevice>& device)
    {
        return device->get_Action1()->get_WasPressed() || device->get_Action2()->get_WasPressed() || device->get_Action3()->get_WasPressed()
            || device->get_Action4()->get_WasPressed();
    }

    void DrawDemoJoinLabels(int32_t players, const char* prompt)
    {
        TE::GUI::Label(TE::Rect(10, 10, 300, 20),
            Strings::Format(String::NewFromUTF8(GameTexts::kDemoPlayerCountFormat), players, DemoDeviceJoin::kMaxPlayers));
        // With four players the prompt is left out, because a further press would add nobody.
        if (players < DemoDeviceJoin::kMaxPlayers)
            TE::GUI::Label(TE::Rect(10, 30, 300, 20), String::NewFromUTF8(prompt));
    }

    void DemoDeviceJoin::Ctor()
    {
        freePositions = MakeDemoFreePositions();
        // The number is only the initial capacity; the list starts empty, and CreatePlayer
        // enforces the limit.
        players = New<List<Ref<DemoCube>>>(kMaxPlayers);
    }

    void DemoDeviceJoin::Start()
    {
        InputKit::InputManager::add_OnDeviceDetached(InputKit::InputManager::DeviceEvent::Bind<&DemoDeviceJoin::OnDeviceDetached>(RefTo(this)));
    }

    void DemoDeviceJoin::Update()
    {
        Ref<InputKit::InputDevice> device = InputKit::InputManager::get_ActiveDevice();
        // The lookup keeps a playing device from joining again, as its action buttons also serve
        // to colour its cube.
        if (DemoJoinButtonWasPressed(device) && !FindPlayerUsingDevice(device))
            CreatePlayer(device);
    }

    void DemoDeviceJoin::OnGUI()
    {
        DrawDemoJoinLabels(players->get_Count(), GameTexts::kDemoDeviceJoinPrompt);
    }

    Ref<DemoCube> DemoDeviceJoin::CreatePlayer(const Ref<InputKit::InputDevice>& device)
    {
        // Checked before anything is spawned: with four players freePositions is empty, and
        // SpawnDemoPlayer would have no first entry to take.
        if (players->get_Count() >= kMaxPlayers)
            return nullptr;
        Ref<DemoCube> player = SpawnDemoPlayer(playerPrefab, freePositions)->GetComponent<DemoCube>();
        player->device = device;
        players->Add(player);
        return player;
    }

    void DemoDeviceJoin::OnDeviceDetached(const Ref<InputKit::InputDevice>& device)
    {
        Ref<DemoCube> player = FindPlayerUsingDevice(device);
        // A device that never joined, such as a fifth controller, has no cube to remove.
        if (!player)
            return;
        players->Remove(player);
        // Destroy takes effect later in the frame, so the cube may still update once; without a
        // device it just shows the idle colour.
        player->device = nullptr;
        RemoveDemoPlayer(player, freePositions);
    }

    Ref<DemoCube> DemoDeviceJoin::FindPlayerUsingDevice(const Ref<InputKit::InputDevice>& device) const
    {
        for (Ref<DemoCube> player : players)
            if (player->device == device)
                return player;
        return nullptr;
    }
}
