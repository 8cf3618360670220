#pragma once
// The camera kit's tests: pixel cameras on engine cameras that render to
// a screen of the test's size, over the tile map's frame fixture.
#include "Runtime/Rendering/Camera/CameraTestSupport.h"
#include "Scripts/Kits/Camera2D/CameraKitChecks.h"
#include "Scripts/Kits/Camera2D/PixelCamera.h"
#include "Scripts/Kits/Camera2D/PointerInputGate.h"
#include "Scripts/Kits/TileMap/TileMapTestSupport.h"

namespace Camera2DTests
{
    using namespace Camera2DKit;
    namespace TE = TarvoEngine;
    using GameTests::Text;
    using TileMapTests::Raised;

    inline Ref<ScriptObject> CurrentGate() { return As<ScriptObject>(PointerInputGate::get_Current()); }

    class PixelCameraTest : public TileMapTests::TileMapTest
    {
    protected:
        void SetUp() override
        {
            TileMapTest::SetUp();
            m_PreviousScreen = GetScreenManagerPtr();
            SetScreenManager(&m_Screen);
        }

        void TearDown() override
        {
            SetScreenManager(m_PreviousScreen);
            PointerInputGate::set_Current(nullptr);
            TileMapTest::TearDown();
        }

        // A pixel camera on a main camera rendering to a screen of the size.
        Ref<PixelCamera> MakePixelCamera(int32_t width = 1280, int32_t height = 720)
        {
            m_Screen.width = width;
            m_Screen.height = height;
            Ref<TE::GameObject> object = MakeGameObject("Camera");
            object->set_tag(Text("MainCamera"));
            object->AddComponent<TE::Camera>();
            return object->AddComponent<PixelCamera>();
        }

        // The screen the cameras render to, its size the test's.
        TarvoFixedScreen m_Screen;
        ScreenManager* m_PreviousScreen = nullptr;
    };
}
