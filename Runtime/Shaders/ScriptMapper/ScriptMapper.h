#pragma once
// ScriptMapper (class 94, global manager slot 4): the shaders the engine
// knows by name. Name lookups prefer ordinary shaders to hidden internal
// ones, and translate the old names of built-in shaders.
#include "Runtime/Objects/Managers/GameManager.h"
#include "Runtime/Serialization/Transfer/SerializeMacros.h"
#include "Runtime/Shaders/ScriptMapper/NameToObjectMap.h"

// The serialization flag under which the shaders' names are transferred only
// when the mapper preloads its shaders.
enum : uint32_t { kTransferShaderNamesOnlyWhenPreloaded = 0x2000000 };

class ScriptMapper : public GlobalGameManager
{
public:
    ScriptMapper(MemoryLabel label, ObjectCreationMode mode);
    ~ScriptMapper() override;

    const TypeRecord* GetTypeRecord() const override;
    static const TypeRecord* GetStaticTypeRecord();

    // The shader of that name: among its entries the last ordinary one, else
    // the first hidden one (shaders that fail to load are skipped). A name
    // not found is tried once more under its new built-in name.
    Shader* FindShader(const core::string& name);

    // Version 1: m_Shaders (only when the pass's flags allow it, judged by
    // m_PreloadShaders as it was before the read), then m_PreloadShaders.
    DECLARE_OBJECT_SERIALIZE()

    NameToObjectMap m_Shaders;
    bool m_PreloadShaders = false;
};

enum { kScriptMapperSlot = 4 };

// The manager in its slot, or null.
ScriptMapper* GetScriptMapper();
// The current name of an old built-in shader name (exact, case-sensitive);
// null for any other name.
const char* FindNewBuiltinShaderName(const core::string& oldName);

void RegisterScriptMapperClass();
