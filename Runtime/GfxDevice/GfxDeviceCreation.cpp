/*
 * Turns command-line options and the host's rendering API into a graphics device, which becomes
 * the current one unless the caller's flags mark it as secondary. The threading mode travels from
 * ParseGfxThreadingOptions to InitializeGfxDevice through a file-level static, so parsing has to
 * come first to have an effect. InitializeGfxDevice picks the renderer, derives the client flags,
 * creates the device and then settles the capabilities. It also installs the player loop step that
 * closes the dynamic vertex buffer's frame.
 */
#include "Runtime/GfxDevice/GfxDeviceCreation.h"
#include "Runtime/Core/Callbacks/GlobalCallbacks.h"
#include "Runtime/Core/Callbacks/PlayerLoopCallbacks.h"
#include <cstring>
#include <vector>
#include "Runtime/Core/Containers/STLAllocator.h"
#include "Runtime/Core/Math/ColorUtility.h"
#include "Runtime/Core/Strings/CoreString.h"
#include "Runtime/Core/Utilities/CommandLine.h"
#include "Runtime/Core/Utilities/ProcessorCount.h"
#include "Runtime/GfxDevice/DynamicVBO/DynamicVBO.h"
#include "Runtime/GfxDevice/GfxDeviceGlobals.h"
#include "Runtime/GfxDevice/GfxDeviceHooks.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/opengles/ContextBridgeGLES.h"
#include "Runtime/GfxDevice/opengles/GfxDeviceGLES.h"
#include "Runtime/GfxDevice/threaded/GfxDeviceClient.h"
#include "Runtime/Player/Settings/PlayerSettings.h"
#include "Platform/Host/DeviceInfo.h"

namespace
{
GfxThreadingMode s_ThreadingMode = kGfxThreadingNotForced;

typedef std::vector<core::string, stl_allocator<core::string, kMemDynamicArray> > OptionList;

OptionList& RecognisedOptions()
{
    static OptionList options;
    return options;
}

// Renderer ids that may run behind a client; every other id gets its back
// end directly.
const uint32_t kClientRendererMask = 0x38B803;

void ApplyGraphicsJobsOption()
{
    if (!HasCommandLineArgument("force-gfx-jobs"))
        return;
    PlayerSettings* settings = GetPlayerSettingsPtr();
    if (settings == nullptr)
        return;
    ApplyGraphicsJobsValue(GetFirstValueForArgument("force-gfx-jobs").c_str(), settings->graphicsJobs, settings->graphicsJobMode);
}
}

// Any value other than "off" enables graphics jobs, but only "native" and "legacy" change the
// mode; otherwise the caller's mode stays as it was. The value must not be null, because strcmp
// reads it directly.
void ApplyGraphicsJobsValue(const char* value, bool& enabled, int32_t& mode)
{
    enabled = strcmp(value, "off") != 0;
    if (strcmp(value, "native") == 0)
        mode = 0;
    else if (strcmp(value, "legacy") == 0)
        mode = 1;
}

// Only the GL renderers have a back end here; any other id, Metal included, yields null.
GfxDevice* CreateBackendGfxDevice(int32_t renderer, bool)
{
    switch (renderer)
    {
        case kGfxRendererOpenGLES20:
        case kGfxRendererOpenGLES3x:
        case kGfxRendererOpenGLCore:
            return CreateGfxDeviceGLES(renderer);
        default:
            return nullptr;
    }
}

void ParseGfxThreadingOptions()
{
    OptionList& options = RecognisedOptions();
    options.clear();
    static const struct
    {
        const char* name;
        GfxThreadingMode mode;
    } kOptions[] = {
        { "force-gfx-direct", kGfxThreadingDirect },
        { "force-gfx-st", kGfxThreadingSingleThreaded },
        { "force-gfx-mt", kGfxThreadingThreaded },
    };
    // Table order decides, not command-line order: given both force-gfx-mt and force-gfx-direct,
    // direct wins and is the one option recorded. With no match, the mode keeps its earlier value.
    for (const auto& option : kOptions)
        if (HasCommandLineArgument(option.name))
        {
            options.push_back(core::string("-") + option.name);
            s_ThreadingMode = option.mode;
            return;
        }
}

GfxThreadingMode GetGfxThreadingMode() { return s_ThreadingMode; }
void SetGfxThreadingMode(GfxThreadingMode mode) { s_ThreadingMode = mode; }
int32_t GetRecognisedGfxOptionCount() { return (int32_t)RecognisedOptions().size(); }

