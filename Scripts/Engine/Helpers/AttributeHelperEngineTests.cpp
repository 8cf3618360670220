#include "Scripts/Engine/Helpers/AttributeHelperEngine.h"

#include <gtest/gtest.h>
#include <vector>
#include "Platform/ScriptRuntime/Metadata/ScriptRegistration.h"
#include "Platform/ScriptRuntime/ScriptThreads.h"
#include "Runtime/Mono/ManagedAttributeManager.h"
#include "Tests/Support/EngineScriptRegistry.h"
#include "Scripts/Engine/Helpers/ComponentAttributes.h"

namespace AttributeHelperEngineTests
{
    using namespace TarvoEngine;
    // The script API's classes, not the engine's of the same names.
    using TarvoEngine::Behaviour;
    using TarvoEngine::GameObject;
    using TarvoEngine::MonoBehaviour;
    using TarvoEngine::Transform;

#define TARVO_TEST_BEHAVIOUR(T, Base) \
    class T : public Base \
    { \
        TARVO_CLASS_NAMED(T, Base, #T, "Tests", "AttributeHelperTests.dll") \
    };

    TARVO_TEST_BEHAVIOUR(Plain, MonoBehaviour)
    TARVO_TEST_BEHAVIOUR(Direct, MonoBehaviour)
    TARVO_TEST_BEHAVIOUR(DirectWithTwo, MonoBehaviour)
    TARVO_TEST_BEHAVIOUR(Deeper, Direct)
    TARVO_TEST_BEHAVIOUR(DisallowingBase, MonoBehaviour)
    TARVO_TEST_BEHAVIOUR(DisallowingChild, DisallowingBase)
    TARVO_TEST_BEHAVIOUR(FreeChild, DisallowingBase)
    TARVO_TEST_BEHAVIOUR(OrderedBase, MonoBehaviour)
    TARVO_TEST_BEHAVIOUR(OrderedChild, OrderedBase)
    TARVO_TEST_BEHAVIOUR(EditorBase, MonoBehaviour)
    TARVO_TEST_BEHAVIOUR(EditorChild, EditorBase)
#undef TARVO_TEST_BEHAVIOUR

    // Attributes on MonoBehaviour's own bases never count.
    void EnsureRegistered()
    {
        static const bool s_Registered = [] {
            using Required = AttributeArguments<RequiredComponentsAttribute>;
            ScriptRegistration r("AttributeHelperTests.dll");
            r.Class<Plain>("Tests", "Plain");
            r.Class<Direct>("Tests", "Direct").Attributes(Required(TypeOf<Transform>()));
            r.Class<DirectWithTwo>("Tests", "DirectWithTwo").Attributes(Required(TypeOf<Transform>()), Required(TypeOf<GameObject>(), TypeOf<Behaviour>()));
            r.Class<Deeper>("Tests", "Deeper").Attributes(Required(TypeOf<Behaviour>(), nullptr, TypeOf<Component>()));
            r.Class<DisallowingBase>("Tests", "DisallowingBase").Attributes(AttributeWith<DisallowMultipleInclusionAttribute>());
            r.Class<DisallowingChild>("Tests", "DisallowingChild").Attributes(AttributeWith<DisallowMultipleInclusionAttribute>());
            r.Class<FreeChild>("Tests", "FreeChild");
            r.Class<OrderedBase>("Tests", "OrderedBase").Attributes(AttributeArguments<DefaultExecutionOrder>(-5));
            r.Class<OrderedChild>("Tests", "OrderedChild");
            r.Class<EditorBase>("Tests", "EditorBase").Attributes(AttributeWith<EditorScriptAttribute>());
            r.Class<EditorChild>("Tests", "EditorChild");
            return r.GetErrorCount() == 0;
        }();
        ASSERT_TRUE(s_Registered);
    }

    std::vector<const ScriptClass*> Classes(const Ref<Array<Ref<Type>>>& types)
    {
        std::vector<const ScriptClass*> classes;
        for (int32_t i = 0; !types.IsNull() && i < types->GetLength(); ++i)
            classes.push_back(types->Get(i).IsNull() ? nullptr : types->Get(i)->GetScriptClass());
        return classes;
    }

