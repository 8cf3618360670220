#pragma once
// "Camera2DKit.PixelCameraOverlay": after its camera has rendered, draws
// one quad over the whole view with its own copy of the overlay material
// from the resources, given the art-pixel densities per cell, a colour
// and the overlay keyword as the mode says. "OverlayRenderer" holds the
// two density property ids and does the material set-up and the drawing.
#include <cstdint>
#include "Scripts/Engine/Camera/Camera.h"
#include "Scripts/Engine/Math/Color.h"
#include "Scripts/Engine/Rendering/Renderer.h"
#include "Scripts/Kits/KitTexts.h"

namespace Camera2DKit
{
    class PixelCamera;

    enum class OverlayMode : int32_t
    {
        Off = 0,
        WithKeyword = 1,
        WithoutKeyword = 2
    };

    class OverlayRenderer : public ScriptObject
    {
        TARVO_CLASS_NAMED(OverlayRenderer, ScriptObject, "OverlayRenderer", "Camera2DKit", KitTexts::kGameImage)
    public:
        static int32_t get_DensityId();
        static int32_t get_ScreenDensityId();
        // Off: nothing; WithoutKeyword: disabled; any other mode: enabled.
        static void SetKeyword(const Ref<TarvoEngine::Material>& material, OverlayMode mode);
        // Writes art pixels per world unit and art pixels per camera pixel,
        // each over the cell size; returns the latter.
        static float SetParameters(const Ref<TarvoEngine::Camera>& camera, const Ref<TarvoEngine::Material>& material, int32_t cellSize, float pixelsPerUnit);
        // One quad over the view and 4 pixels past its top and right edges.
        static void DrawQuad(const Ref<TarvoEngine::Camera>& camera, const Ref<TarvoEngine::Material>& material, OverlayMode mode);
    };

    class PixelCameraOverlay : public TarvoEngine::MonoBehaviour
    {
        TARVO_CLASS_NAMED(PixelCameraOverlay, TarvoEngine::MonoBehaviour, "PixelCameraOverlay", "Camera2DKit", KitTexts::kGameImage)
    public:
        int32_t get_CellSize() const { return cellSize; }
        // Never below 0.
        void set_CellSize(int32_t value) { cellSize = value < 0 ? 0 : value; }
        TarvoEngine::Color get_Color() const { return color; }
        void set_Color(TarvoEngine::Color value) { color = value; }
        OverlayMode get_Mode() const { return mode; }
        void set_Mode(OverlayMode value) { mode = value; }

        // The draw step, after the camera on the same game object rendered.
        void OnPostRender();
        void OnDisable() { ReleaseMaterial(); }
        void OnDestroy() { ReleaseMaterial(); }
        void ReleaseMaterial();

        Ref<TarvoEngine::Camera> camera;
        Ref<PixelCamera> pixelCamera;
        Ref<TarvoEngine::Material> material;
        int32_t appliedMode = 0;
        int32_t cellSize = 1;
        TarvoEngine::Color color{ 1.0f, 1.0f, 1.0f, 0.5f };
        OverlayMode mode = OverlayMode::WithKeyword;

    private:
        bool FindCameras();
        bool CreateMaterial();
    };
}
