// The binding cache: names to bindings, bindings to addresses inside the
// components of a game object, and the values written through them.
#include <gtest/gtest.h>
#include "Runtime/Animation/Binding/GenericAnimationBindingCache.h"
#include "Runtime/Animation/Legacy/Animation.h"
#include "Runtime/Animation/Motus/Names/BuiltinBindingNames.h"
#include "Runtime/Core/Utilities/CRC32.h"
#include "Runtime/Objects/GameObject/GameObjectTestSupport.h"
#include "Runtime/Objects/Transform/RectTransform.h"
#include "Runtime/Rendering/Sprites/SpriteRenderer.h"
#include "Platform/ScriptRuntime/Metadata/ScriptRegistration.h"
#include "Runtime/Mono/MonoBehaviour/MonoBehaviour.h"
#include "Runtime/Objects/GameObject/ComponentAdding.h"
#include "Scripts/Engine/Transform.h"
#include "Tests/Support/EngineScriptRegistry.h"

namespace GenericAnimationBindingCacheTests
{
// Mover's class declaration and its ScriptRegistration both use this image name, so the two cannot
// drift apart.
constexpr const char* kImage = "GenericAnimationBindingCacheTests.dll";

// A script with a float, a bool and a transform reference.
class Mover : public TarvoEngine::MonoBehaviour
{
    TARVO_CLASS_NAMED(Mover, TarvoEngine::MonoBehaviour, "Mover", "Tests", kImage)
public:
    // The tests rely on these starting values: 1.5 is read back first, and false lets the first
    // true write count as a change.
    float speed = 1.5f;
    bool running = false;
    Ref<TarvoEngine::Transform> target;
};

// Repeats the cache's CRC steps on its own, so an expected hash does not come from the code under
// test. The terminator is not fed.
uint32_t Hash(const char* text)
{
    return CRCDone(CRCFeed(CRCBegin(), text, strlen(text)));
}

// Object-reference curves on "m_Sprite", remembering what was written.
class SpriteDouble : public IAnimationBinding
{
public:
    float GetFloatValue(const BoundCurve&) const override { return 0.0f; }
    void SetFloatValue(const BoundCurve&, float) const override {}
    void SetPPtrValue(const BoundCurve& bind, int32_t instanceID) const override
    {
        lastTarget = bind.targetObject;
        lastValue = instanceID;
    }
    int32_t GetPPtrValue(const BoundCurve&) const override { return lastValue; }
    // Refuses float curves and other names, which leaves the cache's plain hash in place.
    // Accepting replaces the attribute with 0, so the custom number, not the name, identifies the
    // value from then on.
    bool GenerateBinding(const core::string& attribute, bool pptrCurve, GenericBinding& outBinding) const override
    {
        if (!pptrCurve || attribute != "m_Sprite")
            return false;
        outBinding.attribute = 0;
        return true;
    }
    // A non-null type makes BindCustom accept the curve whatever the inherited BindCurve answers.
    const TypeRecord* GetBindingType(const GenericBinding&) const override { return &TypeRecords::Sprite; }
    core::string SerializedPropertyPathToCurveAttribute(Object&, const char*) const override { return core::string(); }
    core::string CurveAttributeToSerializedPath(const GenericBinding&) const override { return core::string(); }

    mutable Object* lastTarget = nullptr;
    mutable int32_t lastValue = 0;
};

class BindingCacheTest : public testing::Test
{
protected:
    // The Animation sits on the root and the SpriteRenderer on the child, so the tests have a
    // component to find on one object and to miss on the other. The built-in names come first
    // because CreateGenericBinding looks animator attributes up in them.
    void SetUp() override
    {
        motus::BuildBuiltinBindingNames();
        m_Root = m_Objects.MakeGameObject("Hero");
        m_Child = m_Objects.MakeGameObject("Arm");
        TestGameObjects::Link(*m_Root, *m_Child);
        m_Animation = m_Objects.AddComponent<Animation>(*m_Root);
        m_Sprite = m_Objects.AddComponent<SpriteRenderer>(*m_Child);
        TestGameObjects::BuildHierarchy(*m_Root);
        m_Root->Activate();
    }

