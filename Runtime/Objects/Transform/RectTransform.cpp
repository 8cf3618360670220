/*
 * Lays out a rectangle inside its parent's rectangle and keeps the Transform's local position in
 * step with it. GetAnchorFrame turns anchors, anchored position, size delta and pivot into a size
 * and a corner, from which RecalculateRect writes the local position and the cached rectangle.
 * UpdateRect carries a changed rectangle down to the children and sends the messages.
 * OnTransformChanged works the other way and turns a position set directly back into an anchored
 * position. GetSizeAndWorldPosition and RestoreSizeAndWorldPosition save and put back the
 * placement around a change of parent.
 */
#include "Runtime/Objects/Transform/RectTransform.h"
#include <cmath>
#include <cstdlib>
#include <cstring>
#include "Runtime/Objects/GameObject/GameObject.h"
#include "Runtime/Objects/Managers/ManagerTable.h"
#include "Runtime/Objects/Messages/EngineMessages.h"
#include "Runtime/Objects/Messages/MessageHandler.h"
#include "Runtime/Objects/Scripting/ScriptingBridge.h"
#include "Runtime/Objects/Transform/RectTransformPropertyBinding.h"
#include "Runtime/Objects/Transform/SpriteRendererSeam.h"
#include "Runtime/Objects/Transform/TransformHierarchy.h"
#include "Runtime/Objects/Types/ClassRegistration.h"
#include "Runtime/Serialization/SafeReader/FieldRenames.h"

namespace
{
enum RecalculateBits : uint32_t
{
    kLocalPositionMoved = 1,
    kRectChanged = 2
};

const Vector2f kCenter(0.5f, 0.5f);
const Vector2f kDefaultSizeDelta(100.0f, 100.0f);

int32_t FloatBits(float value)
{
    int32_t bits;
    memcpy(&bits, &value, sizeof(bits));
    return bits;
}

// Within 10 units in the last place; across the sign only when equal.
bool ComponentsEqual(float a, float b)
{
    // 0.0f and -0.0f differ in the sign bit but are equal; as integers their patterns lie 2^31
    // apart.
    if (std::signbit(a) != std::signbit(b))
        return a == b;
    // With equal signs the bit patterns grow with the magnitude, so the difference counts
    // representable steps: ten steps up from 1.0f is about 1.0000012f.
    return std::llabs(static_cast<int64_t>(FloatBits(a)) - FloatBits(b)) <= 10;
}

bool ValuesEqual(const Vector2f& a, const Vector2f& b)
{
    return ComponentsEqual(a.x, b.x) && ComponentsEqual(a.y, b.y);
}

MessageData NoRectMessageData()
{
    MessageData data = {};
    return data;
}

RectTransform* AsRectTransform(Transform* transform)
{
    return transform != nullptr && transform->IsDerivedFrom(&TypeRecords::RectTransform) ? static_cast<RectTransform*>(transform) : nullptr;
}
}

RectTransform::RectTransform(MemoryLabel label, ObjectCreationMode mode)
    : Transform(label, mode)
    , m_AnchorMin(kCenter)
    , m_AnchorMax(kCenter)
    , m_SizeDelta(kDefaultSizeDelta)
    , m_Pivot(kCenter)
    , m_RectDirty(true)
{
}

RectTransform::~RectTransform() = default;

const TypeRecord* RectTransform::GetStaticTypeRecord()
{
    return &TypeRecords::RectTransform;
}

const TypeRecord* RectTransform::GetTypeRecord() const
{
    return GetStaticTypeRecord();
}

void RectTransform::Reset()
{
    Transform::Reset();
    m_CachedRect = Rectf();
    m_AnchorMin = kCenter;
    m_AnchorMax = kCenter;
    m_AnchoredPosition = Vector2f();
    m_SizeDelta = kDefaultSizeDelta;
    m_Pivot = kCenter;
    m_RectDirty = true;
}

// Unlike Reset, this keeps the anchored position and the cached rectangle, and then lets a sprite
// on the GameObject override the default size and pivot.
void RectTransform::ResetAfterReplace()
{
    m_AnchorMin = kCenter;
    m_AnchorMax = kCenter;
    m_Pivot = kCenter;
    m_SizeDelta = kDefaultSizeDelta;
    m_RectDirty = true;
    ContextualReset();
}

void RectTransform::ContextualReset()
{
    SpriteRendererQuery* query = GetSpriteRendererQuery();
    const GameObject* gameObject = GetGameObject();
    RendererSprite sprite = {};
    if (query == nullptr || gameObject == nullptr || !query->GetRendererSprite(*gameObject, sprite))
        return;
    if (!sprite.hasSprite)
    {
        SetSizeDelta(Vector2f(1.0f, 1.0f));
        return;
    }
    const Vector2f size(sprite.rectWidth / sprite.pixelsPerUnit, sprite.rectHeight / sprite.pixelsPerUnit);
    SetSizeDelta(size);
    // Guards the division. For example, a 200 x 100 sprite at 100 per unit gives size 2 x 1, and a
    // boundsMin of (-1, -0.5) then gives the pivot (0.5, 0.5).
    if (size.x != 0.0f && size.y != 0.0f)
        SetPivot(Vector2f(-sprite.boundsMin.x / size.x, -sprite.boundsMin.y / size.y));
}

