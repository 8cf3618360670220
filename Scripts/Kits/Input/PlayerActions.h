#pragma once
// "InputKit.PlayerActionSet" with "InputKit.PlayerAction" and
// "InputKit.PlayerTwoAxisAction": named actions bound to engine keys and to
// device controls, read from the set's device or, while it has none, from
// the active device. The kit updates every set once per frame after its
// devices. Script action sets derive from PlayerActionSet and make their
// actions in their constructor; Destroy makes the kit forget the set, whose
// actions then read 0.
#include <cstdint>
#include "Platform/ScriptRuntime/Ref.h"
#include "Platform/ScriptRuntime/ScriptObject.h"
#include "Scripts/Engine/Input/Input.h"
#include "Scripts/Engine/Math/Vector2.h"
#include "Scripts/Kits/Input/InputControl.h"
#include "Scripts/Kits/Input/InputDevice.h"
#include "Scripts/Kits/KitTexts.h"

class InputKitActionSet;
class String;

namespace InputKit
{
    class PlayerAction;
    class PlayerTwoAxisAction;

    class PlayerActionSet : public ScriptObject
    {
        TARVO_CLASS_NAMED(PlayerActionSet, ScriptObject, "PlayerActionSet", "InputKit", KitTexts::kGameImage)
        TARVO_DESTRUCTIBLE
    public:
        void Ctor();
        ~PlayerActionSet();

        // A null name raises ArgumentNullException.
        Ref<PlayerAction> CreatePlayerAction(const Ref<String>& name);
        // x = positive x − negative x, y = positive y − negative y. Actions of
        // another set raise ArgumentException.
        Ref<PlayerTwoAxisAction> CreateTwoAxisPlayerAction(const Ref<PlayerAction>& negativeX, const Ref<PlayerAction>& positiveX,
            const Ref<PlayerAction>& negativeY, const Ref<PlayerAction>& positiveY);

        // Null: the active device.
        Ref<InputDevice> get_Device() const { return m_Device; }
        void set_Device(const Ref<InputDevice>& device);

        void Destroy();
        bool get_IsDestroyed() const { return m_Native == nullptr; }

        // Null once destroyed.
        const InputKitActionSet* GetNative() const { return m_Native; }
        // Raises InvalidOperationException once destroyed.
        InputKitActionSet& RequireNative();

    private:
        InputKitActionSet* m_Native = nullptr;
        Ref<InputDevice> m_Device;
    };

    class PlayerAction : public ScriptObject
    {
        TARVO_CLASS_NAMED(PlayerAction, ScriptObject, "PlayerAction", "InputKit", KitTexts::kGameImage)
    public:
        void Ctor(const Ref<PlayerActionSet>& owner, int32_t index, const Ref<String>& name);

        Ref<String> get_Name() const { return m_Name; }
        Ref<PlayerActionSet> get_Owner() const { return m_Owner; }
        int32_t GetIndex() const { return m_Index; }

        // A binding already there is not added again; a destroyed set
        // raises InvalidOperationException.
        void AddDefaultBinding(TarvoEngine::KeyCode key);
        void AddDefaultBinding(InputControlType control);

        float get_Value() const;
        bool get_IsPressed() const;
        bool get_WasPressed() const;
        bool get_WasReleased() const;

    private:
        const InputKitControlState& State() const;

        Ref<PlayerActionSet> m_Owner;
        Ref<String> m_Name;
        int32_t m_Index = 0;
    };

    class PlayerTwoAxisAction : public ScriptObject
    {
        TARVO_CLASS_NAMED(PlayerTwoAxisAction, ScriptObject, "PlayerTwoAxisAction", "InputKit", KitTexts::kGameImage)
    public:
        void Ctor(const Ref<PlayerActionSet>& owner, int32_t index);

        float get_X() const { return Read().x; }
        float get_Y() const { return Read().y; }
        TarvoEngine::Vector2 get_Value() const { return Read(); }

    private:
        TarvoEngine::Vector2 Read() const;

        Ref<PlayerActionSet> m_Owner;
        int32_t m_Index = 0;
    };
}
