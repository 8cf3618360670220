#pragma once
// The game view: it reports its drawable size and the content orientation to
// the screen manager, and decides before each frame whether the main
// display's rendering surfaces must be recreated (size, anti-aliasing,
// colour space or depth settings changed), then recreates them and hands
// them to the engine as its back buffer.
#include <cstdint>

struct RenderingSurfaceParams;

class TarvoView
{
public:
    // Sized as the host's main screen.
    void InitFromMainScreen();
    // size in points.
    void OnUpdateSurfaceSize(int32_t width, int32_t height);
    // The window's bounds changed (desktop resize).
    void LayoutSubviews(int32_t width, int32_t height);

    // The interface turns from one orientation to another (from 0: it had
    // none): the content orientation follows the same turn, so content laid
    // out apart from the interface stays apart.
    void WillRotateToOrientation(int32_t to, int32_t from);
    // After a turn: recreates the surfaces when the bounds changed, then
    // (once the game shows and is not paused) runs one presented frame.
    void DidRotate();

    // The surface parameters the engine's settings ask for now.
    RenderingSurfaceParams WantedSurfaceParams() const;
    void RecreateGLESSurfaceIfNeeded();
    void RecreateGLESSurface();

    int32_t GetContentOrientation() const { return m_CurOrientation; }
    float GetContentScaleFactor() const { return m_Scale; }
    bool IsRecreateNeeded() const { return m_RecreateView; }

private:
    int32_t m_SurfaceWidth = 0;
    int32_t m_SurfaceHeight = 0;
    float m_Scale = 1.0f;
    int32_t m_CurOrientation = 0;
    bool m_RecreateView = false;
};
