#pragma once
// "TarvoGame.MinimapMarker": an icon on the minimap for its object, kept
// where the view maps the object (clamped into the frame on the frame's
// container), fading out with distance from the view's target.
// "TarvoGame.MinimapTargetSetter": makes its object the view's target.
#include <cstdint>
#include "Scripts/Engine/EngineObject.h"
#include "Scripts/Engine/Math/Color.h"
#include "Scripts/Game/GameTexts.h"
#include "Scripts/Kits/KitTexts.h"

namespace TarvoEngine
{
    class RectTransform;
    class Sprite;
}

namespace TarvoUI
{
    class Image;
}

namespace TarvoGame
{
    class MinimapMarker : public TarvoEngine::MonoBehaviour
    {
        TARVO_CLASS_NAMED(MinimapMarker, TarvoEngine::MonoBehaviour, "MinimapMarker", GameTexts::kGameNamespace, KitTexts::kGameImage)
    public:
        // Without the view (or, on the frame, the frame) these raise
        // NullReferenceException.
        void Awake();
        // After the view has scrolled in its update.
        void LateUpdate();
        void OnDestroy();

        Ref<TarvoEngine::Sprite> get_IconSprite() const { return iconSprite; }
        void set_IconSprite(const Ref<TarvoEngine::Sprite>& value);
        TarvoEngine::Color get_IconColor() const { return iconColor; }
        void set_IconColor(TarvoEngine::Color value);
        bool get_UseEdgeFrame() const { return useEdgeFrame; }
        // A change moves the icon to the other container, keeping its place.
        void set_UseEdgeFrame(bool value);
        bool get_FadeWithDistance() const { return fadeWithDistance; }
        void set_FadeWithDistance(bool value) { fadeWithDistance = value; }
        float get_FadeStart() const { return fadeStart; }
        void set_FadeStart(float value) { fadeStart = value; }
        float get_FadeLength() const { return fadeLength; }
        void set_FadeLength(float value) { fadeLength = value; }

        // Full colour up to fadeStart from the target, transparent from
        // fadeStart + fadeLength; nothing while the view or target is missing.
        void UpdateFade();

        Ref<TarvoUI::Image> icon;
        Ref<TarvoEngine::RectTransform> iconTransform;
        bool onEdgeFrame = false;
        Ref<TarvoEngine::Sprite> iconSprite;
        TarvoEngine::Color iconColor{ 1, 1, 1, 1 };
        bool useEdgeFrame = true;
        bool fadeWithDistance = true;
        float fadeStart = 100.0f;
        float fadeLength = 10.0f;
    };

    class MinimapTargetSetter : public TarvoEngine::MonoBehaviour
    {
        TARVO_CLASS_NAMED(MinimapTargetSetter, TarvoEngine::MonoBehaviour, "MinimapTargetSetter", GameTexts::kGameNamespace, KitTexts::kGameImage)
    public:
        void Start();
    };
}
