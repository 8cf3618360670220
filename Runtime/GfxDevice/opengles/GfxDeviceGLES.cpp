// The OpenGL ES device: creation, initialisation, its contexts, frames,
// presentation, recovery, the native plug-in brackets and destruction.
#include "Runtime/GfxDevice/opengles/GfxDeviceGLES.h"
#include "Runtime/Core/Logging/Console.h"
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Memory/Memory.h"
#include "Runtime/Core/Utilities/CommandLine.h"
#include "Runtime/GfxDevice/GfxDeviceGlobals.h"
#include "Runtime/GfxDevice/GfxDeviceHooks.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/opengles/ComputeResourcesGLES.h"
#include "Runtime/GfxDevice/opengles/ContextBridgeGLES.h"
#include "Runtime/GfxDevice/opengles/ContextMapGLES.h"
#include "Runtime/GfxDevice/opengles/DataBufferPoolGLES.h"
#include "Runtime/GfxDevice/opengles/GLEnums.h"
#include "Runtime/GfxDevice/opengles/GLTranslationTables.h"
#include "Runtime/GfxDevice/opengles/GlslGpuProgramGLES.h"
#include "Runtime/GfxDevice/opengles/TransformFeedbackSkinningGLES.h"
#include "Runtime/Player/Plugins/NativePlugins.h"

namespace
{
// Indexed by context level, then by 1 when the force-clamped argument is present. The row order is
// the level numbering used throughout this code: 0 has no fixed version, 1 to 4 are ES and 5 to 12
// are desktop GL. A row inserted in the middle would shift every level after it.
const char* const kLevelNames[kContextLevelCount][2] = {
    { " <OpenGL>", " <OpenGL>" },
    { " <OpenGL ES 2.0>", " <OpenGL ES 2.0 (no extensions)>" },
    { " <OpenGL ES 3.0>", " <OpenGL ES 3.0 (no extensions)>" },
    { " <OpenGL ES 3.1>", " <OpenGL ES 3.1 (no extensions)>" },
    { " <OpenGL ES 3.1 AEP>", " <OpenGL ES 3.1 AEP (no extensions)>" },
    { " <OpenGL 3.2>", " <OpenGL 3.2 (no extensions)>" },
    { " <OpenGL 3.3>", " <OpenGL 3.3 (no extensions)>" },
    { " <OpenGL 4.0>", " <OpenGL 4.0 (no extensions)>" },
    { " <OpenGL 4.1>", " <OpenGL 4.1 (no extensions)>" },
    { " <OpenGL 4.2>", " <OpenGL 4.2 (no extensions)>" },
    { " <OpenGL 4.3>", " <OpenGL 4.3 (no extensions)>" },
    { " <OpenGL 4.4>", " <OpenGL 4.4 (no extensions)>" },
    { " <OpenGL 4.5>", " <OpenGL 4.5 (no extensions)>" },
};

const char kPluginErrorText[] = "OPENGL NATIVE PLUG-IN ERROR";
const char kDeviceSourceName[] = "Runtime/GfxDevice/opengles/GfxDeviceGLES";

// Gives the highest level of the requested family, so ES 3.x starts at 4 (3.1 AEP) and desktop
// core at 12 (4.5). Other renderers get 0, which names no version.
int32_t RequestedLevel(int32_t renderer)
{
    switch (renderer)
    {
        case kGfxRendererOpenGLES20: return 1;
        case kGfxRendererOpenGLES3x: return 4;
        case kGfxRendererOpenGLCore: return 12;
        default: return 0;
    }
}

// Several levels fold into one renderer: 2, 3 and 4 give ES 3.x, and 5 and up give core. Level 0
// would also come out as ES 3.x, so the caller has to keep it away.
GfxRendererID RendererOfLevel(int32_t level)
{
    if (level == 1)
        return kGfxRendererOpenGLES20;
    return level <= 4 ? kGfxRendererOpenGLES3x : kGfxRendererOpenGLCore;
}

bool IsEsLevel(int32_t level)
{
    return level >= 1 && level <= 4;
}

// Whether GL answers a version on the current context: a context that is
// current but unusable answers none.
bool GLAnswersVersion()
{
    // The entry point is fetched directly because this runs before the device's function table is
    // initialised.
    const auto getString = reinterpret_cast<PFNGLGETSTRINGPROC>(GetGLProcAddress("glGetString"));
    return getString != nullptr && getString(GL_VERSION) != nullptr;
}
}

