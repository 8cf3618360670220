/*
 * Shows one map picture, scrolled so that the target's position lies at the view's centre, and
 * converts points between world, map, view and picture pixels. BuildChildren makes the background
 * and map images once, SetMap installs a sprite and derives sizes and scales from it and the world
 * corners, Update moves the map by those values, and ClearMap takes the picture away. The
 * conversions share the same scales, so they mean something only after SetMap, and those that use
 * scrollOffset change as the target moves.
 */
#include "Scripts/Game/Minimap/MinimapView.h"

#include "Platform/ScriptRuntime/ScriptString.h"
#include "Scripts/Engine/Math/LayerMask.h"
#include "Scripts/Engine/Math/Mathf.h"
#include "Scripts/Engine/Rendering/Texture.h"
#include "Scripts/Engine/RectTransform.h"
#include "Scripts/Engine/Transform.h"
#include "Scripts/Engine/UI/Canvas.h"
#include "Scripts/Engine/UI/RectTransformUtility.h"
#include "Scripts/UI/Graphics/Image.h"

namespace TarvoGame
{
    using namespace TarvoEngine;

    void MinimapView::OnEnable()
    {
        Instance = RefTo(this);
        canvas = GetComponentInParent<Canvas>();
    }

    void MinimapView::OnDestroy()
    {
        // Cleared only if it still points here: a view enabled later has taken the slot and must
        // keep it.
        if (Instance.Get() == RefTo(this))
            Instance = Ref<MinimapView>();
    }

    Ref<GameObject> MinimapView::CreateUiChild(const Ref<Transform>& parent, const Ref<String>& name)
    {
        Ref<GameObject> child = New<GameObject>(name);
        child->set_layer(LayerMask::NameToLayer(String::NewFromUTF8(GameTexts::kMinimapUiLayerName)));
        child->get_transform()->SetParent(parent, false);
        child->AddComponent<RectTransform>();
        // Every child of the view and the frame shows an image.
        child->AddComponent<CanvasRenderer>();
        return child;
    }

    Ref<GameObject> MinimapView::CreateChild(const Ref<String>& name) { return CreateUiChild(get_transform(), name); }

    // Built once, at start or at the first picture handed over before it
    // (the source may start first).
    void MinimapView::BuildChildren()
    {
        if (mapImage)
            return;
        // Made before the map because UI siblings draw in order and the map has to cover it.
        Ref<GameObject> background = CreateChild(String::NewFromUTF8(GameTexts::kMinimapBackgroundName));
        backgroundImage = background->AddComponent<TarvoUI::Image>();
        backgroundImage->set_sprite(backgroundSprite);
        backgroundImage->set_color(backgroundTint);
        // An image without a sprite would show as a plain filled rectangle. set_BackgroundSprite
        // switches the object on again.
        if (!backgroundSprite)
            background->SetActive(false);
        Ref<GameObject> map = CreateChild(String::NewFromUTF8(GameTexts::kMinimapMapName));
        mapImage = map->AddComponent<TarvoUI::Image>();
        mapRect = map->GetComponent<RectTransform>();
        mapRect->set_anchorMin(Vector2(0.5f, 0.5f));
        mapRect->set_anchorMax(Vector2(0.5f, 0.5f));
        mapRect->set_pivot(Vector2(0.0f, 1.0f));
        mapRect->set_localPosition(Vector3(0, 0, 0));
    }

    void MinimapView::Start() { BuildChildren(); }

    // Before the first picture every scale is zero: the map stays at (0, 0).
    void MinimapView::Update()
    {
        if (!target || !mapRect)
            return;
        const Vector3 position = target->get_position();
        const float dx = position.x - worldCorner0.x, dy = position.y - worldCorner0.y;
        // This is minus WorldToMap of the target, so WorldToView puts the target at (0, 0). With
        // viewScale (5, -5), mapViewSize (200, 200) and a target 10 right of and 10 below corner
        // 0, it is (-50, -150), while the map's anchored position becomes (-50, 50).
        scrollOffset = Vector2(-dx * viewScale.x, -(mapViewSize.y - dy * viewScale.y));
        mapRect->set_anchoredPosition(RectTransformUtility::PixelAdjustPoint(Vector2(-dx * viewScale.x, dy * viewScale.y), get_transform(), canvas));
    }

    void MinimapView::set_BackgroundSprite(const Ref<Sprite>& value)
    {
        backgroundSprite = value;
        if (!backgroundImage)
            return;
        backgroundImage->set_sprite(value);
        backgroundImage->get_gameObject()->SetActive(true);
    }

    void MinimapView::set_BackgroundTint(Color value)
    {
        backgroundTint = value;
        if (backgroundImage)
            backgroundImage->set_color(value);
    }