    GenericBinding Float(const char* path, const TypeRecord& type, const char* attribute)
    {
        return m_Cache.CreateGenericBinding(path, &type, 0, attribute, false);
    }

    TestGameObjects m_Objects;
    // A cache of the test's own, not the process-wide one, so registrations and script tables
    // start empty each time. Declared after m_Objects, it is destroyed before the objects it was
    // bound to.
    GenericAnimationBindingCache m_Cache;
    GameObject* m_Root = nullptr;
    GameObject* m_Child = nullptr;
    Animation* m_Animation = nullptr;
    SpriteRenderer* m_Sprite = nullptr;
};

TEST_F(BindingCacheTest, FieldsBindByLayoutAndMissingOnesStayUnbound)
{
    Transform& root = *m_Root->FindTransform();
    Transform& child = *m_Child->FindTransform();
    struct Case
    {
        const char* path;
        Transform* target;
        const TypeRecord* type;
        const char* attribute;
        int32_t kind;
        Object* boundTo;
    };
    const Case cases[] = {
        { "", &root, &TypeRecords::Animation, "m_Enabled", kBindBool, m_Animation },
        { "Arm", &child, &TypeRecords::SpriteRenderer, "m_Color.r", kBindFloat, m_Sprite },
        { "Arm", &child, &TypeRecords::GameObject, "m_IsActive", kBindGameObjectActive, m_Child },
        // The root's activity is not the animation's to change.
        { "", &root, &TypeRecords::GameObject, "m_IsActive", kUnbound, nullptr },
        { "", &root, &TypeRecords::Animation, "m_NoSuchField", kUnbound, nullptr },
        // No sprite renderer on the root.
        { "", &root, &TypeRecords::SpriteRenderer, "m_Color.r", kUnbound, nullptr },
    };
    // Both results are checked, since a refused curve must return null and also leave the kind
    // unbound.
    for (const Case& c : cases)
    {
        BoundCurve bound{ nullptr };
        Object* bindTarget = m_Cache.BindCurve(Float(c.path, *c.type, c.attribute), *c.target, bound);
        EXPECT_EQ(c.boundTo, bindTarget) << c.attribute;
        EXPECT_EQ(c.kind, bound.bindType) << c.attribute;
    }
    // The kind alone would not show a wrong offset, so the address is compared with that of the
    // renderer's own red value.
    BoundCurve color{ nullptr };
    m_Cache.BindCurve(Float("Arm", TypeRecords::SpriteRenderer, "m_Color.r"), child, color);
    EXPECT_EQ(static_cast<const void*>(&m_Sprite->GetColor().r), color.targetPtr);
}

TEST_F(BindingCacheTest, BoolAndActiveWritesTakeValuesBeyondOneThousandthAsTrue)
{
    BoundCurve enabled{ nullptr };
    ASSERT_NE(nullptr, m_Cache.BindCurve(Float("", TypeRecords::Animation, "m_Enabled"), *m_Root->FindTransform(), enabled));
    ASSERT_TRUE(m_Animation->GetEnabled());
    // 0.0005 lies inside the threshold and turns the field from 1 to 0, a change. Writing 0 then
    // changes nothing, and 0.002 turns it back to 1.
    EXPECT_TRUE(SetBoundCurveFloatValue(enabled, 0.0005f));
    EXPECT_FALSE(m_Animation->GetEnabled());
    EXPECT_FALSE(SetBoundCurveFloatValue(enabled, 0.0f));
    EXPECT_TRUE(SetBoundCurveFloatValue(enabled, 0.002f));
    EXPECT_TRUE(m_Animation->GetEnabled());
    EXPECT_EQ(1.0f, GetBoundCurveFloatValue(enabled));

    BoundCurve active{ nullptr };
    ASSERT_NE(nullptr, m_Cache.BindCurve(Float("Arm", TypeRecords::GameObject, "m_IsActive"), *m_Child->FindTransform(), active));
    // The object ends inactive, yet the setter answers false, because the active state reports no
    // change. Below, -0.002 activates it: the distance from zero counts, not the sign.
    EXPECT_FALSE(SetBoundCurveFloatValue(active, -0.0005f));
    EXPECT_FALSE(m_Child->IsSelfActive());
    EXPECT_FALSE(SetBoundCurveFloatValue(active, -0.002f));
    EXPECT_TRUE(m_Child->IsSelfActive());
}

TEST_F(BindingCacheTest, EachClassHasItsOwnTableAndASecondBindReusesIt)
{
    Transform& root = *m_Root->FindTransform();
    // A second object carries a RectTransform, so the same field name is bound on a class of its
    // own beside Transform.
    RectTransform* rect = m_Objects.Make<RectTransform>();
    rect->Reset();
    GameObject* panel = m_Objects.MakeGameObject("Panel", false);
    panel->AppendComponentPair(rect);
    panel->Activate();
    BoundCurve onTransform{ nullptr };
    BoundCurve onRect{ nullptr };
    BoundCurve again{ nullptr };
    ASSERT_NE(nullptr, m_Cache.BindCurve(Float("", TypeRecords::Transform, "m_LocalPosition.y"), root, onTransform));
    ASSERT_NE(nullptr, m_Cache.BindCurve(Float("", TypeRecords::RectTransform, "m_LocalPosition.y"), *rect, onRect));
    ASSERT_NE(nullptr, m_Cache.BindCurve(Float("", TypeRecords::Transform, "m_LocalPosition.y"), root, again));
    EXPECT_EQ(onTransform.targetPtr, again.targetPtr);
    // Takes the field's offset within the rect and adds it to the root transform's address; with
    // equal offsets that is where the root's curve points.
    EXPECT_EQ(reinterpret_cast<uint8_t*>(&root) + (static_cast<uint8_t*>(onRect.targetPtr) - reinterpret_cast<uint8_t*>(rect)),
        onTransform.targetPtr) << "the same field sits at the same offset in both classes";
    // Writing 4 through one curve must leave the other at 0: the layout agrees but the objects are
    // separate.
    EXPECT_TRUE(SetBoundCurveFloatValue(onRect, 4.0f));
    EXPECT_EQ(4.0f, GetBoundCurveFloatValue(onRect));
    EXPECT_EQ(0.0f, GetBoundCurveFloatValue(onTransform));
}

TEST_F(BindingCacheTest, CustomBindingsServeDerivedClassesAndAnimatorChannelsTakeTheirSlot)
{
    // A local will do: the cache keeps the pointer and neither calls nor frees it on destruction.
    SpriteDouble sprites;
    m_Cache.RegisterAnimationBinding(TypeRecords::Renderer, 23, &sprites);
    // Refused: outside the slots.
    m_Cache.RegisterAnimationBinding(TypeRecords::Renderer, kCustomBindingSlotCount, &sprites);
    EXPECT_EQ(1u, m_Cache.GetRegistrations().size());

    // SpriteRenderer derives from Renderer, so the binding under 23 is asked and accepts. The same
    // name as a float curve is refused by the double and ends with number 0.
    const GenericBinding sprite = m_Cache.CreateGenericBinding("Arm", &TypeRecords::SpriteRenderer, 0, "m_Sprite", true);
    EXPECT_EQ(23, sprite.customType);
    EXPECT_EQ(0, m_Cache.CreateGenericBinding("Arm", &TypeRecords::SpriteRenderer, 0, "m_Sprite", false).customType);
    BoundCurve bound{ nullptr };
    EXPECT_EQ(m_Sprite, m_Cache.BindPPtrCurve(sprite, *m_Child->FindTransform(), bound));
    EXPECT_EQ(23, bound.bindType);
    // 77 need not name an object: for a custom binding the ID is passed on unchanged, without the
    // lookup and class check of a script field.
    SetBoundCurvePPtrValue(bound, 77);
    EXPECT_EQ(m_Sprite, sprites.lastTarget);
    EXPECT_EQ(77, sprites.lastValue);

    // A built-in channel trades its hash for its slot, here 7; "Speed" has no slot and keeps its
    // hash with number 0.
    const GenericBinding rootX = m_Cache.CreateGenericBinding("", &TypeRecords::Animator, 0, "RootT.x", false);
    EXPECT_EQ(kBindAnimatorChannel, rootX.customType);
    EXPECT_EQ(7u, rootX.attribute);
    EXPECT_TRUE(IsAnimatorMuscleBinding(rootX));
    const GenericBinding speed = m_Cache.CreateGenericBinding("", &TypeRecords::Animator, 0, "Speed", false);
    EXPECT_EQ(0, speed.customType);
    EXPECT_EQ(Hash("Speed"), speed.attribute);
    EXPECT_EQ(Hash("a/b"), m_Cache.CreateGenericBinding("a/b", nullptr, 0, "x", false).path);
}

TEST_F(BindingCacheTest, ScriptFieldsBindInTheScriptInstanceAndAReferenceTakesOnlyItsClass)
{
    // A function-local static, so the script class is registered once per process even if the test
    // is repeated.
    static const int32_t s_Errors = [] {
        EnsureEngineScriptRegistry();
        ScriptRegistration r(kImage);
        r.Class<Mover>("Tests", "Mover")
            .TARVO_FIELD(Mover, speed, kFieldPublic)
            .TARVO_FIELD(Mover, running, kFieldPublic)
            .TARVO_FIELD(Mover, target, kFieldPublic);
        return r.GetErrorCount();
    }();
    ASSERT_EQ(0, s_Errors);
    core::string error;
    ::MonoBehaviour* behaviour = static_cast<::MonoBehaviour*>(AddComponent(*m_Root, &TypeRecords::MonoBehaviour, Mover::StaticClass(), &error));
    ASSERT_NE(nullptr, behaviour) << error.c_str();
    m_Objects.Keep(behaviour);
    Mover* script = reinterpret_cast<Mover*>(behaviour->GetInstance());
    ASSERT_NE(nullptr, script);
    Transform& root = *m_Root->FindTransform();
    // FindScriptComponent matches on this ID, so the bindings must carry the one the component
    // reports.
    const int32_t scriptID = behaviour->GetScriptInstanceID();

    BoundCurve speed{ nullptr };
    ASSERT_EQ(behaviour, m_Cache.BindCurve(m_Cache.CreateGenericBinding("", &TypeRecords::MonoBehaviour, scriptID, "speed", false), root, speed));
    EXPECT_EQ(1.5f, GetBoundCurveFloatValue(speed));
    EXPECT_TRUE(SetBoundCurveFloatValue(speed, 3.0f));
    // Read straight from the script object, which shows that the curve's address lies in the
    // instance and not in the component.
    EXPECT_EQ(3.0f, script->speed);
    BoundCurve running{ nullptr };
    ASSERT_NE(nullptr, m_Cache.BindCurve(m_Cache.CreateGenericBinding("", &TypeRecords::MonoBehaviour, scriptID, "running", false), root, running));
    EXPECT_TRUE(SetBoundCurveFloatValue(running, 1.0f));
    EXPECT_TRUE(script->running);
    EXPECT_EQ(1u, m_Cache.GetScriptTableCount()) << "one table for the script class";

    // Made as a reference curve, yet BindCurve asks the table for a float and is refused;
    // BindPPtrCurve takes the same binding.
    const GenericBinding targetBinding = m_Cache.CreateGenericBinding("", &TypeRecords::MonoBehaviour, scriptID, "target", true);
    BoundCurve target{ nullptr };
    EXPECT_EQ(nullptr, m_Cache.BindCurve(targetBinding, root, target)) << "a float curve cannot drive a reference";
    ASSERT_NE(nullptr, m_Cache.BindPPtrCurve(targetBinding, root, target));
    EXPECT_EQ(kBindPPtr, target.bindType);
    EXPECT_TRUE(SetBoundCurvePPtrValue(target, m_Child->FindTransform()->GetInstanceID()));
    EXPECT_EQ(m_Child->FindTransform()->GetInstanceID(), GetBoundCurvePPtrValue(target));
    // A sprite renderer is no transform: the field is cleared rather than
    // holding it.
    EXPECT_TRUE(SetBoundCurvePPtrValue(target, m_Sprite->GetInstanceID()));
    // A cleared reference reads as instance ID 0.
    EXPECT_EQ(0, GetBoundCurvePPtrValue(target));

    m_Cache.ReleaseScriptTables();
    EXPECT_EQ(0u, m_Cache.GetScriptTableCount());
}
}
