#pragma once
// "TarvoGame.MinimapFrame": the minimap's one frame. It takes its half
// extents from its own rect when enabled, clamps marker positions into its
// circle (shape 0) or rectangle (shape 1), and holds the markers that keep
// inside it.
#include <cstdint>
#include "Platform/ScriptRuntime/ScriptRoots.h"
#include "Scripts/Engine/EngineObject.h"
#include "Scripts/Engine/Math/Vector2.h"
#include "Scripts/Game/GameTexts.h"
#include "Scripts/Kits/KitTexts.h"

namespace TarvoGame
{
    class MinimapFrame : public TarvoEngine::MonoBehaviour
    {
        TARVO_CLASS_NAMED(MinimapFrame, TarvoEngine::MonoBehaviour, "MinimapFrame", GameTexts::kGameNamespace, KitTexts::kGameImage)
    public:
        enum : int32_t { kCircle = 0, kRectangle = 1 };

        static Ref<MinimapFrame> get_Instance() { return Instance; }
        static void set_Instance(const Ref<MinimapFrame>& value) { Instance = value; }

        void OnEnable();
        void OnDestroy();

        int32_t get_FrameShape() const { return frameShape; }
        void set_FrameShape(int32_t value) { frameShape = value; }
        // Another shape is logged and passes the point unchanged.
        TarvoEngine::Vector2 Clamp(TarvoEngine::Vector2 point);
        Ref<TarvoEngine::GameObject> CreateMarkerObject(const Ref<String>& name);

        static inline StaticRef<MinimapFrame> Instance;

        float halfWidth = 0.0f;
        float halfHeight = 0.0f;
        float radius = 0.0f;
        int32_t frameShape = 0;
    };
}
