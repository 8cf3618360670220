/*
 * Measures the frame's rect on enabling and holds marker positions within it. Markers reach the
 * one frame through Instance, so it must be enabled before they use it; a later resize counts only
 * from the next enabling.
 */
#include "Scripts/Game/Minimap/MinimapFrame.h"

#include "Platform/ScriptRuntime/Corlib/Text/Strings.h"
#include "Platform/ScriptRuntime/ScriptString.h"
#include "Scripts/Engine/Logging/Debug.h"
#include "Scripts/Engine/Math/Mathf.h"
#include "Scripts/Engine/RectTransform.h"
#include "Scripts/Game/Minimap/MinimapView.h"

namespace TarvoGame
{
    using namespace TarvoEngine;

    void MinimapFrame::OnEnable()
    {
        Instance = RefTo(this);
        const Rect area = GetComponent<RectTransform>()->get_rect();
        halfWidth = area.get_width() * 0.5f;
        halfHeight = area.get_height() * 0.5f;
        radius = Mathf::Min(halfWidth, halfHeight);
    }

    void MinimapFrame::OnDestroy()
    {
        // A frame enabled later may have taken over Instance, and must keep it.
        if (Instance.Get() == RefTo(this))
            Instance = Ref<MinimapFrame>();
    }

    Vector2 MinimapFrame::Clamp(Vector2 point)
    {
        switch (frameShape)
        {
            case kCircle:
                // With radius 50 the point (60, 80), 100 long, becomes (30, 40): the direction
                // stays.
                return point.get_magnitude() > radius ? point.get_normalized() * radius : point;
            case kRectangle:
                // Each axis is cut separately, so with half extents 100 and 50 (150, -20) becomes
                // (100, -20).
                if (halfWidth < Mathf::Abs(point.x))
                    point.x = halfWidth * Mathf::Sign(point.x);
                if (halfHeight < Mathf::Abs(point.y))
                    point.y = halfHeight * Mathf::Sign(point.y);
                return point;
            default:
                Debug::LogError(Strings::Format(String::NewFromUTF8(GameTexts::kMinimapShapeLogFormat), frameShape));
                return point;
        }
    }

    Ref<GameObject> MinimapFrame::CreateMarkerObject(const Ref<String>& name) { return MinimapView::CreateUiChild(get_transform(), name); }
}
