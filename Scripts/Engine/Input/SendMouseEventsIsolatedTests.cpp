// The mouse-event sender over cameras, raycasts and GUI layers that the test
// scripts: the camera natives are test doubles registered under their real
// names, which no other test of this process may register.
#include <gtest/gtest.h>
#include <cmath>
#include <limits>
#include <string>
#include <vector>
#include "Platform/ScriptRuntime/InternalCalls/InternalCalls.h"
#include "Platform/ScriptRuntime/ScriptConstruction.h"
#include "Runtime/Player/Input/InputTestSupport.h"
#include "Runtime/Player/Input/KeyNames.h"
#include "Scripts/Engine/Input/SendMouseEvents.h"
#include "Scripts/Engine/Objects/ObjectApiTestSupport.h"

namespace
{
    using namespace ObjectApiTests;
    using TarvoEngine::Camera;
    using TarvoEngine::SendMouseEvents;

    // The image name that ties MouseRecorder's class declaration to its registration in
    // InstallDoubles, so both must use this constant.
    constexpr const char* kMouseImage = "MouseEventTests.dll";

    // Records "<game object>.<message>" for every mouse message.
    class MouseRecorder : public TarvoEngine::MonoBehaviour
    {
        TARVO_CLASS_NAMED(MouseRecorder, TarvoEngine::MonoBehaviour, "MouseRecorder", "Game", kMouseImage)
    public:
        // The name is read when the message arrives, so the receiver must still be alive then.
        // OnMouseEnter on the object named A appends "A.Enter" to the shared Calls() list.
        void Record(const char* message) { Calls().push_back(std::string(get_name()->ToUTF8().c_str()) + "." + message); }
        // Each handler here is also listed in InstallDoubles' registration; a new one belongs in
        // both places.
        void OnMouseEnter() { Record("Enter"); }
        void OnMouseOver() { Record("Over"); }
        void OnMouseExit() { Record("Exit"); }
        void OnMouseDown() { Record("Down"); }
        void OnMouseUp() { Record("Up"); }
        void OnMouseUpAsButton() { Record("UpAsButton"); }
        void OnMouseDrag() { Record("Drag"); }
    };

    // What one scripted camera answers.
    struct CameraSetup
    {
        // Covers the pointer positions the tests use, (50, 50) and (60, 50), and leaves out the
        // (-1, -1) of SetUp's reset frame.
        Rectf pixelRect = Rectf(0.0f, 0.0f, 100.0f, 100.0f);
        // All bits set in both masks, so a default camera excludes no layer.
        int32_t eventMask = -1;
        int32_t cullingMask = -1;
        // Near 1 and far 11 leave a depth of 10, which the ray test divides by the direction's z.
        float nearClip = 1.0f;
        float farClip = 11.0f;
        // 3 is the value the case table calls depth-only: a camera with it that hits nothing keeps
        // an earlier camera's hit, while 1 and 2 clear it.
        int32_t clearFlags = 3;
        bool rendersToTexture = false;
        // Deliberately not of unit length: z = 0.5 turns a depth of 10 into a ray distance of 20.
        Vector3f rayDirection = Vector3f(0.0f, 0.0f, 0.5f);
        // Returned whatever the ray is; null means the cast hits nothing.
        GameObject* hit3D = nullptr;
        GameObject* hit2D = nullptr;
        // guiHit matters only with hasGUILayer set, because without it ComponentFastPath hands out
        // no layer to test.
        bool hasGUILayer = false;
        GameObject* guiHit = nullptr;
    };

    // The length of both script arrays below; AddCamera refuses an index that would not fit.
    constexpr int32_t kMaxCameras = 4;

    // The script objects of the test cameras and their GUI layers, by index.
    StaticRef<Array<Ref<Camera>>> s_CameraObjects;
    // Slots are overwritten by AddCamera but not emptied between tests, so the size of s_Cameras
    // alone says which of them count.
    StaticRef<Array<Ref<TarvoEngine::GUILayer>>> s_LayerObjects;

    // Holds an index and no Ref: the script objects stay in the two static arrays, and the vector
    // of these records carries no script reference. The index must equal the record's position in
    // s_Cameras.
    struct TestCamera
    {
        CameraSetup setup;
        int32_t index;

        Ref<Camera> Script() const { return s_CameraObjects->Get(index); }
        Ref<TarvoEngine::GUILayer> Layer() const { return s_LayerObjects->Get(index); }
    };

