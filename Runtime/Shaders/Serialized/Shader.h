#pragma once
// Shader (class ID 48): a shader asset as loaded. It holds the parsed form
// (owned, created empty), the unpacked program data of the running device's
// compiler platform, the shaders it depends on and whether shaders named by
// it are searched only among them. Until the runtime shader is built from
// it, a loaded shader only holds this data.
#include <cstdint>
#include "Runtime/Core/Containers/DynamicArray.h"
#include "Runtime/Objects/NamedObject/NamedObject.h"
#include "Runtime/Serialization/Transfer/SerializeTraits.h"
#include "Runtime/Shaders/Serialized/ShaderProgramData.h"

struct SerializedShader;

namespace Varnith
{
class RuntimeShader;
}

// A dependency: a shader's instance ID, stored as a "PPtr<Shader>".
struct ShaderReference
{
    int32_t instanceID = 0;
};

template<>
struct SerializeTraits<ShaderReference>
{
    static const char* GetTypeString(const ShaderReference*) { return "PPtr<Shader>"; }
    template<class TransferFunction>
    static void Transfer(ShaderReference& data, TransferFunction& transfer) { transfer.TransferPPtr(data.instanceID); }

    static constexpr bool kIsBasicType = false;
    static constexpr bool kMightContainPPtr = true;
    static constexpr bool kAllowTypeMismatch = true;
    static constexpr uint32_t kMinimumByteSize = 12;
};

class Shader : public NamedObject
{
public:
    Shader(MemoryLabel label, ObjectCreationMode mode);
    ~Shader() override;

    const TypeRecord* GetTypeRecord() const override;
    static const TypeRecord* GetStaticTypeRecord();

    SerializedShader& GetParsedForm() { return *m_ParsedForm; }
    ShaderProgramData& GetProgramData() { return m_ProgramData; }
    dynamic_array<ShaderReference>& GetDependencies() { return m_Dependencies; }
    bool IsShaderBaked() const { return m_ShaderIsBaked; }
    void SetShaderBaked(bool baked) { m_ShaderIsBaked = baked; }

    // Reading unpacks the running device's program block. Writing stores no
    // program blocks and always marks the shader baked; remapping visits
    // the dependencies only.
    DECLARE_OBJECT_SERIALIZE()

    // The error shader's runtime shader, which unsupported shaders draw
    // with; null until it is installed.
    static Varnith::RuntimeShader* GetDefaultRuntimeShader();
    static void SetDefaultRuntimeShader(Varnith::RuntimeShader* runtimeShader);
    // Queue the shader's instance ID (0 for none) for the main thread: to be
    // reset to the default runtime shader, or to lose its unsupported passes.
    static void ScheduleReset(const Shader* shader);
    static void ScheduleUnsupportedPassRemoval(const Shader* shader);
    static const dynamic_array<int32_t>& GetScheduledResets();
    static const dynamic_array<int32_t>& GetScheduledPassRemovals();
    // Empties both lists (module clean-up).
    static void ClearScheduledShaders();

private:
    SerializedShader* m_ParsedForm;
    ShaderProgramData m_ProgramData{ kMemShader };
    dynamic_array<ShaderReference> m_Dependencies{ kMemShader };
    bool m_ShaderIsBaked = false;
};

// Attaches Shader's factory and size (before the class table is built).
void RegisterShaderClass();
