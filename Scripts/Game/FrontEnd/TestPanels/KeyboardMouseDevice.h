#pragma once
// "TarvoGame.KeyboardMouseDevice": a virtual controller of the input kit fed
// by the keyboard and the mouse: the arrow keys are its left stick and the
// mouse's movement its right stick (both smoothed), Space, S, D and F its
// four actions. While attached it writes and commits itself in every kit
// update.
#include <cstdint>
#include "Platform/ScriptRuntime/Corlib/Collections/List.h"
#include "Platform/ScriptRuntime/ScriptRoots.h"
#include "Scripts/Game/GameTexts.h"
#include "Scripts/Kits/Input/ScriptedDevice.h"

namespace TarvoGame
{
    class KeyboardMouseDevice : public InputKit::ScriptedDevice
    {
        TARVO_CLASS_NAMED(KeyboardMouseDevice, InputKit::ScriptedDevice, "KeyboardMouseDevice", GameTexts::kGameNamespace, KitTexts::kGameImage)
        TARVO_DESTRUCTIBLE
    public:
        void Ctor();
        // The kit takes the device and updates it from its next update on.
        void Attach();
        void Detach();
        // One kit update: both sticks and the actions written, then committed.
        void UpdateDevice(uint64_t tick, float dt);
        // to when the sensitivity (clamped to [0.001, 1]) is about 1, else a
        // step from `from` towards `to` of clamp01(sensitivity × dt × 100).
        static float SmoothAxis(float from, float to, float dt, float sensitivity);
        // The kit's update-devices event, reached through the invocation.
        static void Internal_Update(uint64_t tick, float dt);

        float keyX = 0.0f;
        float keyY = 0.0f;
        float mouseX = 0.0f;
        float mouseY = 0.0f;

    private:
        static inline StaticRef<List<Ref<KeyboardMouseDevice>>> s_Attached;
    };
}
