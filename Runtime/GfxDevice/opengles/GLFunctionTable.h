#pragma once
// The OpenGL ES back end's one way into GL: a pointer per entry point,
// loaded by name for a context level, the GL state cache that filters
// redundant binds and enables, the translation tables and the error check.
// Used only on the thread that owns the GL context.
#include <cstddef>
#include <cstdint>
#include "Runtime/Core/Containers/DynamicArray.h"
#include "Runtime/Core/Strings/CoreString.h"
#include "Runtime/Core/Threads/CurrentThread.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/opengles/GLFunctionList.h"
#include "Runtime/GfxDevice/opengles/GLTranslationTables.h"

struct TextureFormatGL;

// A context-private GL object (framebuffer, vertex array): its name and the
// native context that owns it.
struct GLContextObject
{
    uint64_t name;
    uint64_t context;
};

enum : uint64_t { kNoGLContext = 0xdeaddeaddeaddeadull };

// Where entry points are found. The loader asks primary for every name;
// secondary serves extension functions whose extension the context confirmed.
typedef void* (*GLProcLookup)(const char* name);

// dlsym on the main program (opened once, kept for the process); null when
// absent.
void* GetGLProcAddress(const char* name);
// GetGLProcAddress, then the EGL lookup, which answers extension functions.
void* GetGLExtensionProcAddress(const char* name);
// The calling thread's current native context, else kNoGLContext.
uint64_t GetCurrentContextHandle();

enum GLBufferTargetIndex : int32_t
{
    kGLBufferElementArray = 0,
    kGLBufferArray = 1,
    kGLBufferCopyWrite = 2,
    kGLBufferCopyRead = 3,
    kGLBufferDispatchIndirect = 4,
    kGLBufferDrawIndirect = 5,
    kGLPlainBufferTargetCount = 6
};

enum
{
    kGLMaxTextureUnits = 32,
    kGLMaxVertexAttributes = 15,
    kGLMaxUniformBufferBindings = 64,
    kGLMaxTransformFeedbackBindings = 4,
    kGLMaxStorageBufferBindings = 24,
    kGLMaxAtomicCounterBindings = 8
};

// What the reset needs of the context it prepares: its default framebuffer
// and its own vertex array object.
struct GLContextDefaults
{
    GLContextObject defaultFramebuffer;
    GLContextObject vertexArray;
};

class GLFunctionTable
{
public:
    GLFunctionTable();
    ~GLFunctionTable();
    GLFunctionTable(const GLFunctionTable&) = delete;
    GLFunctionTable& operator=(const GLFunctionTable&) = delete;

#define GL_TABLE_CORE_SLOT(name) decltype(&::name) name = nullptr;
#define GL_TABLE_TYPED_SLOT(type, name) type name = nullptr;
    GL_FUNCTION_TABLE_ENTRIES(GL_TABLE_CORE_SLOT, GL_TABLE_TYPED_SLOT, GL_TABLE_TYPED_SLOT)
#undef GL_TABLE_CORE_SLOT
#undef GL_TABLE_TYPED_SLOT

    // Records the current context, publishes this table, loads the entry
    // points, fills the caps (which may lower the level; written back) and
    // builds the translation tables.
    void Init(int32_t& level);
    void LoadEntryPoints(int32_t level);
    // The loader's lookups (tests hand in a double's).
    void SetProcLookup(GLProcLookup primary, GLProcLookup secondary);

    // False for every name under "-no-extensions" or with no extension list.
    bool QueryExtension(const char* name) const;
    // Level 1: the extension string as GL gives it; else each name with a
    // blank before it.
    core::string GetExtensionsString() const;
    // glGetString(GL_VENDOR + index): 0 vendor, 1 renderer, 2 version, 3
    // extensions; "" when GL gives none.
    const char* GetDriverString(int32_t index) const;
    int32_t GetInteger(uint32_t parameter) const;
    // 0 flush, 1 finish.
    void Submit(int32_t kind) const;
    void DebugLog(const char* message) const;
    // Object kinds: 0 buffer, 1 shader, 2 program, 3 vertex array, 4 query.
    void SetObjectLabel(int32_t kind, uint32_t name, const char* text) const;
    void GetObjectLabel(int32_t kind, uint32_t name, int32_t bufferSize, int32_t* length, char* text) const;
    bool SetCurrentContext(uint64_t handle);
    uint64_t GetCurrentContext() const { return m_CurrentContext; }
    // True when GL reported no error. Reports each error as an assertion
    // ("prefix: text"), at most eleven per call.
    bool CheckErrors(const char* prefix, const char* file, int32_t line) const;

