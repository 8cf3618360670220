#pragma once
// Test support for the OpenGL ES device: a context bridge over a headless
// context whose 64 × 64 framebuffer is bound before the device activates it
// (so it becomes the device's back buffer), and a fixture that creates a
// device through it. The bridge's selected API picks the level: 3 gives
// level 2 (the shell's case), 5 gives level 4.
#include <gtest/gtest.h>
#include <cstring>
#include <vector>
#include "Runtime/Core/Memory/Memory.h"
#include "Runtime/GfxDevice/ComputeTypes.h"
#include "Runtime/GfxDevice/GfxDeviceHooks.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/TextureIdRegistry.h"
#include "Runtime/GfxDevice/opengles/ContextBridgeGLES.h"
#include "Runtime/GfxDevice/opengles/ContextMapGLES.h"
#include "Runtime/GfxDevice/opengles/GLTestSupport.h"
#include "Runtime/GfxDevice/opengles/GfxDeviceGLES.h"

struct TestContextBridge
{
    int32_t api = 3;
    bool masterFails = false;
    // The master context is made but left not current.
    bool masterNotCurrent = false;
    bool reportReset = false;
    int presents = 0;
    int destroys = 0;
    HeadlessGLContext* context = nullptr;

    static TestContextBridge& Get()
    {
        static TestContextBridge s_Bridge;
        return s_Bridge;
    }

    static bool InitMaster()
    {
        TestContextBridge& bridge = Get();
        if (bridge.masterFails)
            return false;
        if (bridge.context == nullptr)
            bridge.context = new HeadlessGLContext();
        if (!bridge.context->IsReady() || !bridge.context->MakeCurrent())
            return false;
        if (bridge.masterNotCurrent)
            HostGLContext::ClearCurrent();
        return true;
    }
    static bool MakeMainCurrent() { return Get().context != nullptr && Get().context->MakeCurrent(); }
    static void ClearCurrent() { HostGLContext::ClearCurrent(); }
    static bool TryRecover(bool* reset)
    {
        *reset = Get().reportReset;
        return true;
    }
    static void Present() { ++Get().presents; }
    static void Destroy()
    {
        ++Get().destroys;
        delete Get().context;
        Get().context = nullptr;
    }
    static int32_t SelectedAPI() { return Get().api; }

    // Installs the bridge with a fresh record.
    static void Install()
    {
        static const ContextBridgeGLES s_Functions = { InitMaster, MakeMainCurrent, ClearCurrent, TryRecover, Present, Destroy, SelectedAPI };
        Get() = TestContextBridge();
        SetContextBridgeGLES(&s_Functions);
    }
};

// A device made for renderer 11 on the test bridge with the selected API;
// destroyed after each case, with the bridge removed and the caps reset.
class GfxDeviceGLESTest : public testing::Test
{
protected:
    void TearDown() override { DestroyDevice(); }

    GfxDeviceGLES* CreateDevice(int32_t api = 3, int32_t renderer = kGfxRendererOpenGLES3x)
    {
        TestContextBridge::Install();
        TestContextBridge::Get().api = api;
        TextureIdMap::Initialize();
        ConsoleCapture console;
        device = CreateGfxDeviceGLES(renderer);
        creationLog = console.Text();
        return device;
    }

    void DestroyDevice()
    {
        DeleteWithLabel(device, kMemGfxDevice);
        device = nullptr;
        // What the device's destruction drops beside the device itself.
        if (GetGfxDeviceHooks().releaseVertexDeclarations != nullptr)
            GetGfxDeviceHooks().releaseVertexDeclarations();
        SetContextBridgeGLES(nullptr);
        GetGraphicsCaps() = GraphicsCaps();
    }

    GfxDeviceGLES* device = nullptr;
    std::string creationLog;
};

// The GL contents of a buffer object; the copy-read binding is restored, so
// the device's state cache stays true.
inline std::vector<uint8_t> ReadGLBufferContents(GLuint buffer, size_t size)
{
    GLint saved = 0;
    glGetIntegerv(GL_COPY_READ_BUFFER_BINDING, &saved);
    glBindBuffer(GL_COPY_READ_BUFFER, buffer);
    std::vector<uint8_t> bytes(size);
    const void* mapped = glMapBufferRange(GL_COPY_READ_BUFFER, 0, GLsizeiptr(size), GL_MAP_READ_BIT);
    EXPECT_NE(nullptr, mapped);
    if (mapped != nullptr)
        memcpy(bytes.data(), mapped, size);
    glUnmapBuffer(GL_COPY_READ_BUFFER);
    glBindBuffer(GL_COPY_READ_BUFFER, GLuint(saved));
    return bytes;
}

// Binds one random-write target for the next dispatch: the buffer written at
// a storage binding, or with a negative binding the texture as an image.
inline void BindComputeWriteTarget(GfxDevice& device, ComputeBufferID buffer, TextureID texture, int32_t binding, int64_t counter = kNoComputeCounter)
{
    ComputeBufferSet set = {};
    set.targetCount = 1;
    set.targetBufferIDs = &buffer;
    set.targetTextureIDs = &texture;
    set.targetBindings = &binding;
    set.targetCounters = &counter;
    device.UpdateComputeResources(set);
}