    // What the sender passed to one 3D raycast, kept so a test can check the computed distance and
    // mask afterwards.
    struct RaycastRecord
    {
        float distance;
        int32_t mask;
    };

    std::vector<TestCamera> s_Cameras;
    std::vector<RaycastRecord> s_Raycasts;
    // Arrays the sender passed to GetAllCameras, in call order. They are only compared by address,
    // to see whether the sender reused one.
    std::vector<ScriptObject*> s_FilledArrays;
    // Every wrapper made for the test keeps a component of this one.
    Tarvo::Component* s_AnyComponent = nullptr;

    // Leads from the script object a double receives to that camera's setup. An unknown camera is
    // a non-fatal failure: the frame runs on with the first camera's answers, which presumes the
    // list is not empty.
    TestCamera& Find(ScriptObject* camera)
    {
        for (TestCamera& c : s_Cameras)
            if (c.Script().GetObject() == camera)
                return c;
        ADD_FAILURE() << "not a test camera";
        return s_Cameras.front();
    }

    // Null stays null, which is how a raycast double reports that nothing was hit.
    ScriptObject* WrapperOf(GameObject* gameObject) { return gameObject != nullptr ? ToScriptObject(Scripting::GetScriptingWrapper(gameObject)) : nullptr; }

    int32_t AllCamerasCount() { return static_cast<int32_t>(s_Cameras.size()); }

    // Fills the caller's array from index 0 in the order of the AddCamera calls. That order is
    // what "later camera" means in the case table. The array needs room for AllCamerasCount()
    // entries.
    int32_t GetAllCameras(ScriptObject* array)
    {
        s_FilledArrays.push_back(array);
        Ref<Array<Ref<Camera>>> cameras = Ref<Array<Ref<Camera>>>::FromObject(array);
        for (size_t i = 0; i < s_Cameras.size(); ++i)
            cameras->Set(static_cast<int64_t>(i), s_Cameras[i].Script());
        return AllCamerasCount();
    }

    ScriptObject* TargetTexture(ScriptObject* camera)
    {
        // Any live engine object stands for the render texture.
        return Find(camera).setup.rendersToTexture ? ToScriptObject(Scripting::GetScriptingWrapper(s_AnyComponent)) : nullptr;
    }

    void PixelRect(ScriptObject* camera, Rectf* rect) { *rect = Find(camera).setup.pixelRect; }
    int32_t EventMask(ScriptObject* camera) { return Find(camera).setup.eventMask; }
    int32_t CullingMask(ScriptObject* camera) { return Find(camera).setup.cullingMask; }
    float NearClip(ScriptObject* camera) { return Find(camera).setup.nearClip; }
    float FarClip(ScriptObject* camera) { return Find(camera).setup.farClip; }
    int32_t ClearFlags(ScriptObject* camera) { return Find(camera).setup.clearFlags; }

    // The direction is scripted rather than computed. As both raycast doubles ignore the ray, it
    // shows only in the distance the sender derives from it.
    void ScreenPointToRay(ScriptObject* camera, Vector3f* position, Ray* ray)
    {
        ray->origin = *position;
        ray->direction = Find(camera).setup.rayDirection;
    }

    // Logs before answering, so a cast that hits nothing leaves a record too and the records line
    // up with the frames of a one-camera test.
    ScriptObject* Raycast3D(ScriptObject* camera, Ray*, float distance, int32_t mask)
    {
        s_Raycasts.push_back({ distance, mask });
        return WrapperOf(Find(camera).setup.hit3D);
    }

    // Leaves no record, so s_Raycasts counts 3D casts alone.
    ScriptObject* Raycast2D(ScriptObject* camera, Ray*, float, int32_t) { return WrapperOf(Find(camera).setup.hit2D); }

    // The layer is matched by identity with the camera that owns it. A layer whose camera has no
    // guiHit falls through to null.
    ScriptObject* HitTest(ScriptObject* layer, Vector3f*)
    {
        for (TestCamera& c : s_Cameras)
            if (c.Layer().GetObject() == layer && c.setup.guiHit != nullptr)
            {
                // A GUI element whose engine object is a component of the hit.
                Ref<TarvoEngine::GUIElement> element = New<TarvoEngine::GUIElement>();
                element->nativePtr = reinterpret_cast<intptr_t>(c.setup.guiHit->FindTransform());
                return element.GetObject();
            }
        return nullptr;
    }

