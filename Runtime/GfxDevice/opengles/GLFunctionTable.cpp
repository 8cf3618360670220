// The function table: construction, loading, extension and driver queries,
// labels and the error check.
#include "Runtime/GfxDevice/opengles/GLFunctionTable.h"
#include <algorithm>
#include <cstring>
#include <type_traits>
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Memory/Memory.h"
#include "Runtime/Core/Strings/StringUtilities.h"
#include "Runtime/Core/Utilities/CommandLine.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/opengles/GLEnums.h"
#include "Runtime/GfxDevice/opengles/GLTranslationTables.h"
#include "Runtime/GfxDevice/opengles/GlesCapsInit.h"

namespace
{
// The array-buffer rebind workaround: binding an element buffer rebinds the
// array buffer bound before it.
PFNGLBINDBUFFERPROC s_SavedBindBuffer = nullptr;
// File-wide state shared by every table in the process. It holds the last array buffer bound
// through the hook, and 0 means none.
GLuint s_RememberedArrayBuffer = 0;

// Init puts this function in the glBindBuffer slot. The slot is a plain GL function pointer with
// no object argument, which is why the state lives in statics. Binding array buffer 7 and then
// element buffer 9 reaches the driver as array 7, element 9, array 7.
void GL_APIENTRY BindBufferHook(GLenum target, GLuint buffer)
{
    // The requested bind goes first, because the rebind below only helps after the element buffer
    // has changed. s_SavedBindBuffer must be set before the hook is installed.
    s_SavedBindBuffer(target, buffer);
    if (target == GL_ARRAY_BUFFER)
        s_RememberedArrayBuffer = buffer;
    else if (target == GL_ELEMENT_ARRAY_BUFFER)
        s_SavedBindBuffer(GL_ARRAY_BUFFER, s_RememberedArrayBuffer);
}

// Returns string literals, so the caller never frees the result.
const char* ErrorText(GLenum error)
{
    switch (error)
    {
        case 0x0500: return "GL_INVALID_ENUM: enum argument out of range";
        case 0x0501: return "GL_INVALID_VALUE: Numeric argument out of range";
        case 0x0502: return "GL_INVALID_OPERATION: Operation illegal in current state";
        case 0x0503: return "GL_STACK_OVERFLOW_KHR: OpenGL stack overflow";
        case 0x0504: return "GL_STACK_UNDERFLOW_KHR: OpenGL stack underflow";
        case 0x0505: return "GL_OUT_OF_MEMORY: Not enough memory left to execute command";
        case 0x0506: return "GL_INVALID_FRAMEBUFFER_OPERATION: Framebuffer is not complete or incompatible with command";
        // Codes outside 0x0500 to 0x0506 land here, for example 0x0507, GL's context-lost error.
        default: return "Unknown error";
    }
}

// CheckErrors compares after counting, so ten errors are logged and the loop goes on; an eleventh
// is logged too and then ends it.
const int kMaxReportedErrors = 10;

// Orders by characters, not by pointer value. The sort in ReadExtensionNames and the binary search
// in QueryExtension must both use this same order.
bool IsNameBefore(const char* a, const char* b)
{
    return strcmp(a, b) < 0;
}
}

