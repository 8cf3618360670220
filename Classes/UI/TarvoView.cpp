/*
 * Keeps the main display's rendering surfaces in step with the view's size and the engine's
 * settings, and sorts touches between subviews and the game. A layout that changes the size only
 * marks the surfaces as stale. DidRotate and RecreateGLESSurfaceIfNeeded act on that mark, and the
 * latter also compares the current surface with what the settings want. Recreation lets the render
 * delegate edit the parameters, builds the surfaces, makes them the engine's back buffer and draws
 * one frame into them. Touches are bound to a subview when they begin and follow that binding
 * until they end.
 */
#include "Classes/UI/TarvoView.h"

#include <algorithm>
#include <cmath>
#include "Classes/Displays/DisplayManager.h"
#include "Classes/Displays/DisplaySurfaceGLES.h"
#include "Classes/Displays/MainScreen.h"
#include "Classes/Displays/RenderSurfacesGLES.h"
#include "Classes/Engine/ScreenManagerIPhone.h"
#include "Classes/PluginListeners.h"
#include "Classes/TarvoAppController.h"
#include "Classes/TarvoFrame.h"
#include "Classes/TarvoPause.h"
#include "Classes/UI/OrientationSupport.h"
#include "Runtime/Rendering/Settings/QualitySettings.h"
#include "Runtime/Core/Math/ColorUtility.h"
#include "Runtime/Player/Settings/PlayerSettings.h"

void TarvoView::InitFromMainScreen()
{
    const HostMainScreen screen = GetHostMainScreen();
    // Must be set before the call below, which multiplies the points by it to get pixels.
    m_Scale = screen.scale;
    OnUpdateSurfaceSize(screen.width, screen.height);
}

void TarvoView::OnUpdateSurfaceSize(int32_t width, int32_t height)
{
    // The new size replaces the old one without marking the surfaces stale; LayoutSubviews does
    // that by comparing first.
    m_SurfaceWidth = width;
    m_SurfaceHeight = height;
    SetFrame(HostRect{0.0, 0.0, double(width), double(height)});
    if (ScreenManagerIPhone* screen = GetScreenManagerIPhone())
    {
        // At scale 2, a view of 568 x 320 points is reported as 1136 x 640 pixels.
        const uint32_t pixelsW = static_cast<uint32_t>(std::lround(width * m_Scale));
        const uint32_t pixelsH = static_cast<uint32_t>(std::lround(height * m_Scale));
        m_CurOrientation = screen->UpdateScreenFromShell(int32_t(pixelsW), int32_t(pixelsH), m_CurOrientation);
    }
}

void TarvoView::LayoutSubviews(int32_t width, int32_t height)
{
    // Compared before OnUpdateSurfaceSize overwrites the stored size. The mark is only ever set
    // here, so a second layout at the same size does not drop a pending recreation.
    if (width != m_SurfaceWidth || height != m_SurfaceHeight)
        m_RecreateView = true;
    OnUpdateSurfaceSize(width, height);
    // A listener may change the subviews: the list is the one laid out.
    const std::vector<HostView*> subviews = GetSubviews();
    for (HostView* subview : subviews)
        if (ITarvoViewLayoutListener* listener = dynamic_cast<ITarvoViewLayoutListener*>(subview))
            listener->OnTarvoUpdateViewLayout();
}

namespace
{
    // Compares addresses and never reads through view, so a pointer to a view that no longer
    // exists can be looked up. The root itself does not count.
    bool IsInTree(const HostView& root, const HostView* view)
    {
        for (const HostView* subview : root.GetSubviews())
            if (subview == view || IsInTree(*subview, view))
                return true;
        return false;
    }
}

bool TarvoView::RouteTouch(const TouchRecord& touch)
{
    HostView* view = nullptr;
    if (touch.phase == kTouchBegan)
    {
        // Touches are pixels from the bottom left; views are points from the
        // top left.
        const double scale = m_Scale > 0.0f ? m_Scale : 1.0f;
        // With a frame 320 points high at scale 2, a touch at pixel y 600 is 300 points from the
        // bottom, so the hit test gets y 20.
        HostView* hit = HitTest(touch.position.x / scale, GetFrame().height - touch.position.y / scale);
        // No binding is stored for a touch on the game view itself, so the finger's later phases
        // find none and go to the game too.
        if (hit == nullptr || hit == this)
            return false;
        view = hit;
        m_TouchViews[touch.fingerId] = view;
    }
    else
    {
        const auto bound = m_TouchViews.find(touch.fingerId);
        if (bound == m_TouchViews.end())
            return false;
        view = bound->second;
        // The view is copied out first, since erasing invalidates the iterator. Erasing before the
        // tree check also frees the finger when its view has gone.
        if (touch.phase == kTouchEnded || touch.phase == kTouchCanceled)
            m_TouchViews.erase(bound);
        // A view taken away since keeps its touch from the game all the same.
        if (!IsInTree(*this, view))
            return true;
    }
    return view->DeliverTouch(touch, this);
}

