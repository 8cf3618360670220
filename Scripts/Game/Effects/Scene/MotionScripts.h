#pragma once
// Motion scripts: a follower that sticks to the player, a forward
// thruster, locks of chosen local Euler angles and a keeper of the world
// rotation an object started with.
#include "Scripts/Engine/EngineObject.h"
#include "Scripts/Engine/Math/Quaternion.h"
#include "Scripts/Game/GameTexts.h"
#include "Scripts/Kits/KitTexts.h"

namespace TarvoEngine
{
    class Rigidbody;
}

namespace TarvoGame
{
    // Stands where the first object with the player tag stands.
    class FollowTaggedObject : public TarvoEngine::MonoBehaviour
    {
        TARVO_CLASS_NAMED(FollowTaggedObject, TarvoEngine::MonoBehaviour, "FollowTaggedObject", GameTexts::kGameNamespace, KitTexts::kGameImage)
    public:
        void Start();
        void Update();

        Ref<TarvoEngine::GameObject> target;
    };

    // Pushes its rigid body along its forward axis every frame.
    class ForwardThrust : public TarvoEngine::MonoBehaviour
    {
        TARVO_CLASS_NAMED(ForwardThrust, TarvoEngine::MonoBehaviour, "ForwardThrust", GameTexts::kGameNamespace, KitTexts::kGameImage)
    public:
        void Start();
        void Update();

        float thrust = 0.0f;
        Ref<TarvoEngine::Rigidbody> body;
    };

    // Holds each locked local Euler angle at its fixed value; the others
    // follow whatever else turns the object.
    class LockLocalEuler : public TarvoEngine::MonoBehaviour
    {
        TARVO_CLASS_NAMED(LockLocalEuler, TarvoEngine::MonoBehaviour, "LockLocalEuler", GameTexts::kGameNamespace, KitTexts::kGameImage)
    public:
        void Update();

        float angleX = 0.0f;
        float angleY = 0.0f;
        float angleZ = 0.0f;
        bool lockX = false;
        bool lockY = false;
        bool lockZ = false;
    };

    // Keeps the world rotation its object started with, whatever its
    // parent does.
    class KeepInitialRotation : public TarvoEngine::MonoBehaviour
    {
        TARVO_CLASS_NAMED(KeepInitialRotation, TarvoEngine::MonoBehaviour, "KeepInitialRotation", GameTexts::kGameNamespace, KitTexts::kGameImage)
    public:
        void Start();
        void Update();

        TarvoEngine::Quaternion initialRotation;
    };
}
