// The conditions of script components, through the bridge double: MonoScript
// status, one per GameObject, required components of scripts, and the script
// entry that adds by type object.
#include <gtest/gtest.h>
#include "Runtime/Objects/GameObject/ComponentAdding.h"
#include "Runtime/Objects/GameObject/ComponentAddingTestSupport.h"
#include "Tests/Support/LogSink.h"

using Tarvo::Component;

namespace
{
typedef std::vector<std::string> Strings;

// Each test gets its own bridge double, so scripts, requirements and callbacks set in one test do
// not carry over to the next. The class descriptions themselves are shared.
class ScriptComponentRules : public ComponentAddingTest
{
protected:
    // The body runs once both members are initialised, so classes is already bound here although
    // it is declared after bridge.
    ScriptComponentRules() { classes.Describe(bridge); }

    // The script class behind each script behaviour, "-" for other components.
    std::vector<std::string> ScriptNames(const GameObject& gameObject)
    {
        // One entry is kept per component, in component order, so an index here matches the same
        // index in ComponentClassNames.
        std::vector<std::string> names;
        for (int32_t i = 0; i < gameObject.GetComponentCount(); ++i)
        {
            const ScriptClass* klass = bridge.GetBehaviourScriptClass(*gameObject.GetComponentAt(i));
            names.push_back(klass != nullptr ? klass->name : "-");
        }
        return names;
    }

    // Makes the same call as ScriptAddComponent does for a script class, but hands the refusal
    // text to the test instead of logging it. The error may be null when a test does not need the
    // text.
    Component* AddScript(GameObject& gameObject, const ScriptClass* klass, core::string* error)
    {
        return AddComponent(gameObject, &TypeRecords::MonoBehaviour, klass, error);
    }

