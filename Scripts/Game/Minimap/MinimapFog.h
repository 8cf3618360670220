#pragma once
// "TarvoGame.MinimapFog": an overlay over the minimap that records where
// the view's target has been. A hidden orthographic camera sees only the
// reveal layer, where a brush quad follows the target, and draws into a
// render texture it never clears, so every frame adds the brush's
// footprint; a raw image shows the record over the map through the fog
// shader, scrolled with the map layer.
#include "Scripts/Engine/EngineObject.h"
#include "Scripts/Engine/Math/Color.h"
#include "Scripts/Game/GameTexts.h"
#include "Scripts/Kits/KitTexts.h"

namespace TarvoEngine
{
    class Camera;
    class Canvas;
    class Material;
    class RectTransform;
    class RenderTexture;
    class Texture;
}

namespace TarvoUI
{
    class RawImage;
}

namespace TarvoGame
{
    class MinimapView;

    class MinimapFog : public TarvoEngine::MonoBehaviour
    {
        TARVO_CLASS_NAMED(MinimapFog, TarvoEngine::MonoBehaviour, "MinimapFog", GameTexts::kGameNamespace, KitTexts::kGameImage)
    public:
        void OnEnable();
        // Schedules Initialize among the delayed calls, after every start
        // message of the scene (the view has its picture by then).
        void Start();
        void LateUpdate();
        void OnDestroy();

        // Builds the camera, the brush, the overlay image and the record.
        // Without a view, or a view without texture settings, it raises
        // NullReferenceException and the overlay stays uninitialised.
        void Initialize();
        // A record of the picture's power-of-two size (a record of another
        // size is replaced), filled black.
        void RefreshTexture();
        // Centres the camera on the picture's inner area and sizes it to the
        // whole record; nothing without a view.
        void UpdateCamera();
        // The brush at the target, shown; hidden without a view or target.
        void UpdateBrush();
        // The whole record in the colour: black hides everything again.
        void Fill(TarvoEngine::Color colour);
        void RevealAll() { Fill(revealColor); }

        Ref<String> get_RevealLayerName() const { return revealLayerName; }
        void set_RevealLayerName(const Ref<String>& value);
        TarvoEngine::Color get_FogColor() const { return fogColor; }
        void set_FogColor(TarvoEngine::Color value);
        // Taken at the next initialisation.
        TarvoEngine::Color get_RevealColor() const { return revealColor; }
        void set_RevealColor(TarvoEngine::Color value) { revealColor = value; }
        Ref<TarvoEngine::Texture> get_BrushTexture() const { return brushTexture; }
        void set_BrushTexture(const Ref<TarvoEngine::Texture>& value) { brushTexture = value; }
        float get_BrushSize() const { return brushSize; }
        void set_BrushSize(float value);

        void Ctor();

        bool initialized = false;
        Ref<TarvoEngine::Canvas> canvas;
        Ref<TarvoEngine::RectTransform> overlayRect;
        Ref<TarvoUI::RawImage> overlayImage;
        Ref<TarvoEngine::Material> fogMaterial;
        Ref<TarvoEngine::Camera> fogCamera;
        Ref<TarvoEngine::RenderTexture> fogTexture;
        Ref<TarvoEngine::Material> brushMaterial;
        Ref<TarvoEngine::GameObject> brushObject;
        Ref<String> revealLayerName;
        TarvoEngine::Color fogColor{ 0, 0, 0, 1 };
        TarvoEngine::Color revealColor{ 0, 1, 0, 1 };
        Ref<TarvoEngine::Texture> brushTexture;
        float brushSize = 20.0f;

    private:
        void CreateCamera();
        int32_t RevealLayer() const;
    };
}