// Loads no entry points; that waits for Init. The expression ~uint64_t(0) >> 32 gives 0xFFFFFFFF,
// the same "nothing known" name the body stores in the buffer arrays. The table owns m_Translation
// and frees it in the destructor. The constructing thread's ID is recorded here.
GLFunctionTable::GLFunctionTable()
    : m_Translation(NewWithLabel<GLTranslationTables>(kMemNewDelete)), m_Level(0), m_PrimaryLookup(GetGLProcAddress),
      m_SecondaryLookup(GetGLExtensionProcAddress), m_Program(0), m_Tessellation(false),
      m_Framebuffers{ { ~uint64_t(0) >> 32, kNoGLContext }, { ~uint64_t(0) >> 32, kNoGLContext } }, m_VertexArray{ ~uint64_t(0) >> 32, kNoGLContext },
      m_VertexAttributes(), m_ContextVertexArray{ 0, kNoGLContext }, m_EnabledVertexArrays(0), m_CullMode(0), m_PatchVertices(-1),
      m_Stencil(nullptr), m_StencilReference(-1), m_EnableBits(0), m_Wireframe(false), m_ClipDistances(0), m_ActiveTextureUnit(-1),
      m_BoundTextures(), m_CurrentContext(kNoGLContext), m_Thread(GetCurrentThreadID()), m_CacheEnabled(false),
      m_ExtensionNames(kMemNewDelete), m_ExtensionNamesRead(false)
{
    // All ones is used rather than 0 because 0 is a real binding in GL, meaning no buffer, and
    // would claim knowledge of the context's state.
    for (uint32_t& buffer : m_Buffers)
        buffer = 0xFFFFFFFFu;
    for (uint32_t& buffer : m_UniformBuffers)
        buffer = 0xFFFFFFFFu;
    for (uint32_t& buffer : m_TransformFeedbackBuffers)
        buffer = 0xFFFFFFFFu;
    for (uint32_t& buffer : m_StorageBuffers)
        buffer = 0xFFFFFFFFu;
    for (uint32_t& buffer : m_AtomicCounterBuffers)
        buffer = 0xFFFFFFFFu;
    // The 2D target is a starting value that Init replaces once the translation tables are built.
    for (int i = 0; i < kGLMaxTextureUnits; ++i)
    {
        m_BoundTargets[i] = GL_TEXTURE_2D;
        m_BoundSamplers[i] = 0xFFFFFFFFu;
    }
    for (int i = 0; i < 6; ++i)
    {
        m_TextureTargetQueries[i] = ResolveTextureTarget;
        m_ScratchFramebuffers[i] = GLContextObject{ 0xFFFFFFFFu, kNoGLContext };
    }
}

// Forgets the remembered buffer, so the next element bind does not bring back a name from earlier
// state. The saved driver pointer stays, since an installed hook still calls through it.
void GLFunctionTable::ResetBindBufferHook()
{
    s_RememberedArrayBuffer = 0;
}

GLFunctionTable::~GLFunctionTable()
{
    DeleteWithLabel(m_Translation, kMemNewDelete);
    m_Translation = nullptr;
}

// Affects only later lookups: slots already loaded keep their addresses, so call this before Init.
// Both pointers must be callable, because the lookup methods call them untested.
void GLFunctionTable::SetProcLookup(GLProcLookup primary, GLProcLookup secondary)
{
    m_PrimaryLookup = primary;
    m_SecondaryLookup = secondary;
}

// Needs a current GL context, since loading already queries extensions. The order matters: entry
// points come first because the caps code receives this table, and the caps come before the
// translation tables built from them. m_Level is stored again after InitGlesCaps, so a level
// adjusted there would be kept.
void GLFunctionTable::Init(int32_t& level)
{
    m_CurrentContext = GetCurrentContextHandle();
    SetCurrentGLFunctionTable(this);
    GraphicsCaps& caps = GetGraphicsCaps();
    caps.gles.level = level;
    LoadEntryPoints(level);
    InitGlesCaps(*this, caps, level);
    m_Level = level;
    m_Translation->Build(caps, level);
    // Must follow Build, because GetTarget reads the tables that it fills.
    for (uint32_t& target : m_BoundTargets)
        target = m_Translation->GetTarget(2);
    InitRenderTextureFormatCaps(*this, caps);
    // Loading has just overwritten glBindBuffer with the looked-up address, so the hook has to be
    // put back on every Init that needs it.
    if (caps.gles.rebindArrayBufferAfterElementBind && glBindBuffer != nullptr)
    {
        // Saving the hook as its own driver function would make it call itself without end.
        if (glBindBuffer != BindBufferHook && glBindBuffer != s_SavedBindBuffer)
            s_SavedBindBuffer = glBindBuffer;
        glBindBuffer = BindBufferHook;
    }
    if (glBindBuffer != nullptr)
        ResetBindBufferHook();
}

const void* GLFunctionTable::LookupEntry(const char* name) const
{
    return m_PrimaryLookup(name);
}

