#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "Classes/Displays/DisplaySurfaceGLES.h"
#include "Classes/Displays/DisplayTestSupport.h"
#include "Classes/Displays/MainScreen.h"
#include "Classes/PluginListeners.h"
#include "Classes/UI/TarvoView.h"
#include "Platform/Host/NotificationCenter.h"

namespace
{
// A plug-in that logs what it hears, what the surfaces looked like at each
// call, and halves every width it is asked to make (0 is the screen's).
struct SurfaceWatcher : RenderPluginDelegate
{
    SurfaceWatcher()
    {
        onBeforeMainDisplaySurfaceRecreate = [](RenderPluginDelegate& self, RenderingSurfaceParams* params) {
            static_cast<SurfaceWatcher&>(self).heard.push_back("before " + std::to_string(params->renderW));
            params->renderW /= 2;
        };
        onAfterMainDisplaySurfaceRecreate = [](RenderPluginDelegate& self) {
            const TarvoDisplaySurfaceGLES& surface = *DisplayManager::Instance().MainDisplay().GetSurface();
            const bool engineHasIt = GetGfxDevice().GetBackBufferColorSurface()->width == int32_t(surface.targetW)
                && GetScreenManagerIPhone()->GetWidth() == int32_t(surface.targetW);
            static_cast<SurfaceWatcher&>(self).heard.push_back("after " + std::to_string(surface.targetW) + (engineHasIt ? " handed over" : " not handed over"));
        };
        onFrameResolved = [](RenderPluginDelegate& self) { static_cast<SurfaceWatcher&>(self).heard.push_back("resolved"); };
    }
    void MainDisplayInited(TarvoDisplaySurfaceBase* surface) override
    {
        const uint32_t systemFB = static_cast<TarvoDisplaySurfaceGLES*>(surface)->systemFB;
        heard.push_back(systemFB == 0 ? "inited before the surfaces" : "inited after the surfaces");
        RenderPluginDelegate::MainDisplayInited(surface);
    }
    std::vector<std::string> heard;
};

// The main display with a watching render delegate and the game view sized
// as the screen.
class RenderDelegateRecreationTest : public MainDisplayGLESTest
{
protected:
    void SetUp() override
    {
        MainDisplayGLESTest::SetUp();
        m_Controller.GetTarvoView().InitFromMainScreen();
    }
    void TearDown() override
    {
        SetRenderDelegate(nullptr);
        HostNotificationCenter::Default().RemoveAll();
        MainDisplayGLESTest::TearDown();
    }
};

// The delegate hears of the display before its surfaces exist, then of the
// first creation and of a later one (a script's resolution) on both sides:
// before with parameters it may change, after once the engine has the new
// back buffer; each present tells it the frame is resolved.
TEST_F(RenderDelegateRecreationTest, TheDelegateSeesEachRecreationOnBothSidesAndMayChangeItsParameters)
{
    SurfaceWatcher watcher;
    SetRenderDelegate(&watcher);
    m_Controller.CallbackGfxInited();
    const TarvoDisplaySurfaceGLES& surface = *DisplayManager::Instance().MainDisplay().GetSurface();
    const std::string screen = std::to_string(kHeadlessScreenWidth);
    EXPECT_EQ((std::vector<std::string>{ "inited before the surfaces", "before 0", "after " + screen + " handed over" }), watcher.heard);

    watcher.heard.clear();
    GetScreenManagerIPhone()->RequestResolution(568, 320, 1, 60);
    m_Controller.GetTarvoView().RecreateGLESSurfaceIfNeeded();
    EXPECT_EQ((std::vector<std::string>{ "before 568", "after 284 handed over" }), watcher.heard)
        << "the delegate's change to the parameters is what was made";
    EXPECT_EQ(320u, surface.targetH);
    EXPECT_EQ(uint32_t(kHeadlessScreenWidth), surface.systemW);

    watcher.heard.clear();
    for (int frame = 0; frame < 2; ++frame)
        DisplayManager::Instance().Present();
    EXPECT_EQ((std::vector<std::string>{ "resolved", "resolved" }), watcher.heard);

    // Without a delegate the same recreation makes what the settings ask.
    SetRenderDelegate(nullptr);
    m_Controller.GetTarvoView().RecreateGLESSurface();
    EXPECT_EQ(568u, surface.targetW);
    EXPECT_EQ(2u, watcher.heard.size());
}
}