    int32_t GetLevel() const { return m_Level; }
    // The level extension queries follow (the caps lower it to the one in use).
    void SetLevel(int32_t level) { m_Level = level; }
    const GLTranslationTables& GetTranslation() const { return *m_Translation; }
    GLTranslationTables& GetWritableTranslation() { return *m_Translation; }
    // The texture formats (bit format & 63) whose missing software decoder
    // this device has reported: each is said once per device.
    uint64_t& MissingDecoderReports() { return m_MissingDecoderReports; }

    // ---- The state cache ----
    bool IsCacheEnabled() const { return m_CacheEnabled; }
    void UseProgram(uint32_t program, bool tessellation);
    void BindFramebuffer(int32_t index, const GLContextObject& framebuffer);
    GLContextObject CreateVertexArray();
    void BindVertexArray(const GLContextObject& vertexArray);
    bool IsVertexArray(const GLContextObject& vertexArray);
    void SetActiveTexture(int32_t unit);
    void BindTexture(uint32_t name, uint32_t target);
    void BindTextureToUnit(int32_t unit, uint32_t name, uint32_t target);
    void BindSampler(int32_t unit, uint32_t sampler);
    void BindBuffer(int32_t targetIndex, uint32_t name);
    void UnbindBuffer(int32_t targetIndex);
    // Inline: every indexed draw asks, nearly always for the bound buffer.
    void BindElementArray(uint32_t name)
    {
        if (!IsElementArrayBound(name))
            RebindElementArray(name);
    }
    // Whether BindElementArray(name) would make no GL call.
    bool IsElementArrayBound(uint32_t name) const { return m_CacheEnabled && m_Buffers[kGLBufferElementArray] == name; }
    void BindUniformBuffer(int32_t slot, uint32_t name);
    void BindTransformFeedbackBuffer(int32_t slot, uint32_t name);
    void BindStorageBuffer(int32_t slot, uint32_t name);
    void BindAtomicCounterBuffer(int32_t slot, uint32_t name);
    void Enable(int32_t cap);
    void Disable(int32_t cap);
    // The stencil record the GL stencil state is made from.
    struct StencilState
    {
        bool enabled;
        uint8_t readMask;
        uint8_t writeMask;
        uint32_t frontFunction, frontPass, frontFail, frontDepthFail;
        uint32_t backFunction, backPass, backFail, backDepthFail;
    };
    void SetStencil(const StencilState* state, int32_t reference);
    void SetCullMode(int32_t mode);
    void SetWireframe(bool wireframe);
    void SetClipDistances(uint32_t mask);
    void SetPatchVertices(int32_t count);
    // Kinds: 0 float, 1 normalized, 2 integer; kind 3 is refused.
    void SetVertexAttribute(int32_t index, uint32_t buffer, int32_t kind, int32_t components, int32_t format, int32_t stride, uint64_t offset);
    void DisableVertexAttribute(int32_t index);
    // Switches off every attribute from 1 below count that keep lacks:
    // with the cache on, only those enabled now reach GL.
    void DisableVertexAttributesExcept(uint32_t keep, int32_t count);

    // Draws, dispatches and clear through the bindings above. DrawElements
    // is inline (below the class): every indexed draw of the device ends in it.
    void DrawArrays(int32_t topology, int32_t first, int32_t count, int32_t instances);
    void DrawElements(int32_t topology, uint64_t byteOffset, int32_t count, int32_t baseVertex, int32_t instances);
    // The same with the caps a caller drawing several ranges read once.
    void DrawElements(const GraphicsCaps& caps, int32_t topology, uint64_t byteOffset, int32_t count, int32_t baseVertex, int32_t instances);
    void DrawTransformFeedback(int32_t topology, int32_t count);
    void DrawArraysIndirect(int32_t topology, uint32_t buffer, uint64_t byteOffset);
    void DrawElementsIndirect(int32_t topology, uint32_t buffer, uint64_t byteOffset);
    void Dispatch(uint32_t x, uint32_t y, uint32_t z);
    void DispatchIndirect(uint32_t buffer, uint64_t byteOffset);
    void Clear(uint32_t mask, const float color[4], bool alphaOnly, int32_t stencil, float depth);