void* GLFunctionTable::LookupExtension(const char* name) const
{
    return m_SecondaryLookup(name);
}

// Fills the slots in two stages. The plain names must come first, because QueryExtension itself
// calls glGetString, glGetIntegerv and glGetStringi through this table. In the second stage nearly
// every step writes only to empty slots, so the order of the steps decides which spelling wins.
void GLFunctionTable::LoadEntryPoints(int32_t level)
{
    // QueryExtension chooses its method by m_Level, so the level has to be set before the first
    // query. The cached names are dropped because they point into strings owned by the context
    // they were read from.
    m_Level = level;
    m_ExtensionNames.clear();
    m_ExtensionNamesRead = false;
    // 1. Every core name, whatever the level.
#define GL_LOAD_CORE(name) name = reinterpret_cast<decltype(name)>(const_cast<void*>(LookupEntry(#name)));
#define GL_LOAD_CORE_TYPED(type, name) name = reinterpret_cast<type>(const_cast<void*>(LookupEntry(#name)));
// Expands to nothing, so the first stage leaves SLOT entries as they are.
#define GL_SKIP_SLOT(type, name)
    GL_FUNCTION_TABLE_ENTRIES(GL_LOAD_CORE, GL_LOAD_CORE_TYPED, GL_SKIP_SLOT)
#undef GL_LOAD_CORE
#undef GL_LOAD_CORE_TYPED
#undef GL_SKIP_SLOT

    // 2. Fallbacks. An extension function comes from the second lookup, and
    // only once the context has confirmed its extension: no slot holds a
    // stub for a function the driver does not offer.
    const auto fill = [this](auto& slot, const char* name) {
        // A filled slot is never replaced: if glGenQueries was found under its core name,
        // glGenQueriesEXT is not even looked up. The reference must be stripped from
        // decltype(slot), or the cast would reinterpret the local variable address instead of
        // converting its value.
        if (slot == nullptr)
            if (void* address = LookupExtension(name))
                slot = reinterpret_cast<std::remove_reference_t<decltype(slot)>>(address);
    };
    // Same rule as fill, but through the primary lookup, for functions known by their unsuffixed
    // names.
    const auto fillCore = [this](auto& slot, const char* name) {
        if (slot == nullptr)
            if (const void* address = LookupEntry(name))
                slot = reinterpret_cast<std::remove_reference_t<decltype(slot)>>(const_cast<void*>(address));
    };
    // Levels 1 to 4 are treated as ES and 5 upwards as desktop; level 0 is neither.
    const bool esLevel = level >= 1 && level <= 4;
    const bool desktop = level >= 5;

    if (QueryExtension("GL_ARB_draw_buffers_blend")) // a
    {
        fill(glBlendFuncSeparatei, "glBlendFuncSeparateiARB");
        fill(glBlendEquationi, "glBlendEquationiARB");
        fill(glBlendEquationSeparatei, "glBlendEquationSeparateiARB");
    }
    // Tried without an extension query. If the primary lookup finds nothing, the last step tries
    // again through the extension lookup.
    fillCore(glGetTextureParameteriv, "glGetTextureParameteriv"); // b
    if (QueryExtension("GL_EXT_multisampled_render_to_texture")) // c, pair by pair
    {
        // The one place where a loaded core function is replaced. The EXT renderbuffer and
        // framebuffer functions belong together, so the EXT storage call must win over the core
        // one. If its lookup fails, the core pointer stays.
        if (void* address = LookupExtension("glRenderbufferStorageMultisampleEXT"))
            glRenderbufferStorageMultisample = reinterpret_cast<PFNGLRENDERBUFFERSTORAGEMULTISAMPLEPROC>(address);
        fill(glFramebufferTexture2DMultisample, "glFramebufferTexture2DMultisampleEXT");
    }
    // Where the EXT step filled both slots, these calls change nothing; the same holds for the
    // vendor variants below.
    if (QueryExtension("GL_IMG_multisampled_render_to_texture"))
    {
        fill(glRenderbufferStorageMultisample, "glRenderbufferStorageMultisampleIMG");
        fill(glFramebufferTexture2DMultisample, "glFramebufferTexture2DMultisampleIMG");
    }
    if (QueryExtension("GL_APPLE_framebuffer_multisample"))
    {
        fill(glRenderbufferStorageMultisample, "glRenderbufferStorageMultisampleAPPLE");
        fill(glResolveMultisampleFramebufferAPPLE, "glResolveMultisampleFramebufferAPPLE");
    }
    if (QueryExtension("GL_NV_framebuffer_multisample"))
        fill(glRenderbufferStorageMultisample, "glRenderbufferStorageMultisampleNV");
    // ES contexts export these functions with the KHR suffix, while the desktop branch below uses
    // the plain names.
    if (esLevel && QueryExtension("GL_KHR_debug")) // d
    {
        fill(glDebugMessageControl, "glDebugMessageControlKHR");
        fill(glDebugMessageCallback, "glDebugMessageCallbackKHR");
        fill(glDebugMessageInsert, "glDebugMessageInsertKHR");
        fill(glObjectLabel, "glObjectLabelKHR");
        fill(glGetObjectLabel, "glGetObjectLabelKHR");
        fill(glPushDebugGroup, "glPushDebugGroupKHR");
        fill(glPopDebugGroup, "glPopDebugGroupKHR");
    }
    if (desktop) // e
    {
        fillCore(glDebugMessageControl, "glDebugMessageControl");
        fillCore(glDebugMessageCallback, "glDebugMessageCallback");
        fillCore(glDebugMessageInsert, "glDebugMessageInsert");
        fillCore(glObjectLabel, "glObjectLabel");
        fillCore(glGetObjectLabel, "glGetObjectLabel");
        fillCore(glPushDebugGroup, "glPushDebugGroup");
        fillCore(glPopDebugGroup, "glPopDebugGroup");
    }
    if (QueryExtension("GL_EXT_debug_marker")) // f
    {
        fill(glPushGroupMarkerEXT, "glPushGroupMarkerEXT");
        fill(glPopGroupMarkerEXT, "glPopGroupMarkerEXT");
    }
    if (QueryExtension("GL_EXT_debug_label"))
    {
        fill(glLabelObjectEXT, "glLabelObjectEXT");
        fill(glGetObjectLabelEXT, "glGetObjectLabelEXT");
    }
    // Either extension opens the whole group. A name the lookup cannot resolve simply leaves its
    // slot empty.
    const bool queryExtension = QueryExtension("GL_EXT_disjoint_timer_query") || QueryExtension("GL_EXT_occlusion_query_boolean");
    for (int pass = 0; pass < 2; ++pass) // g
    {
        if (queryExtension)
        {
            fill(glGenQueries, "glGenQueriesEXT");
            fill(glDeleteQueries, "glDeleteQueriesEXT");
            fill(glBeginQuery, "glBeginQueryEXT");
            fill(glEndQuery, "glEndQueryEXT");
            fill(glGetQueryObjectui64v, "glGetQueryObjectui64vEXT");
        }
        // Tried only on the second pass, after the EXT spelling has had its chance, so the NV
        // function serves as a last resort.
        if (pass == 1 && QueryExtension("GL_NV_timer_query"))
            fill(glGetQueryObjectui64v, "glGetQueryObjectui64vNV");
    }
    // The EXT spelling applies at levels 3 and 4, the core name from level 10. At any other level
    // glTexBuffer is left alone.
    if (level >= 3 && level <= 4 && QueryExtension("GL_EXT_texture_buffer")) // h
        fill(glTexBuffer, "glTexBufferEXT");
    if (level >= 10)
        fillCore(glTexBuffer, "glTexBuffer");
    if (QueryExtension("GL_OES_texture_3D")) // i
    {
        fill(glTexImage3D, "glTexImage3DOES");
        fill(glTexSubImage3D, "glTexSubImage3DOES");
    }
    if (QueryExtension("GL_OES_vertex_array_object")) // j
    {
        fill(glBindVertexArray, "glBindVertexArrayOES");
        fill(glDeleteVertexArrays, "glDeleteVertexArraysOES");
        fill(glGenVertexArrays, "glGenVertexArraysOES");
    }
    if (QueryExtension("GL_EXT_draw_buffers")) // k
        fill(glDrawBuffers, "glDrawBuffersEXT");
    else if (QueryExtension("GL_NV_draw_buffers"))
        fill(glDrawBuffers, "glDrawBuffersNV");
    if (QueryExtension("GL_NV_read_buffer")) // l
        fill(glReadBuffer, "glReadBufferNV");
    if (QueryExtension("GL_NV_framebuffer_blit")) // m
        fill(glBlitFramebuffer, "glBlitFramebufferNV");
    if (QueryExtension("GL_EXT_discard_framebuffer")) // n: the same argument layout
        fill(glInvalidateFramebuffer, "glDiscardFramebufferEXT");
    if (QueryExtension("GL_EXT_map_buffer_range")) // o
    {
        fill(glMapBufferRange, "glMapBufferRangeEXT");
        fill(glFlushMappedBufferRange, "glFlushMappedBufferRangeEXT");
        // Two spellings of one function: the EXT name is looked up only if the OES one left the
        // slot empty.
        fill(glUnmapBuffer, "glUnmapBufferOES");
        fill(glUnmapBuffer, "glUnmapBufferEXT");
    }
    if (QueryExtension("GL_OES_mapbuffer")) // p
    {
        fill(glMapBufferOES, "glMapBufferOES");
        fill(glUnmapBuffer, "glUnmapBufferOES");
    }
    if (QueryExtension("GL_OES_get_program_binary")) // q
    {
        fill(glGetProgramBinary, "glGetProgramBinaryOES");
        fill(glProgramBinary, "glProgramBinaryOES");
    }
    // The else means that once the OES extension is reported, the EXT name is not tried, even if
    // the OES lookup fails. The other either-or pairs in this function behave the same way.
    if (QueryExtension("GL_OES_copy_image")) // r
        fill(glCopyImageSubData, "glCopyImageSubDataOES");
    else if (QueryExtension("GL_EXT_copy_image"))
        fill(glCopyImageSubData, "glCopyImageSubDataEXT");
    if (QueryExtension("GL_OES_tessellation_shader")) // s
        fill(glPatchParameteri, "glPatchParameteriOES");
    else if (QueryExtension("GL_EXT_tessellation_shader"))
        fill(glPatchParameteri, "glPatchParameteriEXT");
    if (QueryExtension("GL_OES_draw_elements_base_vertex")) // t
    {
        fill(glDrawElementsBaseVertex, "glDrawElementsBaseVertexOES");
        fill(glDrawElementsInstancedBaseVertex, "glDrawElementsInstancedBaseVertexOES");
    }
    else if (QueryExtension("GL_EXT_draw_elements_base_vertex"))
    {
        fill(glDrawElementsBaseVertex, "glDrawElementsBaseVertexEXT");
        fill(glDrawElementsInstancedBaseVertex, "glDrawElementsInstancedBaseVertexEXT");
    }
    if (QueryExtension("GL_ARB_sparse_texture")) // u
        fill(glTexPageCommitment, "glTexPageCommitmentARB");
    else if (QueryExtension("GL_EXT_sparse_texture"))
        fill(glTexPageCommitment, "glTexPageCommitmentEXT");
    if (QueryExtension("GL_EXT_texture_storage")) // v
    {
        fill(glTexStorage2D, "glTexStorage2DEXT");
        fill(glTexStorage3D, "glTexStorage3DEXT");
    }
    if (QueryExtension("GL_KHR_blend_equation_advanced")) // w
        fill(glBlendBarrier, "glBlendBarrierKHR");
    else if (QueryExtension("GL_NV_blend_equation_advanced"))
        fill(glBlendBarrier, "glBlendBarrierNV");
    // The multisampled variant is considered only inside the multiview check, so it is never
    // filled without GL_OVR_multiview.
    if (level >= 2 && level <= 4 && QueryExtension("GL_OVR_multiview")) // x
    {
        fill(glFramebufferTextureMultiviewOVR, "glFramebufferTextureMultiviewOVR");
        if (QueryExtension("GL_OVR_multiview_multisampled_render_to_texture"))
            fill(glFramebufferTextureMultisampleMultiviewOVR, "glFramebufferTextureMultisampleMultiviewOVR");
    }
    if (QueryExtension("GL_ARB_direct_state_access")) // y
        fill(glGetTextureParameteriv, "glGetTextureParameteriv");
}

