/*
 * Runs a real OpenGL ES device on the shell's bridge and checks which context is current and which
 * presents get through. The controller selects the rendering API first, as that yields the master
 * context, and the bridge is installed before the device is created. A display module double
 * counts the presents that arrive.
 */
#include <gtest/gtest.h>
#include "Classes/OpenGLESContextBridge.h"
#include "Classes/ShellGraphics.h"
#include "Classes/ShellVersionFlags.h"
#include "Classes/TarvoAppController.h"
#include "Classes/ShellDisplays.h"
#include "Classes/TarvoFrame.h"
#include "Platform/Host/HostGLContext.h"
#include "Runtime/Core/Memory/Memory.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/TextureIdRegistry.h"
#include "Runtime/GfxDevice/opengles/ContextBridgeGLES.h"
#include "Runtime/GfxDevice/opengles/GfxDeviceGLES.h"
#include "Runtime/Objects/Managers/ScopedManagerTestSupport.h"
#include "Runtime/Objects/Types/ClassTable.h"
#include "Runtime/Player/Settings/BuildSettings.h"
#include "Tests/Support/ConsoleCapture.h"

namespace
{
int s_Presents = 0;
void Nothing() {}
void* NoContext() { return nullptr; }
void LeaveNothing(void*) {}
// The counting lambda has no captures, so it converts to a plain function pointer; the counter
// therefore has to be a static.
const ShellDisplayModule kCountingDisplays = { &Nothing, &NoContext, &LeaveNothing, &Nothing, &Nothing, [] { ++s_Presents; }, &Nothing, nullptr, &Nothing };

TEST(OpenGLESContextBridge, TheShellsMasterContextCarriesALevel2DeviceWhosePresentsReachTheDelegate)
{
    SetShellVersionFlags(ComputeShellVersionFlags("10.3"));
    ScopedGlobalManager<BuildSettings> settings(kBuildSettingsSlot, &TypeRecords::BuildSettings);
    settings->m_GraphicsAPIs.push_back(kGfxRendererOpenGLES3x);
    TarvoAppController controller(GetHostRenderingAPIProbes());
    controller.SelectRenderingAPI();
    ASSERT_EQ(kRenderingAPIOpenGLES3, controller.GetRenderingAPI());
    ASSERT_NE(nullptr, TarvoGetMasterEAGLContext());

    InstallOpenGLESContextBridge();
    TextureIdMap::Initialize();
    ConsoleCapture console;
    GfxDeviceGLES* device = CreateGfxDeviceGLES(kGfxRendererOpenGLES3x);
    ASSERT_NE(nullptr, device);
    EXPECT_EQ(2, device->GetContextLevel());
    EXPECT_EQ(TarvoGetMasterEAGLContext(), HostGLContext::GetCurrent());

    // Starts the count afresh, so anything presented during device creation is left out.
    s_Presents = 0;
    device->PresentFrame();
    EXPECT_EQ(0, s_Presents) << "no display manager yet: nothing to present";
    SetShellDisplayModule(&kCountingDisplays);
    device->PresentFrame();
    EXPECT_EQ(1, s_Presents);
    // The count has to stay at 1: the flag holds back this present though the display module is
    // still installed.
    GetShellState().skipPresent = true;
    device->PresentFrame();
    EXPECT_EQ(1, s_Presents) << "an extra frame is not presented";
    GetShellState().skipPresent = false;

    // Releasing leaves the thread with no current context, so the check after acquiring proves
    // that the master context was made current anew.
    device->ReleaseApiContext();
    EXPECT_EQ(nullptr, HostGLContext::GetCurrent());
    device->AcquireApiContext();
    EXPECT_EQ(TarvoGetMasterEAGLContext(), HostGLContext::GetCurrent());

    // The device is deleted while its bridge and display module are still installed; the
    // process-wide pointers and capabilities are reset after it.
    DeleteWithLabel(device, kMemGfxDevice);
    SetShellDisplayModule(nullptr);
    SetContextBridgeGLES(nullptr);
    GetGraphicsCaps() = GraphicsCaps();
}
}
