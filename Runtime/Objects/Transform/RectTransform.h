#pragma once
// RectTransform (class ID 224): the transform of user-interface objects. It
// describes a rectangle relative to its parent's rectangle: two anchors in
// the parent (fractions of its size), a pivot in the own rectangle, the
// pivot's offset from the anchors (anchored position) and the own size minus
// the anchor span (size delta). The local x and y follow from these; the
// rectangle is cached and recomputed lazily. A parent that is no
// RectTransform acts as an empty rectangle at the origin. Main thread only.
#include "Runtime/Core/Math/Rect.h"
#include "Runtime/Core/Math/Vector2.h"
#include "Runtime/Objects/Transform/Transform.h"

class RectTransform : public Transform
{
public:
    RectTransform(MemoryLabel label, ObjectCreationMode mode);
    ~RectTransform() override;

    // Transform's, then (unless mode AND 0xD) the rectangle with
    // notification, then SendReapplyDrivenProperties.
    void AwakeAfterLoad(AwakeFromLoadMode mode) override;
    void Reset() override;
    // On a new component: sized after the GameObject's SpriteRenderer.
    void ContextualReset() override;
    const TypeRecord* GetTypeRecord() const override;
    // Mode 1 (the component is removed): OnRectTransformRemoved to the
    // subtree; in every mode then SendReapplyDrivenProperties.
    void Deactivate(DeactivateMode mode) override;
    // Anchors, pivot and size delta as Reset's, then ContextualReset; the
    // anchored position stays (the replacement set it).
    void ResetAfterReplace() override;

    static const TypeRecord* GetStaticTypeRecord();

    // After Transform's fields: m_AnchorMin, m_AnchorMax, m_AnchoredPosition,
    // m_SizeDelta, m_Pivot ("Vector2f"). Every read marks the rectangle dirty.
    DECLARE_OBJECT_SERIALIZE()

    // Relative to the pivot; updated (without notification) when dirty.
    const Rectf& GetRect();
    Vector2f GetAnchorMin() const { return m_AnchorMin; }
    Vector2f GetAnchorMax() const { return m_AnchorMax; }
    Vector2f GetAnchoredPosition() const { return m_AnchoredPosition; }
    Vector2f GetSizeDelta() const { return m_SizeDelta; }
    Vector2f GetPivot() const { return m_Pivot; }

    // Each stores the value unless both components lie within 10 units in
    // the last place of the stored ones, then updates with notification.
    void SetAnchorMin(const Vector2f& value);
    void SetAnchorMax(const Vector2f& value);
    void SetAnchoredPosition(const Vector2f& value);
    void SetSizeDelta(const Vector2f& value);
    void SetPivot(const Vector2f& value);
    // Stores only; the rectangle follows at the next update.
    void SetAnchoredPositionWithoutNotification(const Vector2f& value) { m_AnchoredPosition = value; }

    // Lets the script layer re-drive this transform's driven properties: the
    // script class RectTransform's static SendReapplyDrivenProperties, called
    // with this object while a script manager exists.
    void SendReapplyDrivenProperties();
    // A canvas drives RectTransforms only through the script layer here, so
    // there is no driving object to keep.
    void SetDrivingObject(Object* driver) { (void)driver; }
    void SetDrivenFlags(uint32_t flags) { (void)flags; }
    Object* GetDrivingObject() const { return nullptr; }

    // Recomputes the rectangle and the local x and y; with notify a moved
    // node gets OnTransformChanged (0x101), and a changed rectangle updates
    // the child RectTransforms, then sends OnRectTransformDimensionsChange.
    void UpdateRect(bool notify);

    // Keep the rectangle's size and world position across a reparent.
    void GetSizeAndWorldPosition(Vector2f& size, Vector3f& worldPosition) const override;
    void RestoreSizeAndWorldPosition(const Vector2f& size, const Vector3f& worldPosition) override;

    // Class hooks: the field rename, the OnTransformChanged handler and the
    // animation binding.
    static void InitializeClass();
    static void CleanupClass();

private:
    // The own lower-left corner in the parent's space and the own size.
    struct AnchorFrame
    {
        Vector2f corner;
        Vector2f size;
    };

    AnchorFrame GetAnchorFrame();
    // The local position the frame puts the pivot at (z kept).
    Vector3f PivotPosition(const AnchorFrame& frame, float z) const;
    // No messages; bit 1: the local position moved, bit 2: the rectangle changed.
    uint32_t RecalculateRect();
    void UpdateRectIfDirty();
    // Stores and updates unless approximately equal.
    void SetWithNotification(Vector2f& field, const Vector2f& value);
    // Keeps the anchored position describing a position set directly.
    void OnTransformChanged(uint32_t bits);
    static void HandleTransformChanged(Object* receiver, int32_t messageIndex, const MessageData& data);

    Rectf m_CachedRect;
    Vector2f m_AnchorMin;
    Vector2f m_AnchorMax;
    Vector2f m_AnchoredPosition;
    Vector2f m_SizeDelta;
    Vector2f m_Pivot;
    bool m_RectDirty;
};

// Attaches RectTransform's factory, size and class hooks; the object model's
// start-up calls it before RegisterAllClasses.
void RegisterRectTransformClasses();