// Level 1 scans the single string from glGetString; every other level searches a sorted list read
// through glGetStringi, since core desktop profiles no longer return the combined string. Without
// the needed entry points the answer is false.
bool GLFunctionTable::QueryExtension(const char* name) const
{
    // This switch also acts during loading, so every extension-dependent fallback is skipped and
    // only functions found by core name remain.
    if (HasCommandLineArgument("no-extensions"))
        return false;
    const size_t length = strlen(name);
    if (m_Level == 1)
    {
        if (glGetString == nullptr)
            return false;
        const char* extensions = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
        if (extensions == nullptr)
            return false;
        // Whole blank-separated names anywhere: a longer name that merely
        // starts with this one does not hide a later exact match.
        for (const char* cursor = extensions; *cursor != '\0';)
        {
            while (*cursor == ' ')
                ++cursor;
            const char* end = cursor;
            while (*end != '\0' && *end != ' ')
                ++end;
            // Comparing lengths first keeps a prefix from matching: "GL_OVR_multiview" has 16
            // characters and "GL_OVR_multiview2" has 17. Trailing blanks give a final empty token,
            // which matches no real name and ends the loop.
            if (static_cast<size_t>(end - cursor) == length && memcmp(cursor, name, length) == 0)
                return true;
            cursor = end;
        }
        return false;
    }
    if (!m_ExtensionNamesRead)
        ReadExtensionNames();
    // lower_bound finds the first name not ordered before the wanted one, which may be a different
    // name or the end, so equality is still checked.
    const char* const* found = std::lower_bound(m_ExtensionNames.begin(), m_ExtensionNames.end(), name, IsNameBefore);
    return found != m_ExtensionNames.end() && strcmp(*found, name) == 0;
}