void RectTransform::AwakeAfterLoad(AwakeFromLoadMode mode)
{
    Transform::AwakeAfterLoad(mode);
    // When the mode has one of these bits, nothing is rebuilt here; a rectangle still marked dirty
    // is computed by the next GetRect.
    if ((mode & 0xD) == 0)
        UpdateRect(true);
    SendReapplyDrivenProperties();
}

void RectTransform::Deactivate(DeactivateMode mode)
{
    if (mode == kWillRemoveComponentDeactivate)
        BroadcastToSubtree(EngineMessages::OnRectTransformRemoved, NoRectMessageData());
    SendReapplyDrivenProperties();
}

void RectTransform::SendReapplyDrivenProperties()
{
    ScriptingBridge* bridge = GetScriptingBridge();
    if (bridge != nullptr && HasManager(kScriptManagerSlot))
        bridge->InvokeEngineStaticMethod("RectTransform", "SendReapplyDrivenProperties", *this);
}

// Rectangle -----------------------------------------------------------------

const Rectf& RectTransform::GetRect()
{
    UpdateRectIfDirty();
    return m_CachedRect;
}

void RectTransform::UpdateRectIfDirty()
{
    if (m_RectDirty)
        UpdateRect(false);
}

RectTransform::AnchorFrame RectTransform::GetAnchorFrame()
{
    Rectf parent;
    // GetRect first brings a dirty parent up to date, and through it the dirty ancestors above, so
    // the references below rest on current values.
    if (RectTransform* father = AsRectTransform(GetParent()))
        parent = father->GetRect();
    const Vector2f minReference(parent.x + parent.width * m_AnchorMin.x, parent.y + parent.height * m_AnchorMin.y);
    const Vector2f maxReference(parent.x + parent.width * m_AnchorMax.x, parent.y + parent.height * m_AnchorMax.y);
    AnchorFrame frame;
    // Example on x: parent x -50 and width 100, anchors 0 and 1, size delta -20, pivot 0.5,
    // anchored position 0. The references are -50 and 50, the size is 100 - 20 = 80 and the corner
    // is -50 + 0 + 10 = -40.
    frame.size = maxReference - minReference + m_SizeDelta;
    frame.corner = minReference + m_AnchoredPosition - Vector2f(m_SizeDelta.x * m_Pivot.x, m_SizeDelta.y * m_Pivot.y);
    return frame;
}

Vector3f RectTransform::PivotPosition(const AnchorFrame& frame, float z) const
{
    return Vector3f(frame.corner.x + frame.size.x * m_Pivot.x, frame.corner.y + frame.size.y * m_Pivot.y, z);
}

uint32_t RectTransform::RecalculateRect()
{
    const AnchorFrame frame = GetAnchorFrame();
    const Vector3f local = GetLocalPosition();
    const Vector3f target = PivotPosition(frame, local.z);
    uint32_t bits = 0;
    if (!(target == local))
    {
        SetLocalPositionWithoutNotification(target);
        bits |= kLocalPositionMoved;
    }
    // The rectangle is measured from the pivot, which is the local origin: size 80 with pivot 0.5
    // gives x = -40.
    const Rectf rect(-frame.size.x * m_Pivot.x, -frame.size.y * m_Pivot.y, frame.size.x, frame.size.y);
    if (!(rect == m_CachedRect))
    {
        m_CachedRect = rect;
        bits |= kRectChanged;
    }
    // Must be cleared before UpdateRect visits the children: a RectTransform child calls GetRect
    // on this object, which would otherwise start another update here.
    m_RectDirty = false;
    return bits;
}

void RectTransform::UpdateRect(bool notify)
{
    const uint32_t bits = RecalculateRect();
    // kEngineReapplied makes OnTransformChanged ignore this move; without it the computed position
    // would be fed back into the anchored position.
    if ((bits & kLocalPositionMoved) != 0 && notify)
        SendTransformChanged(kEngineReapplied | kPositionChanged);
    // The children's layout reads only this rectangle, which is relative to the pivot, so a pure
    // move leaves them as they are and ends the walk.
    if ((bits & kRectChanged) == 0)
        return;
    // By index: a receiver of the messages below may edit the list.
    for (int32_t i = 0; i < GetChildrenCount(); ++i)
    {
        if (RectTransform* child = AsRectTransform(GetChild(i)))
            child->UpdateRect(notify);
    }
    if (notify)
        SendComponentMessage(EngineMessages::OnRectTransformDimensionsChange, NoRectMessageData());
}