    // Buffer data through the cached binds (unbound after when the caps ask).
    uint32_t CreateBuffer(int32_t targetIndex, size_t size, const void* data, uint32_t usage);
    void BufferData(uint32_t name, int32_t targetIndex, size_t size, const void* data, uint32_t usage);
    void BufferSubData(uint32_t name, int32_t targetIndex, size_t offset, size_t size, const void* data);
    void* MapRange(uint32_t name, int32_t targetIndex, size_t offset, size_t length, uint32_t access);
    void Unmap(uint32_t name, int32_t targetIndex);
    void FlushMappedRange(uint32_t name, int32_t targetIndex, size_t offset, size_t length);
    void CopyBuffer(uint32_t source, uint32_t destination, size_t sourceOffset, size_t destinationOffset, size_t size);
    void ClearBuffer(uint32_t name, int32_t targetIndex, size_t size);
    // Unbinds the name wherever the cache holds it, deletes it, sets it to -1.
    void DeleteBuffer(uint32_t& name);

    // ---- Shaders and programs; names 0 and -1 both mean none ----
    // Stages: 0 vertex, 1 tessellation control, 2 tessellation evaluation,
    // 3 geometry, 4 fragment, 5 compute. Compiles without checking.
    uint32_t CompileShader(int32_t stage, const char* source);
    // True when compiled; otherwise reports the driver's log, deletes the
    // shader and sets it to -1.
    bool CheckShader(uint32_t& shader);
    void DeleteShader(uint32_t& shader);
    // A program with the non-zero shaders attached in stage order.
    uint32_t CreateProgram(uint32_t vertex, uint32_t hull, uint32_t domain, uint32_t geometry, uint32_t fragment);
    void LinkProgram(uint32_t program);
    // True when linked; otherwise reports the driver's log, deletes the
    // program and sets it to -1.
    bool CheckProgram(uint32_t& program);
    // A program in use is unbound first; the name becomes -1.
    void DeleteProgram(uint32_t& program);

    // ---- Textures (dimensions 2-7: 2D, 3D, cube, 2D array, cube array,
    // buffer; formats are rows of the translation tables' format table) ----
    uint32_t GenTexture();
    uint32_t CreateTexture(uint32_t target, int32_t row, int32_t mips, int32_t width, int32_t height, int32_t depth);
    // Binds on the active unit (its previous binding is restored) and
    // allocates the levels down to the format's smallest size; answers their
    // count, also when the storage existed already.
    int32_t CreateTextureStorage(uint32_t name, uint32_t target, int32_t row, int32_t mips, int32_t width, int32_t height, int32_t depth);
    void UploadImage(uint32_t name, uint32_t target, int32_t faceOrSlice, int32_t row, int32_t level, int32_t width, int32_t height, int32_t depth, size_t size, const void* data);
    void UploadSubImage(uint32_t name, uint32_t target, int32_t row, int32_t level, int32_t x, int32_t y, int32_t z, int32_t width, int32_t height, int32_t depth, size_t size, const void* data);
    struct TextureRegion
    {
        uint32_t name, target;
        int32_t level, x, y, slice;
    };
    void CopyRegion(const TextureRegion& source, const TextureRegion& destination, int32_t width, int32_t height, int32_t depth, int32_t sliceCount, int32_t mipCount);
    void GenerateMipmaps(uint32_t name, uint32_t target);
    // On the bound texture of the target.
    void SetSamplerParameters(uint32_t target, int32_t filter, int32_t wrap, int32_t anisotropy, bool hasMips, int32_t compareMode, float lodBias, int32_t srgbDecode);
    void SetSwizzle(uint32_t target, uint32_t swizzle);
    void CreateBufferTexture(uint32_t name, int32_t row, uint32_t buffer);
    bool CreateSparseTexture(uint32_t target, int32_t row, int32_t mips, int32_t width, int32_t height, int32_t* tileWidth, int32_t* tileHeight, int32_t* sparseLevels);
    void CommitPages(uint32_t target, int32_t level, int32_t x, int32_t y, int32_t z, int32_t width, int32_t height, int32_t depth, bool commit);
    // Unbinds it from every unit first; the name becomes -1.
    void DeleteTexture(uint32_t& name);
    // The GL target of an existing texture of the dimension (0 when none
    // fits).
    uint32_t QueryTextureTarget(int32_t dimension, uint32_t name);
    typedef uint32_t (*TextureTargetQuery)(GLFunctionTable& table, int32_t dimension, uint32_t name);

