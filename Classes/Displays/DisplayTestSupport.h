/*
 * Starts an OpenGL ES 3 device before each test and takes it down afterwards, along with the
 * process-wide managers, context bridge and graphics capabilities. Fixtures that derive from it
 * call its SetUp before their own steps. The rendering API is chosen first, the managers come next
 * and the device last; teardown releases the display's surfaces while the device is still there.
 */
#pragma once
// Test support for the main display: the shell's own OpenGL ES 3 device on
// the headless screen, with the display manager, the screen manager and the
// application controller (whose game view recreates the surfaces).
#include <gtest/gtest.h>
#include "Classes/Displays/DisplayManager.h"
#include "Classes/Engine/ScreenManagerIPhone.h"
#include "Classes/OpenGLESContextBridge.h"
#include "Classes/ShellGraphics.h"
#include "Classes/ShellVersionFlags.h"
#include "Classes/TarvoAppController.h"
#include "Runtime/Core/Memory/Memory.h"
#include "Runtime/GfxDevice/GfxDeviceGlobals.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/TextureIdRegistry.h"
#include "Runtime/GfxDevice/opengles/ContextBridgeGLES.h"
#include "Runtime/GfxDevice/opengles/GfxDeviceGLES.h"
#include "Runtime/Objects/Managers/ScopedManagerTestSupport.h"
#include "Runtime/Objects/Types/ClassTable.h"
#include "Runtime/Player/Settings/BuildSettings.h"
#include "Tests/Support/ConsoleCapture.h"

class MainDisplayGLESTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        SetShellVersionFlags(ComputeShellVersionFlags("10.3"));
        // Listed before SelectRenderingAPI runs; the assertion after it ends the set-up if another
        // API was chosen.
        m_Settings->m_GraphicsAPIs.push_back(kGfxRendererOpenGLES3x);
        m_Controller.SelectRenderingAPI();
        ASSERT_EQ(kRenderingAPIOpenGLES3, m_Controller.GetRenderingAPI());
        InstallOpenGLESContextBridge();
        DisplayManager::Initialize();
        InitScreenManager();
        TextureIdMap::Initialize();
        device = CreateGfxDeviceGLES(kGfxRendererOpenGLES3x);
        ASSERT_NE(nullptr, device);
        SetGfxDevice(device);
        SetBackendGfxDevice(device);
    }
    void TearDown() override
    {
        // Comes before the device is unset and deleted, as the engine surfaces are owned through
        // it.
        DisplayManager::Instance().ReleaseDisplaySurfaces();
        SetBackendGfxDevice(nullptr);
        SetGfxDevice(nullptr);
        DeleteWithLabel(device, kMemGfxDevice);
        DisplayManager::Destroy();
        ReleaseScreenManager();
        SetContextBridgeGLES(nullptr);
        GetGraphicsCaps() = GraphicsCaps();
    }

    // Declared before the controller, so the settings outlive it: members are destroyed in reverse
    // order.
    ScopedGlobalManager<BuildSettings> m_Settings{ kBuildSettingsSlot, &TypeRecords::BuildSettings };
    TarvoAppController m_Controller{ GetHostRenderingAPIProbes() };
    ConsoleCapture m_Console;
    GfxDeviceGLES* device = nullptr;
};
