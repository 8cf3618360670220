#pragma once
// What the OpenGL ES device keeps above the GL state cache: the texture-unit
// records with their built-in samplers, the bound program, and the interned
// render-state objects with the ones currently applied. Interned states live
// as long as the device; a state handle is the pointer to its record, so
// binding compares pointers and applying issues only the GL calls whose
// values changed.
#include <cstdint>
#include <cstring>
#include <set>
#include "Runtime/Core/Containers/STLAllocator.h"
#include "Runtime/GfxDevice/GfxRenderStates.h"
#include "Runtime/GfxDevice/GfxDeviceTypes.h"
#include "Runtime/GfxDevice/opengles/ConstantBufferSetGLES.h"
#include "Runtime/GfxDevice/opengles/GLFunctionTable.h"

class GlslGpuProgramGLES;
class GpuProgramParameters;

// An interned blend state: the descriptor and its GL form per render target.
struct BlendStateGLES
{
    enum OperationClass : uint8_t { kPlain = 0, kMinMax = 1, kAdvanced = 2, kAdvancedMinMax = 3 };
    struct Target
    {
        uint16_t sourceColor, destinationColor, sourceAlpha, destinationAlpha;
        uint16_t colorEquation, alphaEquation;
        uint8_t operationClass;
    };
    GfxBlendState source;
    Target targets[8];
    bool blendingEnabled;
};

struct DepthStateGLES
{
    GfxDepthState source;
    uint16_t function;
};

struct StencilStateGLES
{
    GfxStencilState source;
    GLFunctionTable::StencilState gl;
};

struct RasterStateGLES
{
    GfxRasterState source;
};

// Orders interned records by their descriptor's bytes (the GL part follows
// from it).
template<class Record>
struct DescriptorLess
{
    bool operator()(const Record& a, const Record& b) const { return memcmp(&a.source, &b.source, sizeof(a.source)) < 0; }
};

template<class Record>
using InternedStatesGLES = std::set<Record, DescriptorLess<Record>, stl_allocator<Record, kMemGfxDevice>>;

enum { kBuiltinSamplerCount = 4, kNoSamplerObject = 4 };

class GlesDeviceState
{
public:
    GlesDeviceState();
    ~GlesDeviceState();
    GlesDeviceState(const GlesDeviceState&) = delete;
    GlesDeviceState& operator=(const GlesDeviceState&) = delete;

    void SetFunctionTable(GLFunctionTable* table) { m_Table = table; }
    GLFunctionTable& GetFunctionTable() { return *m_Table; }

    // Forgets the texture units, program and stencil reference, resets GL and
    // the cache for the context, and makes the default states current.
    void Reset(const GLContextDefaults& context);

    // Uses the program (re-binding it when the caps force that), with its
    // patch size and clip distances, and marks the draw state dirty.
    void SetProgram(uint32_t program, bool tessellation, int32_t patchVertices, uint32_t clipMask);
    // Binds a texture on a unit; sampler kinds 0-3 are the built-in sampler
    // objects (point/bilinear × clamp/repeat), 4 the texture's own parameters.
    void SetTexture(uint32_t name, uint32_t target, int32_t unit, int32_t samplerKind);
    // Deletes the built-in sampler objects made so far.
    void DeleteBuiltinSamplers();
    // Forgets a deleted texture in every unit record that holds it.
    void ForgetTexture(uint32_t name);

    // Interning: null (with an error logged) for a descriptor holding a value
    // outside its table.
    const BlendStateGLES* CreateBlendState(const GfxBlendState& state);
    const DepthStateGLES* CreateDepthState(const GfxDepthState& state);
    const StencilStateGLES* CreateStencilState(const GfxStencilState& state);
    const RasterStateGLES* CreateRasterState(const GfxRasterState& state);
    // Variants (interned too): every render target's write mask set to
    // mask; the depth write flag set; the stencil write mask set.
    const BlendStateGLES* BlendStateWithWriteMask(const BlendStateGLES* state, uint8_t mask);
    const DepthStateGLES* DepthStateWithWrite(const DepthStateGLES* state, bool write);
    const StencilStateGLES* StencilStateWithWriteMask(const StencilStateGLES* state, uint8_t mask);

    // Applying against the current state: only the changed GL calls.
    void ApplyBlendState(const BlendStateGLES* state, int32_t targetCount);
    void ApplyDepthState(const DepthStateGLES* state);
    void ApplyStencilState(const StencilStateGLES* state, int32_t reference);
    void ApplyRasterState(const RasterStateGLES* state);

    const BlendStateGLES* GetBlendState() const { return m_Blend; }
    const DepthStateGLES* GetDepthState() const { return m_Depth; }
    const StencilStateGLES* GetStencilState() const { return m_Stencil; }
    const RasterStateGLES* GetRasterState() const { return m_Raster; }
    const DepthStateGLES* GetNoDepthState() const { return m_NoDepth; }
    const BlendStateGLES* GetNoColorWritesState() const { return m_NoColorWrites; }
    int32_t GetStencilReference() const { return m_StencilReference; }
    uint32_t GetProgram() const { return m_Program; }

    struct TextureUnit
    {
        uint32_t name;
        int32_t samplerKind;
        uint32_t target;
    };
    const TextureUnit& GetTextureUnit(int32_t unit) const { return m_Units[unit]; }
    int32_t GetUnitsInUse() const { return m_UnitsInUse; }

    // Set by a program or index-buffer bind and by invalidation; cleared when
    // the draw state is prepared.
    bool perDrawUniformsDirty = true;
    // The bound GLSL program and its parameter description (null when none;
    // a reset forgets them), and the uniform buffers of the bound programs.
    GlslGpuProgramGLES* boundProgram = nullptr;
    const GpuProgramParameters* boundParameters = nullptr;
    ConstantBufferSetGLES constantBuffers;

private:
    void MakeDefaultStates();

    GLFunctionTable* m_Table;
    int32_t m_UnitsInUse;
    TextureUnit m_Units[kGLMaxTextureUnits];
    uint32_t m_BuiltinSamplers[kBuiltinSamplerCount];
    uint32_t m_Program;

    const BlendStateGLES* m_Blend;
    const DepthStateGLES* m_Depth;
    const StencilStateGLES* m_Stencil;
    const RasterStateGLES* m_Raster;
    int32_t m_StencilReference;
    InternedStatesGLES<BlendStateGLES> m_BlendStates;
    InternedStatesGLES<DepthStateGLES> m_DepthStates;
    InternedStatesGLES<StencilStateGLES> m_StencilStates;
    InternedStatesGLES<RasterStateGLES> m_RasterStates;
    const DepthStateGLES* m_NoDepth;
    const BlendStateGLES* m_NoColorWrites;
    const BlendStateGLES* m_DefaultBlend;
    const StencilStateGLES* m_DefaultStencil;
    const RasterStateGLES* m_DefaultRaster;
};

// Fills a render-target setup with one colour surface (none: count 0) and a
// depth surface, mip 0 and no cube face.
void InitRenderTargetSetup(RenderTargetSetup& setup, RenderSurfaceBase* color, RenderSurfaceBase* depth);