// An out-of-range level gives an empty string, so the result can always be printed. Level 3 gives
// " <OpenGL ES 3.1>", or the "(no extensions)" text when the force-clamped argument is set.
const char* GetContextLevelName(int32_t level)
{
    if (level < 0 || level >= kContextLevelCount)
        return "";
    if (level == 0)
        return kLevelNames[0][0];
    return kLevelNames[level][HasCommandLineArgument("force-clamped") ? 1 : 0];
}

GfxDeviceGLES* CreateGfxDeviceGLES(int32_t renderer)
{
    int32_t level = RequestedLevel(renderer);
    const ContextBridgeGLES* bridge = GetContextBridgeGLES();
    if (renderer == kGfxRendererOpenGLES3x && bridge != nullptr)
    {
        // The bridge can pick a lower level for an ES 3.x request: API 2 to 5 become levels 1 to
        // 4, and other values keep level 4. With API 2 the device is set up at level 1, and
        // InitGLESDevice then changes the renderer to ES 2.0.
        const int32_t api = bridge->TarvoSelectedRenderingAPI();
        if (api >= 2 && api <= 5)
            level = api - 1;
    }
    GfxDeviceGLES* device = NewWithLabel<GfxDeviceGLES>(kMemGfxDevice);
    // Initialisation can fail halfway. The destructor undoes just the steps that were reached, so
    // deleting the device here is enough.
    if (device != nullptr && !device->InitGLESDevice(level))
    {
        DeleteWithLabel(device, kMemGfxDevice);
        return nullptr;
    }
    return device;
}

// The context map stays null until a usable context exists. InvalidateState and the destructor
// take a null map to mean that the device was never fully initialised.
GfxDeviceGLES::GfxDeviceGLES()
    : GfxThreadableDevice(kMemGfxDevice), m_ContextMap(nullptr), m_Compute(NewWithLabel<ComputeResourcesGLES>(kMemGfxDevice, *this)), m_RequestedRaster(nullptr), m_Viewport(), m_Scissor(), m_ScissorEnabled(false),
      m_MirroredWinding(false), m_SRGBRequested(false), m_SRGBApplied(false), m_MasterContextCreated(false), m_Level(0),
      m_LastBarrierEpochs(), m_EpochCounter(0), m_PendingBarriers(0), m_RelevantBarriers(0), m_BuiltinMatrices(), m_ParameterScratch(kMemGfxDevice), m_MipRegeneration(kMemGfxDevice)
{
}

// The order matters: the context must be current before the function table is initialised, the
// table must be ready before a context record is activated, and a record must be active before
// state can be reset. On failure it logs the reason and returns false, leaving the cleanup to the
// destructor.
bool GfxDeviceGLES::InitGLESDevice(int32_t level)
{
    const ContextBridgeGLES* bridge = GetContextBridgeGLES();
    if (bridge == nullptr)
    {
        ErrorString("OpenGL ES device: no context bridge is installed; the device cannot be created");
        return false;
    }
    m_Level = level;
    if (!bridge->InitMasterContextGLES())
    {
        ErrorString("OpenGL ES device: the master graphics context could not be created");
        return false;
    }
    // Set before the usability check, so that a context which was created but fails that check is
    // still destroyed with the device.
    m_MasterContextCreated = true;
    if (GetCurrentContextHandle() == kNoGLContext || !GLAnswersVersion())
    {
        ErrorString("OpenGL ES device: no usable GL context is current after creating the master context");
        return false;
    }
    // Level 0 keeps the renderer that is already set.
    if (level != 0)
        SetRenderer(RendererOfLevel(level));
    m_ContextMap = NewWithLabel<ContextMapGLES>(kMemGfxDevice);
    m_Table.Init(level);
    m_Level = level;
    m_State.SetFunctionTable(&m_Table);
    GetGfxDeviceHooks().createGlslProgram = &CreateGlslGpuProgramGLES;
    SetActiveContext(reinterpret_cast<void*>(static_cast<uintptr_t>(kMainContextHandle)));
    m_Table.DebugLog("OPENGL LOG: GfxDeviceGLES::Init - CreateMasterGraphicsContext\n");
    const GlesCaps& gles = GetGraphicsCaps().gles;
    PrintToConsole("OPENGL LOG: Creating OpenGL%s%d.%d graphics device ; Context level %s ; Context handle %d\n", IsEsLevel(level) ? " ES " : " ",
        gles.majorVersion, gles.minorVersion, GetContextLevelName(level), static_cast<int>(static_cast<uint32_t>(GetCurrentContextHandle())));
    // Needs the active context set above; without one it would return before touching any GL
    // state.
    InvalidateState();
    SetGlobalDepthBias(0.0f, 0.0f);
    // Plug-ins are told last, when the device's state is already in place.
    PluginsSetGraphicsDevice(nullptr, GetRenderer(), kGfxDeviceEventInitialize);
    return true;
}

