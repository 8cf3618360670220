/*
 * Turns a box, stored as a size, an offset and an edge radius, into convex polygon shapes for a
 * physics body. The base class drives the build: its CreateShapes reaches GenerateShapes, which
 * takes corner points from CollectOutline, moves them into the body's space and drops
 * quadrilaterals that do not validate. SetSize rebuilds the fixtures itself, while Reset,
 * ContextualReset, CheckConsistency and Transfer only write fields, so their new values reach the
 * body at the next rebuild. Corners come from the box or, when it follows a sprite's tiling, from
 * an outline job.
 */
#include "Runtime/Physics2D/BoxCollider2D.h"

#include <cmath>
#include <algorithm>
#include "Runtime/Core/Geometry/AABB.h"
#include "Runtime/Core/Geometry/Polygon2D.h"
#include "Runtime/Core/Jobs/JobSystem.h"
#include "Runtime/Objects/GameObject/GameObject.h"
#include "Runtime/Objects/Geometry/RendererBounds.h"
#include "Runtime/Objects/Messages/EngineMessages.h"
#include "Runtime/Objects/Messages/MessageHandler.h"
#include "Runtime/Objects/Types/ClassRegistration.h"
#include "Runtime/Objects/Types/ClassTable.h"
#include "Runtime/Physics2D/Library/PolygonValidity.h"
#include "Runtime/Physics2D/Library/TarvoPolygonShape.h"
#include "Runtime/Physics2D/Physics2DConstants.h"
#include "Runtime/Physics2D/Physics2DTuning.h"
#include "Runtime/Serialization/ValueTypes/MathSerialization.h"
#include "Runtime/Serialization/ValueTypes/Vector2Serialization.h"
#include "Runtime/Serialization/Transfer/TransferInstantiation.h"

namespace
{
const float kBoxMinimumSize = 0.0001f;
const float kBoxEdgeRadiusLimit = 1000000.0f;
const float kBoxSizeToleranceSquared = 1e-10f;
// The square of kBoxTilingWeldTolerance: 0.0025 * 0.0025 = 6.25e-6. Change the two together, so
// that the outline generator and the polygon check weld at the same distance.
const float kBoxWeldToleranceSquared = 6.25e-6f;
const float kBoxTilingWeldTolerance = 0.0025f;
const int32_t kLastVersionWithCenter = 1;
const uint32_t kMetaTilingProperty = 0x800011;
const uint32_t kMetaAutoTiling = 0x800000;
const uint32_t kMetaBoxSize = 0x200000;

// NaN and anything at or below the minimum become the minimum.
float AtLeastMinimumSize(float value)
{
    // The form of the comparison matters: NaN > minimum is false and yields the minimum, whereas
    // value < minimum ? minimum : value would let NaN through.
    return value > kBoxMinimumSize ? value : kBoxMinimumSize;
}

// A renderer's bounds in its own (the game object's) local space.
bool GetBoxRendererLocalBounds(const GameObject& gameObject, AABB& out)
{
    RendererBoundsModule* module = GetRendererBoundsModule();
    Tarvo::Component* renderer = gameObject.FindComponentOfType(&TypeRecords::Renderer);
    if (module == nullptr || renderer == nullptr)
        return false;
    out = module->GetLocalBounds(*renderer);
    return true;
}

void HandleBoxCollider2DTilingChange(Object* receiver, int32_t, const MessageData& data)
{
    // The pointer may be null, which stands for a renderer without a tiling record, and is passed
    // on as it is.
    static_cast<BoxCollider2D*>(receiver)->OnSpriteTilingPropertyChange(static_cast<const SpriteTilingInfo*>(data.value.pointerValue));
}
}

BoxCollider2D::BoxCollider2D(MemoryLabel label, ObjectCreationMode mode)
    : Collider2D(label, mode)
    , m_Size(1.0f, 1.0f)
    , m_EdgeRadius(0.0f)
{
}

const TypeRecord* BoxCollider2D::GetTypeRecord() const
{
    return GetStaticTypeRecord();
}

const TypeRecord* BoxCollider2D::GetStaticTypeRecord()
{
    return &TypeRecords::BoxCollider2D;
}