void GLFunctionTable::ReadExtensionNames() const
{
    // The names GL gives stay valid for the life of the context.
    m_ExtensionNames.clear();
    // The read flag stays false here, so a later query tries again once the entry points exist.
    if (glGetIntegerv == nullptr || glGetStringi == nullptr)
        return;
    m_ExtensionNamesRead = true;
    // Stays 0 if GL writes nothing, which gives an empty list that still counts as read.
    GLint count = 0;
    glGetIntegerv(GL_NUM_EXTENSIONS, &count);
    for (GLint i = 0; i < count; ++i)
    {
        if (const char* extension = reinterpret_cast<const char*>(glGetStringi(GL_EXTENSIONS, static_cast<GLuint>(i))))
            m_ExtensionNames.push_back(extension);
    }
    std::sort(m_ExtensionNames.begin(), m_ExtensionNames.end(), IsNameBefore);
}

// Asks GL afresh and ignores both the cached list and the no-extensions switch, so it can name
// extensions that QueryExtension denies. Outside level 1 each name is preceded by a blank, giving
// " A B" for two extensions.
core::string GLFunctionTable::GetExtensionsString() const
{
    core::string result;
    if (m_Level == 1)
    {
        const char* extensions = glGetString != nullptr ? reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS)) : nullptr;
        if (extensions != nullptr)
            result = extensions;
        return result;
    }
    if (glGetIntegerv == nullptr || glGetStringi == nullptr)
        return result;
    GLint count = 0;
    glGetIntegerv(GL_NUM_EXTENSIONS, &count);
    for (GLint i = 0; i < count; ++i)
    {
        const char* extension = reinterpret_cast<const char*>(glGetStringi(GL_EXTENSIONS, static_cast<GLuint>(i)));
        result.append(" ", 1);
        if (extension != nullptr)
            result.append(extension);
    }
    return result;
}

