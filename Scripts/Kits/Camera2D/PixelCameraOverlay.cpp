/*
 * Draws a tinted quad over what the camera has just rendered, using a private copy of a resource
 * material. Each post-render call passes three gates in order, the mode, the camera lookup and the
 * material copy, and stops at the first that fails. After them it brings the keyword, the two
 * densities and the colour up to date on the copy and draws with it. The copy lives from the first
 * draw that gets through until the component is disabled or destroyed, and appliedMode remembers
 * which mode's keyword state was last written to it.
 */
#include "Scripts/Kits/Camera2D/PixelCameraOverlay.h"

#include "Scripts/Engine/Logging/Debug.h"
#include "Scripts/Engine/Objects/ObjectGenerics.h"
#include "Scripts/Engine/Rendering/GL.h"
#include "Scripts/Engine/Resources/Resources.h"
#include "Scripts/Engine/Shader.h"
#include "Scripts/Kits/Camera2D/CameraKitChecks.h"
#include "Scripts/Kits/Camera2D/PixelCamera.h"
#include "Scripts/Kits/KitPlayMode.h"

namespace Camera2DKit
{
    namespace TE = TarvoEngine;

    namespace
    {
        // The property id of the name, interned once.
        int32_t OverlayPropertyId(int32_t& cache, bool& known, const char* name)
        {
            // The flag, not the id's value, says whether the lookup has run, so an id of 0 is
            // cached like any other.
            if (!known)
            {
                cache = TE::Shader::PropertyToID(String::NewFromUTF8(name));
                known = true;
            }
            return cache;
        }
    }

    int32_t OverlayRenderer::get_DensityId()
    {
        // This pair belongs to this getter alone; sharing it with the other getter would give both
        // whichever id was looked up first.
        static int32_t s_Id = 0;
        static bool s_Known = false;
        return OverlayPropertyId(s_Id, s_Known, KitTexts::kOverlayDensityProperty);
    }

    int32_t OverlayRenderer::get_ScreenDensityId()
    {
        static int32_t s_Id = 0;
        static bool s_Known = false;
        return OverlayPropertyId(s_Id, s_Known, KitTexts::kOverlayScreenDensityProperty);
    }

    void OverlayRenderer::SetKeyword(const Ref<TE::Material>& material, OverlayMode mode)
    {
        if (mode == OverlayMode::Off)
            return;
        Ref<String> keyword = String::NewFromUTF8(KitTexts::kOverlayKeyword);
        if (mode == OverlayMode::WithoutKeyword)
            material->DisableKeyword(keyword);
        else
            material->EnableKeyword(keyword);
    }

    float OverlayRenderer::SetParameters(const Ref<TE::Camera>& camera, const Ref<TE::Material>& material, int32_t cellSize, float pixelsPerUnit)
    {
        const float cells = static_cast<float>(cellSize);
        const float density = pixelsPerUnit / cells;
        // View height over pixel height gives world units per camera pixel, and the density turns
        // that into art pixels. With a half-height of 3.6, 720 pixels and 100 art pixels per unit:
        // 7.2 / 720 * 100 = 1, so a cell size of 2 gives 0.5. A cell size of 0 is a float division
        // and yields infinity.
        const float screenDensity = (camera->get_orthographicSize() * 2.0f / static_cast<float>(camera->get_pixelHeight()) * pixelsPerUnit) / cells;
        material->SetFloat(get_DensityId(), density);
        material->SetFloat(get_ScreenDensityId(), screenDensity);
        return screenDensity;
    }