    // The engine's own function, saved before its registry entry is replaced; ComponentFastPath
    // forwards to it.
    InternalCallFunction s_ComponentFastPath = nullptr;

    // A test camera's GUI layer; every other receiver asks the engine.
    ScriptObject* ComponentFastPath(ScriptObject* self, ScriptObject* type, intptr_t secondWord)
    {
        // The requested type is not looked at: a test camera answers any component query with its
        // GUI layer or null.
        for (TestCamera& c : s_Cameras)
            if (c.Script().GetObject() == self)
            {
                ScriptObject* layer = c.setup.hasGUILayer ? c.Layer().GetObject() : nullptr;
                // The answer goes into the pointer-sized slot just before secondWord as well as
                // into the return value. Null is written too, so the slot does not keep an old
                // value when the camera has no layer.
                reinterpret_cast<ScriptObject**>(secondWord)[-1] = layer;
                return layer;
            }
        return reinterpret_cast<ScriptObject* (*)(ScriptObject*, ScriptObject*, intptr_t)>(s_ComponentFastPath)(self, type, secondWord);
    }

    // Deduces the signature from the double itself and resolves the entry with it, so a double's
    // parameter and return types must match those under which the call is registered.
    template<class R, class... A>
    void OverrideCall(const std::string& name, R (*function)(A...))
    {
        InternalCallEntry* entry = const_cast<InternalCallEntry*>(InternalCalls::Resolve(name.c_str(), InternalCallSignatureOf<R(A...)>()));
        entry->function = reinterpret_cast<InternalCallFunction>(function);
    }

    template<class R, class... A>
    void OverrideCameraCall(const char* member, R (*function)(A...))
    {
        OverrideCall(std::string("TarvoEngine.Camera::") + member, function);
    }

    // Runs its body once per process, in the first test's SetUp, through the initialiser of a
    // function-local static. Later tests find the doubles, the arrays and the MouseRecorder class
    // already in place.
    void InstallDoubles()
    {
        static const bool s_Done = [] {
            // The camera module binds the camera's and the GUI layer's members; the test
            // cameras' answers are this test's. The registry's entries are its
            // own records, rewritten once here before any script call
            // resolves them.
            OverrideCameraCall("get_allCamerasCount", &AllCamerasCount);
            OverrideCameraCall("GetAllCameras", &GetAllCameras);
            OverrideCameraCall("get_targetTexture", &TargetTexture);
            OverrideCameraCall("get_eventMask", &EventMask);
            OverrideCameraCall("get_cullingMask", &CullingMask);
            OverrideCameraCall("get_nearClipPlane", &NearClip);
            OverrideCameraCall("get_farClipPlane", &FarClip);
            OverrideCameraCall("get_clearFlags", &ClearFlags);
            OverrideCameraCall("INTERNAL_get_pixelRect", &PixelRect);
            OverrideCameraCall("INTERNAL_CALL_ScreenPointToRay", &ScreenPointToRay);
            OverrideCameraCall("INTERNAL_CALL_RaycastTry", &Raycast3D);
            OverrideCameraCall("INTERNAL_CALL_RaycastTry2D", &Raycast2D);
            OverrideCall("TarvoEngine.GUILayer::INTERNAL_CALL_HitTest", &HitTest);
            typedef ScriptObject* FastPath(ScriptObject*, ScriptObject*, intptr_t);
            InternalCallEntry* entry =
                const_cast<InternalCallEntry*>(InternalCalls::Resolve("TarvoEngine.Component::GetComponentFastPath", InternalCallSignatureOf<FastPath>()));
            // Must be read before the next line overwrites the entry. In the other order
            // ComponentFastPath would forward to itself without end for every receiver that is not
            // a test camera.
            s_ComponentFastPath = entry->function;
            entry->function = reinterpret_cast<InternalCallFunction>(&ComponentFastPath);

            // Both arrays must exist before the first AddCamera stores into them.
            s_CameraObjects = Array<Ref<Camera>>::New(kMaxCameras);
            s_LayerObjects = Array<Ref<TarvoEngine::GUILayer>>::New(kMaxCameras);
            ScriptRegistration r(kMouseImage);
            r.Class<MouseRecorder>("Game", "MouseRecorder")
                .TARVO_METHOD(MouseRecorder, OnMouseEnter)
                .TARVO_METHOD(MouseRecorder, OnMouseOver)
                .TARVO_METHOD(MouseRecorder, OnMouseExit)
                .TARVO_METHOD(MouseRecorder, OnMouseDown)
                .TARVO_METHOD(MouseRecorder, OnMouseUp)
                .TARVO_METHOD(MouseRecorder, OnMouseUpAsButton)
                .TARVO_METHOD(MouseRecorder, OnMouseDrag);
            MonoScript::CreateForClass(MouseRecorder::StaticClass());
            return r.GetErrorCount() == 0;
        }();
        // Checked outside the initialiser, so a failed registration shows in each test that runs
        // SetUp and not just in the first.
        EXPECT_TRUE(s_Done);
    }

