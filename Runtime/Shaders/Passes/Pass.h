#pragma once
// One pass of a subshader: its render state and programs, name, kind, tags
// and the property ids its programs read. Shared by reference count between
// subshaders (fallback copies, passes used by name).
#include <atomic>
#include <cstdint>
#include "Runtime/Core/Containers/DynamicArray.h"
#include "Runtime/Core/Strings/CoreString.h"
#include "Runtime/Shaders/Passes/PassState.h"
#include "Runtime/Shaders/Passes/ShaderTagMap.h"

class ShaderPropertySheet;
struct GrabPassMap;
struct ShaderPassContext;

namespace Varnith
{
// Light modes: the index of a "LIGHTMODE" tag value in the light-mode table.
enum LightMode : int32_t
{
    kLightModeAlways = 0,
    kLightModeVertex = 1,
    kLightModeVertexLM = 2,
    kLightModeVertexLMRGBM = 3,
    kLightModeForwardBase = 4,
    kLightModeForwardAdd = 5,
    kLightModePrepassBase = 6,
    kLightModePrepassFinal = 7,
    kLightModeShadowCaster = 8,
    kLightModeShadowCollector = 9,
    kLightModeDeferred = 10,
    kLightModeMeta = 11,
    kLightModeMotionVectors = 12,
    kLightModeNeverExecuted = 13
};

// The rendering path a light mode serves, -1 for none.
int32_t RenderingPathOfLightMode(int32_t lightMode);

class Pass
{
public:
    enum Kind : int32_t { kNormal = 0, kUnbuilt = 1, kGrab = 2 };
    enum Flags : int32_t { kSoftVegetationFlag = 1 << 0, kOnlyDirectionalFlag = 1 << 1 };
    enum : uint32_t { kNoVertexChannels = 0xFFFFFFFFu };

    // One reference, under the Shader label.
    static Pass* Create();
    void Retain() { refCount.fetch_add(1, std::memory_order_relaxed); }
    // The last release destroys the pass.
    void Release();

    // lightMode from the "LIGHTMODE" tag (0 without one, 13 for a value the
    // table lacks); flags from "REQUIREOPTIONS" and "PASSFLAGS".
    void ParseLightModeAndFlags();
    // Whether the device can run the pass: never an unbuilt one; a grab pass
    // with render textures of any size; a normal pass with vertex and
    // fragment programs (a missing one is reported for shaderName) whose
    // state the device supports.
    bool IsSupported(const core::string& shaderName) const;

    // Counts a pass setup; binds the chosen variants with their values and
    // the state objects of stateKey (made now when the state reads
    // undeclared properties) for a normal pass; a grab pass grabs, from the
    // prepared sheets when grabTextures is given, else at once. The vertex
    // variant's channels, or kNoVertexChannels (always for other kinds,
    // which bind nothing).
    uint32_t ApplyPass(int32_t stateKey, const ShaderPropertySheet* properties, ShaderPassContext& context, const Shader* shaderObject,
        SubProgram* outSubPrograms[kShaderStageCount], GrabPassMap* grabTextures = nullptr);
    // The grab name: the pass's own, else "_GrabTexture".
    int32_t GetGrabName() const;
    // While a camera renders, copies its viewport (a whole active render
    // texture) into the grab texture and binds it in the context's global
    // sheet; otherwise nothing.
    void GrabNow(ShaderPassContext& context) const;
    // The prepared sheet of the grab name (none: nothing) copies the current
    // target unless it is a named grab done already, and its texture goes
    // into the context's global sheet.
    void ApplyPreparedGrab(ShaderPassContext& context, GrabPassMap& grabMap) const;
    // XXH32 of this pass's address, the keywords and the prepared values of
    // the variant each stage chooses for them.
    uint32_t ComputeValuesHash(const ShaderKeywordSet& keywords, const ShaderPropertySheet* properties, const ShaderPassContext& context);

    PassState state;
    core::string name;
    int32_t kind;
    std::atomic<int32_t> refCount;
    int32_t flags;
    ShaderTagMap tags;
    int32_t grabTextureName;
    dynamic_array<int32_t> usedPropertyIds;
    bool hasInstancingVariant;

    Pass();
    ~Pass();
    Pass(const Pass&) = delete;
    Pass& operator=(const Pass&) = delete;
};
}
