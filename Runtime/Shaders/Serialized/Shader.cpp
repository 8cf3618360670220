/*
 * Sets up a shader object's starting state and moves its data to and from storage. A new shader
 * begins on the shared default runtime shader with an empty parsed form; reading fills that form
 * and the program data, which the later awake steps turn into a runtime shader.
 */
#include "Runtime/Shaders/Serialized/Shader.h"
#include "Runtime/Objects/Types/ClassRegistration.h"
#include "Runtime/Objects/Types/ClassTable.h"
#include "Runtime/Shaders/Passes/RuntimeShader.h"
#include "Runtime/Serialization/Transfer/TransferInstantiation.h"
#include "Runtime/Shaders/Serialized/SerializedShader.h"

Shader::Shader(MemoryLabel label, ObjectCreationMode mode)
    : NamedObject(label, mode)
    , m_RuntimeShader(nullptr)
    , m_ParsedForm(NewWithLabel<SerializedShader>(kMemShader))
{
    if (GetDefaultRuntimeShader() == nullptr)
        Varnith::InitGlobalMaximumLOD();
    m_RuntimeShader = GetDefaultRuntimeShader();
    // Skipped off the main thread: such a shader gets its analysis from AwakeAfterLoad instead.
    if (mode != kCreateObjectFromNonMainThread)
        PostLoad();
}

Shader::~Shader()
{
    ForgetIfErrorShader(this);
    // An own runtime shader is not released here; CleanupBeforeDestroy has to run first for that.
    DeleteWithLabel(m_ParsedForm, kMemShader);
}

const TypeRecord* Shader::GetTypeRecord() const
{
    return GetStaticTypeRecord();
}

const TypeRecord* Shader::GetStaticTypeRecord()
{
    return &TypeRecords::Shader;
}

template<class TransferFunction>
void Shader::Transfer(TransferFunction& transfer)
{
    NamedObject::Transfer(transfer);
    if constexpr (!TransferFunction::kIsRemapping)
    {
        // Parsing drops the form; a shader transferred after that carries
        // an empty one.
        if (m_ParsedForm == nullptr)
            m_ParsedForm = NewWithLabel<SerializedShader>(kMemShader);
        transfer.Transfer(*m_ParsedForm, "m_ParsedForm");
        // The blocks live only while the record is transferred; a written
        // record carries none.
        ShaderProgramBlocks blocks;
        blocks.TransferFields(transfer);
        if constexpr (TransferFunction::kIsReading)
            blocks.UnpackInto(m_ProgramData);
    }
    // Outside the remapping guard because these are references to other objects, whose ids a remap
    // has to visit.
    transfer.Transfer(m_Dependencies, "m_Dependencies");
    if constexpr (!TransferFunction::kIsRemapping)
    {
        // On reading, the current value goes in first, so a read that finds no such field keeps
        // it.
        bool baked = TransferFunction::kIsWriting ? true : m_ShaderIsBaked;
        transfer.Transfer(baked, "m_ShaderIsBaked");
        if constexpr (TransferFunction::kIsReading)
            m_ShaderIsBaked = baked;
        transfer.Align();
    }
}

IMPLEMENT_OBJECT_SERIALIZE(Shader)

void RegisterShaderClass()
{
    SetClassFactory(TypeRecords::Shader, &ObjectFactoryOf<Shader>, sizeof(Shader));
}
