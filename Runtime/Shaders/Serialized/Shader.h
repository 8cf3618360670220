#pragma once
// Shader (class ID 48): a shader asset as loaded. It holds the parsed form
// (owned, created empty), the unpacked program data of the running device's
// compiler platform, the shaders it depends on and whether shaders named by
// it are searched only among them. Until the runtime shader is built from
// it, a loaded shader only holds this data.
#include <cstdint>
#include "Runtime/Core/Containers/DynamicArray.h"
#include "Runtime/Objects/NamedObject/NamedObject.h"
#include "Runtime/Shaders/Serialized/ShaderReference.h"
#include "Runtime/Shaders/Serialized/ShaderProgramData.h"

struct SerializedShader;
class ShaderPropertySheet;

namespace Varnith
{
class RuntimeShader;
class Pass;
class SubShader;
}

// The shader of the last immediate-mode pass setup and that setup's result
// (-1 failed); kept by immediate drawing, which installs it.
struct ImmediatePassRecord
{
    int32_t shaderInstanceID = 0;
    int32_t result = 0;
};

class Shader : public NamedObject
{
public:
    Shader(MemoryLabel label, ObjectCreationMode mode);
    ~Shader() override;

    const TypeRecord* GetTypeRecord() const override;
    static const TypeRecord* GetStaticTypeRecord();

    // Loading thread: a shader on the default runtime shader is to be
    // parsed. Main thread: parses when needed, then analyses; without a
    // graphics device the shader keeps its parsed form and program data and
    // waits for one (ParseShadersWaitingForDevice).
    void AwakeAfterLoadThreaded() override;
    void AwakeAfterLoad(AwakeFromLoadMode mode) override;
    // Destroys the own runtime shader and the parsed form; materials built
    // for this shader switch to the error shader.
    void CleanupBeforeDestroy() override;

    // The name as a string object of its own, for callers that keep it.
    core::string GetNameString() const { return core::string(GetName()); }

    // Builds the runtime shader from the parsed form, then drops the parsed
    // form and the program data; an unusable result gives the default
    // runtime shader.
    void Parse();
    // Analyses the runtime shader and finds the shadow caster pass.
    void PostLoad();
    bool NeedsParse() const { return m_NeedsParse; }
    // False once parsing has dropped it.
    bool HasParsedForm() const { return m_ParsedForm != nullptr; }

    // Null only between the threaded load step and parsing, or when the
    // build failed without an error shader: such a shader draws nothing.
    Varnith::RuntimeShader* GetRuntimeShader() const { return m_RuntimeShader; }
    // Not on the default runtime shader.
    bool IsSupported() const;
    int32_t GetActiveSubShaderIndex() const;
    // The subshader of that index; null without a runtime shader or when the
    // index lies outside its subshaders.
    const Varnith::SubShader* GetActiveSubShader() const;
    // The first subshader whose tag has value; -1 when none.
    int32_t FindSubShaderWithTag(int32_t tag, int32_t value) const;
    // The subshader's own shadow caster, else the shader's (may be null);
    // null with index 0 for a subshader that casts no shadows.
    Varnith::Pass* GetShadowCasterPassForSubShader(int32_t subShaderIndex, int32_t& passIndex) const;
    Varnith::Pass* GetShadowCasterPass() const { return m_ShadowCasterPass; }
    int32_t GetShadowCasterPassIndex() const { return m_ShadowCasterPassIndex; }
    // Null without a runtime shader.
    ShaderPropertySheet* CreateDefaultPropertySheet(MemoryLabel label) const;

    // The built-in error and clear shaders, loaded and cached on first use;
    // loading the error shader installs its runtime shader as the default.
    static Shader* GetErrorShader();
    static Shader* GetClearShader();
    // The shader called name: baked, the first of dependencies with that
    // name (or an old built-in name's new one); otherwise through the script
    // mapper, and recorded in dependencies. Parsed when it needed it.
    static Shader* FindDependencyByName(const core::string& name, dynamic_array<ShaderReference>& dependencies, bool baked);
    // The work scheduled while drawing; then materials without a shader
    // switch to the error shader.
    static void ProcessScheduledShaders();
    // Graphics shut-down: the default runtime shader is destroyed.
    static void UnloadDefaultShader();
    // A device has come (the device-created callbacks): every shader loaded
    // without one is parsed and analysed now, its passes' state objects
    // made, and materials build their properties again.
    static void ParseShadersWaitingForDevice();
    // Installs (null removes) the immediate-mode pass record.
    static void SetImmediatePassRecord(ImmediatePassRecord* record);

    // Only while HasParsedForm: parsing drops it.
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
    // Empties both lists and the shaders waiting for a device (module
    // clean-up).
    static void ClearScheduledShaders();
    static void ClearScheduledResets();
    static void ClearScheduledPassRemovals();

private:
    void FailImmediatePassIfRecorded() const;
    void ClearShadowCasterPass();
    void FindShadowCasterPass();
    // Back to the default runtime shader, destroying an own one.
    void ResetToDefaultRuntimeShader();
    // Marks the shader to be parsed and lists it until a device comes.
    void WaitForDevice();
    static dynamic_array<int32_t> TakeShadersWaitingForDevice();

    Varnith::RuntimeShader* m_RuntimeShader;
    Varnith::Pass* m_ShadowCasterPass = nullptr;
    int32_t m_ShadowCasterPassIndex = 0;
    bool m_NeedsParse = false;
    SerializedShader* m_ParsedForm;
    ShaderProgramData m_ProgramData{ kMemShader };
    dynamic_array<ShaderReference> m_Dependencies{ kMemShader };
    bool m_ShaderIsBaked = false;
};

// Forgets the cached error shader when it is shader (its destruction).
void ForgetIfErrorShader(const Shader* shader);

// Every live material made private, and switched to the error shader when
// its shared data was built for shader (null: for no shader).
void ResetMaterialsUsingShader(const Shader* shader);
// How the materials module makes one material private and switches it:
// (material, shader to match, error shader). Null until it installs one.
typedef void (*MaterialShaderReset)(Object* material, const Shader* shader, Shader* errorShader);
void SetMaterialShaderReset(MaterialShaderReset reset);

// Attaches Shader's factory and size (before the class table is built).
void RegisterShaderClass();
