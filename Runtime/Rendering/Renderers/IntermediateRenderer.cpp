/*
 * Sets up and tears down a renderer that carries its own transform, bounds, layer and single
 * material. Initialize fills the flags first, then the matrix and both bounds, and reports the
 * renderer visible last; the destructor takes the visible flag back and gives up the property
 * sheet.
 */
#include "Runtime/Rendering/Renderers/IntermediateRenderer.h"
#include "Runtime/Core/Geometry/AABB.h"
#include "Runtime/Core/Math/Kernels/VectorKernels.h"
#include "Runtime/Core/Math/Matrix4x4.h"
#include "Runtime/Graphics/Mesh/MeshBatchingRegistration.h"
#include "Runtime/Shaders/PropertySheets/ShaderPropertySheet.h"

static_assert(sizeof(IntermediateRenderer) <= kMeshIntermediateRendererBytes, "a mesh intermediate renderer holds the base");

IntermediateRenderer::~IntermediateRenderer()
{
    SetFlagBits(kRendererVisibleBit, false);
    if (ShaderPropertySheet* sheet = m_Data.customProperties)
    {
        // The member is cleared before the release, so it does not point at a sheet that may be
        // gone.
        m_Data.customProperties = nullptr;
        sheet->Release(sheet->GetMemoryLabel());
    }
}

void IntermediateRenderer::Initialize(const Matrix4x4f& worldMatrix, const AABB& localBounds, PPtr<Material> material, int32_t layer,
    uint32_t shadowCastingMode, bool receiveShadows)
{
    m_Material = material;
    // Compared unsigned so negative layers fall back to 0 as well.
    m_Layer = static_cast<uint32_t>(layer) > 31u ? 0 : layer;

    // Clears six bits from the cast-shadows shift upward, so a second Initialize does not inherit
    // the earlier shadow settings.
    uint32_t flags = GetFlags() & ~(0x3Fu << kRendererCastShadowsShift);
    // The mask keeps a mode too large for its field from spilling into neighbouring flags.
    flags |= (shadowCastingMode << kRendererCastShadowsShift) & kRendererCastShadowsMask;
    if (receiveShadows)
        flags |= kRendererReceiveShadowsBit;
    m_Data.SetFlags(flags);

    CopyMatrix4x4(worldMatrix.m_Data, m_TransformInfo.worldMatrix.m_Data);
    m_TransformInfo.transformType = ClassifyScale(worldMatrix, 1e-5f);
    m_TransformInfo.localBounds = localBounds;
    TransformAABB(localBounds, worldMatrix, m_TransformInfo.worldBounds);
    // Comes last, once the flags, matrix and bounds it becomes visible with are in place.
    RendererBecameVisible();
}