    // Gives each test three fresh recorders. In the tests A and B serve as raycast hits and G as
    // the GUI hit, so the prefix of a message tells which path produced it.
    class SendMouseEventsTest : public ObjectApiTest
    {
    protected:
        void SetUp() override
        {
            ObjectApiTest::SetUp();
            // Has to come before the Target calls, because they attach MouseRecorder, whose class
            // is registered in here on the first run.
            InstallDoubles();
            s_Cameras.clear();
            s_Raycasts.clear();
            s_FilledArrays.clear();
            A = Target("A");
            B = Target("B");
            G = Target("G");
            // Renewed for each test, since the component belongs to this test's A.
            s_AnyComponent = A->FindTransform();
            // Forget what earlier tests left in the slots.
            Frame(-1.0f, -1.0f, false);
            // Drops whatever the reset frame sent, so a test's first expectation holds its own
            // messages only.
            Calls().clear();
        }

        void TearDown() override { s_Cameras.clear(); }

        GameObject* Target(const char* name)
        {
            GameObject* gameObject = MakeGameObject(name);
            AddBehaviour(*gameObject, MouseRecorder::StaticClass());
            return gameObject;
        }

        // Takes the next free index, so after s_Cameras.clear() numbering restarts at 0 and
        // earlier script objects are replaced. The setup is copied; a test that wants to change a
        // camera later must write to s_Cameras[i].setup.
        void AddCamera(const CameraSetup& setup)
        {
            const int32_t index = static_cast<int32_t>(s_Cameras.size());
            // Returns from AddCamera only; the calling test goes on without the camera.
            ASSERT_LT(index, kMaxCameras);
            Ref<Camera> camera = New<Camera>();
            Ref<TarvoEngine::GUILayer> layer = New<TarvoEngine::GUILayer>();
            // Alive by the null rule; no call reaches the engine object.
            camera->nativePtr = 1;
            layer->nativePtr = 1;
            s_CameraObjects->Set(index, camera);
            s_LayerObjects->Set(index, layer);
            s_Cameras.push_back({ setup, index });
        }

        // One frame: the pointer at (x, y), button 0 held or not.
        void Frame(float x, float y, bool held)
        {
            // Pointer and button are set before the sender runs, so a press and a move made in one
            // call are seen together.
            m_Input->SetMousePosition(Vector2f(x, y));
            m_Input->SetKeyState(kFirstMouseButtonKey, held);
            SendMouseEvents::DoSendMouseEvents(1);
            // Closes the frame after the sender has read it, so a button held over two calls
            // counts as one press: the drag test expects Down in the first and Drag in the second.
            m_Input->EndFrame();
        }

        // Empties the list as it returns it, so each expectation covers just the frames since the
        // last call.
        std::vector<std::string> TakeCalls()
        {
            std::vector<std::string> calls = Calls();
            Calls().clear();
            return calls;
        }

        ScopedInputManager m_Input;
        GameObject* A = nullptr;
        GameObject* B = nullptr;
        GameObject* G = nullptr;
    };

    typedef std::vector<std::string> Messages;

    // Frame by frame: arriving gives Enter and Over, pressing gives Down and Over, releasing gives
    // UpAsButton, Up and Over. The order within a frame is part of the expectation, with
    // UpAsButton ahead of Up.
    TEST_F(SendMouseEventsTest, APressAndReleaseOverOneObjectIsAClick)
    {
        CameraSetup camera;
        camera.hit3D = A;
        AddCamera(camera);
        Frame(50.0f, 50.0f, false);
        Frame(50.0f, 50.0f, true);
        Frame(50.0f, 50.0f, false);
        EXPECT_EQ((Messages{ "A.Enter", "A.Over", "A.Down", "A.Over", "A.UpAsButton", "A.Up", "A.Over" }), TakeCalls());
    }

