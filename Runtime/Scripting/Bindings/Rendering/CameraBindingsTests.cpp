// The Camera internal calls over real cameras, called as the script class
// calls them: the main camera and the camera list, the raycasts' guards and
// mask, rays that ignore depth, the pixel rectangle on an empty target, and
// the wrapper and receiver rules every rendering binding shares.
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "Platform/ScriptRuntime/ScriptArray.h"
#include "Runtime/Rendering/Camera/CameraTestSupport.h"
#include "Runtime/Core/Geometry/Ray.h"
#include "Runtime/Graphics/RenderTexture/RenderTexture.h"
#include "Runtime/Objects/BaseClasses/ObjectDestruction.h"
#include "Runtime/Mono/ScriptingWrappers.h"
#include "Runtime/Objects/Modules/RaycastModule.h"
#include "Runtime/Scripting/Bindings/BindingTestSupport.h"
#include "Runtime/Scripting/Bindings/Rendering/RenderingBindings.h"
#include "Runtime/Objects/GameObject/GameObjectCreation.h"
#include "Runtime/Rendering/LegacyGUI/GUITexture.h"

namespace
{
    constexpr uint32_t kTarvoMainCameraTag = 5;
    constexpr const char* kGetMain = "TarvoEngine.Camera::get_main()";
    constexpr const char* kGetAll = "TarvoEngine.Camera::GetAllCameras(TarvoEngine.Camera[])";
    constexpr const char* kRaycast = "TarvoEngine.Camera::INTERNAL_CALL_RaycastTry(TarvoEngine.Camera,TarvoEngine.Ray&,System.Single,System.Int32)";
    constexpr const char* kScreenRay = "TarvoEngine.Camera::INTERNAL_CALL_ScreenPointToRay(TarvoEngine.Camera,TarvoEngine.Vector3&,TarvoEngine.Ray&)";
    constexpr const char* kSetPixelRect = "TarvoEngine.Camera::INTERNAL_set_pixelRect(TarvoEngine.Rect&)";
    constexpr const char* kSetCullingMask = "TarvoEngine.Camera::set_cullingMask(System.Int32)";

    // Records the queries; never hits.
    class TarvoRecordingRaycast : public IRaycast
    {
    public:
        void BatchSphereCast(const RayPacket*, int32_t, dynamic_array<BatchCastResult>&, int32_t, bool, int32_t, int32_t, bool) override {}
        void BatchSphereCastAny(RayPacketWithResults*, size_t, Collider* const*, size_t) override {}
        bool Raycast(const Vector3f&, const Vector3f& direction, int32_t layerMask, int32_t, RaycastHit&, float) override
        {
            masks.push_back(layerMask);
            directions.push_back(direction);
            return false;
        }
        void RaycastAll(const Vector3f&, const Vector3f&, int32_t, int32_t, dynamic_array<RaycastHit>&, float) override {}
        GameObject* GetHitGameObject(const RaycastHit&) override { return nullptr; }

        std::vector<int32_t> masks;
        std::vector<Vector3f> directions;
    };

    class CameraBindingsTest : public CameraTest
    {
    protected:
        CameraBindingsTest() { RegisterCameraBindings(); }

        static ScriptObject* Wrap(Object* object) { return ToScriptObject(Scripting::GetScriptingWrapper(object)); }

        Camera& TaggedCamera(bool enabled)
        {
            Camera& camera = AddCamera();
            camera.GetGameObject()->SetTag(kTarvoMainCameraTag);
            camera.SetEnabled(enabled);
            return camera;
        }

        ScriptObject* Raycast(Camera& camera, const Ray& ray, float distance, int32_t mask)
        {
            Ray copy = ray;
            return CallInternal<ScriptObject*(ScriptObject*, Ray*, float, int32_t)>(kRaycast, Wrap(&camera), &copy, distance, mask);
        }
    };

    TEST_F(CameraBindingsTest, MainIsTheFirstEnabledTaggedCamera)
    {
        EXPECT_EQ(CallInternal<ScriptObject*()>(kGetMain), nullptr);
        AddCamera();
        TaggedCamera(false);
        EXPECT_EQ(CallInternal<ScriptObject*()>(kGetMain), nullptr);
        Camera& first = TaggedCamera(true);
        TaggedCamera(true);
        EXPECT_EQ(CallInternal<ScriptObject*()>(kGetMain), Wrap(&first));
    }

