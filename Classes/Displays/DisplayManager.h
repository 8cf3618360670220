#pragma once
// The display manager: one connection per screen holding its layer and the
// display surface the engine renders into, the per-frame steps over every
// display, and the main display's context for the frame. The host has one
// screen, so the manager holds the main display's connection only.
#include <cstdint>
#include "Classes/Displays/DisplaySurface.h"

class HostGLContext;

class DisplayConnection
{
public:
    DisplayConnection() = default;
    ~DisplayConnection();
    DisplayConnection(const DisplayConnection&) = delete;
    DisplayConnection& operator=(const DisplayConnection&) = delete;

    // The main screen's layer (the game view's).
    void CreateWithMainScreen();
    // Allocates the surface and its context, sharing objects with the
    // master context; nothing when it exists.
    void InitRendering();
    void RecreateSurface(const RenderingSurfaceParams& params);
    void Present();
    // Takes effect at the next present.
    void RequestRenderingResolution(int32_t width, int32_t height);
    // Deletes the surface's GL objects, then its context (shutdown); a later
    // InitRendering makes them again.
    void ReleaseSurface();

    // Null before InitRendering.
    TarvoDisplaySurfaceGLES* GetSurface() const { return m_Surface; }
    int32_t GetScreenWidth() const { return m_ScreenWidth; }
    int32_t GetScreenHeight() const { return m_ScreenHeight; }

private:
    bool m_NeedRecreateSurface = false;
    int32_t m_RequestedWidth = -1;
    int32_t m_RequestedHeight = -1;
    HostDisplayLayer* m_Layer = nullptr;
    int32_t m_ScreenWidth = 0;
    int32_t m_ScreenHeight = 0;
    TarvoDisplaySurfaceGLES* m_Surface = nullptr;
};

class DisplayManager
{
public:
    // Creates the instance (once; a second call is an assertion failure and
    // keeps it) and installs it as the shell's display module.
    static void Initialize();
    // The instance, made on first use.
    static DisplayManager& Instance();
    // The instance, or null before it is made.
    static DisplayManager* Get();
    // Destroys the instance and removes the module (shutdown and tests).
    static void Destroy();

    DisplayConnection& MainDisplay() { return m_MainDisplay; }
    int32_t GetDisplayCount() const { return 1; }

    void StartFrameRendering() {}
    void EndFrameRendering() {}
    void Present();
    // Releases every display's engine render surfaces.
    void ReleaseDisplaySurfaces();

private:
    DisplayConnection m_MainDisplay;
};

// The main display's engine surfaces, or null.
RenderSurfaceBase* TarvoGetMainDisplayEngineColorBuffer();
RenderSurfaceBase* TarvoGetMainDisplayEngineDepthBuffer();
