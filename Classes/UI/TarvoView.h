#pragma once
// The game view: it reports its drawable size and the content orientation to
// the screen manager, and decides before each frame whether the main
// display's rendering surfaces must be recreated (size, anti-aliasing,
// colour space or depth settings changed), then recreates them and hands
// them to the engine as its back buffer. It is the root view: views the
// shell puts over the game are its subviews, hear its layout changes, and
// take the touches that begin on them.
#include <cstdint>
#include <unordered_map>
#include "Platform/Host/HostView.h"

struct RenderingSurfaceParams;

class TarvoView : public HostView
{
public:
    // Sized as the host's main screen.
    void InitFromMainScreen();
    // size in points.
    void OnUpdateSurfaceSize(int32_t width, int32_t height);
    // The window's bounds changed (desktop resize): then every subview that
    // listens hears of it, in subview order.
    void LayoutSubviews(int32_t width, int32_t height);

    // The touch goes to the subview that the touch's first phase hit, if
    // any, and on up its superviews: true when one of them took it, false
    // when it is the game's.
    bool RouteTouch(const TouchRecord& touch);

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
    // Fingers whose touch began on a subview, and that view.
    std::unordered_map<int32_t, HostView*> m_TouchViews;
};

// The host's router: the running controller's game view routes.
bool RouteTouchThroughTarvoView(const TouchRecord& touch);
