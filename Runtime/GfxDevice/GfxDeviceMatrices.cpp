// The device's matrix operations and its state record.
#include <cstring>
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceGlobals.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"

namespace
{
// Flips the sign through the bits, so zeros and NaNs change sign too. Copying with memcpy avoids
// reading a float through an integer pointer.
float NegateSignBit(float value)
{
    uint32_t bits;
    memcpy(&bits, &value, sizeof(bits));
    bits ^= 0x80000000u;
    memcpy(&value, &bits, sizeof(value));
    return value;
}
}

void GfxDevice::SetWorldMatrixWithWinding(const Matrix4x4f& matrix, uint32_t transformType)
{
    SetWorldMatrix(matrix);
    // Bit 2: an odd number of negative scales.
    SetMirroredWinding((transformType & 4u) != 0);
}

// The world-view product is only marked stale here; GetWorldViewMatrix computes it when asked, so
// several changes in a row cost one multiplication.
void GfxDevice::SetWorldMatrix(const Matrix4x4f& matrix)
{
    m_WorldMatrix = matrix;
    m_WorldViewDirty = true;
}

// Resets the world matrix to identity, so a world matrix has to be set after the view. The inverse
// is computed by an affine routine, which expects a matrix without a projective part.
void GfxDevice::SetViewMatrix(const Matrix4x4f& matrix)
{
    m_WorldViewDirty = true;
    m_BuiltinParamValues.GetWritableMatrix(kBuiltinMatrixView) = matrix;
    InvertAffineMatrix4x4(matrix, m_BuiltinParamValues.GetWritableMatrix(kBuiltinMatrixInverseView));
    m_WorldMatrix.SetIdentity();
    UpdateViewProjectionMatrix();
    m_MatrixDirtyBits |= kViewMatrixChanged;
}

// Two forms are kept: the caller's matrix, returned by GetProjectionMatrix, and the one converted
// for the graphics API. The back end does the conversion, since this object may be a client in
// front of it. The view-projection product is not rebuilt here but by the next SetViewMatrix, so
// set the projection before the view.
void GfxDevice::SetProjectionMatrix(const Matrix4x4f& matrix)
{
    Matrix4x4f& api = m_BuiltinParamValues.GetWritableMatrix(kBuiltinMatrixApiProjection);
    api = matrix;
    GfxDevice* backend = GetBackendGfxDeviceUnchecked();
    (backend != nullptr ? backend : this)->ToApiProjectionMatrix(api, GetGraphicsCaps().usesOpenGLClipSpace, m_ProjectionFlip);
    m_ProjectionMatrix = matrix;
    m_MatrixDirtyBits |= kProjectionMatrixChanged;
}

// Uses the converted projection, so the product already has the API's depth range and flip.
void GfxDevice::UpdateViewProjectionMatrix()
{
    MultiplyMatrices4x4(m_BuiltinParamValues.GetMatrix(kBuiltinMatrixApiProjection), m_BuiltinParamValues.GetMatrix(kBuiltinMatrixView),
        m_BuiltinParamValues.GetWritableMatrix(kBuiltinMatrixViewProjection));
}

const Matrix4x4f& GfxDevice::GetWorldViewMatrix()
{
    if (m_WorldViewDirty)
    {
        MultiplyMatrices4x4(m_BuiltinParamValues.GetMatrix(kBuiltinMatrixView), m_WorldMatrix, m_WorldViewMatrix);
        m_WorldViewDirty = false;
    }
    return m_WorldViewMatrix;
}

const Matrix4x4f& GfxDevice::GetWorldMatrix() { return m_WorldMatrix; }
const Matrix4x4f& GfxDevice::GetViewMatrix() { return m_BuiltinParamValues.GetMatrix(kBuiltinMatrixView); }
const Matrix4x4f& GfxDevice::GetProjectionMatrix() { return m_ProjectionMatrix; }
const Matrix4x4f& GfxDevice::GetApiProjectionMatrix() { return m_BuiltinParamValues.GetMatrix(kBuiltinMatrixApiProjection); }