    struct RequiredCase
    {
        const char* what;
        const ScriptClass* klass;
        std::vector<const ScriptClass*> expected;
        bool none;
    };

    TEST(AttributeHelperEngine, RequiredComponentsByTheShapeOfTheClassChain)
    {
        ScriptFrameScope frame;
        EnsureRegistered();
        const RequiredCase cases[] = {
            {"right under MonoBehaviour, one attribute: the three slots", Direct::StaticClass(), {Transform::StaticClass(), nullptr, nullptr}, false},
            {"two attributes: their types", DirectWithTwo::StaticClass(), {Transform::StaticClass(), GameObject::StaticClass(), Behaviour::StaticClass()},
                false},
            {"deeper: only the types, own first", Deeper::StaticClass(), {Behaviour::StaticClass(), Component::StaticClass(), Transform::StaticClass()},
                false},
            {"no attribute", Plain::StaticClass(), {}, true},
        };
        for (const RequiredCase& c : cases)
        {
            const Ref<Array<Ref<Type>>> types = AttributeHelperEngine::GetRequiredComponents(Type::Of(c.klass));
            EXPECT_EQ(c.none, types.IsNull()) << c.what;
            EXPECT_EQ(c.expected, Classes(types)) << c.what;
        }
        EXPECT_TRUE(AttributeHelperEngine::GetRequiredComponents(Ref<Type>()).IsNull());
    }

    struct ClassCase
    {
        const ScriptClass* klass;
        const ScriptClass* disallowing;
        int32_t order;
        bool editor;
    };

    TEST(AttributeHelperEngine, DisallowingClassExecutionOrderAndEditorMark)
    {
        ScriptFrameScope frame;
        EnsureRegistered();
        const ClassCase cases[] = {
            {DisallowingChild::StaticClass(), DisallowingBase::StaticClass(), 0, false},
            {FreeChild::StaticClass(), DisallowingBase::StaticClass(), 0, false},
            {Plain::StaticClass(), nullptr, 0, false},
            {OrderedBase::StaticClass(), nullptr, -5, false},
            {OrderedChild::StaticClass(), nullptr, -5, false},
            {EditorChild::StaticClass(), nullptr, 0, true},
        };
        for (const ClassCase& c : cases)
        {
            const Ref<Type> type = Type::Of(c.klass);
            const Ref<Type> disallowing = AttributeHelperEngine::GetParentTypeDisallowingMultipleInclusion(type);
            EXPECT_EQ(c.disallowing, disallowing.IsNull() ? nullptr : disallowing->GetScriptClass()) << c.klass->name;
            EXPECT_EQ(c.order, AttributeHelperEngine::GetDefaultExecutionOrderFor(type)) << c.klass->name;
            EXPECT_EQ(c.editor, AttributeHelperEngine::CheckIsEditorScript(type)) << c.klass->name;
        }
        EXPECT_FALSE(AttributeHelperEngine::CheckIsEditorScript(Ref<Type>()));
    }

    TEST(AttributeHelperEngine, NativeQueriesReachTheHelperThroughTheRegistry)
    {
        ScriptFrameScope frame;
        EnsureRegistered();
        EnsureEngineScriptRegistry();
        EXPECT_EQ(DisallowingBase::StaticClass(), ManagedAttributeManager::GetParentTypeDisallowingMultipleInclusion(DisallowingChild::StaticClass()));
        EXPECT_EQ(-5, ManagedAttributeManager::GetDefaultExecutionOrderFor(OrderedChild::StaticClass()));
        dynamic_array<const ScriptClass*> types;
        GetScriptingBridge()->GetRequiredComponentTypes(Deeper::StaticClass(), types);
        EXPECT_EQ((std::vector<const ScriptClass*>{Behaviour::StaticClass(), Component::StaticClass(), Transform::StaticClass()}),
            std::vector<const ScriptClass*>(types.begin(), types.end()));
    }
}
