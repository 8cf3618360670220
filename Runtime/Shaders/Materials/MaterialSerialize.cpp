// The stored form of a material. Tags and disabled passes are kept as
// interned tag ids and stored as texts.
#include <map>
#include <vector>
#include "Runtime/Serialization/Transfer/TransferInstantiation.h"
#include "Runtime/Serialization/ValueTypes/MapSerialization.h"
#include "Runtime/Shaders/Materials/Material.h"
#include "Runtime/Shaders/Materials/SavedProperties.h"
#include "Runtime/Shaders/Materials/SharedMaterialData.h"
#include "Runtime/Shaders/Passes/RuntimeShader.h"
#include "Runtime/Shaders/Serialized/SerializedTagMap.h"
#include "Runtime/Shaders/Serialized/Shader.h"

namespace
{
// Sorted by text, so the stored order of the tags does not depend on the ids they were interned
// under.
typedef std::map<core::string, core::string, SerializedTextLess, stl_allocator<std::pair<const core::string, core::string>, kMemTempAlloc> > MaterialTagTexts;
typedef std::vector<core::string, stl_allocator<core::string, kMemTempAlloc> > MaterialPassTexts;

// Without a record both lists stay empty, and the material is stored as having no tags and no
// disabled passes.
void MaterialTagsToTexts(const SharedMaterialData* data, MaterialTagTexts& tags, MaterialPassTexts& passes)
{
    if (data == nullptr)
        return;
    for (const MaterialTagPair& pair : data->m_Tags)
        tags.emplace(Varnith::GetShaderTagName(pair.key), Varnith::GetShaderTagName(pair.value));
    for (ShaderTag pass : data->m_DisabledPasses)
        passes.push_back(Varnith::GetShaderTagName(pass));
}

// Replaces what the record held instead of merging into it. The disabled passes keep their stored
// order.
void MaterialTagsFromTexts(SharedMaterialData& data, const MaterialTagTexts& tags, const MaterialPassTexts& passes)
{
    data.m_Tags.clear();
    for (const MaterialTagTexts::value_type& text : tags)
    {
        // GetOrAddTag can answer null; that tag is then left out and the rest are still read.
        if (ShaderTag* value = data.GetOrAddTag(Varnith::GetShaderTagID(text.first)))
            *value = Varnith::GetShaderTagID(text.second);
    }
    data.m_DisabledPasses.clear();
    for (const core::string& pass : passes)
        data.m_DisabledPasses.push_back(Varnith::GetShaderTagID(pass));
}
}

template<class TransferFunction>
void Material::Transfer(TransferFunction& transfer)
{
    if constexpr (TransferFunction::kIsWriting)
    {
        // Values the shader declares but were never saved are stored too.
        const Shader* shader = ResolveShader();
        const Varnith::RuntimeShader* runtime = shader != nullptr ? shader->GetRuntimeShader() : nullptr;
        // Done just while the properties are unbuilt; a built material's saved values are written
        // unchanged. This makes writing modify the material itself.
        if (m_SharedMaterialData != nullptr && !m_SharedMaterialData->ArePropertiesBuilt() && runtime != nullptr && runtime->defaultProperties != nullptr)
            AddMissingSavedProperties(m_SavedProperties, *runtime->defaultProperties);
    }
    NamedObject::Transfer(transfer);
    transfer.SetVersion(6);
    transfer.Transfer(m_Shader, "m_Shader");
    // A remapping transfer is concerned with object references, so it visits the shader above and
    // the saved properties below, which hold the textures, and passes over the plain values here.
    if constexpr (!TransferFunction::kIsRemapping)
    {
        transfer.Transfer(m_ShaderKeywords, "m_ShaderKeywords");
        transfer.Transfer(m_LightmapFlags, "m_LightmapFlags");
        transfer.Transfer(m_EnableInstancingVariants, "m_EnableInstancingVariants");
        transfer.Transfer(m_DoubleSidedGI, "m_DoubleSidedGI");
        // The two bools before this take one byte each; the padding brings the integer after them
        // back to a four-byte boundary.
        transfer.Align();
        transfer.Transfer(m_CustomRenderQueue, "m_CustomRenderQueue");
        // Filled for every kind: a safe read without the fields keeps them.
        MaterialTagTexts tags;
        MaterialPassTexts passes;
        MaterialTagsToTexts(m_SharedMaterialData, tags, passes);
        transfer.Transfer(tags, "stringTagMap");
        transfer.Transfer(passes, "disabledShaderPasses");
        if constexpr (TransferFunction::kIsReading)
        {
            // A freshly produced material has no record yet and gets one here. The texts were
            // filled from the old record before the read, so clearing it while converting them
            // back loses nothing.
            if (SharedMaterialData* data = WritableData())
                MaterialTagsFromTexts(*data, tags, passes);
        }
    }
    transfer.Transfer(m_SavedProperties, "m_SavedProperties");
}

IMPLEMENT_OBJECT_SERIALIZE(Material)
