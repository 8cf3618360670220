/*
 * Gives scripts the engine's rectangle transform: stored vectors are read and written by internal
 * calls, and the layout helpers are built on those accessors. The offsets, edge placement and
 * sizing all work from anchors, anchored position, size delta and pivot, so each helper reads the
 * current values, computes, and writes back through the setters. The corner methods fill an array
 * supplied by the caller. The static driven-properties event is separate from this: it only holds
 * a handler chain and invokes it.
 */
#include "Scripts/Engine/RectTransform.h"

#include "Platform/ScriptRuntime/InternalCalls/InternalCalls.h"
#include "Platform/ScriptRuntime/Metadata/ScriptRegistration.h"
#include "Platform/ScriptRuntime/ScriptString.h"
#include "Scripts/Engine/Logging/Debug.h"

namespace TarvoEngine
{
    namespace
    {
        typedef void RectVectorCall(Ref<RectTransform>, Vector2f*);

        constexpr const char* kLocalCornersTooShort = "GetCornersInLocalSpace needs an array of at least four elements.";
        constexpr const char* kWorldCornersTooShort = "GetCornersInWorldSpace needs an array of at least four elements.";

        // The value starts at zero, so a defined vector is converted even if the call writes
        // nothing.
        Vector2 ReadRectVector(const ICall<RectVectorCall>& call, RectTransform* transform)
        {
            Vector2f value(0.0f, 0.0f);
            call(transform, &value);
            return FromNative(value);
        }

        void WriteRectVector(const ICall<RectVectorCall>& call, RectTransform* transform, Vector2 value)
        {
            Vector2f native = ToNative(value);
            call(transform, &native);
        }

        // Guards both corner methods, which index elements 0 to 3 directly. The caller passes its
        // own message so the log names the method that was used. Longer arrays are accepted, and
        // their extra elements stay untouched.
        bool HoldsFourCorners(const Ref<Array<Vector3>>& corners, const char* error)
        {
            if (corners != nullptr && corners->GetLength() >= 4)
                return true;
            Debug::LogError(String::NewFromUTF8(error));
            return false;
        }
    }

