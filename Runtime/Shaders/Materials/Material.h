#pragma once
// Material (class ID 21): a shader paired with property values and
// keywords. The saved properties are what is stored and what survives a
// shader change; the sheet built for the current shader, the keyword set,
// the tag overrides and the state hashes live in a SharedMaterialData that
// renderers hold references to. The material writes that record only after
// making it private, so a snapshot a frame in flight holds never changes.
//
// Main thread, except AcquireSharedDataIfCurrent and SetPassWithSharedData,
// which render jobs use and which never write the material.
#include <cstdint>
#include "Runtime/Core/Math/Color.h"
#include "Runtime/Core/Math/Vector2.h"
#include "Runtime/Core/Math/Vector4.h"
#include "Runtime/Core/Strings/CoreString.h"
#include "Runtime/GfxDevice/ProgramStages.h"
#include "Runtime/Objects/NamedObject/NamedObject.h"
#include "Runtime/Shaders/Serialized/ShaderReference.h"
#include "Runtime/Shaders/Keywords/ShaderTags.h"
#include "Runtime/Shaders/PropertySheets/TarvoPropertySheet.h"

class GenericSlowGarbageCollector;
class Matrix4x4f;
class Shader;
class SharedMaterialData;
struct ShaderPassContext;

namespace Varnith
{
class Pass;
class SubProgram;
}

class Material : public NamedObject
{
public:
    enum : uint32_t { kHideAndDontSaveFlags = 61 };

    Material(MemoryLabel label, ObjectCreationMode mode);
    // Releases the shared data when still held.
    ~Material() override;

    const TypeRecord* GetTypeRecord() const override;
    static const TypeRecord* GetStaticTypeRecord();

    // Drops the built flag of the shared data and the material's reference.
    void CleanupBeforeDestroy() override;
    // Keywords from their text, the instancing flag, then the sheet built.
    void AwakeAfterLoad(AwakeFromLoadMode mode) override;
    // Empty saved properties and sheet; then the shader change steps.
    void Reset() override;
    // With the built sheet's record and arrays when built.
    int64_t GetMemoryUsage() const override;

    // Version 6. Reading interns the tag and disabled-pass texts; writing
    // turns them back into texts (none without shared data) and first
    // completes the saved properties of an unbuilt material whose shader
    // can build.
    DECLARE_OBJECT_SERIALIZE()

    // Creation and copies; null when the object cannot be made.
    static Material* CreateMaterial(Shader* shader, uint32_t hideFlags);
    static Material* CreateMaterialCopy(Material& source, uint32_t hideFlags);
    // The renderer's own copy of source (the default material when null),
    // named "<name> (Instance)"; source itself when it already is that
    // renderer's copy.
    static Material* Instantiate(Material* source, int32_t rendererInstanceID);
    void CopyPropertiesFromMaterial(Material& source);
    void CopySettingsFrom(Material& source);
    void SetShader(Shader* shader);
    // After m_Shader changed: queue override and "RenderType" override
    // dropped, keywords parsed again, sheet rebuilt.
    void ApplyShaderChange();

    // The sheet rebuilt from the shader's defaults (the error shader's when
    // the shader does not resolve) with the saved values laid over them;
    // nothing for a shader without a runtime shader.
    void BuildProperties();
    void UpdateStateHashes();
    // Marks the state dirty when nameID feeds a render state or the shadow
    // caster pass.
    void UpdateDirtyFlag(int32_t nameID);
    // Copy-on-write: a record someone else holds is replaced by a private
    // clone. False when memory ran out (the record stays shared).
    bool UnshareMaterialData();

    // Values by property name id.
    void SetColor(int32_t nameID, const ColorRGBAf& color);
    void SetColorComponent(int32_t nameID, int32_t component, float value);
    ColorRGBAf GetColor(int32_t nameID);
    void SetFloat(int32_t nameID, float value);
    float GetFloat(int32_t nameID);
    void SetVector(int32_t nameID, const Vector4f& value);
    void SetMatrix(int32_t nameID, const Matrix4x4f& value);
    void SetFloatArray(int32_t nameID, const float* values, int32_t count);
    void SetVectorArray(int32_t nameID, const Vector4f* values, int32_t count);
    bool HasProperty(int32_t nameID);
    // texture is null or an object derived from Texture.
    void SetTexture(int32_t nameID, Object* texture);
    // The saved entry's texture (loaded when needed), not the sheet's.
    Object* GetTexture(int32_t nameID);
    void SetTextureScaleAndOffset(int32_t nameID, const Vector2f& scale, const Vector2f& offset);
    // Component 0 scale x, 1 scale y, 2 offset x, 3 offset y.
    void SetTextureScaleOffsetComponent(int32_t nameID, int32_t component, float value);
    // (scale x, scale y, offset x, offset y).
    Vector4f GetTextureScaleAndOffset(int32_t nameID);

