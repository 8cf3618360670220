/*
 * Creates an icon object under the frame or the view and moves it each frame to where the view
 * maps the marker's world position. The setters work before and after Awake: until the icon exists
 * they only store values, which Awake then applies. Fading rewrites the icon's alpha from the
 * distance to the view's target.
 */
#include "Scripts/Game/Minimap/MinimapMarker.h"

#include "Platform/ScriptRuntime/Corlib/Text/Strings.h"
#include "Platform/ScriptRuntime/ScriptString.h"
#include "Scripts/Engine/Math/Mathf.h"
#include "Scripts/Engine/RectTransform.h"
#include "Scripts/Engine/Transform.h"
#include "Scripts/Game/Minimap/MinimapFrame.h"
#include "Scripts/Game/Minimap/MinimapView.h"
#include "Scripts/UI/Graphics/Image.h"

namespace TarvoGame
{
    using namespace TarvoEngine;

    namespace
    {
        Vector2 PlanarPosition(const Ref<Transform>& transform)
        {
            const Vector3 position = transform->get_position();
            return Vector2(position.x, position.y);
        }
    }

    void MinimapMarker::Awake()
    {
        Ref<String> name = Strings::Concat(get_gameObject()->get_name(), String::NewFromUTF8(GameTexts::kMinimapMarkerSuffix));
        Ref<GameObject> holder = useEdgeFrame ? MinimapFrame::Instance->CreateMarkerObject(name) : MinimapView::Instance->CreateChild(name);
        onEdgeFrame = useEdgeFrame;
        icon = holder->AddComponent<TarvoUI::Image>();
        icon->set_sprite(iconSprite);
        icon->set_color(iconColor);
        icon->SetNativeSize();
        iconTransform = holder->GetComponent<RectTransform>();
        // Both anchors sit at the parent's centre, so the anchored position set in LateUpdate is
        // an offset from that centre.
        iconTransform->set_anchorMin(Vector2(0.5f, 0.5f));
        iconTransform->set_anchorMax(Vector2(0.5f, 0.5f));
    }

    void MinimapMarker::LateUpdate()
    {
        Vector2 place = MinimapView::Instance->WorldToView(PlanarPosition(get_transform()));
        if (useEdgeFrame)
            place = MinimapFrame::Instance->Clamp(place);
        iconTransform->set_anchoredPosition(place);
        if (fadeWithDistance)
            UpdateFade();
    }

    void MinimapMarker::UpdateFade()
    {
        Ref<MinimapView> view = MinimapView::Instance;
        if (!view || !view->target || !icon)
            return;
        const float distance = Vector2::Distance(PlanarPosition(get_transform()), PlanarPosition(view->target));
        if (distance <= fadeStart)
        {
            // Restores the full colour of a marker that comes back from the fading range.
            icon->set_color(iconColor);
            return;
        }
        Color faded = icon->get_color();
        // With the defaults 100 and 10, a distance of 104 gives 1 - 4 / 10 = 0.6; from 110 on the
        // minimum holds the alpha at 0.
        faded.a = 1.0f - Mathf::Min(fadeLength, distance - fadeStart) / fadeLength;
        icon->set_color(faded);
    }

    void MinimapMarker::OnDestroy()
    {
        // The icon hangs under the frame or view, not under this object, so it would outlive the
        // marker.
        if (icon)
            Object::Destroy(icon->get_gameObject());
        icon = Ref<TarvoUI::Image>();
        iconTransform = Ref<RectTransform>();
    }

    void MinimapMarker::set_IconSprite(const Ref<Sprite>& value)
    {
        iconSprite = value;
        if (!icon)
            return;
        icon->set_sprite(value);
        icon->SetNativeSize();
    }

    void MinimapMarker::set_IconColor(Color value)
    {
        iconColor = value;
        if (icon)
            icon->set_color(value);
        // The new colour brings its own alpha, so the fade is worked out again at once.
        if (fadeWithDistance)
            UpdateFade();
    }

    void MinimapMarker::set_UseEdgeFrame(bool value)
    {
        if (value == useEdgeFrame)
            return;
        useEdgeFrame = value;
        // Before Awake the flag is enough, as Awake picks the container from it.
        if (!iconTransform)
            return;
        Ref<Transform> container = value ? MinimapFrame::Instance->get_transform() : MinimapView::Instance->get_transform();
        iconTransform->SetParent(container, true);
        onEdgeFrame = value;
    }

    void MinimapTargetSetter::Start()
    {
        Ref<MinimapView> view = MinimapView::Instance;
        if (!view)
            return;
        view->set_Target(get_transform());
        // Handing over the target is done once. Without a view the component stays enabled.
        set_enabled(false);
    }
}
