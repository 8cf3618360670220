// The object services from script code: messages, delayed invokes,
// destruction, finding every object of a type and ScriptableObjects.
#include "Runtime/Mono/ScriptingArrays.h"
#include "Runtime/Objects/BaseClasses/ObjectDestruction.h"
#include "Runtime/Scripting/ObjectServices.h"
#include "Runtime/Scripting/ScriptMessages.h"
#include "Scripts/Engine/Objects/ObjectApiTestSupport.h"
#include "Scripts/Engine/TarvoException.h"

namespace ObjectServicesTests
{
    using namespace ObjectApiTests;
    // Holds an expected call log. Comparing the complete list checks the count and the order of
    // the calls as well as their names.
    typedef std::vector<std::string> Names;

    // Turret, Demolisher and Shield append to the shared Calls() log when their Ping runs. The log
    // is cleared between the stages, since each comparison is against everything recorded so far.
    TEST_F(ObjectApiTest, MessagesReachActiveBehavioursUntilTheirGameObjectIsGone)
    {
        // Created inactive by the last argument. The Turret does have a Ping, as the next stage
        // shows, so the false result comes from the inactive object and not from a missing
        // receiver.
        GameObject* inactive = MakeGameObject("Inactive", nullptr, false);
        AddBehaviour(*inactive, Turret::StaticClass());
        EXPECT_FALSE(Scripting::SendMessage(*inactive, "Ping", nullptr));

        // Delivery follows the order in which the behaviours are added. The Demolisher's Ping
        // takes the game object away in the middle of the send, so the Shield has to be added last
        // to show that delivery ends there. The send still returns true.
        GameObject* doomed = MakeGameObject("Doomed");
        AddBehaviour(*doomed, Turret::StaticClass());
        AddBehaviour(*doomed, Demolisher::StaticClass());
        AddBehaviour(*doomed, Shield::StaticClass());
        EXPECT_TRUE(Scripting::SendMessage(*doomed, "Ping", nullptr));
        EXPECT_EQ((Names{ "Turret.Ping", "Demolisher.Ping" }), Calls()) << "the Shield after the Demolisher hears nothing";

        Calls().clear();
        GameObject* parent = MakeGameObject("Parent");
        GameObject* child = MakeGameObject("Child", parent);
        AddBehaviour(*parent, Turret::StaticClass());
        AddBehaviour(*child, Shield::StaticClass());
        // The broadcast runs from the parent down and gives Turret, Shield. The upward send below
        // starts at the child and gives Shield, Turret. Together they make the four names
        // expected, the second pair mirroring the first.
        WrapperOf<TE::GameObject>(parent)->BroadcastMessage(Text("Ping"), nullptr, SendMessageOptions::DontRequireReceiver);
        WrapperOf<TE::Component>(child->GetComponentAt(0))->SendMessageUpwards(Text("Ping"));
        EXPECT_EQ((Names{ "Turret.Ping", "Shield.Ping", "Shield.Ping", "Turret.Ping" }), Calls());

        Calls().clear();
        // The setter returns the old value, which is kept so that it can be put back after the
        // check.
        const int32_t previous = SetDisableImmediateDestruction(kAwakeFromLoadInProgress);
        {
            LogCapture log;
            WrapperOf<TE::GameObject>(parent)->SendMessage(Text("Ping"));
            EXPECT_TRUE(log.ExpectMessage("SendMessage cannot be called during Awake, CheckConsistency, or OnValidate.", kLogTypeWarning));
        }
        // The flag outlives this call, so leaving it set would affect whatever runs next. The
        // check above is an EXPECT, which carries on to this line after a mismatch, where an
        // ASSERT would return early.
        SetDisableImmediateDestruction(previous);
        EXPECT_EQ((Names{ "Turret.Ping" }), Calls()) << "the warning does not stop the call";
    }

    TEST_F(ObjectApiTest, InvokesRunOnceOrRepeatAndCancelByName)
    {
        GameObject* gameObject = MakeGameObject("Invoker");
        Ref<Turret> turret = WrapperOf<Turret>(AddBehaviour(*gameObject, Turret::StaticClass()));
        // The limit itself is refused, not just values below it, and so is a negative rate. Zero
        // is the exception: it is accepted further down and means a single run.
        for (float rate : { 0.00001f, -1.0f })
            EXPECT_EQ("Invoke repeat rate has to be larger than 0.00001F)",
                RaisedMessage<TE::TarvoException>([&] { turret->InvokeRepeating(Text("Tick"), 0.0f, rate); }))
                << rate;
        // The refused calls must not have queued anything before raising.
        EXPECT_FALSE(turret->IsInvoking());

        turret->Invoke(Text("Tick"), 0.0f);
        // Both calls are due at once and run in the order they were queued. Three frames are run
        // so that a Tock that wrongly repeated would show up as extra entries in the log.
        turret->InvokeRepeating(Text("Tock"), 0.0f, 0.0f);
        EXPECT_TRUE(turret->IsInvoking(Text("Tick")));
        RunFrames(3);
        EXPECT_EQ((Names{ "Turret.Tick", "Turret.Tock" }), Calls()) << "rate 0 runs once";
        EXPECT_FALSE(turret->IsInvoking());

        // The long delay keeps both calls pending, so what IsInvoking reports below can change
        // only through the cancelling.
        turret->Invoke(Text("Tick"), 100.0f);
        turret->Invoke(Text("Tock"), 100.0f);
        turret->CancelInvoke(Text("Tick"));
        EXPECT_FALSE(turret->IsInvoking(Text("Tick")));
        EXPECT_TRUE(turret->IsInvoking(Text("Tock")));
        // Without a name it drops whatever is still pending, here the Tock that the cancel by name
        // left alone.
        turret->CancelInvoke();
        EXPECT_FALSE(turret->IsInvoking());
    }

