/*
 * Stores and loads a pass's render state, built up from small records that each pair a constant
 * with an optional property name. SerializedShaderState transfers its blend, stencil and fog
 * records in a fixed order, and they end in SerializedShaderFloatValue. Property ids are valid
 * only in the running process, so TransferPropertyName turns them into text on the way out and
 * interns the text on the way in. The state also accepts the older layout with a single blend
 * record.
 */
#include "Runtime/Shaders/Serialized/SerializedShaderState.h"
#include "Runtime/Serialization/Transfer/TransferInstantiation.h"
#include "Runtime/Shaders/PropertyNames/FastPropertyName.h"

namespace
{
// Raise this when the layout of the state changes, and keep a branch for the old version as the
// one for version 1 below.
const int32_t kShaderStateVersion = 2;
const char* const kRenderTargetFieldNames[kSerializedRenderTargetCount] = {
    "rtBlend0", "rtBlend1", "rtBlend2", "rtBlend3", "rtBlend4", "rtBlend5", "rtBlend6", "rtBlend7"
};

// A property name id as its text ("<noninit>" for -1). The text starts as
// the current name, so a safe read that finds no field keeps the id.
template<class TransferFunction>
void TransferPropertyName(TransferFunction& transfer, int32_t& id, const char* fieldName)
{
    // A remapping pass looks for object references and a name holds none, so the text is not even
    // built.
    if constexpr (!TransferFunction::kIsRemapping)
    {
        // The text lives only for this call, hence the temporary allocator.
        core::string text(Varnith::FastPropertyName(id).GetName(), kMemTempAlloc);
        transfer.Transfer(text, fieldName);
        // Interning happens on reads only; a write leaves the id untouched.
        if constexpr (TransferFunction::kIsReading)
            id = Varnith::MakeFastPropertyName(text.c_str());
    }
}
}

template<class TransferFunction>
void SerializedShaderFloatValue::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(val, "val");
    TransferPropertyName(transfer, name, "name");
}

template<class TransferFunction>
void SerializedShaderVectorValue::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(x, "x");
    transfer.Transfer(y, "y");
    transfer.Transfer(z, "z");
    transfer.Transfer(w, "w");
    TransferPropertyName(transfer, name, "name");
}

template<class TransferFunction>
void SerializedShaderRTBlendState::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(srcBlend, "srcBlend");
    transfer.Transfer(destBlend, "destBlend");
    transfer.Transfer(srcBlendAlpha, "srcBlendAlpha");
    transfer.Transfer(destBlendAlpha, "destBlendAlpha");
    transfer.Transfer(blendOp, "blendOp");
    transfer.Transfer(blendOpAlpha, "blendOpAlpha");
    transfer.Transfer(colMask, "colMask");
}

template<class TransferFunction>
void SerializedStencilOp::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(pass, "pass");
    transfer.Transfer(fail, "fail");
    transfer.Transfer(zFail, "zFail");
    transfer.Transfer(comp, "comp");
}

template<class TransferFunction>
void SerializedShaderState::Transfer(TransferFunction& transfer)
{
    transfer.SetVersion(kShaderStateVersion);
    transfer.Transfer(m_Name, "m_Name");
    // Each target is a field with its own name, not an array element, so no count is stored and
    // the number of targets is part of the layout.
    for (int32_t i = 0; i < kSerializedRenderTargetCount; ++i)
        transfer.Transfer(rtBlend[i], kRenderTargetFieldNames[i]);
    transfer.Transfer(rtSeparateBlend, "rtSeparateBlend");
    transfer.Align();
    // Version 1 kept a single blend state as fields of the state itself.
    if (transfer.IsOldVersion(1))
    {
        // Called directly instead of through transfer.Transfer, so no nested field is opened and
        // srcBlend, destBlend and the rest are looked up among the state's own fields.
        rtBlend[0].Transfer(transfer);
        // Overrides whatever flag was read above: targets 1 to 7 were not filled from the old
        // data, so target 0 has to serve them all.
        rtSeparateBlend = false;
    }
    transfer.Transfer(zTest, "zTest");
    transfer.Transfer(zWrite, "zWrite");
    transfer.Transfer(culling, "culling");
    transfer.Transfer(offsetFactor, "offsetFactor");
    transfer.Transfer(offsetUnits, "offsetUnits");
    transfer.Transfer(alphaToMask, "alphaToMask");
    transfer.Transfer(stencilOp, "stencilOp");
    transfer.Transfer(stencilOpFront, "stencilOpFront");
    transfer.Transfer(stencilOpBack, "stencilOpBack");
    transfer.Transfer(stencilReadMask, "stencilReadMask");
    transfer.Transfer(stencilWriteMask, "stencilWriteMask");
    transfer.Transfer(stencilRef, "stencilRef");
    transfer.Transfer(fogStart, "fogStart");
    transfer.Transfer(fogEnd, "fogEnd");
    transfer.Transfer(fogDensity, "fogDensity");
    transfer.Transfer(fogColor, "fogColor");
    transfer.Transfer(fogMode, "fogMode");
    transfer.Transfer(gpuProgramID, "gpuProgramID");
    transfer.Transfer(m_Tags, "m_Tags");
    transfer.Transfer(m_LOD, "m_LOD");
    transfer.Transfer(lighting, "lighting");
    transfer.Align();
}

INSTANTIATE_TEMPLATE_TRANSFER(SerializedShaderFloatValue)
INSTANTIATE_TEMPLATE_TRANSFER(SerializedShaderVectorValue)
INSTANTIATE_TEMPLATE_TRANSFER(SerializedShaderRTBlendState)
INSTANTIATE_TEMPLATE_TRANSFER(SerializedStencilOp)
INSTANTIATE_TEMPLATE_TRANSFER(SerializedShaderState)