// With OpenGL clip space the matrix is returned untouched, whatever the flip argument says.
void GfxDevice::ToApiProjectionMatrix(Matrix4x4f& matrix, bool glClipSpace, bool flip)
{
    if (glClipSpace)
        return;
    if (flip)
    {
        // Negating the whole of row 1 negates clip y for any input point.
        for (int column = 0; column < 4; ++column)
            matrix.Get(1, column) = NegateSignBit(matrix.Get(1, column));
    }
    ConvertClipDepthToZeroToOne(matrix, GetGraphicsCaps().usesReverseZ);
}

// Row 2 becomes itself times the scale plus half of row 3, and row 3 stays, so w is unchanged. For
// w 1, depth -1 gives 0 and depth 1 gives 1; reversed, they give 1 and 0.
void ConvertClipDepthToZeroToOne(Matrix4x4f& matrix, bool reversedZ)
{
    // Clip depth moves from -w..w to 0..w, or w..0 with a reversed buffer.
    const float scale = reversedZ ? -0.5f : 0.5f;
    for (int column = 0; column < 4; ++column)
        matrix.Get(2, column) = matrix.Get(2, column) * scale + matrix.Get(3, column) * 0.5f;
}

void GfxDevice::SetProjectionFlipY(bool flip)
{
    // The entries below are negated in place, so repeating the work for the same value would undo
    // the flip.
    if (flip == m_ProjectionFlip)
        return;
    m_ProjectionFlip = flip;
    m_BuiltinParamValues.GetWritableVector(kBuiltinVectorProjectionParams).x = flip ? -1.0f : 1.0f;
    Matrix4x4f& api = m_BuiltinParamValues.GetWritableMatrix(kBuiltinMatrixApiProjection);
    api.Get(1, 1) = -api.Get(1, 1);
    api.Get(1, 3) = -api.Get(1, 3);
    m_MatrixDirtyBits |= kProjectionMatrixChanged;
    UpdateViewProjectionMatrix();
}

// The world-view product is saved along with its stale mark, so a product not yet recomputed is
// still recomputed after a restore. The view matrix travels inside the builtin values.
void GfxDevice::SaveDeviceState(GfxDeviceStateRecord& record)
{
    record.world = m_WorldMatrix;
    record.projection = m_ProjectionMatrix;
    record.worldView = m_WorldViewMatrix;
    record.worldViewDirty = m_WorldViewDirty;
    record.builtins = m_BuiltinParamValues;
    record.renderTargetFlag = m_RenderTargetFlag;
    record.cubeFace = m_CubeFace;
    record.mipLevel = m_MipLevel;
    record.depthSlice = m_DepthSlice;
    record.renderTargetWord = m_RenderTargetWord;
    record.stereoRenderMode = m_StereoRenderMode;
    record.projectionFlip = m_ProjectionFlip;
    record.userWindingFlip = m_UserWindingFlip;
    record.forcedCullMode = m_ForcedCullMode;
    record.depthBias = m_GlobalDepthBias;
    record.slopeDepthBias = m_GlobalSlopeDepthBias;
}

// Writes the fields back and makes no device calls, so restoring the mip, face and slice binds no
// target.
void GfxDevice::RestoreDeviceState(const GfxDeviceStateRecord& record)
{
    m_WorldMatrix = record.world;
    m_ProjectionMatrix = record.projection;
    m_WorldViewMatrix = record.worldView;
    m_WorldViewDirty = record.worldViewDirty;
    m_BuiltinParamValues = record.builtins;
    m_RenderTargetFlag = record.renderTargetFlag;
    m_CubeFace = record.cubeFace;
    m_MipLevel = record.mipLevel;
    m_DepthSlice = record.depthSlice;
    m_RenderTargetWord = record.renderTargetWord;
    m_StereoRenderMode = record.stereoRenderMode;
    m_ProjectionFlip = record.projectionFlip;
    m_UserWindingFlip = record.userWindingFlip;
    m_ForcedCullMode = record.forcedCullMode;
    m_GlobalDepthBias = record.depthBias;
    m_GlobalSlopeDepthBias = record.slopeDepthBias;
}

// Goes through the same record as save and restore, so a new state field must be added to both of
// them or the copy loses it.
void GfxDevice::CopyDeviceStateFrom(GfxDevice& other)
{
    GfxDeviceStateRecord record = {};
    other.SaveDeviceState(record);
    RestoreDeviceState(record);
}
