// The controller join demo on the frame fixture: scripted controllers, the
// kit advanced by the player loop, and cube prefabs with a mesh renderer.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>
#include "Platform/InputKit/InputKitTestSupport.h"
#include "Runtime/GfxDevice/GfxDeviceModule.h"
#include "Runtime/Player/Input/InputTestSupport.h"
#include "Runtime/Scripting/Bindings/BindingConversions.h"
#include "Runtime/Shaders/Materials/Material.h"
#include "Scripts/Engine/Objects/ObjectGenerics.h"
#include "Scripts/Engine/Time/Time.h"
#include "Scripts/Engine/Transform.h"
#include "Scripts/Game/Demo/DemoActionsJoin.h"
#include "Scripts/Game/Demo/DemoDeviceJoin.h"
#include "Scripts/Kits/Input/InputManager.h"
#include "Tests/Support/GameFrameFixture.h"

// The cubes' materials: the shader and material classes must be known
// before the shared start-up builds the class table.
void RegisterGraphicsForTests() { RegisterGfxDeviceModuleCallbacks(); }

namespace
{
    using namespace TarvoGame;
    namespace TE = TarvoEngine;

    // The expected positions are written out again here instead of taken from
    // MakeDemoFreePositions, so a change of order there fails the tests.
    const TE::Vector3 kPositions[] = { TE::Vector3(-1, 1, -10), TE::Vector3(1, 1, -10), TE::Vector3(-1, -1, -10), TE::Vector3(1, -1, -10) };

    // Each test gets its own scripted controllers through m_Kit. Tests change them through Source
    // and then run frames, so that the kit and the components see the new state.
    class DemoJoinTest : public GameTests::GameFrameTest
    {
    protected:
        // A cube prefab: a mesh renderer and the cube component T.
        template<class T>
        Ref<TE::GameObject> MakePrefab()
        {
            // The prefab is an ordinary live object: the colour test uses it directly as its cube,
            // and in the join tests it stays in the scene beside its instances.
            Ref<TE::GameObject> prefab = MakeGameObject("Cube");
            // A material made natively, so that the cube has one to colour.
            const Ref<TE::Material> material = Cast<TE::Material>(Ref<ScriptObject>::FromObject(Bindings::WrapperOf(::Material::CreateMaterial(nullptr, 0))));
            prefab->AddComponent<TE::MeshRenderer>()->set_sharedMaterial(material);
            prefab->AddComponent<T>();
            return prefab;
        }

        // Looks the script-side device up by serial, so it can be compared with the device a
        // player or an action set holds.
        Ref<InputKit::InputDevice> Wrapper(InputKitDevice& device) { return InputKit::InputDevice::ForSerial(device.GetSerial()); }

        // Presses and releases a button over two frames.
        void Tap(InputKitDevice& pad, int32_t control)
        {
            // Each state needs a frame of its own: the press is seen as a change from the frame
            // before, and the release lets the next tap count as a new press.
            Source().SetButton(pad, control, true);
            RunFrames(1);
            Source().SetButton(pad, control, false);
            RunFrames(1);
        }

        // The players go with the test, destroyed as the engine destroys them.
        template<class Cube>
        void DestroyPlayers(const Ref<List<Ref<Cube>>>& players)
        {
            // Destroys only the game objects and leaves the list itself unchanged, so it can be
            // walked safely while doing so.
            for (Ref<Cube> player : players)
                TE::Object::DestroyImmediate(player->get_gameObject());
        }

        ScriptableDeviceSource& Source() { return m_Kit.Source(); }

    private:
        ScopedInputKit m_Kit;
    };

    // Exact channels, so a failure shows the colour.
    std::string Channels(const TE::Color& colour)
    {
        return std::to_string(colour.r) + " " + std::to_string(colour.g) + " " + std::to_string(colour.b) + " " + std::to_string(colour.a);
    }


    void ExpectPosition(const TE::Vector3& expected, const TE::Vector3& actual)
    {
        // Exact comparison is right here, since the positions are small whole numbers that are
        // passed on without arithmetic.
        EXPECT_EQ(expected.x, actual.x);
        EXPECT_EQ(expected.y, actual.y);
        EXPECT_EQ(expected.z, actual.z);
    }

