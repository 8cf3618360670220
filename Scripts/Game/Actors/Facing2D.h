#pragma once
// "TarvoGame.Facing2D": turning an actor in the X-Y plane so that its up
// axis points at a point.
#include "Platform/ScriptRuntime/ScriptObject.h"
#include "Scripts/Engine/Math/Quaternion.h"
#include "Scripts/Engine/Math/Vector3.h"
#include "Scripts/Game/GameTexts.h"
#include "Scripts/Kits/KitTexts.h"

namespace TarvoEngine
{
    class Transform;
}

namespace TarvoGame
{
    class Facing2D : public ScriptObject
    {
        TARVO_CLASS_NAMED(Facing2D, ScriptObject, "Facing2D", GameTexts::kGameNamespace, KitTexts::kGameImage)
    public:
        static constexpr float kRadiansToDegrees = 57.29578f;

        // Turns t about its own z so that its up axis points at the point.
        static void RotateTowards(const Ref<TarvoEngine::Transform>& t, TarvoEngine::Vector3 point);
        // The rotation whose up axis points from from's position to the point.
        static TarvoEngine::Quaternion LookRotation(const Ref<TarvoEngine::Transform>& from, TarvoEngine::Vector3 point);
    };
}