    TEST_F(ObjectApiTest, DestroyWithoutDelayDisablesTheBehavioursItCanAtOnce)
    {
        GameObject* root = MakeGameObject("Root");
        GameObject* child = MakeGameObject("Child", root);
        GameObject* grandchild = MakeGameObject("Grandchild", child);
        // The index is the depth below the root: 0 for the root, 1 for the child, 2 for the
        // grandchild.
        Behaviour* behaviours[] = { AddBehaviour(*root, Turret::StaticClass()), AddBehaviour(*child, Turret::StaticClass()),
            AddBehaviour(*grandchild, Turret::StaticClass()) };
        // Read while the object lives: the frame below frees it.
        const int32_t rootID = root->GetInstanceID();
        // Destroy only queues the destruction here, so the behaviour pointers can still be read.
        // The checks on them have to come before RunFrames, which carries it out.
        TE::Object::Destroy(WrapperOf<TE::GameObject>(root));
        EXPECT_FALSE(behaviours[0]->GetEnabled());
        EXPECT_FALSE(behaviours[1]->GetEnabled()) << "a direct child's";
        EXPECT_TRUE(behaviours[2]->GetEnabled()) << "not further down";
        EXPECT_TRUE(TestGameObjects::IsAlive(rootID)) << "destroyed by the delayed call";
        RunFrames(1);
        EXPECT_FALSE(TestGameObjects::IsAlive(rootID));

        GameObject* later = MakeGameObject("Later");
        Behaviour* kept = AddBehaviour(*later, Turret::StaticClass());
        TE::Object::Destroy(WrapperOf<TE::GameObject>(later), 5.0f);
        EXPECT_TRUE(kept->GetEnabled()) << "a delay disables nothing";
    }

    TEST_F(ObjectApiTest, FindingObjectsOfATypeFollowsTheModesHideFlagsAndScene)
    {
        GameObject* shown = MakeGameObject("Shown");
        GameObject* hidden = MakeGameObject("Hidden");
        GameObject* inactive = MakeGameObject("Inactive", nullptr, false);
        GameObject* asset = MakeGameObject("Asset", nullptr, false);
        // This flag value keeps the object out of the first two modes; of the three, only
        // kFindObjectsAll returns it.
        hidden->SetHideFlags(4);
        // Being persistent is what makes it count as an asset. It was also created inactive, yet
        // kFindObjectsIncludingAssets returns it, so inactivity does not hide an asset in that
        // mode.
        asset->SetIsPersistent(true);
        ::MonoBehaviour* settings = m_Objects.Keep(static_cast<::MonoBehaviour*>(Object::Produce(&TypeRecords::MonoBehaviour, 0, kMemBaseObject, kCreateObjectDefault)));
        settings->SetScriptFromClass(Settings::StaticClass());

        // Looks for the object's wrapper by identity. An empty array gives false.
        const auto found = [](ScriptingObjectPtr array, Object* object) {
            for (int32_t i = 0; i < Scripting::GetArrayLength(array); ++i)
                if (Scripting::GetArrayObjectElement(array, i) == Scripting::GetScriptingWrapper(object))
                    return true;
            return false;
        };
        ScriptingObjectPtr gameObjectType = ToScriptingObject(ScriptTypeOf<TE::GameObject>().GetObject());
        // Each row asks about one object in one mode, so other game objects in the result cannot
        // upset the check.
        struct Case
        {
            int32_t mode;
            Object* object;
            bool expected;
        };
        const Case cases[] = {
            { kFindObjectsInScene, shown, true },
            { kFindObjectsInScene, hidden, false },
            { kFindObjectsInScene, inactive, false },
            { kFindObjectsInScene, asset, false },
            { kFindObjectsIncludingAssets, asset, true },
            { kFindObjectsIncludingAssets, hidden, false },
            { kFindObjectsAll, hidden, true },
        };
        for (const Case& c : cases)
            EXPECT_EQ(c.expected, found(FindAllObjectsOfType(gameObjectType, c.mode), c.object)) << c.mode << " " << c.object->GetName();
        // The count is exact here, unlike in the table: the one Settings made above and nothing
        // else. It has to be an ASSERT because the next line reads element 0.
        Ref<Array<Ref<Settings>>> scriptable = TE::Object::FindObjectsOfType<Settings>();
        ASSERT_EQ(1, scriptable->GetLength()) << "a ScriptableObject counts as a scene object";
        EXPECT_EQ(settings->GetInstance(), ToScriptingObject(scriptable->Get(0).GetObject()));
        // No Demolisher exists in this test, and finding none gives a null reference rather than
        // an error.
        EXPECT_TRUE(TE::Object::FindObjectOfType<Demolisher>().IsNull());
        asset->SetIsPersistent(false);

        LogCapture log;
        // A null type and a type outside the Object hierarchy both give a null array, not an empty
        // one, and each logs its own error. The capture has to be open before the calls.
        EXPECT_EQ(nullptr, FindAllObjectsOfType(nullptr, kFindObjectsInScene));
        EXPECT_EQ(nullptr, FindAllObjectsOfType(ToScriptingObject(ScriptTypeOf<TrackedReference>().GetObject()), kFindObjectsInScene));
        EXPECT_TRUE(log.ExpectMessage("FindAllObjectsOfType: Invalid Type", kLogTypeError));
        EXPECT_TRUE(log.ExpectMessage("FindAllObjectsOfType: The type has to be derived from TarvoEngine.Object. Type is TrackedReference.", kLogTypeError));
    }

