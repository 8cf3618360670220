/*
 * Keeps a record of where the minimap's target has been, as a render texture that starts black. A
 * hidden camera draws a brush quad at the target into it without clearing, so the footprints add
 * up, and a raw image lays the record over the map through the fog material. Start schedules
 * Initialize, which builds these parts; from then on LateUpdate moves the overlay with the
 * scrolled map and the brush with the target. The setters store their value and pass it to parts
 * that already exist, so they also work before Initialize.
 */
#include "Scripts/Game/Minimap/MinimapFog.h"

#include "Platform/ScriptRuntime/ScriptString.h"
#include "Scripts/Engine/Camera/Camera.h"
#include "Scripts/Engine/Math/LayerMask.h"
#include "Scripts/Engine/Math/Mathf.h"
#include "Scripts/Engine/Rendering/Texture.h"
#include "Scripts/Engine/RectTransform.h"
#include "Scripts/Engine/Shader.h"
#include "Scripts/Engine/Transform.h"
#include "Scripts/Engine/UI/Canvas.h"
#include "Scripts/Engine/UI/RectTransformUtility.h"
#include "Scripts/Game/Minimap/MinimapSource.h"
#include "Scripts/Game/Minimap/MinimapView.h"
#include "Scripts/UI/Graphics/RawImage.h"

namespace TarvoGame
{
    using namespace TarvoEngine;

    namespace
    {
        // The record's size: the picture's, each side a power of two.
        Vector2 RecordSize(const Ref<MinimapView>& view) { return MinimapSource::NextPowerOfTwo(view->spritePixelSize); }

        // The reference is cleared whether or not the object was still alive, so a second call
        // does nothing.
        template<class T>
        void DestroyAndForget(Ref<T>& object)
        {
            if (Object::op_Implicit(object))
                Object::Destroy(object);
            object = Ref<T>();
        }
    }

    void MinimapFog::Ctor() { revealLayerName = String::NewFromUTF8(GameTexts::kMinimapRevealLayerName); }

    // NameToLayer gives -1 for an unknown name, so callers test the result before they shift by it
    // or assign it.
    int32_t MinimapFog::RevealLayer() const { return LayerMask::NameToLayer(revealLayerName); }

    void MinimapFog::OnEnable()
    {
        overlayRect = GetComponent<RectTransform>();
        canvas = GetComponentInParent<Canvas>();
    }

    // Even with no delay Invoke runs the method after Start has returned, so LateUpdate has to
    // check the initialized flag.
    void MinimapFog::Start() { Invoke(String::NewFromUTF8(GameTexts::kMinimapFogInitializeMethodName), 0.0f); }

    void MinimapFog::Initialize()
    {
        Ref<MinimapView> view = MinimapView::Instance;
        const float pixelsPerUnit = view->textureSettings->pixelsPerUnit;
        CreateCamera();
        overlayImage = get_gameObject()->AddComponent<TarvoUI::RawImage>();
        overlayRect->set_anchorMin(Vector2(0.5f, 0.5f));
        overlayRect->set_anchorMax(Vector2(0.5f, 0.5f));
        // One texel of the record over one pixel of the picture.
        const float scale = 100.0f / pixelsPerUnit;
        // At 100 pixels per unit the scale is 1, at 50 it is 2.
        overlayRect->set_localScale(Vector3(scale, scale, scale));
        fogMaterial = New<Material>(Shader::Find(String::NewFromUTF8(GameTexts::kMinimapFogShader)));
        fogMaterial->set_color(fogColor);
        overlayImage->set_material(fogMaterial);
        // Needs the camera and the overlay image, so it follows both. The flag comes last and
        // keeps LateUpdate out until everything is built.
        RefreshTexture();
        initialized = true;
    }

    void MinimapFog::CreateCamera()
    {
        Ref<GameObject> holder = New<GameObject>(String::NewFromUTF8(GameTexts::kMinimapFogCameraName));
        holder->set_hideFlags(HideFlags::HideInHierarchy);
        fogCamera = holder->AddComponent<Camera>();
        fogCamera->set_orthographic(true);
        const int32_t layer = RevealLayer();
        // The camera sees the reveal layer alone: layer 8 gives the mask 256. Without such a layer
        // the mask is 0 and nothing is drawn into the record.
        fogCamera->set_cullingMask(layer >= 0 ? 1 << layer : 0);
        fogCamera->set_useOcclusionCulling(false);
        UpdateCamera();
        brushMaterial = New<Material>(Shader::Find(String::NewFromUTF8(GameTexts::kMinimapBrushShader)));
        brushMaterial->set_mainTexture(brushTexture);
        brushMaterial->set_color(revealColor);
        brushObject = GameObject::CreatePrimitive(PrimitiveType::Quad);
        brushObject->set_name(String::NewFromUTF8(GameTexts::kMinimapFogBrushName));
        if (layer >= 0)
            brushObject->set_layer(layer);
        brushObject->get_transform()->SetParent(holder->get_transform(), false);
        brushObject->get_transform()->set_localScale(Vector3(brushSize, brushSize, brushSize));
        brushObject->GetComponent<Renderer>()->set_sharedMaterial(brushMaterial);
        UpdateBrush();
    }