    // ---- Samplers and renderbuffers ----
    uint32_t CreateSampler(int32_t filter, int32_t wrap, int32_t anisotropy);
    void DeleteSampler(uint32_t& name);
    uint32_t CreateRenderbuffer(int32_t samples, int32_t row, int32_t width, int32_t height);
    void DeleteRenderbuffer(uint32_t& name);

    // ---- Framebuffer objects; the none handle is {-1, kNoGLContext} ----
    GLContextObject CreateFramebuffer();
    // A bound handle is replaced by the fallback (by 0 when it is the
    // fallback) before deletion; the handle becomes none.
    void DeleteFramebuffer(GLContextObject& framebuffer, const GLContextObject& fallback);
    // 0 draw, 1 read.
    GLContextObject GetBoundFramebuffer(int32_t index) const { return m_Framebuffers[index]; }
    void DrawBuffers(int32_t count, const uint32_t* attachments);
    // With the report flag, an incomplete framebuffer's diagnostic text goes
    // into *report.
    bool CheckFramebufferStatus(const GLContextObject& framebuffer, bool reportFlag, core::string* report = nullptr);
    struct FramebufferBits
    {
        int32_t red, green, blue, alpha, depth, stencil;
        int32_t samples, sampleBuffers;
        int32_t coverageSamples, coverageBuffers;
    };
    FramebufferBits QueryFramebufferBits();
    struct BlitRect
    {
        int32_t x, y, width, height;
    };
    void BlitFramebuffer(const GLContextObject& source, int32_t readBuffer, const GLContextObject& destination, const GLContextObject& intermediate,
        const BlitRect& sourceRect, const BlitRect& destinationRect, int32_t maskKind);
    void BlitFramebufferSimple(const GLContextObject& source, int32_t readBuffer, const GLContextObject& destination, int32_t width, int32_t height, int32_t maskKind);

    // Brings GL and the cache to the defaults for the current context.
    void Reset(const GLContextDefaults& context);

    // Cache views for tests and the device.
    uint32_t GetCachedProgram() const { return m_Program; }
    uint32_t GetCachedBuffer(int32_t targetIndex) const { return m_Buffers[targetIndex]; }
    uint32_t GetCachedUniformBuffer(int32_t slot) const { return m_UniformBuffers[slot]; }
    int32_t GetActiveTextureUnit() const { return m_ActiveTextureUnit; }
    uint32_t GetCachedTexture(int32_t unit) const { return m_BoundTextures[unit]; }
    uint32_t GetClipDistanceMask() const { return m_ClipDistances; }
    // Moves on every GL call that changes a vertex attribute array and at
    // every reset: an equal count means the attribute state is as it was.
    uint32_t GetVertexAttributeWrites() const { return m_VertexAttributeWrites; }
    uint32_t GetCachedTextureTarget(int32_t unit) const { return m_BoundTargets[unit]; }
    bool IsCachedEnabled(int32_t cap) const { return (m_EnableBits & (1u << cap)) != 0; }
    // Set by a BindElementArray that changes the binding and by deleting the
    // bound element buffer; the device clears it when it has re-applied its
    // draw state.
    bool stateDirty = false;

private:
    // The array-buffer rebind workaround's remembered buffer becomes 0.
    static void ResetBindBufferHook();
    uint32_t BufferTargetFor(int32_t targetIndex) const;
    uint32_t ResolveBufferIndex(int32_t targetIndex) const;
    void BindCommandBuffer(int32_t targetIndex, uint32_t name);
    void BindIndexed(uint32_t* cache, uint32_t target, int32_t slot, uint32_t name);
    void BindForUpdate(uint32_t name, int32_t targetIndex);
    void UnbindAfterUpdate(int32_t targetIndex);
    void ClearIndexedBindings(uint32_t* cache, int32_t count, uint32_t target, uint32_t name);
    uint32_t TopologyMode(int32_t topology) const;
    void RebindElementArray(uint32_t name);
    const void* LookupEntry(const char* name) const;
    static uint32_t ResolveTextureTarget(GLFunctionTable& table, int32_t dimension, uint32_t name);
    static uint32_t DefaultTextureTarget(GLFunctionTable& table, int32_t dimension, uint32_t name);
    static uint32_t DirectTextureTarget(GLFunctionTable& table, int32_t dimension, uint32_t name);
    static uint32_t BindProbeTextureTarget(GLFunctionTable& table, int32_t dimension, uint32_t name);
    static uint32_t AttachProbeTextureTarget(GLFunctionTable& table, int32_t dimension, uint32_t name);
    uint32_t ImageInternalFormat(const TextureFormatGL& format) const;
    void* LookupExtension(const char* name) const;