void RectTransform::SetWithNotification(Vector2f& field, const Vector2f& value)
{
    if (ValuesEqual(field, value))
        return;
    field = value;
    UpdateRect(true);
}

void RectTransform::SetAnchorMin(const Vector2f& value)
{
    SetWithNotification(m_AnchorMin, value);
}

void RectTransform::SetAnchorMax(const Vector2f& value)
{
    SetWithNotification(m_AnchorMax, value);
}

void RectTransform::SetAnchoredPosition(const Vector2f& value)
{
    SetWithNotification(m_AnchoredPosition, value);
}

void RectTransform::SetSizeDelta(const Vector2f& value)
{
    SetWithNotification(m_SizeDelta, value);
}

void RectTransform::SetPivot(const Vector2f& value)
{
    SetWithNotification(m_Pivot, value);
}

// Transform changes ---------------------------------------------------------

void RectTransform::OnTransformChanged(uint32_t bits)
{
    if ((bits & kParentingChanged) != 0)
    {
        // The inputs are kept and applied to the new parent's rectangle.
        UpdateRect(true);
        return;
    }
    // Only a position set directly: not from a rectangle update, not from a
    // sibling move.
    if ((bits & (kEngineReapplied | kSiblingOrderChanged | kPositionChanged)) != kPositionChanged)
        return;
    const AnchorFrame frame = GetAnchorFrame();
    const Vector3f local = GetLocalPosition();
    const Vector3f pivot = PivotPosition(frame, local.z);
    // Shifts the anchored position by the distance between the new local position and the computed
    // one: if 10 places the pivot at 60 and x was set to 75, the result is 75 + 10 - 60 = 25.
    const Vector2f anchored(local.x + m_AnchoredPosition.x - pivot.x, local.y + m_AnchoredPosition.y - pivot.y);
    if ((bits & kRectPassThrough) != 0)
        SetAnchoredPositionWithoutNotification(anchored);
    else
        SetAnchoredPosition(anchored);
}

void RectTransform::HandleTransformChanged(Object* receiver, int32_t, const MessageData& data)
{
    static_cast<RectTransform*>(receiver)->OnTransformChanged(static_cast<uint32_t>(data.value.intValue));
}

void RectTransform::GetSizeAndWorldPosition(Vector2f& size, Vector3f& worldPosition) const
{
    RectTransform& self = const_cast<RectTransform&>(*this);
    // Comes before GetPosition, because a pending update can still move the local position.
    self.UpdateRectIfDirty();
    size = Vector2f(m_CachedRect.width, m_CachedRect.height);
    worldPosition = GetPosition();
}

void RectTransform::RestoreSizeAndWorldPosition(const Vector2f& size, const Vector3f& worldPosition)
{
    // The size grows one for one with the size delta. If a stretched width of 80 (delta -20)
    // became 280 under a parent 300 wide, the delta turns into -220 and the width is 80 again.
    m_SizeDelta += size - GetAnchorFrame().size;
    // Applies the new size delta first, so that the world offset below is measured from the
    // position it leads to.
    RecalculateRect();
    const Vector3f d = worldPosition - GetPosition();
    const Transform* space = GetParent() != nullptr ? GetParent() : this;
    const Matrix4x4f worldToLocal = space->GetWorldToLocalMatrix();
    // Uses only the 3x3 part of the matrix, as d is an offset and not a point; the z row is left
    // out because an anchored position has no z.
    m_AnchoredPosition.x += worldToLocal.Get(0, 0) * d.x + worldToLocal.Get(0, 1) * d.y + worldToLocal.Get(0, 2) * d.z;
    m_AnchoredPosition.y += worldToLocal.Get(1, 0) * d.x + worldToLocal.Get(1, 1) * d.y + worldToLocal.Get(1, 2) * d.z;
    // Reparenting always notifies.
    UpdateRect(true);
}

// Registration --------------------------------------------------------------

void RectTransform::InitializeClass()
{
    RegisterFieldRename("RectTransform", "m_Position", "m_AnchoredPosition");
    // The payload is declared as an Int, matching the intValue that HandleTransformChanged reads.
    // The message handler must exist by now; start-up sets it up before the initialize hooks.
    GetMessageHandler().RegisterMessageCallback(TypeRecords::RectTransform, EngineMessages::OnTransformChanged,
        &RectTransform::HandleTransformChanged, &TypeRecords::Int);
    RegisterRectTransformPropertyBinding();
}

void RectTransform::CleanupClass()
{
    CleanupRectTransformPropertyBinding();
}

void RegisterRectTransformClasses()
{
    SetClassFactory(TypeRecords::RectTransform, &ObjectFactoryOf<RectTransform>, sizeof(RectTransform));
    SetClassHooks(TypeRecords::RectTransform, &RectTransform::InitializeClass, nullptr, &RectTransform::CleanupClass);
}
