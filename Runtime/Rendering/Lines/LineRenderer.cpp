// The line renderer's life: its copy-on-write records, stored form,
// consistency, bounds job and the class's registrations.
#include "Runtime/Rendering/Lines/LineRenderer.h"
#include "Runtime/Core/Callbacks/GlobalCallbacks.h"
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Rendering/Lines/LineBounds.h"
#include "Runtime/Rendering/Lines/LineGeometry.h"
#include "Runtime/Rendering/Lines/LineParameters.h"
#include "Runtime/Rendering/Lines/LineWidthBinding.h"
#include "Runtime/Rendering/Renderers/RenderNodeQueue.h"
#include "Runtime/Rendering/Renderers/RendererUpdateTable.h"
#include "Runtime/Objects/GameObject/GameObject.h"
#include "Runtime/Objects/Transform/Transform.h"
#include "Runtime/Objects/Transform/TransformHierarchy.h"
#include "Runtime/Objects/Types/ClassRegistration.h"
#include "Runtime/Objects/Types/ClassTable.h"
#include "Runtime/Serialization/Transfer/TransferInstantiation.h"
#include "Runtime/Serialization/ValueTypes/ContainerSerialization.h"
#include "Runtime/Serialization/ValueTypes/MathSerialization.h"

// Holds a line's points and shape in two reference-counted records that a geometry job may still
// be reading, so code that writes them first asks MakeThreadSharedPrivate for a private record.
// Moving a point, switching space or waking after a load ends in BoundsChanged. The update table's
// bounds job then calls UpdateBounds, which finds the line on each transform handed to it, works
// out the matrix and stores a box from the points and width. The class hooks connect the drawing
// callbacks, bounds job and width binding, and have to run before lines can be culled or drawn.
LineRenderer::LinePoints* LineRenderer::LinePoints::Clone() const
{
    // The first label is where the record is allocated; the second goes to its constructor, which
    // keeps it for Release and for the point array.
    LinePoints* copy = NewWithLabel<LinePoints>(m_Label, m_Label);
    if (copy != nullptr)
        copy->m_Points = m_Points;
    return copy;
}

LineRenderer::LineRenderer(MemoryLabel label, ObjectCreationMode mode)
    : Renderer(kRendererTypeLine, label, mode)
    , m_Parameters(NewWithLabel<LineParameters>(label, label))
    , m_Positions(NewWithLabel<LinePoints>(label, label))
    , m_UseWorldSpace(true)
    , m_Loop(false)
    , m_Geometry{ DynamicVBOChunkHandle(), 0, 0 }
{
    // These run after the Renderer constructor, so the three fields end at 0 whatever the base put
    // in m_Data.
    m_Data.SetFlagField(kRendererMotionVectorsShift, kRendererMotionVectorsMask, 0);
    m_Data.SetFlagField(kRendererLightProbeUsageShift, kRendererLightProbeUsageMask, 0);
    m_Data.SetFlagField(kRendererReflectionProbeUsageShift, kRendererReflectionProbeUsageMask, 0);
}

LineRenderer::~LineRenderer()
{
    // Release gives up only this renderer's reference. A geometry job that retained a record keeps
    // it alive until the job's own release.
    m_Parameters->Release();
    m_Positions->Release();
}

const TypeRecord* LineRenderer::GetTypeRecord() const
{
    return GetStaticTypeRecord();
}

const TypeRecord* LineRenderer::GetStaticTypeRecord()
{
    return &TypeRecords::LineRenderer;
}

dynamic_array<Vector3f>& LineRenderer::GetWritablePositions()
{
    // This may point m_Positions at a clone, so the array is fetched afterwards. A reference taken
    // earlier from GetPositions can still belong to the old record.
    MakeThreadSharedPrivate(m_Positions);
    return m_Positions->Get();
}

LineParameters& LineRenderer::GetWritableParameters()
{
    // The bounds are not marked here, although widthMultiplier enters the box: a caller that
    // changes it must see to that.
    MakeThreadSharedPrivate(m_Parameters);
    return *m_Parameters;
}

void LineRenderer::SetUseWorldSpace(bool worldSpace)
{
    m_UseWorldSpace = worldSpace;
    // The same numbers now mean another space, so the cached box is stale even though no point
    // moved.
    BoundsChanged();
}

void LineRenderer::AwakeAfterLoad(AwakeFromLoadMode mode)
{
    Renderer::AwakeAfterLoad(mode);
    // Transfer fills the fields without marking the bounds, so a load marks them here.
    BoundsChanged();
}

void LineRenderer::CheckConsistency()
{
    Renderer::CheckConsistency();
    // Clamp writes to the record, hence the private copy even when the values are already in
    // range.
    GetWritableParameters().Clamp();
}

void LineRenderer::Reset()
{
    Renderer::Reset();
    m_UseWorldSpace = true;
    m_Loop = false;
    dynamic_array<Vector3f>& positions = GetWritablePositions();
    positions.clear();
    // Two points are the fewest that MakeGeometryJob accepts, so a reset line can be drawn.
    positions.push_back(Vector3f(0.0f, 0.0f, 0.0f));
    positions.push_back(Vector3f(0.0f, 0.0f, 1.0f));
    GetWritableParameters().ResetToDefaults();
}