    // Follows five controllers through joining, the limit, two departures and a late join into a
    // freed position.
    TEST_F(DemoJoinTest, ControllersJoinAtTheFreePositionsUpToFourAndADetachedOneFreesItsPositionFirst)
    {
        Ref<DemoDeviceJoin> join = MakeComponent<DemoDeviceJoin>("Join");
        join->playerPrefab = MakePrefab<DemoCube>();
        // One more controller than there are places, so the last one meets the limit.
        InputKitDevice* pads[5];
        for (int32_t i = 0; i < 5; ++i)
            pads[i] = &Source().AddController("pad");
        RunFrames(1);

        for (int32_t i = 0; i < 5; ++i)
        {
            SCOPED_TRACE(i);
            // Pads 0 to 3 join with the first to the fourth action button, which covers each of
            // them; pad 4 wraps round to the first. This relies on the four control ids being
            // consecutive.
            Tap(*pads[i], kInputControlAction1 + i % 4);
            // The expected count runs 1, 2, 3, 4 and then stays at 4 for the fifth pad.
            ASSERT_EQ(std::min(i + 1, 4), join->players->get_Count()) << "at most four";
        }
        for (int32_t i = 0; i < 4; ++i)
        {
            EXPECT_EQ(Wrapper(*pads[i]), join->players->get_Item(i)->device);
            ExpectPosition(kPositions[i], join->players->get_Item(i)->get_transform()->get_position());
        }
        // Pad 0 joined with the first button, so this shows that another button does not let it
        // join again.
        Tap(*pads[0], kInputControlAction2);
        EXPECT_EQ(4, join->players->get_Count()) << "a used device joins once";

        // Kept in a local, because the list drops this player once its pad is removed.
        Ref<DemoCube> third = join->players->get_Item(2);
        // Pad 2 goes first and pad 0 second. Each puts its position at the front, so the free list
        // becomes position 2, then positions 0 and 2. No frame runs before the checks: the detach
        // handler has acted by the time Remove returns.
        Source().Remove(*pads[2]);
        Source().Remove(*pads[0]);
        EXPECT_EQ(2, join->players->get_Count());
        ASSERT_EQ(2, join->freePositions->get_Count());
        ExpectPosition(kPositions[0], join->freePositions->get_Item(0));
        ExpectPosition(kPositions[2], join->freePositions->get_Item(1));
        EXPECT_TRUE(third->device.IsNull());
        // The destruction is deferred, so a frame has to pass before the reference to the cube
        // tests false.
        RunFrames(1);
        EXPECT_FALSE(third) << "its game object is destroyed";

        // Pad 4, turned away before, now finds room. It is added behind the players of pads 1 and
        // 3, hence index 2, and takes position 0 from the front of the free list.
        Tap(*pads[4], kInputControlAction4);
        ASSERT_EQ(3, join->players->get_Count());
        ExpectPosition(kPositions[0], join->players->get_Item(2)->get_transform()->get_position());
        DestroyPlayers(join->players);
    }

    // Checks the cube alone, without a join component: first the colours, then the turning about
    // each axis.
    TEST_F(DemoJoinTest, ACubeTakesItsButtonsColourAndTurnsWithItsLeftStick)
    {
        Ref<DemoCube> cube = MakePrefab<DemoCube>()->GetComponent<DemoCube>();
        // Runs the cube's Start and a first Update without a device.
        RunFrames(1);
        EXPECT_EQ(Channels(TE::Color(1, 1, 1, 0.2f)), Channels(cube->CurrentColour())) << "no device";

        InputKitDevice& pad = Source().AddController("pad");
        cube->device = Wrapper(pad);
        struct Case
        {
            std::vector<int32_t> held;
            TE::Color colour;
        };
        // The cases with two buttons check the priority: first and second give green, second and
        // fourth give red.
        const Case cases[] = {
            { {}, TE::Color::get_white() },
            { { kInputControlAction1, kInputControlAction2 }, TE::Color::get_green() },
            { { kInputControlAction2, kInputControlAction4 }, TE::Color::get_red() },
            { { kInputControlAction3 }, TE::Color::get_blue() },
            { { kInputControlAction4 }, TE::Color::get_yellow() },
        };
        for (const Case& c : cases)
        {
            // Sets all four buttons for each case, so those held in the case before are released.
            for (int32_t id = kInputControlAction1; id <= kInputControlAction4; ++id)
                Source().SetButton(pad, id, std::find(c.held.begin(), c.held.end(), id) != c.held.end());
            RunFrames(1);
            EXPECT_EQ(Channels(c.colour), Channels(cube->CurrentColour())) << c.held.size() << " held";
        }

        Ref<TE::Transform> transform = cube->get_transform();
        // Only one stick axis is non-zero in each case, so the expected turn is a single rotation
        // about one world axis.
        for (const TE::Vector2 stick : { TE::Vector2(0.5f, 0), TE::Vector2(0, -0.25f) })
        {
            const TE::Quaternion before = transform->get_rotation();
            Source().SetStick(pad, kInputKitLeftStick, Vector2f(stick.x, stick.y));
            RunFrames(1);
            // Read after the frame has run, so it is the same frame time that the cube's Update
            // used.
            const float step = 500.0f * TE::Time::get_deltaTime();
            const TE::Vector3 axis = stick.x != 0 ? TE::Vector3::get_down() : TE::Vector3::get_right();
            const float angle = step * (stick.x != 0 ? stick.x : stick.y);
            // The new turn multiplies from the left because it is about a world axis; on the right
            // it would be about the cube's own axis.
            const TE::Quaternion expected = TE::Quaternion::AngleAxis(angle, axis) * before;
            // A quaternion and its negative stand for the same rotation, hence the absolute value.
            // A result near 1 means equal rotations, with a little room for rounding.
            EXPECT_GT(std::fabs(TE::Quaternion::Dot(expected, transform->get_rotation())), 0.99999f) << stick.x << ", " << stick.y;
            Source().SetStick(pad, kInputKitLeftStick, Vector2f());
            RunFrames(1);
        }
    }

