#pragma once
// "TarvoGame.CameraMover": glides the camera in a straight line to a target
// (a point of interest), easing along a curve over the travelled fraction.
// While it moves the player takes no damage; on arrival it re-enables the
// GameCamera on its object and the Player on the object of the player
// object name.
#include "Scripts/Engine/EngineObject.h"
#include "Scripts/Engine/Math/Vector3.h"
#include "Scripts/Game/GameTexts.h"
#include "Scripts/Kits/KitTexts.h"

namespace TarvoEngine
{
    class AnimationCurve;
}

namespace TarvoGame
{
    class CameraMover : public TarvoEngine::MonoBehaviour
    {
        TARVO_CLASS_NAMED(CameraMover, TarvoEngine::MonoBehaviour, "CameraMover", GameTexts::kGameNamespace, KitTexts::kGameImage)
    public:
        void Ctor();
        void Awake();
        // Logs an error and changes nothing while a move runs.
        void StartMove(const Ref<TarvoEngine::Transform>& target);
        void Update();

        // From (0, 0) to (1, 1) with flat tangents.
        static Ref<TarvoEngine::AnimationCurve> EaseInOut();

        TarvoEngine::Vector3 get_StartPosition() const { return startPosition; }
        void set_StartPosition(TarvoEngine::Vector3 value) { startPosition = value; }
        TarvoEngine::Vector3 get_EndPosition() const { return endPosition; }
        void set_EndPosition(TarvoEngine::Vector3 value) { endPosition = value; }
        float get_Travelled() const { return travelled; }
        void set_Travelled(float value) { travelled = value; }
        float get_Distance() const { return distance; }
        void set_Distance(float value) { distance = value; }
        TarvoEngine::Vector3 get_Direction() const { return direction; }
        void set_Direction(TarvoEngine::Vector3 value) { direction = value; }
        bool get_IsMoving() const { return isMoving; }
        void set_IsMoving(bool value) { isMoving = value; }

        float speed = 5.0f;
        Ref<TarvoEngine::AnimationCurve> easing;
        TarvoEngine::Vector3 startPosition;
        TarvoEngine::Vector3 endPosition;
        float travelled = 0.0f;
        float distance = 0.0f;
        TarvoEngine::Vector3 direction;
        bool isMoving = false;
        Ref<TarvoEngine::Transform> cachedTransform;
    };
}