    TEST_F(SendMouseEventsTest, ADragReportsToThePressedObjectWhereverThePointerGoes)
    {
        CameraSetup camera;
        camera.hit3D = A;
        AddCamera(camera);
        Frame(50.0f, 50.0f, true);
        // When press and arrival fall in one frame, Down comes before Enter.
        EXPECT_EQ((Messages{ "A.Down", "A.Enter", "A.Over" }), TakeCalls()) << "pressed on arrival";
        Frame(50.0f, 50.0f, true);
        EXPECT_EQ((Messages{ "A.Drag", "A.Over" }), TakeCalls());
        // Swapping the hit while the button is held splits the two roles: Drag stays with the
        // pressed A, while Exit, Enter and Over follow the pointer to B.
        s_Cameras[0].setup.hit3D = B;
        Frame(60.0f, 50.0f, true);
        EXPECT_EQ((Messages{ "A.Drag", "A.Exit", "B.Enter", "B.Over" }), TakeCalls());
        Frame(60.0f, 50.0f, false);
        // A gets Up although the pointer is over B, but no UpAsButton, because the object released
        // over is not the one pressed.
        EXPECT_EQ((Messages{ "A.Up", "B.Over" }), TakeCalls()) << "released elsewhere: no click";
    }

    // One row of the table: a label for the failure text, the cameras from first to last, and the
    // messages of a single frame.
    struct CameraOrderCase
    {
        const char* what;
        std::vector<CameraSetup> cameras;
        Messages expected;
    };

    // The default of 3 means that a Hitting(nullptr) camera leaves earlier hits alone unless
    // another value is given.
    CameraSetup Hitting(GameObject* hit, int32_t clearFlags = 3)
    {
        CameraSetup setup;
        setup.hit3D = hit;
        setup.clearFlags = clearFlags;
        return setup;
    }

    // Each row runs one frame with the button up. The GUI layer's hit and the raycast hit are held
    // apart, so a camera can clear or replace one and leave the other.
    TEST_F(SendMouseEventsTest, LaterCamerasDecideTheSlotsTheyTakePartIn)
    {
        // It would hit A, so silence can only come from the camera being skipped.
        CameraSetup renderTexture = Hitting(A);
        renderTexture.rendersToTexture = true;
        CameraSetup noEvents = Hitting(B);
        // B is set as the raycast hit, yet only G is expected: an event mask of 0 drops the cast
        // while the GUI layer is still asked.
        noEvents.eventMask = 0;
        noEvents.hasGUILayer = true;
        noEvents.guiHit = G;
        CameraSetup guiLayerHit;
        guiLayerHit.hasGUILayer = true;
        guiLayerHit.guiHit = G;
        CameraSetup edge = Hitting(A);
        // The rectangle spans 10 to 10 + 40 = 50 on both axes, which puts the pointer at (50, 50)
        // exactly on its far edge.
        edge.pixelRect = Rectf(10.0f, 10.0f, 40.0f, 40.0f);
        const CameraOrderCase cases[] = {
            { "the later of two hits", { Hitting(A), Hitting(B) }, { "B.Enter", "B.Over" } },
            { "a later solid-colour camera hitting nothing clears", { Hitting(A), Hitting(nullptr, 2) }, {} },
            { "a later sky-box camera hitting nothing clears", { Hitting(A), Hitting(nullptr, 1) }, {} },
            { "a later depth-only camera hitting nothing keeps", { Hitting(A), Hitting(nullptr, 3) }, { "A.Enter", "A.Over" } },
            { "a render-texture camera is skipped", { renderTexture }, {} },
            { "event mask 0: GUI slot only", { noEvents }, { "G.Enter", "G.Over" } },
            { "a camera without a GUI layer leaves the GUI slot", { guiLayerHit, Hitting(nullptr, 2) }, { "G.Enter", "G.Over" } },
            { "the pointer on the far edge is outside", { edge }, {} },
        };
        for (const CameraOrderCase& c : cases)
        {
            s_Cameras.clear();
            for (const CameraSetup& setup : c.cameras)
                AddCamera(setup);
            Frame(50.0f, 50.0f, false);
            EXPECT_EQ(c.expected, TakeCalls()) << c.what;
            // A frame without cameras empties the sender's slots. Otherwise a row that hits the
            // same object as the row before would get Over without Enter. The Exit messages this
            // frame causes are discarded below.
            s_Cameras.clear();
            Frame(50.0f, 50.0f, false);
            Calls().clear();
        }
    }

