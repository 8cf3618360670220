#pragma once
// "TarvoGame.CameraOrbit": turns its object about the world up axis
// through the pivot, speed degrees a second, while the class-wide OrbitOn
// is set; a new orbit sets it, and the prefab stages switch it.
#include "Scripts/Engine/EngineObject.h"
#include "Scripts/Game/GameTexts.h"
#include "Scripts/Kits/KitTexts.h"

namespace TarvoGame
{
    class CameraOrbit : public TarvoEngine::MonoBehaviour
    {
        TARVO_CLASS_NAMED(CameraOrbit, TarvoEngine::MonoBehaviour, "CameraOrbit", GameTexts::kGameNamespace, KitTexts::kGameImage)
    public:
        void Start() { OrbitOn = true; }
        void Update();

        static inline bool OrbitOn = false;
        float speed = 30.0f;
        Ref<TarvoEngine::Transform> pivot;
    };
}
