/*
 * Finds shaders by name and serializes the map behind that search. FindShader gets the instance
 * IDs recorded for a name, resolves each to an object and chooses one; if that yields nothing, it
 * repeats the search under the translated name. Rebuilding the lookup after a read is left to
 * NameToObjectMap.
 */
#include "Runtime/Shaders/ScriptMapper/ScriptMapper.h"
#include "Runtime/Objects/BaseClasses/InstanceIDResolution.h"
#include "Runtime/Objects/Managers/ManagerTable.h"
#include "Runtime/Objects/Types/ClassRegistration.h"
#include "Runtime/Objects/Types/ClassTable.h"
#include "Runtime/Serialization/Transfer/TransferInstantiation.h"

namespace
{
// The hide flags of objects made internally.
const uint32_t kHiddenInternalFlags = 61;

bool IsHiddenInternal(const Shader& shader)
{
    // Every bit of the mask must be set: flags 61 and 63 count as hidden, 60 does not.
    return (shader.GetHideFlags() & kHiddenInternalFlags) == kHiddenInternalFlags;
}

Shader* FindByExactName(const NameToObjectMap& shaders, const core::string& name)
{
    Shader* result = nullptr;
    const auto range = shaders.EqualRange(name);
    for (const NameToObjectMap::NamedObject* it = range.first; it != range.second; ++it)
    {
        Object* object = InstanceIDToObject(it->instanceID);
        if (object == nullptr || !object->IsDerivedFrom(&TypeRecords::Shader))
            continue;
        Shader* shader = static_cast<Shader*>(object);
        // A hidden shader is taken only while there is no result, an ordinary one replaces
        // whatever was found: hidden, ordinary, hidden yields the middle one.
        if (result == nullptr || !IsHiddenInternal(*shader))
            result = shader;
    }
    return result;
}
}

ScriptMapper::ScriptMapper(MemoryLabel label, ObjectCreationMode mode) : GlobalGameManager(label, mode) {}

ScriptMapper::~ScriptMapper() {}

const TypeRecord* ScriptMapper::GetTypeRecord() const
{
    return GetStaticTypeRecord();
}

const TypeRecord* ScriptMapper::GetStaticTypeRecord()
{
    return &TypeRecords::ScriptMapper;
}

Shader* ScriptMapper::FindShader(const core::string& name)
{
    if (Shader* shader = FindByExactName(m_Shaders, name))
        return shader;
    // Also reached when the name has entries but none of them resolves to a shader.
    const char* newName = FindNewBuiltinShaderName(name);
    return newName != nullptr ? FindByExactName(m_Shaders, core::string(newName)) : nullptr;
}

template<class TransferFunction>
void ScriptMapper::Transfer(TransferFunction& transfer)
{
    GlobalGameManager::Transfer(transfer);
    transfer.SetVersion(1);
    if ((transfer.GetFlags() & kTransferShaderNamesOnlyWhenPreloaded) == 0 || m_PreloadShaders)
        transfer.Transfer(m_Shaders, "m_Shaders");
    transfer.Transfer(m_PreloadShaders, "m_PreloadShaders");
}

IMPLEMENT_OBJECT_SERIALIZE(ScriptMapper)

ScriptMapper* GetScriptMapper()
{
    Object* manager = GetGlobalManager(kScriptMapperSlot);
    // The type is checked before the cast, so a slot holding another kind of manager gives null.
    return manager != nullptr && manager->IsDerivedFrom(&TypeRecords::ScriptMapper) ? static_cast<ScriptMapper*>(manager) : nullptr;
}

void RegisterScriptMapperClass()
{
    SetClassFactory(TypeRecords::ScriptMapper, &ObjectFactoryOf<ScriptMapper>, sizeof(ScriptMapper));
}