    void MinimapFog::UpdateCamera()
    {
        Ref<MinimapView> view = MinimapView::Instance;
        if (!view || !fogCamera)
            return;
        // The centre of the picture's inner area, wherever the map has
        // scrolled to: the record lines up with the whole picture.
        const Vector2 centre = (view->ViewToWorld(view->AddScroll(Vector2(0, 0))) + view->ViewToWorld(view->AddScroll(view->mapViewSize))) * 0.5f;
        const Vector2 size = view->PixelVectorToWorld(RecordSize(view));
        // An orthographic size is half the visible height; the width follows from the texture's
        // aspect. Abs keeps it positive if the conversion to world units flips y.
        fogCamera->set_orthographicSize(Mathf::Abs(size.y) * 0.5f);
        fogCamera->get_transform()->set_position(Vector3(centre.x, centre.y, -2.0f));
    }

    void MinimapFog::RefreshTexture()
    {
        Ref<MinimapView> view = MinimapView::Instance;
        const Vector2 record = RecordSize(view);
        const int32_t width = int32_t(record.x), height = int32_t(record.y);
        // A record of another size is dropped and made anew below; one of the same size is kept
        // and only filled again.
        if (fogTexture && (fogTexture->get_width() != width || fogTexture->get_height() != height))
            DestroyAndForget(fogTexture);
        if (!fogTexture)
        {
            UpdateCamera();
            fogTexture = New<RenderTexture>(width, height, 24, 0);
            fogTexture->set_filterMode(FilterMode::Point);
            fogCamera->set_targetTexture(fogTexture);
            overlayImage->set_texture(fogTexture);
            overlayImage->SetNativeSize();
            const Vector2 inner = view->innerPixelSize;
            // Puts the pivot on the top left corner of the inner area, the point that LateUpdate
            // positions. For a 512 by 512 record with an inner area of 400 by 300 it is about
            // (0.109, 0.793).
            overlayRect->set_pivot(Vector2((width - inner.x) * 0.5f / width, 1.0f - (height - inner.y) * 0.5f / height));
        }
        Fill(Color(0, 0, 0, 1));
    }

    void MinimapFog::Fill(Color colour)
    {
        // The solid clear lasts for this one render, which wipes the whole record to the given
        // colour.
        fogCamera->set_clearFlags(CameraClearFlags::SolidColor);
        fogCamera->set_backgroundColor(colour);
        fogCamera->Render();
        // From here on the camera adds the brush's footprints to the record.
        fogCamera->set_clearFlags(CameraClearFlags::Nothing);
    }

    void MinimapFog::UpdateBrush()
    {
        Ref<MinimapView> view = MinimapView::Instance;
        if (!brushObject)
            return;
        if (!view || !view->target)
        {
            // An inactive brush leaves no footprint while there is no target to follow.
            brushObject->SetActive(false);
            return;
        }
        const Vector3 position = view->target->get_position();
        // The camera sits at z -2 and looks along +z, so the brush at z 10 is 12 units in front of
        // it whatever the target's own z.
        brushObject->get_transform()->set_position(Vector3(position.x, position.y, 10.0f));
        brushObject->SetActive(true);
    }

    void MinimapFog::LateUpdate()
    {
        Ref<MinimapView> view = MinimapView::Instance;
        if (!initialized || !view)
            return;
        // Where the view places its map layer.
        const Vector2 corner(view->scrollOffset.x, view->scrollOffset.y + view->mapViewSize.y);
        overlayRect->set_anchoredPosition(RectTransformUtility::PixelAdjustPoint(corner, overlayRect->get_parent(), canvas));
        UpdateBrush();
    }

    void MinimapFog::OnDestroy()
    {
        DestroyAndForget(fogMaterial);
        if (fogCamera)
        {
            // Destroying the holder takes the camera and its child, the brush, along. The local
            // reference is a copy, so fogCamera is cleared separately.
            Ref<GameObject> holder = fogCamera->get_gameObject();
            DestroyAndForget(holder);
        }
        fogCamera = Ref<Camera>();
        DestroyAndForget(fogTexture);
        DestroyAndForget(brushMaterial);
        DestroyAndForget(brushObject);
    }

    void MinimapFog::set_RevealLayerName(const Ref<String>& value)
    {
        revealLayerName = value;
        const int32_t layer = RevealLayer();
        if (fogCamera)
            fogCamera->set_cullingMask(layer >= 0 ? 1 << layer : 0);
        // With an unknown name the brush keeps its old layer, but the empty mask above already
        // hides it from the camera.
        if (brushObject && layer >= 0)
            brushObject->set_layer(layer);
    }

    void MinimapFog::set_FogColor(Color value)
    {
        if (Color::op_Equality(value, fogColor))
            return;
        // Stored even without a material, because Initialize reads it when it makes one.
        fogColor = value;
        if (fogMaterial)
            fogMaterial->set_color(value);
    }

    void MinimapFog::set_BrushSize(float value)
    {
        if (value == brushSize)
            return;
        // CreateCamera uses the stored size if the brush does not exist yet.
        brushSize = value;
        if (brushObject)
            brushObject->get_transform()->set_localScale(Vector3(value, value, value));
    }
}
