// The Object API from script code: the null rule, instantiation, tags,
// lookups by name and the texts that name objects.
#include "Platform/ScriptRuntime/ScriptRuntimeTestSupport.h"
#include "Runtime/Objects/GameObject/GameObjectQueries.h"
#include "Runtime/Objects/Scripting/ScriptingBridge.h"
#include "Scripts/Engine/Objects/ObjectApiTestSupport.h"
#include "Scripts/Engine/TarvoException.h"

namespace ObjectApiScriptTests
{
    using namespace ObjectApiTests;

    TEST_F(ObjectApiTest, ADeadWrapperCountsAsNullButNeverEqualsAnotherWrapper)
    {
        GameObject* first = MakeGameObject("First");
        GameObject* second = MakeGameObject("Second");
        Ref<TE::GameObject> a = WrapperOf<TE::GameObject>(first);
        Ref<TE::GameObject> b = WrapperOf<TE::GameObject>(second);
        TE::Object::instanceIdOffset = -1;
        EXPECT_EQ(first->GetInstanceID(), a->GetInstanceID());
        EXPECT_EQ(8, TE::Object::instanceIdOffset) << "filled by the first live call";

        DestroyObjectImmediate(first);
        DestroyObjectImmediate(second);
        struct Check
        {
            const char* rule;
            bool value;
        };
        const Check checks[] = {
            { "a == null", TE::Object::op_Equality(a, nullptr) },
            { "null == a", TE::Object::op_Equality(nullptr, a) },
            { "!(bool)a", !TE::Object::op_Implicit(a) },
            { "a.Equals(null)", a->Equals(nullptr) },
            { "a != b", TE::Object::op_Inequality(a, b) },
            { "!a.Equals(b)", !a->Equals(b) },
            { "Ref a != Ref b", !(a == b) },
            { "Ref a == nullptr", a == nullptr },
            { "a == a", TE::Object::op_Equality(a, a) },
        };
        for (const Check& check : checks)
            EXPECT_TRUE(check.value) << check.rule;
        TE::Object::instanceIdOffset = -1;
        EXPECT_EQ(0, a->GetInstanceID());
        EXPECT_EQ(-1, TE::Object::instanceIdOffset) << "a dead wrapper asks nothing";
        EXPECT_EQ("", RaisedMessage<NullReferenceException>([&] { a->get_name(); }));
        EXPECT_EQ("null", std::string(a->ToString()->ToUTF8().c_str()));
    }

    TEST_F(ObjectApiTest, TrackedReferencesCompareTheirPointers)
    {
        Ref<TrackedReference> x = New<TrackedReference>();
        Ref<TrackedReference> y = New<TrackedReference>();
        Ref<TrackedReference> zero = New<TrackedReference>();
        x->m_Ptr = y->m_Ptr = 0x1230;
        EXPECT_TRUE(TrackedReference::op_Equality(x, y));
        EXPECT_TRUE(x->Equals(y));
        EXPECT_TRUE(TrackedReference::op_Equality(zero, nullptr));
        EXPECT_TRUE(TrackedReference::op_Inequality(x, nullptr));
        y->m_Ptr = 0x1240;
        EXPECT_FALSE(TrackedReference::op_Equality(x, y));
    }

    TEST_F(ObjectApiTest, InstantiateChecksItsSourceAndNamesTheClone)
    {
        EXPECT_EQ("The Object you want to instantiate is null.", RaisedMessage<ArgumentException>([] { TE::Object::Instantiate(Ref<TE::Object>()); }));
        EXPECT_EQ("", RaisedMessage<NullReferenceException>([] { TE::Object::Instantiate(Ref<TE::Object>(), Ref<TE::Transform>(), false); }))
            << "a null parent goes straight to the clone call";

        const TE::Vector3 position{ 1.0f, 2.0f, 3.0f };
        const TE::Quaternion rotation{ 0.0f, 0.0f, 0.70710677f, 0.70710677f };
        EXPECT_EQ("The Object you want to instantiate is null.", RaisedMessage<ArgumentException>([&] { TE::Object::Instantiate(Ref<TE::Object>(), position, rotation); }));
        EXPECT_EQ("", RaisedMessage<NullReferenceException>([&] { TE::Object::Instantiate(Ref<TE::Object>(), position, rotation, nullptr); }));

        GameObject* source = MakeGameObject("Player");
        AddBehaviour(*source, Turret::StaticClass());
        GameObject* parent = MakeGameObject("Parent");
        Ref<TE::GameObject> sourceWrapper = WrapperOf<TE::GameObject>(source);
        Ref<TE::Object> clone = TE::Object::Instantiate(Ref<TE::Object>(sourceWrapper));
        ASSERT_TRUE(TE::Object::op_Implicit(clone));
        EXPECT_EQ("Player(Clone)", std::string(clone->get_name()->ToUTF8().c_str()));
        m_Objects.KeepTree(*static_cast<GameObject*>(Scripting::GetWrapperNativePtr(ToScriptingObject(clone.GetObject()))));

        Ref<TE::GameObject> child = TE::Object::Instantiate(sourceWrapper, WrapperOf<TE::Transform>(parent->FindTransform()));
        ASSERT_FALSE(child.IsNull());
        GameObject* childObject = static_cast<GameObject*>(Scripting::GetWrapperNativePtr(ToScriptingObject(child.GetObject())));
        m_Objects.KeepTree(*childObject);
        EXPECT_EQ(parent->FindTransform(), childObject->FindTransform()->GetParent());

        Ref<TE::GameObject> placed = TE::Object::Instantiate(sourceWrapper, position, rotation);
        GameObject* placedObject = m_Objects.KeepTree(*static_cast<GameObject*>(Scripting::GetWrapperNativePtr(ToScriptingObject(placed.GetObject()))));
        const Vector3f at = placedObject->FindTransform()->GetPosition();
        const Quaternionf turned = placedObject->FindTransform()->GetRotation();
        EXPECT_EQ((std::vector<float>{ 1.0f, 2.0f, 3.0f }), (std::vector<float>{ at.x, at.y, at.z }));
        EXPECT_NEAR(0.70710677f, turned.z, 1e-6f);
        EXPECT_NEAR(0.70710677f, turned.w, 1e-6f);

        // The generic form casts after cloning: a clone of another class
        // raises, and the clone stays.
        Ref<Shield> notAShield = Ref<Shield>::FromObject(source->GetComponentAt(1) != nullptr ? WrapperOf<Turret>(source->GetComponentAt(1)).GetObject() : nullptr);
        const int32_t before = TE::Object::FindObjectsOfType(ScriptTypeOf<Turret>())->GetLength();
        EXPECT_TRUE(Raises<InvalidCastException>([&] { TE::Object::Instantiate<Shield>(notAShield); }));
        Ref<Array<Ref<Turret>>> turrets = TE::Object::FindObjectsOfType<Turret>();
        EXPECT_EQ(before + 1, turrets->GetLength());
        // That clone goes with the test's objects too.
        for (int32_t i = 0; i < turrets->GetLength(); ++i)
            m_Objects.KeepTree(*static_cast<Tarvo::Component*>(Scripting::GetWrapperNativePtr(ToScriptingObject(turrets->Get(i).GetObject())))->GetGameObject());
    }

