/*
 * Moves a parsed shader between memory and its asset record; one Transfer per record serves both
 * directions, so the order of its calls is the stored order. SerializedShader passes down through
 * its subshaders to each SerializedPass. The pass does the extra work: its sub-programs refer to
 * names by number, so it numbers them before a write and puts the names back after a read.
 */
#include "Runtime/Shaders/Serialized/SerializedShader.h"
#include "Runtime/Serialization/Transfer/TransferInstantiation.h"
#include "Runtime/Serialization/ValueTypes/MapSerialization.h"

template<class TransferFunction>
void SerializedTextureProperty::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(m_DefaultName, "m_DefaultName");
    transfer.Transfer(m_TexDim, "m_TexDim");
}

template<class TransferFunction>
void SerializedProperty::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(m_Name, "m_Name");
    transfer.Transfer(m_Description, "m_Description");
    transfer.Transfer(m_Attributes, "m_Attributes");
    transfer.Transfer(m_Type, "m_Type");
    transfer.Transfer(m_Flags, "m_Flags");
    transfer.Transfer(m_DefValue[0], "m_DefValue[0]");
    transfer.Transfer(m_DefValue[1], "m_DefValue[1]");
    transfer.Transfer(m_DefValue[2], "m_DefValue[2]");
    transfer.Transfer(m_DefValue[3], "m_DefValue[3]");
    transfer.Transfer(m_DefTexture, "m_DefTexture");
}

template<class TransferFunction>
void SerializedProperties::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(m_Props, "m_Props");
}

template<class TransferFunction>
void SerializedShaderDependency::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(from, "from");
    transfer.Transfer(to, "to");
}

namespace
{
// Slot 0 has no stored field, so its null entry must not reach a transfer; the loop in
// SerializedPass::Transfer starts at 1.
const char* const kProgramSlotFieldNames[kSerializedProgramSlotCount] = {
    nullptr, "progVertex", "progFragment", "progGeometry", "progHull", "progDomain"
};
}

template<class TransferFunction>
void SerializedPass::Transfer(TransferFunction& transfer)
{
    // Has to come first: the table is written next and the sub-programs after it, and both must
    // carry the same fresh numbers. A write therefore changes the pass it is given.
    if constexpr (TransferFunction::kIsWriting)
        BuildNameIndices();
    transfer.Transfer(m_NameIndices, "m_NameIndices");
    transfer.Transfer(m_Type, "m_Type");
    transfer.Transfer(m_State, "m_State");
    transfer.Transfer(m_ProgramMask, "m_ProgramMask");
    // Slots 1 to 5 are transferred even where m_ProgramMask has their bit clear, so the field
    // layout does not depend on the mask.
    for (int32_t slot = 1; slot < kSerializedProgramSlotCount; ++slot)
        transfer.Transfer(m_Programs[slot], kProgramSlotFieldNames[slot]);
    transfer.Transfer(m_HasInstancingVariant, "m_HasInstancingVariant");
    transfer.Align();
    transfer.Transfer(m_UseName, "m_UseName");
    transfer.Transfer(m_Name, "m_Name");
    transfer.Transfer(m_TextureName, "m_TextureName");
    transfer.Transfer(m_Tags, "m_Tags");
    // Runs last because it needs the table, the mask and the programs, which are read above.
    if constexpr (TransferFunction::kIsReading)
        RestoreNames();
}

template<class TransferFunction>
void SerializedSubShader::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(m_Passes, "m_Passes");
    transfer.Transfer(m_Tags, "m_Tags");
    transfer.Transfer(m_LOD, "m_LOD");
}

template<class TransferFunction>
void SerializedShader::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(m_PropInfo, "m_PropInfo");
    transfer.Transfer(m_SubShaders, "m_SubShaders");
    transfer.Transfer(m_Name, "m_Name");
    transfer.Transfer(m_CustomEditorName, "m_CustomEditorName");
    transfer.Transfer(m_FallbackName, "m_FallbackName");
    transfer.Transfer(m_Dependencies, "m_Dependencies");
    transfer.Transfer(m_DisableNoSubshadersMessage, "m_DisableNoSubshadersMessage");
    transfer.Align();
}

// The Transfer bodies are visible only in this source file, so the instantiations other files link
// against have to be made here.
INSTANTIATE_TEMPLATE_TRANSFER(SerializedTextureProperty)
INSTANTIATE_TEMPLATE_TRANSFER(SerializedProperty)
INSTANTIATE_TEMPLATE_TRANSFER(SerializedProperties)
INSTANTIATE_TEMPLATE_TRANSFER(SerializedShaderDependency)
INSTANTIATE_TEMPLATE_TRANSFER(SerializedPass)
INSTANTIATE_TEMPLATE_TRANSFER(SerializedSubShader)
INSTANTIATE_TEMPLATE_TRANSFER(SerializedShader)