    GLTranslationTables* m_Translation;
    int32_t m_Level;
    uint64_t m_MissingDecoderReports = 0;
    GLProcLookup m_PrimaryLookup;
    GLProcLookup m_SecondaryLookup;

    uint32_t m_Program;
    bool m_Tessellation;
    GLContextObject m_Framebuffers[2];
    uint32_t m_Buffers[kGLPlainBufferTargetCount];
    uint32_t m_UniformBuffers[kGLMaxUniformBufferBindings];
    uint32_t m_TransformFeedbackBuffers[kGLMaxTransformFeedbackBindings];
    uint32_t m_StorageBuffers[kGLMaxStorageBufferBindings];
    uint32_t m_AtomicCounterBuffers[kGLMaxAtomicCounterBindings];
    GLContextObject m_VertexArray;
    struct VertexAttribute
    {
        uint64_t offset;
        int32_t stride;
        uint32_t buffer;
        uint8_t key;
    };
    VertexAttribute m_VertexAttributes[kGLMaxVertexAttributes];
    GLContextObject m_ContextVertexArray;
    uint32_t m_EnabledVertexArrays;
    uint32_t m_VertexAttributeWrites = 0;
    int32_t m_CullMode;
    int32_t m_PatchVertices;
    const StencilState* m_Stencil;
    int32_t m_StencilReference;
    uint32_t m_EnableBits;
    bool m_Wireframe;
    uint32_t m_ClipDistances;
    int32_t m_ActiveTextureUnit;
    uint32_t m_BoundTextures[kGLMaxTextureUnits];
    uint32_t m_BoundTargets[kGLMaxTextureUnits];
    uint32_t m_BoundSamplers[kGLMaxTextureUnits];

    TextureTargetQuery m_TextureTargetQueries[6];
    GLContextObject m_ScratchFramebuffers[6];

    uint64_t m_CurrentContext;
    ThreadID m_Thread;
    bool m_CacheEnabled;

    // Above level 1, the context's extension names in name order, read with
    // the first query after the entry points load: GL finds each indexed
    // name by a walk of its own, and the caps ask for about eighty.
    void ReadExtensionNames() const;
    mutable dynamic_array<const char*> m_ExtensionNames;
    mutable bool m_ExtensionNamesRead;
};

inline uint32_t GLFunctionTable::TopologyMode(int32_t topology) const
{
    return m_Tessellation ? GL_PATCHES : GLTranslationTables::GetTopology(topology);
}

inline void GLFunctionTable::DrawElements(int32_t topology, uint64_t byteOffset, int32_t count, int32_t baseVertex, int32_t instances)
{
    DrawElements(GetGraphicsCaps(), topology, byteOffset, count, baseVertex, instances);
}

inline void GLFunctionTable::DrawElements(const GraphicsCaps& caps, int32_t topology, uint64_t byteOffset, int32_t count, int32_t baseVertex, int32_t instances)
{
    const void* indices = reinterpret_cast<const void*>(static_cast<uintptr_t>(byteOffset));
    const bool instanced = instances >= 2 && caps.hasInstancing;
    const GLenum mode = TopologyMode(topology);
    if (mode == kGLInvalidEnum)
        return;
    if (baseVertex != 0 && caps.gles.hasBaseVertex)
    {
        if (instanced)
            glDrawElementsInstancedBaseVertex(mode, count, GL_UNSIGNED_SHORT, indices, instances, baseVertex);
        else
            glDrawElementsBaseVertex(mode, count, GL_UNSIGNED_SHORT, indices, baseVertex);
        return;
    }
    if (instanced)
        glDrawElementsInstanced(mode, count, GL_UNSIGNED_SHORT, indices, instances);
    else
        glDrawElements(mode, count, GL_UNSIGNED_SHORT, indices);
}

// The table of the current OpenGL ES device; null before the first Init.
GLFunctionTable* GetCurrentGLFunctionTable();
void SetCurrentGLFunctionTable(GLFunctionTable* table);