    TestScriptBridge bridge;
    const TestScriptClasses& classes = TestScriptClasses::Get();
};

TEST_F(ScriptComponentRules, EveryMonoScriptStatusHasItsText)
{
    // Status -5 appears twice because the editor flag changes its text: set, it gives the editor
    // script message, and clear, the interface one. The flag does not change the text of -3, and
    // with status 0 it refuses nothing.
    const struct
    {
        int32_t status;
        bool editorScript;
        const char* expectedText;
    } cases[] = {
        { -3, true, "Can't add script behaviour PlayerScript. The scripts file name does not match the name of the class defined in the script!" },
        { -5, true, "Can't add script behaviour PlayerScript because it is an editor script. To attach a script it needs to be outside the 'Editor' folder." },
        { -5, false, "Can't add script behaviour PlayerScript. The script can't be an interface!" },
        { -4, false, "Can't add script behaviour PlayerScript. The script class can't be abstract!" },
        { -1, false, "Script PlayerScript has not finished compilation yet. Please wait until compilation of the script has finished and try again." },
        { -6, false, "Can't add script behaviour PlayerScript. Generic MonoBehaviours are not supported!" },
        { -2, false, "Can't add script behaviour PlayerScript. The script needs to derive from MonoBehaviour!" },
        // The editor test belongs to the refusals of a bad status.
        { 0, true, "" },
    };
    for (const auto& c : cases)
    {
        GameObject* car = MakeGameObject("Car");
        // Bound by reference, so each case rewrites the bridge's own entry for the class and the
        // next AddScript sees the new status.
        MonoScriptInfo& script = bridge.scripts[classes.player];
        script.name = "PlayerScript";
        script.status = c.status;
        script.isEditorScript = c.editorScript;
        core::string error;
        Component* added = AddScript(*car, classes.player, &error);
        EXPECT_EQ(c.status == 0, added != nullptr) << c.status;
        EXPECT_STREQ(c.expectedText, error.c_str()) << c.status;
        if (added == nullptr)
        {
            // Transform and AddRecorder are what the object had before, so a refusal must leave no
            // half-made behaviour behind.
            EXPECT_EQ((Strings{ "Transform", "AddRecorder" }), ComponentClassNames(*car)) << c.status;
        }
    }
}

TEST_F(ScriptComponentRules, OnePerGameObjectNamesTheAttributeClassWhenADerivedOneIsThere)
{
    // The limit follows the class that carries the attribute, not the one being added. Boss after
    // Enemy is refused with Enemy named as the one present. Enemy after Boss gets a second line,
    // because the name of the component present does not show which class set the limit.
    const struct
    {
        const ScriptClass* existing;
        const ScriptClass* added;
        const char* expectedText;
    } cases[] = {
        { classes.enemy, classes.enemy, "Can't add 'Enemy' to Car because a 'Enemy' is already added to the game object!" },
        { classes.enemy, classes.boss, "Can't add 'Boss' to Car because a 'Enemy' is already added to the game object!" },
        { classes.boss, classes.enemy,
            "Can't add 'Enemy' to Car because a 'Boss' is already added to the game object!\nA GameObject can only contain one 'Enemy' component." },
        // Classes without the attribute repeat freely.
        { classes.player, classes.player, "" },
        { classes.player, classes.enemy, "" },
    };
    for (const auto& c : cases)
    {
        GameObject* car = MakeGameObject("Car");
        ASSERT_NE(nullptr, AddScript(*car, c.existing, nullptr));
        core::string error;
        Component* added = AddScript(*car, c.added, &error);
        // An empty expected text marks a case that must succeed.
        EXPECT_EQ(*c.expectedText == '\0', added != nullptr) << c.expectedText;
        EXPECT_STREQ(c.expectedText, error.c_str());
        // Transform, AddRecorder and the first script make 3; an accepted second script makes 4.
        EXPECT_EQ(added != nullptr ? 4u : 3u, ScriptNames(*car).size());
    }
}

TEST_F(ScriptComponentRules, RequiredComponentsOfAScriptJoinTheListFirst)
{
    static const ScriptClass* const s_Ghost = NewScriptClass("Ghost", "Game", "Game.dll", TestScriptClasses::Get().monoBehaviour, 0);
    // The list mixes an engine class, a null, a script class this test gives no MonoScript entry,
    // and an ordinary script. The null and Ghost are passed over without an error, while Rigidbody
    // and Helper are added ahead of Player.
    bridge.requirements[classes.player] = { classes.rigidbody, nullptr, s_Ghost, classes.helper };
    GameObject* car = MakeGameObject("Car");

    core::string error;
    Component* player = AddScript(*car, classes.player, &error);

    ASSERT_NE(nullptr, player);
    EXPECT_TRUE(error.empty());
    EXPECT_EQ(classes.player, bridge.GetBehaviourScriptClass(*player));
    EXPECT_EQ((Strings{ "Transform", "AddRecorder", "Rigidbody", "MonoBehaviour", "MonoBehaviour" }), ComponentClassNames(*car));
    EXPECT_EQ((Strings{ "-", "-", "-", "Helper", "Player" }), ScriptNames(*car));

    // Met requirements are not added again: the engine component through
    // its script class, the script through its behaviour.
    ASSERT_NE(nullptr, AddScript(*car, classes.player, nullptr));
    // Only one entry is new, the second Player. Had the requirements been added again, Rigidbody
    // and Helper would appear twice.
    EXPECT_EQ((Strings{ "-", "-", "-", "Helper", "Player", "Player" }), ScriptNames(*car));
}

TEST_F(ScriptComponentRules, RequirementRefusalsLeaveTheGameObjectUnchanged)
{
    static const ScriptClass* const s_MeshFilter = NewScriptClass("MeshFilter", "TarvoEngine", "TarvoEngine.dll", nullptr, 0);
    static const ScriptClass* const s_SpriteRenderer = NewScriptClass("SpriteRenderer", "TarvoEngine.Rendering", "TarvoEngine.dll", nullptr, 0);
    // In the first case the required class is a base type, so the message lists the concrete
    // colliders to choose from. In the second, MeshFilter would be fine alone but clashes with
    // SpriteRenderer from the same list.
    const struct
    {
        std::vector<const ScriptClass*> required;
        const char* expectedText;
    } cases[] = {
        { { classes.collider },
            "Adding component failed. Add required component of type 'BoxCollider' or 'CapsuleCollider' or 'CharacterController' or 'MeshCollider' or 'SphereCollider' to the game object 'Car' first." },
        { { s_MeshFilter, s_SpriteRenderer },
            "Can't add component 'SpriteRenderer' to Car because it conflicts with the 'MeshFilter' derived component!" },
    };
    for (const auto& c : cases)
    {
        // Replaces the requirements left by the previous case, so each refusal comes from its own
        // list.
        bridge.requirements[classes.helper] = c.required;
        GameObject* car = MakeGameObject("Car");
        core::string error;
        EXPECT_EQ(nullptr, AddScript(*car, classes.helper, &error));
        EXPECT_STREQ(c.expectedText, error.c_str());
        EXPECT_EQ((Strings{ "Transform", "AddRecorder" }), ComponentClassNames(*car));
        // The empty log shows that no component was made and then withdrawn: the MeshFilter of the
        // second case never came into being.
        EXPECT_TRUE(GetComponentEventLog().empty());
    }
}

TEST_F(ScriptComponentRules, ABehaviourItsScriptDestroysIsNotAnnounced)
{
    GameObject* car = MakeGameObject("Car");
    // Runs while AddComponent is still giving the new behaviour its script. The component leaves
    // its owner's list before it is destroyed, so the owner keeps no pointer to a dead object.
    bridge.onSetScript = [](Object& behaviour) {
        Component& component = static_cast<Component&>(behaviour);
        GameObject& owner = *component.GetGameObject();
        owner.RemoveComponentAtIndex(owner.GetComponentIndex(&component));
        DestroySingleObject(&component);
    };
    core::string error;
    // AddComponent must notice that its new component is gone and answer null rather than the old
    // pointer. No rule was broken, so the error stays empty.
    EXPECT_EQ(nullptr, AddScript(*car, classes.player, &error));
    EXPECT_TRUE(error.empty());
    EXPECT_EQ((Strings{ "Transform", "AddRecorder" }), ComponentClassNames(*car));
    // Other events may be in the log; only the announcement of the behaviour is ruled out.
    for (const std::string& event : GetComponentEventLog())
        EXPECT_NE("Added MonoBehaviour", event);
}

TEST_F(ScriptComponentRules, ByNameFindsScriptsToo)
{
    GameObject* car = MakeGameObject("Car");
    // The type of the result is MonoBehaviour; the name that was asked for survives only as the
    // script class behind it.
    Component* helper = AddComponentByName(*car, "Helper", nullptr);
    ASSERT_NE(nullptr, helper);
    EXPECT_EQ(classes.helper, bridge.GetBehaviourScriptClass(*helper));
}

// Takes ScriptAddComponent through its refusals and both of its successful ways on one GameObject.
// The log type is part of what is tested: a warning for an unusable type, an error for
// MonoBehaviour itself and a plain line for a broken rule.
TEST_F(ScriptComponentRules, ScriptEntry)
{
    // Gadget has no base class, so it is treated as an engine class and its name is then not
    // found. Fresh derives from MonoBehaviour and takes the script way.
    static const ScriptClass* const s_Gadget = NewScriptClass("Gadget", "Game", "Game.dll", nullptr, 0);
    static const ScriptClass* const s_Fresh = NewScriptClass("Fresh", "Game", "Game.dll", classes.monoBehaviour, 0);
    GameObject* car = MakeGameObject("Car");
    LogCapture log;

    EXPECT_EQ(nullptr, ScriptAddComponent(*car, nullptr));
    EXPECT_TRUE(log.ExpectMessage("AddComponent asking for invalid type", kLogTypeWarning));

    EXPECT_EQ(nullptr, ScriptAddComponent(*car, TestScriptBridge::TypeObjectOf(classes.monoBehaviour)));
    EXPECT_TRUE(log.ExpectMessage("AddComponent with MonoBehaviour is not allowed. Create a class that derives from MonoBehaviour and add it instead.", kLogTypeError));

    EXPECT_EQ(nullptr, ScriptAddComponent(*car, TestScriptBridge::TypeObjectOf(s_Gadget)));
    EXPECT_TRUE(log.ExpectMessage("AddComponent asking for \"Gadget\" which is not a Tarvo engine type.", kLogTypeWarning));

    // An engine class by its script class's name; the result is the wrapper.
    ScriptingObjectPtr box = ScriptAddComponent(*car, TestScriptBridge::TypeObjectOf(classes.boxCollider));
    ASSERT_NE(nullptr, box);
    // The bridge double uses the component's address as its wrapper, so comparing pointers shows
    // that the wrapper belongs to the collider just added.
    EXPECT_EQ(reinterpret_cast<ScriptingObjectPtr>(car->FindComponentOfType(&TypeRecords::BoxCollider)), box);

    // A script class without MonoScript gets one first.
    ASSERT_NE(nullptr, ScriptAddComponent(*car, TestScriptBridge::TypeObjectOf(s_Fresh)));
    // Comparing the whole list shows that exactly one MonoScript was created and that adding the
    // BoxCollider created none.
    EXPECT_EQ((std::vector<const ScriptClass*>{ s_Fresh }), bridge.createdScripts);

    // The rules' refusals are plain log lines.
    ASSERT_NE(nullptr, ScriptAddComponent(*car, TestScriptBridge::TypeObjectOf(classes.enemy)));
    // The first Enemy is now on the car, so the second meets the limit of one. The text
    // AddComponent puts in its error is what reaches the log.
    EXPECT_EQ(nullptr, ScriptAddComponent(*car, TestScriptBridge::TypeObjectOf(classes.enemy)));
    EXPECT_TRUE(log.ExpectMessage("Can't add 'Enemy' to Car because a 'Enemy' is already added to the game object!", kLogTypeLog));
}
}