    void OverlayRenderer::DrawQuad(const Ref<TE::Camera>& camera, const Ref<TE::Material>& material, OverlayMode mode)
    {
        if (mode == OverlayMode::Off)
            return;
        // The corners are found in world space and drawn through the same camera's matrices, which
        // puts them back on the screen pixels they were taken from.
        const TE::Vector3 a = camera->ScreenToWorldPoint(TE::Vector3(0, 0, 0));
        const TE::Vector3 b = camera->ScreenToWorldPoint(TE::Vector3(static_cast<float>(camera->get_pixelWidth() + 4), static_cast<float>(camera->get_pixelHeight() + 4), 0));
        TE::GL::PushMatrix();
        material->SetPass(0);
        TE::GL::set_modelview(camera->get_worldToCameraMatrix());
        TE::GL::LoadProjectionMatrix(camera->get_projectionMatrix());
        TE::GL::Begin(TE::GL::QUADS);
        // The vertices follow the outline in order; exchanging two neighbours would make the quad
        // cross itself.
        TE::GL::Vertex3(a.x, a.y, 0);
        TE::GL::Vertex3(a.x, b.y, 0);
        TE::GL::Vertex3(b.x, b.y, 0);
        TE::GL::Vertex3(b.x, a.y, 0);
        TE::GL::End();
        TE::GL::PopMatrix();
    }

    void PixelCameraOverlay::OnPostRender()
    {
        // The order matters: Off returns before any lookup, error or material load, and a missing
        // camera returns before the material is tried, so a failed draw logs one error.
        if (mode == OverlayMode::Off || !FindCameras() || !CreateMaterial())
            return;
        if (appliedMode != static_cast<int32_t>(mode))
        {
            // Runs only when the mode differs from the one last applied. Off never gets this far,
            // so a new copy, whose appliedMode is Off, has its keyword set at its first draw.
            OverlayRenderer::SetKeyword(material, mode);
            appliedMode = static_cast<int32_t>(mode);
        }
        // Written at every draw, because the camera's size, the cell size and the colour can
        // change without a mode change.
        OverlayRenderer::SetParameters(camera, material, cellSize, pixelCamera->get_PixelsPerUnit());
        material->set_color(color);
        OverlayRenderer::DrawQuad(camera, material, mode);
    }

    bool PixelCameraOverlay::FindCameras()
    {
        // Both are looked up again while either is missing, so a missing one
        // is reported at every draw rather than read through.
        if (!TE::Object::op_Implicit(camera) || CameraKitChecks::IsNullOrDestroyed(pixelCamera))
        {
            camera = GetComponent<TE::Camera>();
            pixelCamera = GetComponent<PixelCamera>();
        }
        if (TE::Object::op_Implicit(camera) && !CameraKitChecks::IsNullOrDestroyed(pixelCamera))
            return true;
        TE::Debug::LogErrorWithContext(String::NewFromUTF8(KitTexts::kOverlayMissingCamera), get_gameObject());
        return false;
    }

    bool PixelCameraOverlay::CreateMaterial()
    {
        if (TE::Object::op_Implicit(material))
            return true;
        Ref<TE::Material> loaded = TE::Resources::Load<TE::Material>(String::NewFromUTF8(KitTexts::kOverlayMaterialPath));
        if (!TE::Object::op_Implicit(loaded))
        {
            TE::Debug::LogErrorWithContext(String::NewFromUTF8(KitTexts::kOverlayMissingMaterial), get_gameObject());
            return false;
        }
        // The copy takes the keyword, density and colour writes, so the loaded asset keeps its own
        // values. It must be made before the asset is unloaded.
        material = New<TE::Material>(loaded);
        TE::Resources::UnloadAsset(loaded);
        return true;
    }

    void PixelCameraOverlay::ReleaseMaterial()
    {
        if (!TE::Object::op_Implicit(material))
            return;
        // Destroy defers the destruction while playing; outside play mode the copy has to go at
        // once.
        if (KitPlayMode::IsPlaying())
            TE::Object::Destroy(material);
        else
            TE::Object::DestroyImmediate(material);
        // With the reference cleared, a second release (disable, then destroy) returns early, and
        // the next draw loads a new copy.
        material = nullptr;
        // A new copy starts from the resource's keywords: set them again.
        appliedMode = static_cast<int32_t>(OverlayMode::Off);
    }
}
