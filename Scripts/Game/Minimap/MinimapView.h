#pragma once
// "TarvoGame.MinimapView": the HUD's one map view. It shows the minimap
// picture and a background, maps world positions, picture pixels and view
// units onto each other, and scrolls the picture every frame so that its
// target (the player) sits at its centre.
#include <cstdint>
#include "Platform/ScriptRuntime/ScriptRoots.h"
#include "Scripts/Engine/EngineObject.h"
#include "Scripts/Engine/Math/Color.h"
#include "Scripts/Engine/Math/Vector2.h"
#include "Scripts/Game/GameTexts.h"
#include "Scripts/Game/Minimap/MinimapSettings.h"
#include "Scripts/Kits/KitTexts.h"

namespace TarvoEngine
{
    class Canvas;
    class RectTransform;
    class Sprite;
}

namespace TarvoUI
{
    class Image;
}

namespace TarvoGame
{
    class MinimapView : public TarvoEngine::MonoBehaviour
    {
        TARVO_CLASS_NAMED(MinimapView, TarvoEngine::MonoBehaviour, "MinimapView", GameTexts::kGameNamespace, KitTexts::kGameImage)
    public:
        static Ref<MinimapView> get_Instance() { return Instance; }
        static void set_Instance(const Ref<MinimapView>& value) { Instance = value; }

        void OnEnable();
        void OnDestroy();
        void Start();
        void Update();

        Ref<TarvoEngine::Sprite> get_BackgroundSprite() const { return backgroundSprite; }
        void set_BackgroundSprite(const Ref<TarvoEngine::Sprite>& value);
        TarvoEngine::Color get_BackgroundTint() const { return backgroundTint; }
        void set_BackgroundTint(TarvoEngine::Color value);
        Ref<MinimapSettings> get_TextureSettings() const { return textureSettings; }
        void set_TextureSettings(const Ref<MinimapSettings>& value) { textureSettings = value; }
        Ref<TarvoEngine::Transform> get_Target() const { return target; }
        void set_Target(const Ref<TarvoEngine::Transform>& value) { target = value; }

        // Shows the picture and maps the world rectangle between the two
        // corners onto its inner area (the border lies outside them).
        void SetMap(const Ref<TarvoEngine::Sprite>& sprite, bool owns, float x0, float y0, float x1, float y1);
        // Destroys an owned picture with its texture and shows none.
        void ClearMap();
        void RemoveMap() { ClearMap(); }
        // A new UI object of the name under this view.
        Ref<TarvoEngine::GameObject> CreateChild(const Ref<String>& name);
        // A new UI object of the name, on the UI layer, under the parent,
        // with a canvas renderer for the image it will show.
        static Ref<TarvoEngine::GameObject> CreateUiChild(const Ref<TarvoEngine::Transform>& parent, const Ref<String>& name);

        // Conversions between world positions, picture pixels and view
        // units; the view's units are the canvas's, its centre (0, 0).
        TarvoEngine::Vector2 WorldToMap(TarvoEngine::Vector2 world) const;
        TarvoEngine::Vector2 WorldToView(TarvoEngine::Vector2 world) const;
        TarvoEngine::Vector2 WorldToPixel(TarvoEngine::Vector2 world) const;
        TarvoEngine::Vector2 ViewToWorld(TarvoEngine::Vector2 view) const;
        TarvoEngine::Vector2 PixelToWorld(TarvoEngine::Vector2 pixels) const;
        TarvoEngine::Vector2 PixelToView(TarvoEngine::Vector2 pixels) const;
        TarvoEngine::Vector2 ViewToPixel(TarvoEngine::Vector2 view) const;
        float PixelsToView(float length) const { return length * pixelScale; }
        float ViewToPixels(float length) const { return length * (1.0f / pixelScale); }
        TarvoEngine::Vector2 AddScroll(TarvoEngine::Vector2 point) const { return point + scrollOffset; }
        TarvoEngine::Vector2 RemoveScroll(TarvoEngine::Vector2 point) const { return point - scrollOffset; }
        TarvoEngine::Vector2 PixelVectorToView(TarvoEngine::Vector2 pixels) const;
        TarvoEngine::Vector2 PixelVectorToWorld(TarvoEngine::Vector2 pixels) const;

        TarvoEngine::Vector2 get_ScrollOffset() const { return scrollOffset; }
        void set_ScrollOffset(TarvoEngine::Vector2 value) { scrollOffset = value; }
        TarvoEngine::Vector2 get_WorldCorner0() const { return worldCorner0; }
        void set_WorldCorner0(TarvoEngine::Vector2 value) { worldCorner0 = value; }
        TarvoEngine::Vector2 get_WorldCorner1() const { return worldCorner1; }
        void set_WorldCorner1(TarvoEngine::Vector2 value) { worldCorner1 = value; }
        TarvoEngine::Vector2 get_ViewScale() const { return viewScale; }
        void set_ViewScale(TarvoEngine::Vector2 value) { viewScale = value; }
        TarvoEngine::Vector2 get_InverseScale() const { return inverseScale; }
        void set_InverseScale(TarvoEngine::Vector2 value) { inverseScale = value; }
        float get_PixelScale() const { return pixelScale; }
        void set_PixelScale(float value) { pixelScale = value; }
        float get_InversePixelScale() const { return inversePixelScale; }
        void set_InversePixelScale(float value) { inversePixelScale = value; }
        TarvoEngine::Vector2 get_SpritePixelSize() const { return spritePixelSize; }
        TarvoEngine::Vector2 get_InnerPixelSize() const { return innerPixelSize; }
        TarvoEngine::Vector2 get_MapViewSize() const { return mapViewSize; }
        TarvoEngine::Vector2 get_WorldSize() const { return worldSize; }

        static inline StaticRef<MinimapView> Instance;

        Ref<TarvoEngine::Canvas> canvas;
        Ref<TarvoUI::Image> backgroundImage;
        Ref<TarvoUI::Image> mapImage;
        Ref<TarvoEngine::RectTransform> mapRect;
        TarvoEngine::Vector2 scrollOffset;
        bool ownsMapSprite = false;
        Ref<TarvoEngine::Sprite> backgroundSprite;
        TarvoEngine::Color backgroundTint{ 1, 1, 1, 1 };
        Ref<MinimapSettings> textureSettings;
        Ref<TarvoEngine::Transform> target;
        TarvoEngine::Vector2 worldCorner0;
        TarvoEngine::Vector2 worldCorner1;
        TarvoEngine::Vector2 inverseScale;
        TarvoEngine::Vector2 viewScale;
        float pixelScale = 0.0f;
        float inversePixelScale = 0.0f;
        TarvoEngine::Vector2 spritePixelSize;
        TarvoEngine::Vector2 innerPixelSize;
        TarvoEngine::Vector2 mapViewSize;
        TarvoEngine::Vector2 worldSize;

    private:
        void BuildChildren();
    };
}
