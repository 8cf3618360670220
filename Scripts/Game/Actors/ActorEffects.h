#pragma once
// Effects, drops and pooled projectiles of the actors: the one effects pool,
// and an effect shown one unit towards the camera from a position with no
// rotation, from the pool or as a new instance with a lifetime.
#include "Platform/ScriptRuntime/ScriptObject.h"
#include "Scripts/Engine/Math/Quaternion.h"
#include "Scripts/Engine/Math/Vector3.h"

namespace TarvoEngine
{
    class GameObject;
    class Transform;
}

namespace TarvoGame
{
    class SpawnPool;

    namespace ActorEffects
    {
        // A new effect instance lives this long unless a setting says otherwise.
        constexpr float kDefaultLifetime = 1.0f;

        // The pool's missing-name error when there is no effects pool.
        Ref<SpawnPool> EffectsPool();
        // The effects pool's instance of the prefab, found by its name.
        Ref<TarvoEngine::Transform> SpawnPooled(const Ref<TarvoEngine::GameObject>& prefab, TarvoEngine::Vector3 position, TarvoEngine::Quaternion rotation);
        // Nothing for a none prefab.
        void Show(const Ref<TarvoEngine::GameObject>& prefab, bool pooled, TarvoEngine::Vector3 position, float lifetime);
        // As Show, exactly at the place with the rotation.
        void ShowAt(const Ref<TarvoEngine::GameObject>& prefab, bool pooled, TarvoEngine::Vector3 place, TarvoEngine::Quaternion rotation, float lifetime);
        // A drop or another object that stays: at the position minus
        // (0, 0, 1) with no rotation, from the pool or a new instance.
        void Drop(const Ref<TarvoEngine::GameObject>& prefab, bool pooled, TarvoEngine::Vector3 position);
        // The position minus (0, 0, 1).
        TarvoEngine::Vector3 InFront(TarvoEngine::Vector3 position);
    }
}