void LineRenderer::SetPosition(int32_t index, const Vector3f& position)
{
    dynamic_array<Vector3f>& positions = GetWritablePositions();
    // The negative test comes first because -1 cast to size_t would be a huge index. With two
    // positions, 0 and 1 are written while -1 and 2 are logged; the array never grows here.
    if (index < 0 || size_t(index) >= positions.size())
        ErrorString("LineRenderer.SetPosition index out of bounds!", GetInstanceID());
    else
        positions[size_t(index)] = position;
    BoundsChanged();
}

uint32_t LineRenderer::CalculateVertexCount() const
{
    const int32_t count = int32_t(m_Positions->Get().size());
    // The count leaves out a loop's closing point, since m_Loop is passed beside it. A loop of
    // three positions passes 3 here, while its job record holds 4.
    return CalculateLineVertexCount(count, m_Loop, m_Parameters->numCornerVertices, m_Parameters->numCapVertices);
}

template<class TransferFunction>
void LineRenderer::Transfer(TransferFunction& transfer)
{
    Renderer::Transfer(transfer);
    // A read never changes records a geometry job still uses.
    if constexpr (TransferFunction::kIsReading)
    {
        MakeThreadSharedPrivate(m_Positions);
        MakeThreadSharedPrivate(m_Parameters);
    }
    // Both records are dereferenced only after the split above, so a read fills the private ones.
    transfer.Transfer(m_Positions->Get(), "m_Positions");
    transfer.Transfer(*m_Parameters, "m_Parameters");
    transfer.Transfer(m_UseWorldSpace, "m_UseWorldSpace");
    transfer.Transfer(m_Loop, "m_Loop");
}

IMPLEMENT_OBJECT_SERIALIZE(LineRenderer)

void LineRenderer::UpdateBoundsWithMatrix(RendererUpdateJobData& data, const Matrix4x4f& localToWorld, int32_t transformType)
{
    const dynamic_array<Vector3f>& positions = m_Positions->Get();
    // An empty line sits at the transform: its world position, or the
    // local origin.
    const Vector3f empty = m_UseWorldSpace ? localToWorld.GetPosition() : Vector3f(0.0f, 0.0f, 0.0f);
    const AABB points = ComputeLinePointBox(positions.data(), positions.size(), empty, m_Parameters->widthMultiplier);
    // The box is in the space the flag names, the empty point included, so the flag and the matrix
    // must go along with it.
    StoreLineRendererBounds(*this, data, points, m_UseWorldSpace, localToWorld, transformType);
}

void LineRenderer::UpdateBounds(RendererUpdateJobData* data, uint32_t, const TransformAccess* transforms, uint32_t count)
{
    for (uint32_t i = 0; i < count; ++i)
    {
        const TransformHierarchy& hierarchy = *transforms[i].hierarchy;
        Tarvo::Component* component = FindUpdatedComponent(transforms[i], GetStaticTypeRecord());
        // A transform without a line renderer yields null and is passed over.
        if (component == nullptr)
            continue;
        Matrix4x4f matrix;
        TransformMath::CalculateLocalToWorldMatrix(hierarchy, transforms[i].index, matrix);
        const int32_t type = int32_t(TransformHierarchy::ComputeGlobalTransformType(hierarchy, transforms[i].index));
        // The downcast holds because the lookup asked for this class's own type record.
        static_cast<LineRenderer*>(component)->UpdateBoundsWithMatrix(*data, matrix, type);
    }
}

void RegisterLineRendererClass()
{
    SetClassFactory(TypeRecords::LineRenderer, &ObjectFactoryOf<LineRenderer>, sizeof(LineRenderer));
    SetClassHooks(TypeRecords::LineRenderer, &LineRenderer::InitializeClass, nullptr, &LineRenderer::CleanupClass);
}

void LineRenderer::InitializeClass()
{
    RegisterRenderNodePrepareCallbacks(kRendererTypeLine, &PrepareRenderNodesMainThread, &PrepareRenderNodesJob, nullptr, nullptr);
    // Without an update table only the bounds job goes unregistered; the callbacks before and
    // after it are still set.
    if (RendererUpdateTable* table = GetRendererUpdateTable())
        table->RegisterRendererType(kRendererTypeLine, &UpdateBounds, &CreateLineBoundsJobData, &CreateSingleLineBoundsJobData, &FinishLineBoundsJobData);
    GetGlobalCallbacks().rendererKindCulling[kRendererTypeLine].Register(&ScheduleGeometryJobs);
    RegisterLineRendererWidthBinding();
}

void LineRenderer::CleanupClass()
{
    // This has to be the same function InitializeClass registered, or the entry would stay in the
    // list.
    GetGlobalCallbacks().rendererKindCulling[kRendererTypeLine].Unregister(&ScheduleGeometryJobs);
    CleanupLineRendererWidthBinding();
}