    void EnableKeyword(const char* name);
    void DisableKeyword(const char* name);
    // Value id 0 or less removes the override.
    void SetOverrideTag(ShaderTag tag, ShaderTag value);

    // Applies pass passIndex of subshader subShaderIndex with the material's
    // keywords added to the context for the call. The vertex channel mask,
    // or -1 on failure and for indices outside the shader's lists (then
    // nothing is touched).
    int32_t SetPass(int32_t passIndex, ShaderPassContext& context, int32_t subShaderIndex = 0);
    // The same from a snapshot taken earlier; builds and updates nothing.
    // outSubPrograms (may be null) receives the chosen programs.
    static int32_t SetPassWithSharedData(const SharedMaterialData& data, ShaderPassContext& context, const Shader* shader, Varnith::Pass& pass,
        Varnith::SubProgram* outSubPrograms[kShaderStageCount] = nullptr);
    // Valid passes of the shader's first usable subshader.
    int32_t GetPassCount();
    // The resolved shader, else the error shader (null without one).
    Shader* GetShader() const;
    int32_t GetShaderInstanceID() const { return m_Shader.instanceID; }

    // A reference to the built, clean record, or null (job-safe: never
    // builds or writes).
    SharedMaterialData* AcquireSharedDataIfCurrent() const;
    // A reference to the record, built and its hashes current.
    SharedMaterialData* AcquireSharedData();
    void ClearBuiltProperties();
    uint32_t ComputeHash() const;
    // Marks the shader and the saved textures as used.
    void MarkDependencies(GenericSlowGarbageCollector& collector) const;

    // Process-wide materials, never destroyed here.
    static Material* GetDefaultMaterial();
    static Material* GetStencilWriteMaterial();
    static Material* GetEmptySlotMaterial();
    // Class hooks: the empty-slot material is made once engine graphics
    // initialisation has finished; clean-up forgets the three materials
    // without destroying them.
    static void InitializeClass();
    static void CleanupClass();

    const TarvoPropertySheet& GetSavedProperties() const { return m_SavedProperties; }
    TarvoPropertySheet& GetWritableSavedProperties() { return m_SavedProperties; }
    const core::string& GetShaderKeywords() const { return m_ShaderKeywords; }
    int32_t GetCustomRenderQueue() const { return m_CustomRenderQueue; }
    void SetCustomRenderQueue(int32_t queue) { m_CustomRenderQueue = queue; }
    int32_t GetOwnerRenderer() const { return m_OwnerRenderer; }
    bool GetEnableInstancingVariants() const { return m_EnableInstancingVariants; }
    bool GetDoubleSidedGI() const { return m_DoubleSidedGI; }
    uint32_t GetLightmapFlags() const { return m_LightmapFlags; }
    // The current record (may be null); readers outside the material only.
    const SharedMaterialData* GetSharedMaterialData() const { return m_SharedMaterialData; }

private:
    friend void ResetMaterialSharedShader(Object* material, const Shader* shader, Shader* errorShader);

    // m_Shader resolved (loaded when needed); null when it does not.
    Shader* ResolveShader() const;
    bool IsBuilt() const;
    void EnsureBuilt();
    // The record made private (created when missing), or null when memory
    // ran out.
    SharedMaterialData* WritableData();
    // The record when it is built for the shader m_Shader names and held by
    // the material alone, else null: then ensuring it built and unsharing it
    // do nothing, and the dirty check needs no shader lookup.
    SharedMaterialData* BuiltPrivateData() const;
    // Ensure built, unshare, write (the built sheet), dirty check: the steps
    // of every value setter.
    template<class Write>
    void WriteBuiltSheet(int32_t nameID, Write write);
    // The dirty check's last step: marks the state dirty when nameID feeds a
    // render state of shader or its shadow caster pass.
    static void MarkStateDirtyIfStateProperty(SharedMaterialData& data, const Shader& shader, int32_t nameID);
    // The keyword text from the record's set; marks the state dirty.
    void UpdateKeywordString();
    // Shared tail of the two creations.
    static Material* Produce(uint32_t hideFlags, const char* name, int32_t shaderInstanceID);

    ShaderReference m_Shader;
    int32_t m_CustomRenderQueue = -1;
    int32_t m_OwnerRenderer = 0;
    TarvoPropertySheet m_SavedProperties;
    core::string m_ShaderKeywords;
    bool m_EnableInstancingVariants = false;
    bool m_DoubleSidedGI = false;
    uint32_t m_LightmapFlags = 4;
    SharedMaterialData* m_SharedMaterialData = nullptr;
};

// The per-material step of resetting materials to the error shader: the
// record made private, its shader replaced by errorShader when it is shader
// (null matches a record without shader).
void ResetMaterialSharedShader(Object* material, const Shader* shader, Shader* errorShader);

// Every live material drops its built sheet (unloading everything).
void ClearBuiltPropertiesOfEveryMaterial();

// Attaches Material's factory, class hooks and unused-asset walk (before the
// class table is built) and installs the per-material reset step.
void RegisterMaterialClass();