// The four GL string enums are consecutive, so 0 is vendor, 1 renderer, 2 version and 3
// extensions. The result is never null; other text belongs to the driver and must not be freed.
const char* GLFunctionTable::GetDriverString(int32_t index) const
{
    if (glGetString == nullptr || index < 0 || index > 3)
        return "";
    const char* text = reinterpret_cast<const char*>(glGetString(GL_VENDOR + static_cast<GLenum>(index)));
    return text != nullptr ? text : "";
}

// There is room for one integer, so pass only parameters that yield a single value. The result is
// 0 if GL writes nothing.
int32_t GLFunctionTable::GetInteger(uint32_t parameter) const
{
    GLint value = 0;
    if (glGetIntegerv != nullptr)
        glGetIntegerv(parameter, &value);
    return value;
}

// Kind 0 flushes without waiting and kind 1 blocks until the GPU has finished; other values do
// nothing.
void GLFunctionTable::Submit(int32_t kind) const
{
    if (kind == 0 && glFlush != nullptr)
        glFlush();
    else if (kind == 1 && glFinish != nullptr)
        glFinish();
}

void GLFunctionTable::DebugLog(const char* message) const
{
    // The length of -1 tells GL that the message is null-terminated.
    if (GetGraphicsCaps().gles.hasKhrDebug && glDebugMessageInsert != nullptr)
        glDebugMessageInsert(GL_DEBUG_SOURCE_APPLICATION, GL_DEBUG_TYPE_OTHER, 0, GL_DEBUG_SEVERITY_NOTIFICATION, -1, message);
}

