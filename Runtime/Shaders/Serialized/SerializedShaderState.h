#pragma once
// The render state of one pass as stored: blending per render target, depth,
// culling, depth offset, alpha-to-coverage, stencil, the legacy fog and
// lighting settings, tags, the pass name and the id shared by the pass's
// programs. Every numeric setting is a constant or names the shader property
// that supplies it.
#include <cstdint>
#include "Runtime/Core/Strings/CoreString.h"
#include "Runtime/Shaders/Serialized/SerializedRecordTraits.h"
#include "Runtime/Shaders/Serialized/SerializedTagMap.h"

// A constant, or the property (interned name id) that supplies the value.
// The name is stored as text; "<noninit>" is id -1, no property.
struct SerializedShaderFloatValue
{
    SerializedShaderFloatValue() = default;
    explicit SerializedShaderFloatValue(float value) : val(value) {}

    float val = 0.0f;
    int32_t name = -1;

    static const char* GetTypeString() { return "SerializedShaderFloatValue"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer);
};

struct SerializedShaderVectorValue
{
    SerializedShaderFloatValue x, y, z, w;
    // The property that supplies the whole vector.
    int32_t name = -1;

    static const char* GetTypeString() { return "SerializedShaderVectorValue"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer);
};

struct SerializedShaderRTBlendState
{
    SerializedShaderFloatValue srcBlend{ 1.0f };
    SerializedShaderFloatValue destBlend{ 0.0f };
    SerializedShaderFloatValue srcBlendAlpha{ 1.0f };
    SerializedShaderFloatValue destBlendAlpha{ 0.0f };
    SerializedShaderFloatValue blendOp{ 0.0f };
    SerializedShaderFloatValue blendOpAlpha{ 0.0f };
    SerializedShaderFloatValue colMask{ 15.0f };

    static const char* GetTypeString() { return "SerializedShaderRTBlendState"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer);
};

struct SerializedStencilOp
{
    SerializedShaderFloatValue pass, fail, zFail, comp;

    static const char* GetTypeString() { return "SerializedStencilOp"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer);
};

enum { kSerializedRenderTargetCount = 8 };

// Version 2; a safe read of version 1 finds the one blend state among the
// state's own fields.
struct SerializedShaderState
{
    core::string m_Name;
    SerializedShaderRTBlendState rtBlend[kSerializedRenderTargetCount];
    // False: rtBlend[0] serves every render target.
    bool rtSeparateBlend = false;
    SerializedShaderFloatValue zTest, zWrite, culling, offsetFactor, offsetUnits, alphaToMask;
    SerializedStencilOp stencilOp, stencilOpFront, stencilOpBack;
    SerializedShaderFloatValue stencilReadMask, stencilWriteMask, stencilRef;
    SerializedShaderFloatValue fogStart, fogEnd, fogDensity;
    SerializedShaderVectorValue fogColor;
    int32_t fogMode = -1;
    int32_t gpuProgramID = -1;
    SerializedTagMap m_Tags;
    int32_t m_LOD = 0;
    bool lighting = false;

    static const char* GetTypeString() { return "SerializedShaderState"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer);
};

SHADER_RECORD_SERIALIZE_TRAITS(SerializedShaderFloatValue, 8)
SHADER_RECORD_SERIALIZE_TRAITS(SerializedShaderVectorValue, 36)
SHADER_RECORD_SERIALIZE_TRAITS(SerializedShaderRTBlendState, 56)
SHADER_RECORD_SERIALIZE_TRAITS(SerializedStencilOp, 32)
SHADER_RECORD_SERIALIZE_TRAITS(SerializedShaderState, 4)