    TEST_F(ObjectApiTest, TagsAreLookedUpAndSetByName)
    {
        GameObject* untagged = MakeGameObject("Untagged");
        GameObject* camera = MakeGameObject("Camera");
        camera->SetTag(5);
        Ref<TE::GameObject> wrapper = WrapperOf<TE::GameObject>(untagged);

        EXPECT_EQ(0, TE::GameObject::FindGameObjectsWithTag(Text("Untagged"))->GetLength()) << "tag 0 is never found";
        EXPECT_TRUE(TE::GameObject::FindWithTag(Text("Untagged")).IsNull());
        EXPECT_EQ(WrapperOf<TE::GameObject>(camera).GetObject(), TE::GameObject::FindGameObjectWithTag(Text("MainCamera")).GetObject());
        EXPECT_TRUE(WrapperOf<TE::GameObject>(camera)->CompareTag(Text("MainCamera")));
        {
            LogCapture log;
            wrapper->set_tag(nullptr);
            wrapper->set_tag(Text("Flying"));
            EXPECT_TRUE(log.ExpectMessage("Tag: tag name is null.", kLogTypeError));
            EXPECT_TRUE(log.ExpectMessage("Tag: Flying is not defined.", kLogTypeError));
        }
        EXPECT_EQ(0u, untagged->GetTag()) << "a refused name keeps the tag";
        wrapper->set_tag(Text("MainCamera"));
        EXPECT_EQ(5u, untagged->GetTag());

        EXPECT_EQ("Tag: tag name is null.", RaisedMessage<NullReferenceException>([&] { wrapper->CompareTag(nullptr); }));
        EXPECT_EQ("Tag: Flying is not defined.", RaisedMessage<TE::TarvoException>([&] { TE::GameObject::FindWithTag(Text("Flying")); }));
        untagged->SetTag(777);
        EXPECT_EQ("GameObject has undefined tag!", RaisedMessage<TE::TarvoException>([&] { wrapper->get_tag(); }));
    }

    TEST_F(ObjectApiTest, FindingByPathTheTextsAndTheOddCases)
    {
        GameObject* player = MakeGameObject("Player");
        GameObject* gun = MakeGameObject("Gun", player);
        AddBehaviour(*gun, Turret::StaticClass());
        EXPECT_EQ(WrapperOf<TE::GameObject>(gun).GetObject(), TE::GameObject::Find(Text("Player/Gun")).GetObject());
        EXPECT_TRUE(TE::GameObject::Find(Text("/")).IsNull());

        struct Named
        {
            Object* object;
            const char* text;
        };
        const Named texts[] = {
            { player, "Player (TarvoEngine.GameObject)" },
            { gun->GetComponentAt(1), "Gun (Turret)" },
            { player->GetComponentAt(0), "Player (TarvoEngine.Transform)" },
        };
        for (const Named& named : texts)
            EXPECT_EQ(named.text, std::string(WrapperOf<TE::Object>(named.object)->ToString()->ToUTF8().c_str()));

        EXPECT_TRUE(TE::GameObject::CreatePrimitive(static_cast<PrimitiveType>(6)).IsNull());
        EXPECT_FALSE(TE::Object::DoesObjectWithInstanceIDExist(0));
        EXPECT_TRUE(TE::Object::DoesObjectWithInstanceIDExist(player->GetInstanceID()));

        // A component that lost its GameObject.
        Transform* loose = m_Objects.MakeTransform();
        EXPECT_EQ("The component is not attached to any game object!",
            RaisedMessage<TE::TarvoException>([&] { WrapperOf<TE::Component>(loose)->get_transform(); }));
    }

    TEST_F(ObjectApiTest, AQueuedNativeMessageReachesTheScriptMethod)
    {
        GameObject* gameObject = MakeGameObject("Receiver");
        AddBehaviour(*gameObject, Turret::StaticClass());
        ASSERT_TRUE(GetScriptingBridge()->SendMessage(*gameObject, "Ping", nullptr));
        EXPECT_FALSE(GetScriptingBridge()->SendMessage(*gameObject, "Missing", nullptr));
        EXPECT_EQ(std::vector<std::string>{ "Turret.Ping" }, Calls());
    }
}
