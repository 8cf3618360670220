/*
 * Lets players join by a button press and leave when their device detaches. Start subscribes to
 * detach events and creates the two listener sets, which Update polls for joins. CreatePlayer
 * spawns a cube and hands it an action set, and the players list then answers whether a device or
 * set is already taken. OnDeviceDetached undoes a join, and End undoes Start.
 */
#include "Scripts/Game/Demo/DemoActionsJoin.h"

#include "Platform/ScriptRuntime/ScriptAllocation.h"
#include "Scripts/Engine/Objects/ObjectGenerics.h"
#include "Scripts/Game/Demo/DemoDeviceJoin.h"
#include "Scripts/Kits/Input/InputManager.h"

namespace TarvoGame
{
    namespace TE = TarvoEngine;
    using InputKit::InputManager;

    void DemoActionsJoin::Ctor()
    {
        freePositions = MakeDemoFreePositions();
        players = New<List<Ref<DemoActionsCube>>>(DemoDeviceJoin::kMaxPlayers);
    }

    void DemoActionsJoin::Start()
    {
        InputManager::add_OnDeviceDetached(InputManager::DeviceEvent::Bind<&DemoActionsJoin::OnDeviceDetached>(RefTo(this)));
        keyboardListener = DemoPlayerActions::CreateWithKeyboardBindings();
        joystickListener = DemoPlayerActions::CreateWithJoystickBindings();
    }

    void DemoActionsJoin::Update()
    {
        // The joystick listener only detects the press; the device itself is taken from the input
        // manager's active device.
        if (joystickListener && joystickListener->JoinWasPressed())
        {
            Ref<InputKit::InputDevice> device = InputManager::get_ActiveDevice();
            // The count is checked before a set is made, because CreatePlayer would refuse a fifth
            // player and the new set would be left without an owner.
            if (!FindPlayerUsingDevice(device) && players->get_Count() < DemoDeviceJoin::kMaxPlayers)
            {
                // A separate set bound to one device leaves the listener free to hear the next
                // controller join.
                Ref<DemoPlayerActions> actions = DemoPlayerActions::CreateWithJoystickBindings();
                actions->set_Device(device);
                CreatePlayer(actions);
            }
        }
        // The player holds the listener itself, so a second press finds that player and adds
        // nobody. CreatePlayer does the limit check on this path.
        if (keyboardListener && keyboardListener->JoinWasPressed() && !FindPlayerUsingActions(keyboardListener))
            CreatePlayer(keyboardListener);
    }

    void DemoActionsJoin::OnGUI()
    {
        DrawDemoJoinLabels(players->get_Count(), GameTexts::kDemoActionsJoinPrompt);
    }

    void DemoActionsJoin::OnDisable()
    {
        End();
    }

    void DemoActionsJoin::OnDestroy()
    {
        End();
    }

    void DemoActionsJoin::End()
    {
        // The delegate is built anew here, so it must name the same method and object as the one
        // added in Start.
        InputManager::remove_OnDeviceDetached(InputManager::DeviceEvent::Bind<&DemoActionsJoin::OnDeviceDetached>(RefTo(this)));
        for (const Ref<DemoPlayerActions>& listener : { keyboardListener, joystickListener })
            if (listener)
                listener->Destroy();
    }

    Ref<DemoActionsCube> DemoActionsJoin::CreatePlayer(const Ref<DemoPlayerActions>& actions)
    {
        if (players->get_Count() >= DemoDeviceJoin::kMaxPlayers)
            return nullptr;
        Ref<DemoActionsCube> player = SpawnDemoPlayer(playerPrefab, freePositions)->GetComponent<DemoActionsCube>();
        player->actions = actions;
        players->Add(player);
        return player;
    }

    // A device that no player uses changes nothing. Otherwise the player leaves the list first, so
    // later searches and the player count no longer include it.
    void DemoActionsJoin::OnDeviceDetached(const Ref<InputKit::InputDevice>& device)
    {
        Ref<DemoActionsCube> player = FindPlayerUsingDevice(device);
        if (!player)
            return;
        players->Remove(player);
        // The player's own set goes with it.
        player->actions->Destroy();
        // Cleared so that the cube's OnDestroy does not destroy the same set a second time.
        player->actions = nullptr;
        RemoveDemoPlayer(player, freePositions);
    }

    Ref<DemoActionsCube> DemoActionsJoin::FindPlayerUsingDevice(const Ref<InputKit::InputDevice>& device) const
    {
        // Players without a set are skipped, since there is no device to compare.
        for (Ref<DemoActionsCube> player : players)
            if (!player->actions.IsNull() && player->actions->get_Device() == device)
                return player;
        return nullptr;
    }

    Ref<DemoActionsCube> DemoActionsJoin::FindPlayerUsingActions(const Ref<DemoPlayerActions>& actions) const
    {
        for (Ref<DemoActionsCube> player : players)
            if (player->actions == actions)
                return player;
        return nullptr;
    }
}
