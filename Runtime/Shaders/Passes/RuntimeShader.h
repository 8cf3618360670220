#pragma once
// The runtime form of a shader: its usable subshaders in order (its own,
// then the fallback's), the subshader chosen for each rendering path, the
// shader-wide tags and queue, the default property values and the
// properties its render states read.
#include <cstdint>
#include <vector>
#include "Runtime/Core/Containers/DynamicArray.h"
#include "Runtime/Core/Containers/STLAllocator.h"
#include "Runtime/Core/Strings/CoreString.h"
#include "Runtime/Shaders/Passes/SubShader.h"
#include "Runtime/Shaders/Serialized/ShaderReference.h"

class Shader;
class ShaderPropertySheet;
struct SerializedShader;

namespace Varnith
{
struct ShaderDependency
{
    core::string from;
    core::string to;
};

class RuntimeShader
{
public:
    // Every path -1, first usable subshader 0, queue 2000, own LOD limit -1.
    RuntimeShader();
    // Releases the default properties, destroys the removed and the
    // remaining subshaders.
    ~RuntimeShader();
    RuntimeShader(const RuntimeShader&) = delete;
    RuntimeShader& operator=(const RuntimeShader&) = delete;

    static RuntimeShader* Create();
    static void Destroy(RuntimeShader* shader);

    // The fallback name is left empty when it equals the name.
    void SetNames(const core::string& shaderName, const core::string& editorName, const core::string& fallback);
    // Takes ownership.
    void AddSubShader(SubShader* subShader);
    // Appends a copy sharing the passes (fallbacks).
    void AddSubShaderCopy(const SubShader& source);

    // With currentOnly the first usable subshader's value, else the first
    // subshader's that has the tag; 0 when none.
    ShaderTag GetTag(ShaderTag tag, bool currentOnly) const;
    // The subshader's queue, or the shader's when it has none.
    int32_t GetSubShaderQueue(int32_t index) const;
    // A new sheet under label holding the default values.
    ShaderPropertySheet* CreateDefaultPropertySheet(MemoryLabel label) const;

    // Appends copies of the fallback's subshaders (sharing their passes),
    // found by name among dependencies or, not baked, by the script mapper.
    void SetupFallback(const SerializedShader& form, dynamic_array<ShaderReference>& dependencies, bool baked);
    // Reports dependencies not found, removes what the device cannot run and
    // collects the state property ids.
    void ResolveDependencies(const SerializedShader& form, dynamic_array<ShaderReference>& dependencies, bool baked);
    // Moves the subshaders that cannot run out and destroys them.
    void RemoveUnsupportedSubShaders();

    // Analyses every subshader, then chooses the subshader of each rendering
    // path and the first usable one and reads its tags.
    void PostLoad(const Shader* shaderObject);

    // Every pass's state property ids, then the shader's list of them.
    void CollectStatePropertyIds();
    // The state objects of stateKey in every pass.
    void PrepareStateObjects(int32_t stateKey, const ShaderPropertySheet* properties, const ShaderPropertySheet* globalProperties);
    // XXH32 of the resolved values of statePropertyIds; 0 for none.
    uint32_t ComputeStateKey(const ShaderPropertySheet* properties, const ShaderPropertySheet* globalProperties) const;

    dynamic_array<SubShader*> subShaders;
    dynamic_array<SubShader*> removedSubShaders;
    int32_t pathSubShader[kRenderingPathCount];
    int32_t firstUsableSubShader;
    int32_t renderQueue;
    int32_t maximumLOD;
    bool ignoreProjector;
    int32_t disableBatching;
    bool hasLightingPasses;
    dynamic_array<int32_t> statePropertyIds;
    // One reference (a sheet made under the Shader label), or null.
    ShaderPropertySheet* defaultProperties;
    core::string name;
    core::string customEditorName;
    core::string fallbackName;
    std::vector<ShaderDependency, stl_allocator<ShaderDependency, kMemShader> > dependencies;
};

// The LOD limit of shaders without their own: INT_MAX until set. The first
// initialisation sets it, later ones do nothing until the mark is cleared
// (engine shut-down).
int32_t GetGlobalMaximumLOD();
void InitGlobalMaximumLOD();
void ClearGlobalMaximumLODInitialized();
}