    TEST_F(CameraBindingsTest, GetAllCamerasFillsAnArrayOfTheCountAndRefusesShortOrNullOnes)
    {
        // The off-screen camera has the lowest depth; it still comes last.
        RenderTexture* target = static_cast<RenderTexture*>(Object::Produce(RenderTexture::GetStaticTypeRecord(), 0, kMemBaseObject, kCreateObjectDefault));
        Camera& offscreen = AddCamera(-5.0f);
        offscreen.SetTargetTexture(target);
        offscreen.SetEnabled(false);
        offscreen.SetEnabled(true);
        AddCamera(2.0f);
        AddCamera(-1.0f);
        ASSERT_EQ(Resolve(GetRenderManager().GetOffscreenCameras()), std::vector<Camera*>{ &offscreen });
        // Cameras other tests left registered count too.
        std::vector<Camera*> expected = Resolve(GetRenderManager().GetOnscreenCameras());
        for (Camera* camera : Resolve(GetRenderManager().GetOffscreenCameras()))
            expected.push_back(camera);
        const int32_t count = CallInternal<int32_t()>("TarvoEngine.Camera::get_allCamerasCount()");
        ASSERT_EQ(count, static_cast<int32_t>(expected.size()));
        ASSERT_GE(count, 2);

        Ref<Array<Ref<ScriptObject>>> exact = Array<Ref<ScriptObject>>::New(count);
        EXPECT_EQ(CallInternal<int32_t(ScriptObject*)>(kGetAll, exact.GetObject()), count);
        for (int32_t i = 0; i < count; ++i)
            EXPECT_EQ((*exact)[i].GetObject(), Wrap(expected[static_cast<size_t>(i)])) << i;

        Ref<Array<Ref<ScriptObject>>> shortArray = Array<Ref<ScriptObject>>::New(count - 1);
        EXPECT_EQ(RaisedBy([&] { CallInternal<int32_t(ScriptObject*)>(kGetAll, shortArray.GetObject()); }),
            "System.ArgumentException: Passed in array to fill with cameras is to small to hold the number of cameras. Use "
            "Camera.allCamerasCount to get the needed size.");
        EXPECT_EQ((*shortArray)[0].GetObject(), nullptr);
        EXPECT_EQ(RaisedBy([&] { CallInternal<int32_t(ScriptObject*)>(kGetAll, nullptr); }), "System.NullReferenceException: (null)");
        offscreen.SetTargetTexture(nullptr);
        DestroySingleObject(target);
    }

    TEST_F(CameraBindingsTest, RaycastGuardsAndItsMaskComeFromTheCamera)
    {
        IRaycast* const installed = GetIRaycast();
        TarvoRecordingRaycast physics;
        SetIRaycast(&physics);
        Camera& camera = AddCamera();
        CallInternal<void(ScriptObject*, int32_t)>(kSetCullingMask, Wrap(&camera), 0x0F);
        const Ray forward{ Vector3f(0.0f, 0.0f, 0.0f), Vector3f(0.0f, 0.0f, 4.0f) };

        struct Case
        {
            const char* rule;
            Ray ray;
            float distance;
            size_t queries;
        };
        const Case cases[] = {
            { "distance below epsilon", forward, 0.0f, 0 },
            { "zero direction", Ray{ Vector3f(0.0f, 0.0f, 0.0f), Vector3f(0.0f, 0.0f, 0.0f) }, 10.0f, 0 },
            { "a cast", forward, 10.0f, 1 },
        };
        for (const Case& c : cases)
        {
            physics.masks.clear();
            EXPECT_EQ(Raycast(camera, c.ray, c.distance, -1), nullptr) << c.rule;
            ASSERT_EQ(physics.masks.size(), c.queries) << c.rule;
        }
        // The passed mask (every layer) takes no part; layer 2 never does.
        EXPECT_EQ(physics.masks[0], 0x0B);
        EXPECT_FLOAT_EQ(physics.directions[0].z, 1.0f);
        SetIRaycast(nullptr);
        EXPECT_EQ(Raycast(camera, forward, 10.0f, -1), nullptr);
        SetIRaycast(installed);
    }

    TEST_F(CameraBindingsTest, ScreenPointToRayIgnoresDepth)
    {
        Camera& camera = AddCamera();
        Ray rays[2] = {};
        const float depths[2] = { 0.0f, 100.0f };
        for (int32_t i = 0; i < 2; ++i)
        {
            Vector3f point(200.0f, 120.0f, depths[i]);
            CallInternal<void(ScriptObject*, Vector3f*, Ray*)>(kScreenRay, Wrap(&camera), &point, &rays[i]);
        }
        EXPECT_EQ(rays[0].origin, rays[1].origin);
        EXPECT_EQ(rays[0].direction, rays[1].direction);
    }