// The pointer belongs to the shared list, so it is good only until the next parse clears that
// list.
const char* GetRecognisedGfxOption(int32_t index)
{
    return index >= 0 && index < GetRecognisedGfxOptionCount() ? RecognisedOptions()[index].c_str() : nullptr;
}

uint32_t ChooseGfxDeviceFlags(GfxThreadingMode mode, int32_t renderer, int32_t processorCount, bool interactive)
{
    // A forced threaded mode ignores the processor count and interactivity. Unforced, four
    // processors in an interactive run give threaded, while one processor does not.
    const bool threaded = mode == kGfxThreadingThreaded || (processorCount > 1 && interactive && mode != kGfxThreadingSingleThreaded);
    const uint32_t threadedFlag = threaded ? (uint32_t)kGfxClientThreaded : 0u;
    uint32_t flags = threadedFlag;
    if (mode == kGfxThreadingDirect)
        flags |= kGfxClientDirect;
    // Id n tests bit n - 1: ids 1 and 2 hit the mask's low bits and pass, id 3 does not. The range
    // check comes first because shifting a 32-bit value by a negative count or by 32 or more is
    // undefined.
    const bool clientAllowed = renderer >= 1 && renderer <= 32 && (kClientRendererMask & (1u << (renderer - 1))) != 0;
    if (!clientAllowed)
        flags = threadedFlag | kGfxClientDirect;
    return flags;
}

int32_t RendererForRenderingAPI(int32_t api)
{
    switch (api)
    {
        case 2: return kGfxRendererOpenGLES20;
        case 3: return kGfxRendererOpenGLES3x;
        case 4: return kGfxRendererMetal;
        default: return kGfxRendererNull;
    }
}

GfxDevice* InitializeGfxDevice(uint32_t callerFlags)
{
    ApplyGraphicsJobsOption();
    const bool secondary = (callerFlags & kGfxClientNoWorker) != 0;
    if (!secondary)
        GetGlobalCallbacks().beforeGfxDeviceCreated.Invoke();
    const ContextBridgeGLES* bridge = GetContextBridgeGLES();
    const int32_t renderer = RendererForRenderingAPI(bridge != nullptr && bridge->TarvoSelectedRenderingAPI != nullptr ? bridge->TarvoSelectedRenderingAPI() : 0);
    const uint32_t flags = ChooseGfxDeviceFlags(s_ThreadingMode, renderer, GetProcessorCount(), IsRunningInteractively());
    // The caller's flags are OR-ed in, so they can add to the chosen flags but never clear one.
    GfxDevice* device = CreateClientGfxDevice(renderer, flags | callerFlags);
    if (device == nullptr)
        return nullptr;
    const GfxDeviceHooks& hooks = GetGfxDeviceHooks();
    // The device becomes current before the hooks below run, so they can already reach it.
    if (!secondary)
        SetGfxDevice(device);
    GetActiveColorSpace();
    FinalizeDeferredPathCaps(GetSystemMemoryMB());
    if (!secondary)
    {
        if (hooks.createRenderTextureRegistry != nullptr)
            hooks.createRenderTextureRegistry();
        if (hooks.setBackBufferActive != nullptr)
            hooks.setBackBufferActive();
        GetPlayerLoopCallbacks().steps[kPlayerLoopGfxEndFrameWithoutRenderingSlot] = &PlayerLoopGfxEndFrameWithoutRendering;
    }
    if (hooks.gfxInited != nullptr)
        hooks.gfxInited();
    return device;
}

void FinalizeDeferredPathCaps(int32_t systemMemoryMB)
{
    GraphicsCaps& caps = GetGraphicsCaps();
    // A memory size of 0 passes the test; otherwise 449 MB fails and 450 MB passes.
    caps.hasPrePass = caps.shaderLevel >= 30 && caps.hasDepthTextures && (systemMemoryMB == 0 || systemMemoryMB > 449);
    caps.hasDeferredShading = false;
    // Invoked after both capabilities are written, so listeners read the final values.
    GetGlobalCallbacks().afterGfxDeviceCreated.Invoke();
}

void PlayerLoopGfxEndFrameWithoutRendering()
{
    GfxDevice* device = GetGfxDeviceUnchecked();
    if (device == nullptr || device->AreGraphicsJobsDisabled())
        return;
    // Outstanding render jobs are waited for before the dynamic vertex buffer's frame ends.
    device->WaitAsyncRenderJobs();
    EndDynamicVBOFrame(*device);
}