// Releases GL objects first and the context after them. A device whose initialisation failed early
// has no context map and skips the whole GL part.
GfxDeviceGLES::~GfxDeviceGLES()
{
    const ContextBridgeGLES* bridge = GetContextBridgeGLES();
    if (m_ContextMap != nullptr)
    {
        // GL deletes objects in the current context, so the main one has to be current before the
        // releases below.
        if (bridge != nullptr)
            bridge->MakeMainContextCurrentGLES();
        // Plug-ins hear of the shutdown while the context and the device's objects still exist.
        PluginsSetGraphicsDevice(nullptr, GetRenderer(), kGfxDeviceEventShutdown);
        ReleaseDeviceHelpers(*this);
        ReleaseTransformFeedbackPrograms(*this);
        DestroyDeviceDynamicVBO(*this);
        m_State.constantBuffers.Clear();
        DeleteWithLabel(m_Compute, kMemGfxDevice);
        m_Compute = nullptr;
        DataBufferPoolGLES::Destroy();
        m_VertexDeclarations.Clear();
        if (GetGraphicsCaps().gles.hasSamplerObjects)
            m_State.DeleteBuiltinSamplers();
        // Blit programs belong to the context records, so they must go before the map that holds
        // the records.
        m_ContextMap->ForEach([this](ContextRecordGLES& record) { record.framebuffers.GetBlitProgram().Destroy(*this); });
        DeleteWithLabel(m_ContextMap, kMemGfxDevice);
        m_ContextMap = nullptr;
    }
    // Matters when initialisation failed before the map was made. After a full shutdown the
    // pointer has already been set to null.
    DeleteWithLabel(m_Compute, kMemGfxDevice);
    if (m_MasterContextCreated && bridge != nullptr)
        bridge->DestroyContextGLES();
    // The global table and the program hook are cleared only while they still refer to this back
    // end, so values installed by someone else survive.
    if (GetCurrentGLFunctionTable() == &m_Table)
        SetCurrentGLFunctionTable(nullptr);
    if (GetGfxDeviceHooks().createGlslProgram == &CreateGlslGpuProgramGLES)
        GetGfxDeviceHooks().createGlslProgram = nullptr;
}

// The void pointer carries an integer context handle. GL state belongs to a context, so the cached
// state is reset to the defaults of the newly active one before its framebuffers are activated.
void GfxDeviceGLES::SetActiveContext(void* context)
{
    const uint64_t handle = static_cast<uint64_t>(reinterpret_cast<uintptr_t>(context));
    ContextRecordGLES* record = m_ContextMap->Activate(handle, m_Table);
    m_State.Reset(m_ContextMap->GetCurrentDefaults());
    BindBuiltinMatrices(nullptr);
    record->framebuffers.ActivateContext(*this);
}

// Requires an active context record, because the current record is dereferenced without a check.
FramebufferManagerGLES& GfxDeviceGLES::ActiveFramebuffers()
{
    return m_ContextMap->GetCurrent()->framebuffers;
}

FramebufferManagerGLES& GetActiveFramebufferManager(GfxDeviceGLES& device)
{
    return device.GetContextMap().GetCurrent()->framebuffers;
}

void GfxDeviceGLES::PublishBackBuffer(RenderSurfaceBase* color, RenderSurfaceBase* depth)
{
    m_BackBufferColorSurface = color;
    m_BackBufferDepthSurface = depth;
}

// Drops the cached GL state and sets again what the device still wants, for use after anything
// that may have changed GL behind the cache. The base class part runs even when no context is
// active yet.
void GfxDeviceGLES::InvalidateState()
{
    GfxDevice::InvalidateState();
    if (m_ContextMap == nullptr || m_ContextMap->GetCurrent() == nullptr)
        return;
    m_State.perDrawUniformsDirty = true;
    m_State.Reset(m_ContextMap->GetCurrentDefaults());
    BindBuiltinMatrices(nullptr);
    m_RequestedRaster = m_State.GetRasterState();
    // Two flips cancel out: neither or both set gives GL_CW, and exactly one set gives GL_CCW.
    m_Table.glFrontFace(m_MirroredWinding == m_UserWindingFlip ? GL_CW : GL_CCW);
    // The reset turned the scissor test off; the device still asks for it.
    if (m_ScissorEnabled)
        m_Table.Enable(kGLCapScissorTest);
    ActiveFramebuffers().ForceRebind();
}