void BoxCollider2D::Reset()
{
    Collider2D::Reset();
    ColliderTilingExtension::Reset();
    m_Size = Vector2f(1.0f, 1.0f);
    m_EdgeRadius = 0.0f;
}

void BoxCollider2D::CheckConsistency()
{
    Collider2D::CheckConsistency();
    // One bad component resets both: (NaN, 5) becomes (1, 1). Finite sizes are then raised one by
    // one, so (-3, 2) becomes (0.0001, 2).
    if (!std::isfinite(m_Size.x) || !std::isfinite(m_Size.y))
        m_Size = Vector2f(1.0f, 1.0f);
    m_Size = Vector2f(AtLeastMinimumSize(m_Size.x), AtLeastMinimumSize(m_Size.y));
    m_EdgeRadius = ClampFinite2D(m_EdgeRadius, 0.0f, kBoxEdgeRadiusLimit, 0.0f);
}

void BoxCollider2D::SetSize(const Vector2f& size)
{
    // A NaN component fails the test below, so it counts as a change and is stored as the minimum
    // size.
    const float dx = size.x - m_Size.x;
    const float dy = size.y - m_Size.y;
    if (dx * dx + dy * dy <= kBoxSizeToleranceSquared)
        return;
    m_Size = Vector2f(AtLeastMinimumSize(size.x), AtLeastMinimumSize(size.y));
    CreateShapes(nullptr);
}

void BoxCollider2D::CollectOutline(SpriteTilingOutline& quads) const
{
    // With offset (1, 0) and size (4, 2), half is (2, 1), lower is (-1, -1) and upper is (3, 1).
    const Vector2f half = 0.5f * m_Size;
    const Vector2f lower = m_Offset - half;
    const Vector2f upper = m_Offset + half;
    if (FollowsSpriteTiling())
    {
        JobFence fence;
        if (GetSpriteTilingServices().GenerateSpriteTilingColliderOutline(lower, upper, m_SpriteTilingProperty, kBoxTilingWeldTolerance, quads, fence))
        {
            // The job writes into quads, which belongs to the caller, so it has to finish before
            // the points are read or the list goes away. When the generator returns false, the
            // plain corners below are used instead.
            WaitForJobFence(fence);
            return;
        }
    }
    quads.push_back(lower);
    quads.push_back(Vector2f(upper.x, lower.y));
    quads.push_back(upper);
    quads.push_back(Vector2f(lower.x, upper.y));
}

bool BoxCollider2D::GenerateShapes(ColliderShapeList2D& shapes, const Matrix4x4f& m)
{
    GameObject* gameObject = GetGameObject();
    if (gameObject == nullptr || !gameObject->IsActive())
        return false;
    SpriteTilingOutline quads(kMemTempJobAlloc);
    CollectOutline(quads);
    // The radius is not multiplied by the matrix: scaling the transform stretches the corners but
    // leaves the rounding as it is.
    const float radius = m_EdgeRadius + GetPhysics2DTuning().contactOffset;
    bool any = false;
    // Whole quadrilaterals only: a generator's stray points make no shape.
    for (size_t first = 0; first + 4 <= quads.size(); first += 4)
    {
        b2Vec2 points[4];
        for (size_t i = 0; i < 4; ++i)
        {
            const Vector2f& corner = quads[first + i];
            // The corner counts as lying at z = 0, so just the X and Y rows and the translation
            // column take part.
            points[i].Set(m.Get(0, 0) * corner.x + m.Get(0, 1) * corner.y + m.Get(0, 3), m.Get(1, 0) * corner.x + m.Get(1, 1) * corner.y + m.Get(1, 3));
        }
        // Corners that fall together make no polygon, for instance when the transform's scale is
        // zero. If no quadrilateral survives, the result is false and BuildShapes makes no
        // fixture.
        if (!IsValidPolygon(points, 4, kBoxWeldToleranceSquared))
            continue;
        TarvoPolygonShape& shape = shapes.emplace_back();
        shape.Set(points, 4);
        shape.m_radius = radius;
        any = true;
    }
    return any;
}

