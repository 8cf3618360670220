#pragma once
// SetupObjectMatrix: hands a node's world matrix to the device with the
// winding its transform type's mirror bit asks for.
#include <cstdint>

class GfxDevice;
class Matrix4x4f;

void SetupObjectMatrix(GfxDevice& device, const Matrix4x4f& worldMatrix, int32_t transformType);