void GfxDeviceGLES::BeginNativePluginCall()
{
    // Target changes are deferred, so the pending one must be bound now for the plug-in to draw
    // into the target the engine has selected.
    ActiveFramebuffers().BindPendingTarget();
    m_Table.CheckErrors(kPluginErrorText, kDeviceSourceName, 383);
}

void GfxDeviceGLES::EndNativePluginCall()
{
    // Checked before the state is invalidated, because that makes GL calls of its own whose errors
    // would mix with the plug-in's.
    m_Table.CheckErrors(kPluginErrorText, kDeviceSourceName, 388);
    InvalidateState();
}

int32_t GfxDeviceGLES::GetBackendFeatureLevel()
{
    return GetGraphicsCaps().gles.level;
}

void GfxDeviceGLES::BeginFrame()
{
    m_InsideFrame = true;
    FramebufferManagerGLES& framebuffers = ActiveFramebuffers();
    framebuffers.GetDefaultColor().loadAction = 2;
    framebuffers.GetDefaultDepth().loadAction = 2;
    // The target only becomes pending here; the actual bind comes later.
    framebuffers.SetPendingTargetToDefault();
}

void GfxDeviceGLES::EndFrame()
{
    ActiveFramebuffers().InvalidateDefaultDepthStencil(true);
    DataBufferPoolGLES::Get().AdvanceFrame();
    m_InsideFrame = false;
}

void GfxDeviceGLES::PresentFrame()
{
    if (const ContextBridgeGLES* bridge = GetContextBridgeGLES())
        bridge->PresentGLES();
}

bool GfxDeviceGLES::PresentsAtLoopEnd() { return true; }
bool GfxDeviceGLES::IsDeviceUsable() { return true; }

// The flag stays false unless the bridge reports a reset, and only then are resources made again.
// State is invalidated either way, and the result is true whether or not a reset took place.
bool GfxDeviceGLES::TryRecoverDevice()
{
    bool reset = false;
    if (const ContextBridgeGLES* bridge = GetContextBridgeGLES())
        bridge->TryRecoverContextGLES(&reset);
    if (reset)
        RecreateLostResources();
    InvalidateState();
    return true;
}

void GfxDeviceGLES::FlushCommands() { m_Table.Submit(0); }
void GfxDeviceGLES::FinishRendering() { m_Table.Submit(1); }

void GfxDeviceGLES::AcquireApiContext()
{
    if (const ContextBridgeGLES* bridge = GetContextBridgeGLES())
        bridge->MakeMainContextCurrentGLES();
}

void GfxDeviceGLES::ReleaseApiContext()
{
    // Submits the queued commands while the context is still current, since GL calls need one.
    if (IsDeviceUsable())
        m_Table.Submit(0);
    if (const ContextBridgeGLES* bridge = GetContextBridgeGLES())
        bridge->ClearCurrentContextGLES();
}

void GfxDeviceGLES::RecreateLostResources()
{
    // Every GL object died with the context: pooled buffers are forgotten,
    // the dynamic VBO is made again on its next use.
    m_State.constantBuffers.Clear();
    DataBufferPoolGLES::Destroy();
    DestroyDeviceDynamicVBO(*this);
    ReleaseTransformFeedbackPrograms(*this);
    // The reload comes after the dead pools and programs are dropped, so it cannot pick up buffers
    // from the lost context.
    ReloadResourcesAfterContextLoss(7);
    const bool vertexArrays = GetGraphicsCaps().gles.useVertexArrayObjects;
    // Visits every context record, not just the active one, because each keeps its own framebuffer
    // bindings.
    m_ContextMap->ForEach([this, vertexArrays](ContextRecordGLES& record) {
        record.framebuffers.ForceRebind();
        if (vertexArrays)
            m_Table.BindVertexArray(record.vertexArray);
    });
    // Comes last because the reload and the loop above change bindings that the cached state does
    // not know about.
    InvalidateState();
}

// Always reports an error and sets nothing, so the parameters are left unnamed.
void GfxDeviceGLES::SetShadersMainThread(const ShaderStageValues*, const ShaderPropertySheet*, const ShaderPropertySheet*)
{
    ErrorString("Don't call SetShadersMainThread on threadable device! Use GraphicsHelper instead");
}