bool RouteTouchThroughTarvoView(const TouchRecord& touch)
{
    TarvoAppController* controller = TarvoAppController::Current();
    return controller != nullptr && controller->GetTarvoView().RouteTouch(touch);
}

void TarvoView::WillRotateToOrientation(int32_t to, int32_t from)
{
    const int32_t clampedTo = ClampOrientation(to);
    if (from == 0)
        m_CurOrientation = clampedTo;
    else
        m_CurOrientation = OrientationAfterTransform(m_CurOrientation, TransformBetweenOrientations(ClampOrientation(from), clampedTo));
}

void TarvoView::DidRotate()
{
    // When the game is ready and not paused, a recreation draws one frame that is not presented,
    // and the repaint below then runs the presented one.
    if (m_RecreateView)
        RecreateGLESSurface();
    if (GetShellState().appReady && !TarvoIsPaused())
        TarvoRepaint();
}

RenderingSurfaceParams TarvoView::WantedSurfaceParams() const
{
    RenderingSurfaceParams params = {};
    if (const ScreenManagerIPhone* screen = GetScreenManagerIPhone())
    {
        const PlatformScreenState& state = screen->GetState();
        // Each side falls back separately: a requested size of 568 x 0 takes its width from the
        // request and its height from the screen.
        params.renderW = state.requestedWidth > 0 ? state.requestedWidth : state.screenWidth;
        params.renderH = state.requestedHeight > 0 ? state.requestedHeight : state.screenHeight;
    }
    const QualitySettings* quality = GetQualitySettingsPtr();
    const QualitySetting* current = quality != nullptr ? quality->GetCurrent() : nullptr;
    // A setting of 8 gives 4 and a negative one gives 0, as does having no current quality
    // setting.
    params.msaaSampleCount = current != nullptr ? std::clamp(current->antiAliasing, 0, 4) : 0;
    params.srgb = GetActiveColorSpace() == 1 ? 1 : 0;
    const PlayerSettings* settings = GetPlayerSettingsPtr();
    params.disableDepthAndStencil = settings != nullptr && settings->disableDepthAndStencilBuffers ? 1 : 0;
    return params;
}

void TarvoView::RecreateGLESSurfaceIfNeeded()
{
    DisplayManager* displays = DisplayManager::Get();
    if (displays == nullptr)
        return;
    const RenderingSurfaceParams wanted = WantedSurfaceParams();
    const TarvoDisplaySurfaceGLES* surface = displays->MainDisplay().GetSurface();
    // A display without a surface always goes on to recreate. Sample counts are compared only
    // where multisampling is supported, so elsewhere a difference in them alone recreates nothing.
    if (!m_RecreateView && surface != nullptr && int32_t(surface->targetW) == wanted.renderW && int32_t(surface->targetH) == wanted.renderH
        && surface->disableDepthAndStencil == wanted.disableDepthAndStencil
        && (!GetGLESDisplayFlags().msaaSupported || surface->msaaSamples == wanted.msaaSampleCount) && surface->srgb == wanted.srgb)
        return;
    RecreateGLESSurface();
}

void TarvoView::RecreateGLESSurface()
{
    const TarvoAppController* controller = TarvoAppController::Current();
    DisplayManager* displays = DisplayManager::Get();
    if (controller == nullptr || !controller->IsRenderingInited() || displays == nullptr)
    {
        // Nothing can be built yet. Dropping the mark does not stop RecreateGLESSurfaceIfNeeded
        // from recreating later when the surface is absent or differs from the settings.
        m_RecreateView = false;
        return;
    }
    // A local copy: what the delegate changes applies to this recreation and not to the settings
    // it was read from.
    RenderingSurfaceParams params = WantedSurfaceParams();
    CallRenderDelegateBeforeMainDisplaySurfaceRecreate(&params);
    DisplayConnection& display = displays->MainDisplay();
    display.RecreateSurface(params);
    if (const TarvoDisplaySurfaceGLES* surface = display.GetSurface())
    {
        // The scope closes before the delegate's second call, which comes only after the engine
        // has its new back buffer.
        GLContextScope scope(*surface);
        TarvoSetBackBuffer(surface->engineColorBuffer, surface->engineDepthBuffer);
    }
    CallRenderDelegateAfterMainDisplaySurfaceRecreate();
    ShellState& state = GetShellState();
    if (state.appReady)
    {
        // The frame refills the new buffers without presenting them.
        state.skipPresent = true;
        if (!TarvoIsPaused())
            TarvoRepaint();
        // The flag is shared shell state, so it is reset even when the pause kept the frame from
        // running; left set, it would also hold back later frames.
        state.skipPresent = false;
    }
    m_RecreateView = false;
}
