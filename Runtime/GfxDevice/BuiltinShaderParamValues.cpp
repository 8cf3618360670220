/*
 * Sets the starting values that differ from zero: eight light positions, the stereo scale-offset
 * and every texture entry.
 */
#include "Runtime/GfxDevice/BuiltinShaderParamValues.h"

BuiltinShaderParamValues::BuiltinShaderParamValues()
{
    for (int32_t i = 8; i < 16; ++i)
        m_Vectors[i] = Vector4f(1.0f, 0.0f, 0.0f, 0.0f);
    m_Vectors[kBuiltinVectorStereoScaleOffset] = Vector4f(1.0f, 1.0f, 0.0f, 0.0f);
    for (BuiltinTextureEntry& texture : m_Textures)
        texture = BuiltinTextureEntry{ 0, 0, 1, 0, -1 };
}