void GLFunctionTable::SetObjectLabel(int32_t kind, uint32_t name, const char* text) const
{
    const GlesCaps& gles = GetGraphicsCaps().gles;
    if (!gles.hasDebugLabels)
        return;
    const GLenum identifier = m_Translation->GetObjectIdentifier(kind);
    // The two APIs mark null-terminated text differently: -1 for KHR and 0 for EXT. The choice
    // follows hasKhrDebug alone, so a missing KHR pointer does not fall back to EXT.
    if (gles.hasKhrDebug && glObjectLabel != nullptr)
        glObjectLabel(identifier, name, -1, text);
    else if (!gles.hasKhrDebug && glLabelObjectEXT != nullptr)
        glLabelObjectEXT(identifier, name, 0, text);
}

// When no suitable function is loaded, length and text are left untouched, so callers should
// initialise both beforehand.
void GLFunctionTable::GetObjectLabel(int32_t kind, uint32_t name, int32_t bufferSize, int32_t* length, char* text) const
{
    const GlesCaps& gles = GetGraphicsCaps().gles;
    const GLenum identifier = m_Translation->GetObjectIdentifier(kind);
    if (gles.hasKhrDebug && glGetObjectLabel != nullptr)
        glGetObjectLabel(identifier, name, bufferSize, length, text);
    else if (!gles.hasKhrDebug && glGetObjectLabelEXT != nullptr)
        glGetObjectLabelEXT(identifier, name, bufferSize, length, text);
}

// Only records the handle; it does not make a context current. The "no context" value is refused
// and the previous handle kept.
bool GLFunctionTable::SetCurrentContext(uint64_t handle)
{
    if (handle == kNoGLContext)
        return false;
    m_CurrentContext = handle;
    return true;
}

// Returns true when no error was pending, and also when glGetError is not loaded. Reading clears
// the errors, so a second call does not report them again.
bool GLFunctionTable::CheckErrors(const char* prefix, const char* file, int32_t line) const
{
    if (glGetError == nullptr)
        return true;
    int reported = 0;
    // GL can hold several error flags and hands out one per call, so the loop runs until none is
    // left.
    for (GLenum error = glGetError(); error != GL_NO_ERROR; error = glGetError())
    {
        const core::string message = prefix != nullptr ? FormatString("%s: %s", prefix, ErrorText(error)) : core::string(ErrorText(error));
        LogMessage(message.c_str(), 0, file, line, kLogModeAssert, 0, 0, nullptr);
        // The cap guarantees an end when glGetError keeps returning errors, as it can without a
        // usable context.
        if (++reported > kMaxReportedErrors)
        {
            PrintToConsole("GLES: error count exceeds %i, stop reporting errors\n", kMaxReportedErrors);
            return false;
        }
    }
    return reported == 0;
}
