#pragma once
// The parsed form of a shader as stored in its asset record: the material
// properties it declares with their defaults, the subshaders with their
// passes (render state and programs), its names and the names of the
// shaders it depends on. The runtime shader is built from it once after
// loading.
#include <cstdint>
#include <map>
#include "Runtime/Core/Containers/STLAllocator.h"
#include "Runtime/Core/Strings/CoreString.h"
#include "Runtime/Shaders/Serialized/SerializedProgram.h"
#include "Runtime/Shaders/Serialized/SerializedRecordTraits.h"
#include "Runtime/Shaders/Serialized/SerializedShaderState.h"
#include "Runtime/Shaders/Serialized/SerializedTagMap.h"

struct SerializedTextureProperty
{
    core::string m_DefaultName;
    // Texture dimension code.
    int32_t m_TexDim = 0;

    static const char* GetTypeString() { return "SerializedTextureProperty"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer);
};

// One declared material property. Kinds: 0 colour, 1 vector, 2 and 3
// scalar, 4 texture.
struct SerializedProperty
{
    core::string m_Name;
    core::string m_Description;
    ShaderRecordList<core::string> m_Attributes;
    int32_t m_Type = 0;
    // 0x20: convert the default to linear colour space; other bits carried.
    uint32_t m_Flags = 0;
    float m_DefValue[4] = { 0.0f, 0.0f, 0.0f, 0.0f };
    SerializedTextureProperty m_DefTexture;

    static const char* GetTypeString() { return "SerializedProperty"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer);
};

struct SerializedProperties
{
    ShaderRecordList<SerializedProperty> m_Props;

    static const char* GetTypeString() { return "SerializedProperties"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer);
};

// A dependency name and the shader that fills it.
struct SerializedShaderDependency
{
    core::string from;
    core::string to;

    static const char* GetTypeString() { return "SerializedShaderDependency"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer);
};

enum SerializedPassType : int32_t
{
    kSerializedPassNormal = 0,
    kSerializedPassUse = 1,
    kSerializedPassGrab = 2
};

enum { kSerializedProgramSlotCount = 6 };

struct SerializedPass
{
    typedef std::map<core::string, int32_t, SerializedTextLess, stl_allocator<std::pair<const core::string, int32_t>, kMemShader> > NameIndices;

    // Every parameter and keyword name the sub-programs refer to, with its
    // index; the stored form of their names.
    NameIndices m_NameIndices;
    int32_t m_Type = kSerializedPassNormal;
    SerializedShaderState m_State;
    // Bit i: slot i holds programs.
    uint32_t m_ProgramMask = 0;
    // By program kind: 1 vertex, 2 fragment, 3 geometry, 4 hull, 5 domain;
    // slot 0 is never stored and stays empty.
    SerializedProgram m_Programs[kSerializedProgramSlotCount];
    bool m_HasInstancingVariant = false;
    // Use pass: shader name, '/', pass name.
    core::string m_UseName;
    // Grab pass: its name and the texture grabbed into ("" for the default).
    core::string m_Name;
    core::string m_TextureName;
    SerializedTagMap m_Tags;

    // After a read: gives every parameter, constant buffer and binding with
    // a name index the name of that index (an index missing from the table
    // leaves the name) and rebuilds each sub-program's keyword set from its
    // keyword indices.
    void RestoreNames();
    // Before a write: renumbers m_NameIndices in visiting order, stores each
    // element's index and rebuilds every sub-program's keyword indices.
    void BuildNameIndices();

    static const char* GetTypeString() { return "SerializedPass"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer);
};

struct SerializedSubShader
{
    ShaderRecordList<SerializedPass> m_Passes;
    SerializedTagMap m_Tags;
    int32_t m_LOD = 0;

    static const char* GetTypeString() { return "SerializedSubShader"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer);
};

struct SerializedShader
{
    SerializedProperties m_PropInfo;
    ShaderRecordList<SerializedSubShader> m_SubShaders;
    core::string m_Name;
    core::string m_CustomEditorName;
    core::string m_FallbackName;
    ShaderRecordList<SerializedShaderDependency> m_Dependencies;
    bool m_DisableNoSubshadersMessage = false;

    static const char* GetTypeString() { return "SerializedShader"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer);
};

SHADER_RECORD_SERIALIZE_TRAITS(SerializedTextureProperty, 8)
SHADER_RECORD_SERIALIZE_TRAITS(SerializedProperty, 48)
SHADER_RECORD_SERIALIZE_TRAITS(SerializedProperties, 4)
SHADER_RECORD_SERIALIZE_TRAITS(SerializedShaderDependency, 8)
SHADER_RECORD_SERIALIZE_TRAITS(SerializedPass, 40)
SHADER_RECORD_SERIALIZE_TRAITS(SerializedSubShader, 12)
SHADER_RECORD_SERIALIZE_TRAITS(SerializedShader, 24)
