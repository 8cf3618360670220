// Adding components under the rules: refusals with their texts that leave the
// GameObject as it was, required components first, the order of a new
// component's calls, Transform replacement and adding by class name.
#include <gtest/gtest.h>
#include "Runtime/Objects/GameObject/ComponentAdding.h"
#include "Runtime/Objects/GameObject/ComponentAddingTestSupport.h"
#include "Runtime/Objects/GameObject/GameObjectCreation.h"
#include "Runtime/Objects/Transform/RectTransform.h"
#include "Runtime/Objects/Transform/Transform.h"
#include "Tests/Support/LogSink.h"

using Tarvo::Component;

namespace
{
// The same type as the event log and the result of ComponentClassNames, so whole ordered lists can
// be compared in one expectation.
typedef std::vector<std::string> Strings;

class ComponentAdding : public ComponentAddingTest
{
};

// One row of the refusal table: prepare brings the GameObject into the state that provokes the
// refusal, then type is requested without a script class.
struct RefusalCase
{
    const char* description;
    // Applied to a fresh GameObject "Car" (Transform, AddRecorder).
    void (*prepare)(GameObject& car);
    const TypeRecord* type;
    // The whole text, not a part of it, since the case starts from an empty error string.
    const char* expectedText;
};

// Lets the loop call prepare without testing for null.
void NoPreparation(GameObject&) {}

// The class's factory withdrawn while it lives: the class cannot be made.
struct ScopedNoFactory
{
    // The factory is saved in the initializer list before the body clears it; the record is held
    // by reference so that the destructor writes to the same one.
    explicit ScopedNoFactory(TypeRecord& type) : record(type), saved(type.factory) { type.factory = nullptr; }
    // Runs on every way out of the scope, so a case that stops at a failed ASSERT still gives the
    // factory back.
    ~ScopedNoFactory() { record.factory = saved; }
    TypeRecord& record;
    ObjectFactory saved;
};
void AddMeshFilter(GameObject& car) { AddComponent(car, &TypeRecords::MeshFilter, nullptr, nullptr); }
void AddRigidbody(GameObject& car) { AddComponent(car, &TypeRecords::Rigidbody, nullptr, nullptr); }
// Sets both properties that the generated-prefab row depends on. The loop takes the persistent
// state off again at the end of its pass.
void MakeGeneratedPrefab(GameObject& car)
{
    car.SetIsPersistent(true);
    car.SetHideFlags(8);
}

TEST_F(ComponentAdding, RefusalsGiveTheirTextAndLeaveTheGameObjectUnchanged)
{
    ScopedNoFactory withdrawn(TypeRecords::AudioListener);
    const RefusalCase cases[] = {
        { "second Transform", NoPreparation, &TypeRecords::Transform,
            "Can't add a Transform component because one is already added." },
        { "abstract class", NoPreparation, &TypeRecords::Collider,
            "Cannot add component of type 'Collider' because it is abstract. Add component of type that is derived from 'Collider' instead." },
        { "no component", NoPreparation, &TypeRecords::GameObject,
            "Can't add component because 'GameObject' is not derived from Component." },
        { "conflict with an existing component", AddMeshFilter, &TypeRecords::SpriteRenderer,
            "Can't add component 'SpriteRenderer' to Car because it conflicts with the existing 'MeshFilter' derived component!" },
        { "second one-per-GameObject class", AddRigidbody, &TypeRecords::Rigidbody,
            "Can't add component 'Rigidbody' to Car because such a component is already added to the game object!" },
        { "generated prefab", MakeGeneratedPrefab, &TypeRecords::BoxCollider,
            "Can't add component 'BoxCollider' to Car because the game object is a generated prefab and can only be modified through an AssetPostprocessor." },
        // Not a rule: the class cannot be made.
        { "class without factory", NoPreparation, &TypeRecords::AudioListener, "Failure to create component of type 'AudioListener' (0x00000051)" },
        { "null class", NoPreparation, nullptr, "" },
    };
    for (const RefusalCase& c : cases)
    {
        // A fresh GameObject for every row keeps one row's preparation from changing the outcome
        // of the next.
        GameObject* car = MakeGameObject("Car");
        c.prepare(*car);
        // Taken after prepare, so a MeshFilter or Rigidbody added there counts as part of the
        // state that must not change.
        const Strings before = ComponentClassNames(*car);
        GetComponentEventLog().clear();

        core::string error;
        EXPECT_EQ(nullptr, AddComponent(*car, c.type, nullptr, &error)) << c.description;
        EXPECT_STREQ(c.expectedText, error.c_str()) << c.description;
        EXPECT_EQ(before, ComponentClassNames(*car)) << c.description;
        EXPECT_TRUE(GetComponentEventLog().empty()) << c.description;
        // Without a text the refusal is silent.
        EXPECT_EQ(nullptr, AddComponent(*car, c.type, nullptr, nullptr)) << c.description;
        // Undoes the persistent state from MakeGeneratedPrefab before the fixture destroys the
        // GameObject; for the other rows it changes nothing that prepare had set.
        car->SetIsPersistent(false);
    }
}

TEST_F(ComponentAdding, RequiredComponentComesFirstAndEachGetsItsCallsInOrder)
{
    GameObject* car = MakeGameObject("Car");
    core::string error;
    // TextMesh requires a MeshRenderer, so this single request makes two components. The pointer
    // returned is the one asked for, which is made last.
    Component* textMesh = AddComponent(*car, &TypeRecords::TextMesh, nullptr, &error);

    ASSERT_NE(nullptr, textMesh);
    EXPECT_TRUE(error.empty());
    EXPECT_EQ(&TypeRecords::TextMesh, textMesh->GetTypeRecord());
    // The required component stands before the one that needs it, and both follow what the
    // GameObject already had.
    EXPECT_EQ((Strings{ "Transform", "AddRecorder", "MeshRenderer", "TextMesh" }), ComponentClassNames(*car));
    // Made, attached on an active GameObject (8), reset for its place, told
    // about, then awoken as made by code (4).
    EXPECT_EQ((Strings{ "Reset MeshRenderer", "Awake8 MeshRenderer", "Reset MeshRenderer", "ContextualReset MeshRenderer",
                  "Added MeshRenderer", "Awake4 MeshRenderer",
                  "Reset TextMesh", "Awake8 TextMesh", "Reset TextMesh", "ContextualReset TextMesh",
                  "Added TextMesh", "Awake4 TextMesh" }),
        GetComponentEventLog());
}

TEST_F(ComponentAdding, MultiplyAllowedClassesMayRepeat)
{
    GameObject* car = MakeGameObject("Car");
    // BoxCollider may occur more than once, unlike Rigidbody, whose second request is refused in
    // the table above.
    Component* first = AddComponent(*car, &TypeRecords::BoxCollider, nullptr, nullptr);
    Component* second = AddComponent(*car, &TypeRecords::BoxCollider, nullptr, nullptr);
    ASSERT_NE(nullptr, second);
    // Two different pointers show that the second call made a new component instead of returning
    // the existing one.
    EXPECT_NE(first, second);
    EXPECT_EQ((Strings{ "Transform", "AddRecorder", "BoxCollider", "BoxCollider" }), ComponentClassNames(*car));
}

TEST_F(ComponentAdding, FailedCreationOfARequiredEntryStopsNothingElse)
{
    GameObject* car = MakeGameObject("Car");
    const ObjectFactory meshRendererFactory = TypeRecords::MeshRenderer.factory;
    TypeRecords::MeshRenderer.factory = nullptr;
    // Starts with text in it to show that entry errors are appended: "Earlier. " must still stand
    // in front of the failure message.
    core::string error = "Earlier. ";
    Component* textMesh = AddComponent(*car, &TypeRecords::TextMesh, nullptr, &error);
    TypeRecords::MeshRenderer.factory = meshRendererFactory;

    // The rules accepted the request before anything was made, so TextMesh is still made although
    // its MeshRenderer could not be.
    EXPECT_NE(nullptr, textMesh);
    EXPECT_STREQ("Earlier. Failure to create component of type 'MeshRenderer' (0x00000017)", error.c_str());
    EXPECT_EQ((Strings{ "Transform", "AddRecorder", "TextMesh" }), ComponentClassNames(*car));
}

TEST_F(ComponentAdding, RectTransformTakesThePlaceOfThePlainTransform)
{
    // Runs once with the GameObject active and once inactive, since replacement has to keep the
    // same values in both states.
    for (const bool active : { true, false })
    {
        GameObject* level = MakeGameObject("Level");
        GameObject* car = MakeGameObject("Car");
        GameObject* wheel = MakeGameObject("Wheel");
        Transform* oldTransform = car->FindTransform();
        // Builds the chain Level, Car, Wheel, so the Transform to be replaced has both a parent
        // and a child whose links must move to the new one.
        ASSERT_TRUE(oldTransform->SetParent(level->FindTransform(), kLocalValuesStay));
        ASSERT_TRUE(wheel->FindTransform()->SetParent(oldTransform, kLocalValuesStay));
        // Level and Wheel keep their starting positions, so Wheel's world position is expected to
        // equal this one before and after the replacement.
        oldTransform->SetLocalPosition(Vector3f(1.0f, 2.0f, 3.0f));
        car->SetActive(active);
        // Replacement destroys the old Transform, so its ID is kept; the pointer must not be used
        // after AddComponent.
        const int32_t oldID = oldTransform->GetInstanceID();
        GetComponentEventLog().clear();

        core::string error;
        Component* added = AddComponent(*car, &TypeRecords::RectTransform, nullptr, &error);

        ASSERT_NE(nullptr, added) << active;
        EXPECT_TRUE(error.empty());
        RectTransform* rect = static_cast<RectTransform*>(added);
        // Index 0 shows that the RectTransform took the old place in the component list and was
        // not appended.
        EXPECT_EQ(rect, car->GetComponentAt(0));
        EXPECT_EQ(rect, car->FindTransform());
        EXPECT_EQ(nullptr, InstanceIDToObject(oldID));
        EXPECT_EQ(level->FindTransform(), rect->GetParent());
        // Links are checked from both ends: Level must list the new Transform as its child, and
        // Wheel must name it as parent.
        EXPECT_EQ(rect, level->FindTransform()->GetChild(0));
        ASSERT_EQ(1, rect->GetChildrenCount());
        EXPECT_EQ(wheel->FindTransform(), rect->GetChild(0));
        EXPECT_EQ(rect, wheel->FindTransform()->GetParent());
        EXPECT_EQ(Vector3f(1.0f, 2.0f, 3.0f), rect->GetLocalPosition()) << active;
        // The anchored position is the x and y of the kept local position (1, 2, 3); z stays in
        // the local position alone.
        EXPECT_EQ(Vector2f(1.0f, 2.0f), rect->GetAnchoredPosition());
        EXPECT_EQ(Vector2f(0.5f, 0.5f), rect->GetAnchorMin());
        EXPECT_EQ(Vector2f(0.5f, 0.5f), rect->GetAnchorMax());
        EXPECT_EQ(Vector2f(0.5f, 0.5f), rect->GetPivot());
        EXPECT_EQ(Vector2f(100.0f, 100.0f), rect->GetSizeDelta());
        EXPECT_EQ((Strings{ "Added RectTransform" }), GetComponentEventLog());
        // The tree's values still come from the one hierarchy.
        EXPECT_EQ(Vector3f(1.0f, 2.0f, 3.0f), wheel->FindTransform()->GetPosition()) << active;
    }
}

TEST_F(ComponentAdding, AddingDuringTheGameObjectsOwnDestructionIsRefused)
{
    GameObject* car = MakeGameObject("Car");
    struct Attempt
    {
        // Starts as a non-null marker that is never dereferenced. A null result later proves that
        // the hook ran and that AddComponent returned null.
        Component* result = reinterpret_cast<Component*>(1);
        core::string error;
    } attempt;
    AddRecorder* recorder = static_cast<AddRecorder*>(car->GetComponentAt(1));
    // The hook is a plain function pointer, so its lambda cannot capture; the local struct reaches
    // it through userData instead.
    recorder->userData = &attempt;
    recorder->onDestroying = [](AddRecorder& self) {
        Attempt& a = *static_cast<Attempt*>(self.userData);
        a.result = AddComponent(*self.GetGameObject(), &TypeRecords::BoxCollider, nullptr, &a.error);
    };

    // Starts the destruction calls without freeing the GameObject, so its component list can still
    // be read below and the fixture can clean up.
    car->WillDestroyGameObject();

    EXPECT_EQ(nullptr, attempt.result);
    EXPECT_STREQ("Can't add component to object that is being destroyed.", attempt.error.c_str());
    EXPECT_EQ((Strings{ "Transform", "AddRecorder" }), ComponentClassNames(*car));
}

TEST_F(ComponentAdding, ByName)
{
    const struct
    {
        const char* name;
        // Null stands for a name that must be refused; such a row also gives the expected text.
        const TypeRecord* madeClass;
        const char* expectedText;
    } cases[] = {
        { "TarvoEngine.BoxCollider", &TypeRecords::BoxCollider, "" },
        { "SphereCollider", &TypeRecords::SphereCollider, "" },
        { "Nonsense", nullptr, "Can't add component because class 'Nonsense' doesn't exist!" },
        { "TarvoEngine.Mesh", nullptr, "Can't add component because 'Mesh' is not derived from Component." },
        { "GameObject", nullptr, "Can't add component because 'GameObject' is not derived from Component." },
    };
    for (const auto& c : cases)
    {
        GameObject* car = MakeGameObject("Car");
        core::string error;
        Component* component = AddComponentByName(*car, c.name, &error);
        // A null component is compared as a null class, so one expectation covers both the rows
        // that succeed and those that fail.
        EXPECT_EQ(c.madeClass, component != nullptr ? component->GetTypeRecord() : nullptr) << c.name;
        EXPECT_STREQ(c.expectedText, error.c_str()) << c.name;
    }
}

TEST_F(ComponentAdding, CreateGameObjectLogsEachFailureAndAddsTheRest)
{
    ScopedNoFactory withdrawn(TypeRecords::AudioListener);
    // Must exist before the creation call, as the errors are logged while that call runs.
    LogCapture log;
    GameObject* box = Track(CreateGameObject("Box", { "BoxCollider", "Nonsense", "AudioListener", "MeshRenderer" }));

    ASSERT_NE(nullptr, box);
    EXPECT_STREQ("Box", box->GetName());
    EXPECT_TRUE(box->IsActive());
    // Transform is there without being named. MeshRenderer comes after two names that failed, so
    // its presence shows that the list was worked through to the end.
    EXPECT_EQ((Strings{ "Transform", "BoxCollider", "MeshRenderer" }), ComponentClassNames(*box));
    // Active before the first component came.
    EXPECT_EQ("Awake8 BoxCollider", GetComponentEventLog().at(1));
    // The refused name and the failed creation each leave a log entry of their own, both as
    // errors.
    EXPECT_TRUE(log.ExpectMessage("Can't add component because class 'Nonsense' doesn't exist!", kLogTypeError));
    EXPECT_TRUE(log.ExpectMessage("Failure to create component of type 'AudioListener' (0x00000051)", kLogTypeError));
}

TEST_F(ComponentAdding, CreateWithHideFlagsAndTheScriptEntry)
{
    // The third argument is the hide flags value, which has to reach the GameObject and the
    // component made along with it.
    GameObject* hidden = Track(CreateGameObjectWithHideFlags("Hidden", false, 61, { "BoxCollider" }));
    ASSERT_NE(nullptr, hidden);
    EXPECT_FALSE(hidden->IsSelfActive());
    EXPECT_EQ(61u, hidden->GetHideFlags());
    // Index 1 is the BoxCollider, behind the Transform.
    EXPECT_EQ(61u, hidden->GetComponentAt(1)->GetHideFlags());
    // Entry 0 is the Reset that follows making the object; entry 1 is the awake on attaching. An
    // inactive GameObject gives mode 0 here, where an active one gives 8.
    EXPECT_EQ("Awake0 BoxCollider", GetComponentEventLog().at(1));

    // A null name is accepted and replaced by the default name checked below.
    GameObject* unnamed = Track(ScriptCreateGameObject(nullptr));
    ASSERT_NE(nullptr, unnamed);
    EXPECT_STREQ("New Game Object", unnamed->GetName());
    EXPECT_TRUE(unnamed->IsActive());
    // With no class names passed, the script entry still supplies a Transform and nothing more.
    EXPECT_EQ((Strings{ "Transform" }), ComponentClassNames(*unnamed));
    GameObject* named = Track(ScriptCreateGameObject("Named"));
    EXPECT_STREQ("Named", named->GetName());
}
}
