#pragma once
// "TarvoGame.PlayerWeapon": one weapon type's record on the player: seconds
// between shots, the camera recoil per shot, the spread in degrees (types 5,
// 6 and 7), the projectile prefab and the sound played per shot.
#include "Platform/ScriptRuntime/ScriptObject.h"
#include "Scripts/Game/GameTexts.h"
#include "Scripts/Kits/KitTexts.h"

namespace TarvoEngine
{
    class AudioSource;
    class GameObject;
}

namespace TarvoGame
{
    struct PlayerWeapon
    {
        TARVO_STRUCT_NAMED(PlayerWeapon, "PlayerWeapon", GameTexts::kGameNamespace, KitTexts::kGameImage)

        PlayerWeapon() = default;
        PlayerWeapon(float interval, float recoil, float spreadDegrees) : fireInterval(interval), cameraRecoil(recoil), spread(spreadDegrees) {}

        float fireInterval = 0.0f;
        float cameraRecoil = 0.0f;
        float spread = 0.0f;
        Ref<TarvoEngine::GameObject> bullet;
        Ref<TarvoEngine::AudioSource> sound;
    };
}