    TEST_F(SendMouseEventsTest, TheRayReachesFromNearToFarAlongItsDepthUnderBothMasks)
    {
        CameraSetup camera = Hitting(A);
        // The cast should use the bits common to both masks: 0x0F0F & 0x00FF = 0x000F.
        camera.cullingMask = 0x0F0F;
        camera.eventMask = 0x00FF;
        AddCamera(camera);
        // SetUp's reset frame may already have logged an array; clearing here makes index 0 belong
        // to this test's first frame.
        s_FilledArrays.clear();
        Frame(50.0f, 50.0f, false);
        // With z = 0 there is no depth to divide by, and the expected distance is infinity.
        s_Cameras[0].setup.rayDirection = Vector3f(1.0f, 0.0f, 0.0f);
        Frame(50.0f, 50.0f, false);
        // A negative z gives (11 - 1) / -0.25 = -40, of which the magnitude 40 is expected.
        s_Cameras[0].setup.rayDirection = Vector3f(0.0f, 0.0f, -0.25f);
        Frame(50.0f, 50.0f, false);
        ASSERT_EQ(3u, s_Raycasts.size());
        // Exact comparison works because 10, 0.5 and 0.25 and their quotients are exact in binary
        // floating point.
        EXPECT_EQ(20.0f, s_Raycasts[0].distance) << "(11 - 1) / 0.5";
        EXPECT_EQ(std::numeric_limits<float>::infinity(), s_Raycasts[1].distance) << "no depth";
        EXPECT_EQ(40.0f, s_Raycasts[2].distance) << "the magnitude";
        EXPECT_EQ(0x000F, s_Raycasts[0].mask);
        EXPECT_EQ(s_FilledArrays[0], s_FilledArrays[2]) << "the same camera count keeps the array";
        // Raises the count from 1 to 2; the next frame's array is the fourth logged, at index 3.
        AddCamera(Hitting(nullptr));
        Frame(50.0f, 50.0f, false);
        EXPECT_NE(s_FilledArrays[2], s_FilledArrays[3]) << "a new count makes a new one";
    }

    TEST_F(SendMouseEventsTest, AfterTheGUIUsedTheMouseNothingIsHitForOneCall)
    {
        CameraSetup camera = Hitting(A);
        camera.hasGUILayer = true;
        camera.guiHit = G;
        AddCamera(camera);
        Frame(50.0f, 50.0f, true);
        // Both slots report in the same frame, the GUI hit with its full set of messages before
        // the raycast hit.
        EXPECT_EQ((Messages{ "G.Down", "G.Enter", "G.Over", "A.Down", "A.Enter", "A.Over" }), TakeCalls());
        // Has to precede the frame it affects. That frame finds no hit, so both objects get Up for
        // the release and Exit for the lost hover, without UpAsButton.
        SendMouseEvents::SetMouseMoved();
        Frame(50.0f, 50.0f, false);
        EXPECT_EQ((Messages{ "G.Up", "G.Exit", "A.Up", "A.Exit" }), TakeCalls()) << "released over nothing: no click";
        Frame(50.0f, 50.0f, false);
        EXPECT_EQ((Messages{ "G.Enter", "G.Over", "A.Enter", "A.Over" }), TakeCalls()) << "the flag lasts one call";
    }

    TEST_F(SendMouseEventsTest, APressedObjectDestroyedBeforeTheReleaseHearsNothingMore)
    {
        CameraSetup camera = Hitting(A);
        AddCamera(camera);
        Frame(50.0f, 50.0f, true);
        TakeCalls();
        // The hit is moved to B before A is destroyed, since the raycast double would otherwise
        // wrap a destroyed object.
        s_Cameras[0].setup.hit3D = B;
        DestroyObjectImmediate(A);
        A = nullptr;
        Frame(60.0f, 50.0f, false);
        // A was both pressed and hovered, so a live A would have received Up and Exit here.
        EXPECT_EQ((Messages{ "B.Enter", "B.Over" }), TakeCalls());
    }
}