    TEST_F(ObjectApiTest, ScriptableObjectsComeFromATypeANameOrNew)
    {
        // The overload taking a name returns the base type, hence the cast. The name includes the
        // namespace.
        Ref<Settings> byName = Cast<Settings>(TE::ScriptableObject::CreateInstance(Text("Game.Settings")));
        ASSERT_TRUE(TE::Object::op_Implicit(byName));
        EXPECT_EQ((Names{ "Settings.Awake", "Settings.OnEnable" }), Calls());

        Calls().clear();
        Ref<Settings> byType = TE::ScriptableObject::CreateInstance<Settings>();
        ASSERT_TRUE(TE::Object::op_Implicit(byType));
        EXPECT_EQ((Names{ "Settings.Awake", "Settings.OnEnable" }), Calls());
        {
            // The two names fail for different reasons: Game.Turret exists but has the wrong base
            // class, while Game.Nothing does not exist. Both return null and log an error instead
            // of raising.
            LogCapture log;
            EXPECT_TRUE(TE::ScriptableObject::CreateInstance(Text("Game.Turret")).IsNull());
            EXPECT_TRUE(TE::ScriptableObject::CreateInstance(Text("Game.Nothing")).IsNull());
            EXPECT_TRUE(log.ExpectMessage("Instance of Game.Turret couldn't be created. The the script class needs to derive from ScriptableObject.", kLogTypeError));
            EXPECT_TRUE(log.ExpectMessage("Instance of Game.Nothing couldn't be created because there is no script with that name.", kLogTypeError));
        }

        Calls().clear();
        LogCapture log;
        // Plain construction only warns: it still yields a live object that gets the same two
        // messages as the other ways.
        Ref<Settings> made = New<Settings>();
        EXPECT_TRUE(log.ExpectMessage("Game.Settings must be instantiated using the ScriptableObject.CreateInstance method instead of new Settings.", kLogTypeWarning));
        ASSERT_TRUE(TE::Object::op_Implicit(made));
        EXPECT_EQ((Names{ "Settings.Awake", "Settings.OnEnable" }), Calls());
        // None of the three was handed to m_Objects, so the test destroys their native objects
        // itself.
        for (const Ref<Settings>& created : { byName, byType, made })
            DestroyObjectImmediate(Scripting::GetWrapperNativePtr(ToScriptingObject(created.GetObject())));
    }

    TEST_F(ObjectApiTest, UnloadingTakesOnlyAssets)
    {
        GameObject* sceneObject = MakeGameObject("Scene");
        LogCapture log;
        // The same object is refused twice. As a scene object it fails the first check; once
        // persistent it passes that one and is refused for being a GameObject.
        Scripting::UnloadAssetFromScript(sceneObject);
        sceneObject->SetIsPersistent(true);
        Scripting::UnloadAssetFromScript(sceneObject);
        sceneObject->SetIsPersistent(false);
        EXPECT_TRUE(log.ExpectMessage("UnloadAsset can only be used on assets;", kLogTypeError));
        EXPECT_TRUE(log.ExpectMessage("UnloadAsset may only be used on individual assets and can not be used on GameObject's / Components or AssetBundles", kLogTypeError));
        // Neither refusal may have destroyed the object.
        EXPECT_TRUE(TestGameObjects::IsAlive(sceneObject->GetInstanceID()));
    }
}