    Rect RectTransform::get_rect()
    {
        static ICall<void(Ref<RectTransform>, Rectf*)> s_Call{ "TarvoEngine.RectTransform::INTERNAL_get_rect(TarvoEngine.Rect&)" };
        Rectf rect(0.0f, 0.0f, 0.0f, 0.0f);
        s_Call(this, &rect);
        return Rect(rect.x, rect.y, rect.width, rect.height);
    }

// Defines a getter and setter pair. The name is pasted into the method names and also turned into
// text inside the signature, so it must match the engine's spelling exactly.
#define TARVO_RECT_VECTOR(name)                                                                                                        \
    Vector2 RectTransform::get_##name()                                                                                                \
    {                                                                                                                                  \
        static ICall<RectVectorCall> s_Call{ "TarvoEngine.RectTransform::INTERNAL_get_" #name "(TarvoEngine.Vector2&)" };                 \
        return ReadRectVector(s_Call, this);                                                                                               \
    }                                                                                                                                  \
    void RectTransform::set_##name(Vector2 value)                                                                                      \
    {                                                                                                                                  \
        static ICall<RectVectorCall> s_Call{ "TarvoEngine.RectTransform::INTERNAL_set_" #name "(TarvoEngine.Vector2&)" };                 \
        WriteRectVector(s_Call, this, value);                                                                                              \
    }
    TARVO_RECT_VECTOR(anchorMin)
    TARVO_RECT_VECTOR(anchorMax)
    TARVO_RECT_VECTOR(anchoredPosition)
    TARVO_RECT_VECTOR(sizeDelta)
    TARVO_RECT_VECTOR(pivot)
#undef TARVO_RECT_VECTOR

    Vector2 RectTransform::get_lowerLeftOffset()
    {
        // The corner lies pivot * size below and left of the anchored position. On one axis,
        // position 10, size 100 and pivot 0.5 give 10 - 50 = -40.
        return get_anchoredPosition() - Vector2::Scale(get_sizeDelta(), get_pivot());
    }

    void RectTransform::set_lowerLeftOffset(Vector2 value)
    {
        // Must be computed before either write, because get_lowerLeftOffset depends on both the
        // size and the position. With position 10, size 100 and pivot 0.5, moving the corner from
        // -40 to -30 gives offset 10, size 90 and position 10 + 10 * 0.5 = 15. The lower-left is
        // then 15 - 45 = -30 and the upper-right stays at 15 + 45 = 60.
        const Vector2 offset = value - get_lowerLeftOffset();
        set_sizeDelta(get_sizeDelta() - offset);
        set_anchoredPosition(get_anchoredPosition() + Vector2::Scale(offset, Vector2::get_one() - get_pivot()));
    }

    Vector2 RectTransform::get_upperRightOffset()
    {
        return get_anchoredPosition() + Vector2::Scale(get_sizeDelta(), Vector2::get_one() - get_pivot());
    }

    // Mirror of the lower-left setter: the size grows by the offset and the position moves by the
    // pivot's share of it. With position 10, size 100 and pivot 0.5, moving the corner from 60 to
    // 80 gives size 120 and position 20, and the lower-left stays at -40.
    void RectTransform::set_upperRightOffset(Vector2 value)
    {
        const Vector2 offset = value - get_upperRightOffset();
        set_sizeDelta(get_sizeDelta() + offset);
        set_anchoredPosition(get_anchoredPosition() + Vector2::Scale(offset, get_pivot()));
    }

    void RectTransform::GetCornersInLocalSpace(const Ref<Array<Vector3>>& corners)
    {
        if (!HoldsFourCorners(corners, kLocalCornersTooShort))
            return;
        // Read once, so all four corners come from the same rectangle.
        const Rect r = get_rect();
        (*corners)[0] = Vector3(r.m_XMin, r.m_YMin, 0);
        (*corners)[1] = Vector3(r.m_XMin, r.m_YMin + r.m_Height, 0);
        (*corners)[2] = Vector3(r.m_XMin + r.m_Width, r.m_YMin + r.m_Height, 0);
        (*corners)[3] = Vector3(r.m_XMin + r.m_Width, r.m_YMin, 0);
    }

    void RectTransform::GetCornersInWorldSpace(const Ref<Array<Vector3>>& corners)
    {
        // Checked here as well because GetCornersInLocalSpace merely returns on a bad array, and
        // the loop below would still index it.
        if (!HoldsFourCorners(corners, kWorldCornersTooShort))
            return;
        // The caller's array doubles as working space: local corners go in first, then each is
        // replaced by its world position.
        GetCornersInLocalSpace(corners);
        for (int32_t i = 0; i < 4; ++i)
            (*corners)[i] = TransformPoint((*corners)[i]);
    }

    void RectTransform::PlaceAgainstParentEdge(int32_t edge, float inset, float size)
    {
        // Top and bottom work on y (axis 1); everything else works on x (axis 0).
        const int32_t axis = edge == 2 || edge == 3 ? 1 : 0;
        // Right and top are the far ends of their axes, where the anchor is 1 instead of 0.
        const bool farEdge = edge == 1 || edge == 2;
        const float end = farEdge ? 1.0f : 0.0f;
        // Each vector is read, changed on one axis and written back, so the other axis keeps its
        // layout.
        Vector2 anchor = get_anchorMin();
        anchor.set_Item(axis, end);
        set_anchorMin(anchor);
        anchor = get_anchorMax();
        anchor.set_Item(axis, end);
        set_anchorMax(anchor);
        // With both anchors at the same point on this axis, the parent's size adds nothing, so the
        // size delta is the size itself.
        Vector2 sizeDelta = get_sizeDelta();
        sizeDelta.set_Item(axis, size);
        set_sizeDelta(sizeDelta);
        Vector2 position = get_anchoredPosition();
        const float pivot = get_pivot().get_Item(axis);
        // Places the pivot so that the near side sits inset units inside the edge. With size 100,
        // inset 10 and pivot 0.25, a left edge gives 10 + 25 = 35, and a right edge gives -10 - 75
        // = -85, which puts the right side at -85 + 75 = -10.
        position.set_Item(axis, farEdge ? -inset - (1.0f - pivot) * size : inset + size * pivot);
        set_anchoredPosition(position);
    }

    void RectTransform::SetSizeKeepingAnchors(int32_t axis, float size)
    {
        Vector2 sizeDelta = get_sizeDelta();
        // The anchors already span part of the parent, so that part is subtracted. For a parent
        // 800 wide, anchors at 0.25 and 0.75 and a wanted size of 500, the delta is 500 - 800 *
        // 0.5 = 100.
        sizeDelta.set_Item(axis, size - GetParentRectSize().get_Item(axis) * (get_anchorMax().get_Item(axis) - get_anchorMin().get_Item(axis)));
        set_sizeDelta(sizeDelta);
    }

    Vector2 RectTransform::GetParentRectSize()
    {
        Ref<RectTransform> parent = As<RectTransform>(get_parent());
        // A zero size here makes SetSizeKeepingAnchors store the requested size unchanged as the
        // delta.
        if (!Object::op_Implicit(parent))
            return Vector2::get_zero();
        const Rect r = parent->get_rect();
        return Vector2(r.m_Width, r.m_Height);
    }

    // The chain is static, so a handler added once hears about every driven transform, not one
    // instance.
    void RectTransform::AddDrivenPropertiesHandler(const Ref<DrivenPropertiesHandler>& handler)
    {
        CombineAtomically(reapplyDrivenProperties, handler);
    }

    void RectTransform::RemoveDrivenPropertiesHandler(const Ref<DrivenPropertiesHandler>& handler)
    {
        RemoveAtomically(reapplyDrivenProperties, handler);
    }

    void RectTransform::SendReapplyDrivenProperties(const Ref<RectTransform>& driven)
    {
        // The chain is fetched once into a local reference, so the null test and the call use the
        // same chain even if a subscription changes meanwhile.
        if (Ref<DrivenPropertiesHandler> handlers = reapplyDrivenProperties.Get())
            handlers->Invoke(driven);
    }
}

void RegisterRectTransformScriptClasses(ScriptRegistration& r)
{
    using namespace TarvoEngine;
    r.Class<RectTransform>("TarvoEngine", "RectTransform")
        .TARVO_METHOD(RectTransform, get_rect)
        .TARVO_METHOD(RectTransform, get_anchorMin)
        .TARVO_METHOD(RectTransform, set_anchorMin)
        .TARVO_METHOD(RectTransform, get_anchorMax)
        .TARVO_METHOD(RectTransform, set_anchorMax)
        .TARVO_METHOD(RectTransform, get_anchoredPosition)
        .TARVO_METHOD(RectTransform, set_anchoredPosition)
        .TARVO_METHOD(RectTransform, get_sizeDelta)
        .TARVO_METHOD(RectTransform, set_sizeDelta)
        .TARVO_METHOD(RectTransform, get_pivot)
        .TARVO_METHOD(RectTransform, set_pivot)
        .TARVO_METHOD(RectTransform, get_lowerLeftOffset)
        .TARVO_METHOD(RectTransform, set_lowerLeftOffset)
        .TARVO_METHOD(RectTransform, get_upperRightOffset)
        .TARVO_METHOD(RectTransform, set_upperRightOffset)
        .TARVO_METHOD(RectTransform, GetCornersInLocalSpace)
        .TARVO_METHOD(RectTransform, GetCornersInWorldSpace)
        .TARVO_METHOD(RectTransform, PlaceAgainstParentEdge)
        .TARVO_METHOD(RectTransform, SetSizeKeepingAnchors)
        .TARVO_METHOD(RectTransform, GetParentRectSize)
        .TARVO_METHOD(RectTransform, AddDrivenPropertiesHandler)
        .TARVO_METHOD(RectTransform, RemoveDrivenPropertiesHandler)
        .TARVO_METHOD(RectTransform, SendReapplyDrivenProperties);
    // The nested delegate has an empty namespace and is tied to its outer class by DeclaredIn. The
    // builder is kept in a variable because RegisterScriptMembers adds the delegate's own members
    // to it.
    ScriptClassBuilder<RectTransform::DrivenPropertiesHandler> handler = r.Class<RectTransform::DrivenPropertiesHandler>("", "DrivenPropertiesHandler");
    handler.Parent<MulticastDelegate>().DeclaredIn<RectTransform>();
    RectTransform::DrivenPropertiesHandler::RegisterScriptMembers(handler);
}