    // Runs the action-set version with one keyboard player and one controller player, then removes
    // the controller and finally the join component itself.
    TEST_F(DemoJoinTest, TheKeyboardSharesItsListenerAndEachControllerPlayerHasItsOwnSetUntilItGoes)
    {
        ScopedInputManager input;
        // The key that the keyboard set binds to the green action.
        constexpr int32_t kKeyA = 97;
        Ref<DemoActionsJoin> join = MakeComponent<DemoActionsJoin>("Join");
        join->playerPrefab = MakePrefab<DemoActionsCube>();
        RunFrames(1);
        ASSERT_TRUE(join->keyboardListener);

        // Two presses with a release between them: the first joins and the second must not add
        // another player. The key stays down after the second, so the green check below sees it
        // held.
        input->SetKeyState(kKeyA, true);
        RunFrames(1);
        input->SetKeyState(kKeyA, false);
        RunFrames(1);
        input->SetKeyState(kKeyA, true);
        RunFrames(1);
        ASSERT_EQ(1, join->players->get_Count()) << "one keyboard player";
        Ref<DemoActionsCube> keyboardPlayer = join->players->get_Item(0);
        // The keyboard player uses the listener itself rather than a set of its own.
        EXPECT_EQ(join->keyboardListener, keyboardPlayer->actions);
        EXPECT_EQ(Channels(TE::Color::get_green()), Channels(keyboardPlayer->CurrentColour()));
        input->SetKeyState(kKeyA, false);

        InputKitDevice& pad = Source().AddController("pad");
        InputKitDevice& other = Source().AddController("other");
        // The first tap joins and the second, with another button, must not.
        Tap(pad, kInputControlAction3);
        Tap(pad, kInputControlAction1);
        ASSERT_EQ(2, join->players->get_Count()) << "a controller joins once";
        Ref<DemoActionsCube> padPlayer = join->players->get_Item(1);
        Ref<DemoPlayerActions> padActions = padPlayer->actions;
        // Unlike the keyboard player, a controller player has a set separate from the listener,
        // tied to its own device.
        EXPECT_NE(join->joystickListener, padActions);
        EXPECT_EQ(Wrapper(pad), padActions->get_Device());
        // The keyboard player already took position 0.
        ExpectPosition(kPositions[1], padPlayer->get_transform()->get_position());
        Source().SetButton(pad, kInputControlAction2, true);
        RunFrames(1);
        EXPECT_EQ(Channels(TE::Color::get_red()), Channels(padPlayer->CurrentColour()));

        Source().Remove(pad);
        EXPECT_EQ(1, join->players->get_Count());
        EXPECT_TRUE(padActions->get_IsDestroyed()) << "its set goes with the player";
        ExpectPosition(kPositions[1], join->freePositions->get_Item(0));

        // Both are held in locals so they can still be examined after the join component is
        // destroyed.
        Ref<DemoPlayerActions> keyboardListener = join->keyboardListener;
        Ref<DemoPlayerActions> joystickListener = join->joystickListener;
        TE::Object::DestroyImmediate(join);
        EXPECT_TRUE(keyboardListener->get_IsDestroyed());
        EXPECT_TRUE(joystickListener->get_IsDestroyed());
        // Unsubscribed: a later detach reaches no ended component.
        Source().Remove(other);
        EXPECT_EQ(1, join->players->get_Count());
        // The keyboard player outlives the join component, so the test destroys its object itself.
        TE::Object::DestroyImmediate(keyboardPlayer->get_gameObject());
    }
}