    void MinimapView::SetMap(const Ref<Sprite>& sprite, bool owns, float x0, float y0, float x1, float y1)
    {
        BuildChildren();
        // Has to run while ownsMapSprite still describes the old sprite; the new flag is set
        // further down.
        ClearMap();
        const float border = static_cast<float>(textureSettings->border);
        const Rect area = sprite->get_textureRect();
        const float w = area.get_width(), h = area.get_height();
        // Puts the pivot on the inner area's top-left corner, which stands for worldCorner0. A
        // border of 10 in a 50 x 50 picture gives (0.2, 0.8).
        mapRect->set_pivot(Vector2(border / w, 1.0f - border / h));
        mapImage->set_sprite(sprite);
        mapImage->SetNativeSize();
        ownsMapSprite = owns;
        spritePixelSize = Vector2(w, h);
        innerPixelSize = Vector2(w - 2 * border, h - 2 * border);
        worldCorner0 = Vector2(x0, y0);
        worldCorner1 = Vector2(x1, y1);
        worldSize = Vector2(Mathf::Max(x0, x1) - Mathf::Min(x0, x1), Mathf::Max(y0, y1) - Mathf::Min(y0, y1));
        // View units per picture pixel: 20 pixels per unit give 5.
        const float v = 100.0f / sprite->get_pixelsPerUnit();
        pixelScale = v;
        inversePixelScale = 1.0f / v;
        // The y scale is negative because corner 0 is the top one and world y falls towards corner
        // 1. The corners must differ on both axes, as worldSize is the divisor.
        viewScale = Vector2(v * innerPixelSize.x / worldSize.x, -(v * innerPixelSize.y) / worldSize.y);
        inverseScale = Vector2(1.0f / viewScale.x, 1.0f / viewScale.y);
        // Needs pixelScale to be set already; the old scrollOffset cancels out.
        mapViewSize = PixelVectorToView(innerPixelSize);
    }

    void MinimapView::ClearMap()
    {
        if (ownsMapSprite)
        {
            Ref<Sprite> shown = mapImage->get_sprite();
            if (shown)
            {
                // The texture goes first because it is reached through the sprite.
                Object::Destroy(shown->get_texture());
                Object::Destroy(shown);
            }
        }
        ownsMapSprite = false;
        if (mapImage)
            mapImage->set_sprite(Ref<Sprite>());
    }

    Vector2 MinimapView::WorldToMap(Vector2 world) const
    {
        // Map space starts at the inner area's bottom-left corner with y upwards, so corner 0 maps
        // to (0, mapViewSize.y).
        return Vector2((world.x - worldCorner0.x) * viewScale.x, mapViewSize.y - (world.y - worldCorner0.y) * viewScale.y);
    }

    Vector2 MinimapView::WorldToView(Vector2 world) const { return WorldToMap(world) + scrollOffset; }

    // The scroll added by WorldToView is taken off again, so the pixel does not depend on the
    // target.
    Vector2 MinimapView::WorldToPixel(Vector2 world) const { return (WorldToView(world) - scrollOffset) * (1.0f / pixelScale); }

    Vector2 MinimapView::ViewToWorld(Vector2 view) const
    {
        // Undoes WorldToView: with the numbers in Update, view (0, 0) gives 50 * 0.2 = 10 and (200
        // - 150) * -0.2 = -10 from corner 0.
        return Vector2((view.x - scrollOffset.x) * inverseScale.x + worldCorner0.x, (mapViewSize.y - (view.y - scrollOffset.y)) * inverseScale.y + worldCorner0.y);
    }

    Vector2 MinimapView::PixelToWorld(Vector2 pixels) const
    {
        return Vector2((pixels.x * pixelScale) * inverseScale.x + worldCorner0.x, (mapViewSize.y - pixels.y * pixelScale) * inverseScale.y + worldCorner0.y);
    }

    Vector2 MinimapView::PixelToView(Vector2 pixels) const { return Vector2(pixels.x * pixelScale + scrollOffset.x, pixels.y * pixelScale + scrollOffset.y); }

    Vector2 MinimapView::ViewToPixel(Vector2 view) const
    {
        return Vector2((view.x - scrollOffset.x) * (1.0f / pixelScale), (view.y - scrollOffset.y) * (1.0f / pixelScale));
    }

    // For distances, not points: subtracting the converted origin removes the scroll, so at scale
    // 5 (3, 4) becomes (15, 20).
    Vector2 MinimapView::PixelVectorToView(Vector2 pixels) const { return PixelToView(pixels) - PixelToView(Vector2(0, 0)); }

    // The same subtraction removes the corner and the flip offset: one pixel up stays a step up in
    // the world.
    Vector2 MinimapView::PixelVectorToWorld(Vector2 pixels) const { return PixelToWorld(pixels) - PixelToWorld(Vector2(0, 0)); }
}
