#pragma once
// The touch controls on the frame fixture: a 1136 x 640 screen, an
// orthographic touch camera (size 5, at z -10) carrying the hub, scripted
// engine touches and the input kit stepped by the player loop. On it one
// percent of the view is 0.1 world units (the height's), a pixel 1/64.
#include <vector>
#include <gtest/gtest.h>
#include "Platform/InputKit/InputKitTestSupport.h"
#include "Runtime/Player/Input/InputTestSupport.h"
#include "Runtime/Rendering/Camera/CameraTestSupport.h"
#include "Scripts/Engine/Camera/Camera.h"
#include "Scripts/Engine/Objects/ObjectGenerics.h"
#include "Scripts/Engine/Transform.h"
#include "Scripts/Game/Controls/TouchControlHub.h"
#include "Tests/Support/GameFrameFixture.h"

namespace TarvoGame
{
    class TouchControlsTest : public GameTests::GameFrameTest
    {
    protected:
        void SetUp() override
        {
            GameFrameTest::SetUp();
            m_PreviousScreen = GetScreenManagerPtr();
            SetScreenManager(&m_Screen);
        }

        void TearDown() override { SetScreenManager(m_PreviousScreen); }

        // The touch camera; its controls are made under it before the hub.
        Ref<TarvoEngine::GameObject> MakeRig()
        {
            Ref<TarvoEngine::GameObject> rig = MakeGameObject("Touch Camera");
            rig->get_transform()->set_position(TarvoEngine::Vector3(0, 0, -10));
            Ref<TarvoEngine::Camera> camera = rig->AddComponent<TarvoEngine::Camera>();
            camera->set_orthographic(true);
            camera->set_orthographicSize(5);
            return rig;
        }

        template<class T>
        Ref<T> AddControl(const Ref<TarvoEngine::GameObject>& rig, const char* name)
        {
            Ref<TarvoEngine::GameObject> child = New<TarvoEngine::GameObject>(GameTests::Text(name));
            child->get_transform()->SetParent(rig->get_transform(), false);
            return child->AddComponent<T>();
        }

        Ref<TouchControlHub> StartHub(const Ref<TarvoEngine::GameObject>& rig, bool activateOnTouch = false)
        {
            Ref<TouchControlHub> hub = rig->AddComponent<TouchControlHub>();
            hub->touchCamera = rig->GetComponent<TarvoEngine::Camera>();
            hub->activateOnTouch = activateOnTouch;
            RunFrames(2);
            return hub;
        }

        void Touches(std::vector<TouchRecord> touches)
        {
            m_Input.touches = std::move(touches);
            RunFrames(1);
        }

        static TouchRecord Finger(int32_t id, float x, float y, int32_t phase)
        {
            TouchRecord touch = ::Touch(x, y, phase);
            touch.fingerId = id;
            touch.pressure = 1;
            touch.maximumPossiblePressure = 1;
            return touch;
        }

        static float Control(int32_t id) { return TouchControlHub::get_Device()->ControlValue(id); }

        TestInputSource m_Input;
        ScopedInputKit m_Kit;
        TarvoFixedScreen m_Screen;

    private:
        ScreenManager* m_PreviousScreen = nullptr;
    };
}