    TEST_F(CameraBindingsTest, PixelRectOnAnEmptyTargetStoresAZeroRectangle)
    {
        Camera& camera = AddCamera();
        m_Screen.width = 0;
        Rectf pixels(10.0f, 20.0f, 100.0f, 50.0f);
        CallInternal<void(ScriptObject*, Rectf*)>(kSetPixelRect, Wrap(&camera), &pixels);
        EXPECT_EQ(camera.GetNormalizedViewportRect(), Rectf());
    }

    TEST_F(CameraBindingsTest, WrappersAndReceiversFollowTheSharedRules)
    {
        // An unregistered name raises on every call, naming the full call.
        for (int32_t attempt = 0; attempt < 2; ++attempt)
            EXPECT_EQ(RaisedBy([] { CallInternal<float(ScriptObject*)>("TarvoEngine.Camera::get_tarvoMissing()", nullptr); }),
                "System.MissingMethodException: TarvoEngine.Camera::get_tarvoMissing()")
                << attempt;

        Camera& camera = AddCamera();
        camera.SetCullingMask(0x3u);
        ScriptObject* wrapper = Wrap(&camera);
        DestroyObjectImmediate(&camera);
        EXPECT_EQ(RaisedBy([&] { CallInternal<void(ScriptObject*, int32_t)>(kSetCullingMask, wrapper, 0x7); }), "System.NullReferenceException: ");
        EXPECT_EQ(RaisedBy([] { CallInternal<void(ScriptObject*, int32_t)>(kSetCullingMask, nullptr, 0x7); }), "System.NullReferenceException: ");
    }

    // A GUI element measured without a camera takes the whole screen as its
    // viewport; with one, the camera's pixels.
    TEST_F(CameraBindingsTest, AGUIElementWithoutACameraIsMeasuredOnTheWholeScreen)
    {
        RegisterLegacyGUIBindings();
        constexpr const char* kScreenRect = "TarvoEngine.GUIElement::INTERNAL_CALL_GetScreenRect(TarvoEngine.GUIElement,TarvoEngine.Camera,TarvoEngine.Rect&)";
        GameObject* gameObject = CreateGameObject("Element", { "Transform", "GUITexture" });
        gameObject->FindTransform()->SetPosition(Vector3f(0.5f, 0.5f, 0.0f));
        gameObject->FindTransform()->SetLocalScale(Vector3f(0.0f, 0.0f, 0.0f));
        GUIElement* element = static_cast<GUIElement*>(gameObject->FindComponentOfType(GUITexture::GetStaticTypeRecord()));
        static_cast<GUITexture*>(element)->SetPixelInset(Rectf(-16.0f, -16.0f, 32.0f, 32.0f));
        Rectf rect;
        CallInternal<void(ScriptObject*, ScriptObject*, Rectf*)>(kScreenRect, Wrap(element), nullptr, &rect);
        EXPECT_EQ(Rectf(1136.0f / 2 - 16.0f, 640.0f / 2 - 16.0f, 32.0f, 32.0f), rect);
        Camera& camera = AddCamera();
        camera.SetNormalizedViewportRect(Rectf(0.0f, 0.0f, 0.5f, 0.5f));
        CallInternal<void(ScriptObject*, ScriptObject*, Rectf*)>(kScreenRect, Wrap(element), Wrap(&camera), &rect);
        EXPECT_EQ(Rectf(1136.0f / 4 - 16.0f, 640.0f / 4 - 16.0f, 32.0f, 32.0f), rect);
        DestroyObjectImmediate(gameObject);
    }

    TEST_F(CameraBindingsTest, AGUITextureGivenANullTextureHasNone)
    {
        RegisterLegacyGUIBindings();
        constexpr const char* kSetTexture = "TarvoEngine.GUITexture::set_texture(TarvoEngine.Texture)";
        GameObject* gameObject = CreateGameObject("Element", { "Transform", "GUITexture" });
        GUITexture* element = static_cast<GUITexture*>(gameObject->FindComponentOfType(GUITexture::GetStaticTypeRecord()));
        RenderTexture* texture = static_cast<RenderTexture*>(Object::Produce(RenderTexture::GetStaticTypeRecord(), 0, kMemBaseObject, kCreateObjectDefault));
        CallInternal<void(ScriptObject*, ScriptObject*)>(kSetTexture, Wrap(element), Wrap(texture));
        EXPECT_EQ(texture, element->GetTexture());
        CallInternal<void(ScriptObject*, ScriptObject*)>(kSetTexture, Wrap(element), nullptr);
        EXPECT_EQ(nullptr, element->GetTexture());
        DestroyObjectImmediate(gameObject);
        DestroySingleObject(texture);
    }
}