void BoxCollider2D::ContextualReset()
{
    const GameObject* gameObject = GetGameObject();
    if (gameObject == nullptr)
        return;
    SpriteTilingServices& sprites = GetSpriteTilingServices();
    SpriteTilingInfo tiling;
    AABB bounds;
    if (sprites.GetSpriteTilingProperty(*gameObject, tiling))
    {
        // The tiling record is taken before the bounds are asked for, so it stays adopted even
        // when the sprite has no bounds to give.
        AdoptSpriteTiling(tiling);
        if (!sprites.GetSpriteBounds(*gameObject, bounds))
            return;
    }
    else if (!GetBoxRendererLocalBounds(*gameObject, bounds))
        return;
    // An extent is half a side: extents (2, 1.5) give size (4, 3). No minimum is applied here, so
    // a flat renderer gives a side of 0.
    m_Size = Vector2f(2.0f * bounds.m_Extent.x, 2.0f * bounds.m_Extent.y);
    m_Offset = Vector2f(bounds.m_Center.x, bounds.m_Center.y);
}

void BoxCollider2D::ApplyPolygonOutline(const Polygon2D& paths)
{
    bool any = false;
    Vector2f lower;
    Vector2f upper;
    for (size_t i = 0; i < paths.GetPathCount(); ++i)
        for (const Vector2f& point : paths.GetPath(i))
        {
            // The first point seeds both corners. Points (1, 2) and (5, 4) end as offset (3, 3)
            // and size (4, 2).
            lower = any ? Vector2f(std::min(lower.x, point.x), std::min(lower.y, point.y)) : point;
            upper = any ? Vector2f(std::max(upper.x, point.x), std::max(upper.y, point.y)) : point;
            any = true;
        }
    if (!any)
        return;
    // Each setter rebuilds on its own when its value changes, and SetSize raises the zero width or
    // height of a flat outline to the minimum.
    SetOffset(Vector2f(0.5f * (lower.x + upper.x), 0.5f * (lower.y + upper.y)));
    SetSize(Vector2f(upper.x - lower.x, upper.y - lower.y));
}

template<class TransferFunction>
void BoxCollider2D::Transfer(TransferFunction& transfer)
{
    // The order of these calls is the stored layout, base fields first; moving one changes how
    // existing data reads.
    Collider2D::Transfer(transfer);
    transfer.SetVersion(2);
    transfer.Transfer(m_SpriteTilingProperty, "m_SpriteTilingProperty", kMetaTilingProperty);
    transfer.Transfer(m_AutoTiling, "m_AutoTiling", kMetaAutoTiling);
    transfer.Align();
    transfer.Transfer(m_Size, "m_Size", kMetaBoxSize);
    transfer.Transfer(m_EdgeRadius, "m_EdgeRadius");
    if constexpr (TransferFunction::kIsReading)
    {
        if (transfer.IsVersionSmallerOrEqual(kLastVersionWithCenter))
        {
            // Starts from the offset the base class has just read, so a reader that finds no
            // m_Center and leaves the value alone keeps that offset.
            Vector2f center = m_Offset;
            transfer.Transfer(center, "m_Center");
            m_Offset = std::isfinite(center.x) && std::isfinite(center.y) ? center : Vector2f(0.0f, 0.0f);
        }
    }
}

IMPLEMENT_OBJECT_SERIALIZE(BoxCollider2D)

void BoxCollider2D::InitializeClass()
{
    GetMessageHandler().RegisterMessageCallback(TypeRecords::BoxCollider2D, EngineMessages::OnSpriteTilingPropertyChange,
        &HandleBoxCollider2DTilingChange, &MessageParameterTypes::SpriteTilingProperty);
}

void RegisterBoxCollider2DClass()
{
    SetClassFactory(TypeRecords::BoxCollider2D, &ObjectFactoryOf<BoxCollider2D>, sizeof(BoxCollider2D));
    // The hook is handed over, not called, so the message callback gets registered when the class
    // system runs it.
    SetClassHooks(TypeRecords::BoxCollider2D, nullptr, &BoxCollider2D::InitializeClass, nullptr);
}
