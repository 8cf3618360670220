#pragma once
// The current values of the engine-provided shader parameters, held by the
// graphics device: one block that back ends copy into GPU constants and that
// the device state record saves and restores whole. Indices are those of the
// builtin name tables (property ids carry them in their low 30 bits).
#include <cstdint>
#include "Runtime/Core/Math/Matrix4x4.h"
#include "Runtime/Core/Math/Vector4.h"
#include "Runtime/GfxDevice/BuiltinShaderParamNames.h"

// Matrix slots the device maintains itself, and the vector that carries the
// projection flip sign in x.
enum BuiltinMatrixSlot : int32_t
{
    kBuiltinMatrixApiProjection = 0,
    kBuiltinMatrixView = 1,
    kBuiltinMatrixInverseView = 2,
    kBuiltinMatrixViewProjection = 3
};
enum : int32_t
{
    kBuiltinVectorProjectionParams = 38,
    kBuiltinVectorStereoScaleOffset = 112
};

// 20 bytes per builtin texture.
struct BuiltinTextureEntry
{
    int32_t textureID;
    int32_t dimension;
    int32_t requiredDimension; // 1 = any
    int32_t bindingWord0;      // words the binding code uses
    int32_t bindingWord1;
};

class BuiltinShaderParamValues
{
public:
    // Vectors and matrices zero; light positions (1, 0, 0, 0); stereo
    // scale-offset (1, 1, 0, 0); textures {0, 0, 1, 0, -1}.
    BuiltinShaderParamValues();

    const Vector4f& GetVector(int32_t index) const { return m_Vectors[index]; }
    Vector4f& GetWritableVector(int32_t index) { return m_Vectors[index]; }
    const Matrix4x4f& GetMatrix(int32_t index) const { return m_Matrices[index]; }
    Matrix4x4f& GetWritableMatrix(int32_t index) { return m_Matrices[index]; }
    const BuiltinTextureEntry& GetTexture(int32_t index) const { return m_Textures[index]; }
    BuiltinTextureEntry& GetWritableTexture(int32_t index) { return m_Textures[index]; }

private:
    Vector4f m_Vectors[kBuiltinVectorParamCount];
    Matrix4x4f m_Matrices[kBuiltinMatrixParamCount];
    BuiltinTextureEntry m_Textures[kBuiltinTextureParamCount];
};

// What SaveDeviceState takes and RestoreDeviceState puts back. The matrix
// dirty bits are not part of it.
struct GfxDeviceStateRecord
{
    BuiltinShaderParamValues builtins;
    Matrix4x4f world;
    Matrix4x4f projection;
    Matrix4x4f worldView;
    bool worldViewDirty;
    bool renderTargetFlag;
    int32_t cubeFace;
    int32_t mipLevel;
    int32_t depthSlice;
    int32_t renderTargetWord;
    int32_t stereoRenderMode;
    bool projectionFlip;
    bool userWindingFlip;
    int32_t forcedCullMode;
    float depthBias;
    float slopeDepthBias;
};
