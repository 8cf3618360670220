/*
 * Reads and writes the frame's layout through its transform and keeps a snapshot of it in the
 * recorded fields. Rotation is in world space, position is local to the parent, and size is the
 * sizeDelta. Position and scale lose their z when read and get a z of 0 when written.
 */
#include "Scripts/Game/Panels/PreviewPanel.h"

#include "Scripts/Engine/Objects/ObjectGenerics.h"
#include "Scripts/Engine/RectTransform.h"

namespace TarvoGame
{
    using namespace TarvoEngine;

    Ref<RectTransform> PreviewPanel::Rect() { return GetComponent<RectTransform>(); }

    void PreviewPanel::RememberLayout()
    {
        // Every call overwrites the snapshot, so call this only while the frame has the layout to
        // return to.
        recordedRotation = GetRotation();
        recordedPosition = GetLocalPosition();
        recordedSize = GetSize();
    }

    Quaternion PreviewPanel::GetRotation() { return get_transform()->get_rotation(); }
    void PreviewPanel::SetRotation(Quaternion value) { get_transform()->set_rotation(value); }

    Vector2 PreviewPanel::GetLocalPosition()
    {
        Vector3 position = get_transform()->get_localPosition();
        return Vector2(position.x, position.y);
    }

    void PreviewPanel::SetLocalPosition(Vector2 value) { get_transform()->set_localPosition(Vector3(value.x, value.y, 0.0f)); }
    Vector2 PreviewPanel::GetSize() { return Rect()->get_sizeDelta(); }
    void PreviewPanel::SetSize(Vector2 value) { Rect()->set_sizeDelta(value); }

    Vector2 PreviewPanel::GetScale()
    {
        Vector3 scale = get_transform()->get_localScale();
        return Vector2(scale.x, scale.y);
    }

    void PreviewPanel::SetScale(Vector2 value) { get_transform()->set_localScale(Vector3(value.x, value.y, 0.0f)); }
}
