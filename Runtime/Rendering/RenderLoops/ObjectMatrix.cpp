/*
 * Passes the transform type's bits through unchanged; the device derives the winding from them.
 */
#include "Runtime/Rendering/RenderLoops/ObjectMatrix.h"

#include "Runtime/GfxDevice/GfxDevice.h"

void SetupObjectMatrix(GfxDevice& device, const Matrix4x4f& worldMatrix, int32_t transformType)
{
    device.SetWorldMatrixWithWinding(worldMatrix, static_cast<uint32_t>(transformType));
}
