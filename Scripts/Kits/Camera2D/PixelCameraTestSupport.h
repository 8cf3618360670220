#pragma once
// The camera kit's tests: a camera whose natives are this fixture's until
// the camera module binds them (a target of targetWidth x targetHeight
// pixels and a normalized viewport into it), over the tile map's frame
// fixture.
#include "Platform/ScriptRuntime/InternalCalls/InternalCalls.h"
#include "Platform/ScriptRuntime/ScriptRoots.h"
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

    // One camera's native state: a target of targetWidth x targetHeight
    // pixels and a normalized viewport into it.
    struct TarvoTestCameraState
    {
        float targetWidth = 1280, targetHeight = 720;
        Rectf viewport{ 0, 0, 1, 1 };
        float orthographicSize = 5;
        int projectionWrites = 0;
    };
    inline TarvoTestCameraState& CameraState()
    {
        static TarvoTestCameraState s_State;
        return s_State;
    }
    inline StaticRef<TE::Camera> s_TarvoTestMainCamera;

    inline Ref<TE::Camera> TestMainCamera() { return s_TarvoTestMainCamera.Get(); }
    inline void TestGetPixelRect(Ref<TE::Camera>, Rectf* rect)
    {
        const TarvoTestCameraState& s = CameraState();
        *rect = Rectf(s.viewport.x * s.targetWidth, s.viewport.y * s.targetHeight, s.viewport.width * s.targetWidth, s.viewport.height * s.targetHeight);
    }
    inline void TestSetPixelRect(Ref<TE::Camera>, Rectf* rect)
    {
        TarvoTestCameraState& s = CameraState();
        s.viewport = Rectf(rect->x / s.targetWidth, rect->y / s.targetHeight, rect->width / s.targetWidth, rect->height / s.targetHeight);
    }
    inline void TestGetRect(Ref<TE::Camera>, Rectf* rect) { *rect = CameraState().viewport; }
    inline void TestSetRect(Ref<TE::Camera>, Rectf* rect) { CameraState().viewport = *rect; }
    inline float TestGetSize(Ref<TE::Camera>) { return CameraState().orthographicSize; }
    inline void TestSetSize(Ref<TE::Camera>, float size)
    {
        CameraState().orthographicSize = size;
        ++CameraState().projectionWrites;
    }
    inline void TestSetOrthographic(Ref<TE::Camera>, bool) {}

    inline Ref<ScriptObject> CurrentGate() { return As<ScriptObject>(PointerInputGate::get_Current()); }

    class PixelCameraTest : public TileMapTests::TileMapTest
    {
    protected:
        void SetUp() override
        {
            TileMapTest::SetUp();
            static const bool s_Registered = [] {
                RegisterInternalCall("TarvoEngine.Camera::get_main()", &TestMainCamera);
                RegisterInternalCall("TarvoEngine.Camera::INTERNAL_get_pixelRect(TarvoEngine.Rect&)", &TestGetPixelRect);
                RegisterInternalCall("TarvoEngine.Camera::INTERNAL_set_pixelRect(TarvoEngine.Rect&)", &TestSetPixelRect);
                RegisterInternalCall("TarvoEngine.Camera::INTERNAL_get_rect(TarvoEngine.Rect&)", &TestGetRect);
                RegisterInternalCall("TarvoEngine.Camera::INTERNAL_set_rect(TarvoEngine.Rect&)", &TestSetRect);
                RegisterInternalCall("TarvoEngine.Camera::get_orthographicSize()", &TestGetSize);
                RegisterInternalCall("TarvoEngine.Camera::set_orthographicSize(System.Single)", &TestSetSize);
                RegisterInternalCall("TarvoEngine.Camera::set_orthographic(System.Boolean)", &TestSetOrthographic);
                return true;
            }();
            ASSERT_TRUE(s_Registered);
            CameraState() = TarvoTestCameraState();
        }

        void TearDown() override
        {
            s_TarvoTestMainCamera = nullptr;
            PointerInputGate::set_Current(nullptr);
            TileMapTest::TearDown();
        }

        Ref<PixelCamera> MakePixelCamera(float width = 1280, float height = 720)
        {
            CameraState().targetWidth = width;
            CameraState().targetHeight = height;
            Ref<TE::GameObject> object = MakeGameObject("Camera");
            Ref<TE::Camera> camera = object->AddComponent<TE::Camera>();
            s_TarvoTestMainCamera = camera;
            return object->AddComponent<PixelCamera>();
        }
    };
}
