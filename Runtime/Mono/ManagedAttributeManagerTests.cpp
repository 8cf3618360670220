/*
 * Runs three attribute queries against script methods of a test class, once with methods that
 * answer and once with methods that throw. Double registers that class on its first call and hands
 * out its methods by name, and a RegistrySlotSwap puts one in the registry slot a query goes
 * through. The manager, or the scripting bridge in front of it, is then asked about the Callee
 * class. The answering methods build their result from the argument or return a fixed number, so
 * the expectations cover the type going in as well as the result coming back. The last test covers
 * the manager's own creation and destruction.
 */
#include "Runtime/Mono/ManagedAttributeManager.h"

#include <gtest/gtest.h>
#include "Platform/ScriptRuntime/Exceptions/ScriptRaise.h"
#include "Platform/ScriptRuntime/Metadata/ScriptRegistration.h"
#include "Platform/ScriptRuntime/ScriptThreads.h"
#include "Runtime/Mono/BridgeTestClasses.h"
#include "Runtime/Mono/RegistrySlotSwapTestSupport.h"
#include "Runtime/Mono/ScriptClassLookup.h"
#include "Runtime/Mono/ScriptingArrays.h"
#include "Runtime/Mono/ScriptingThinOperations.h"

namespace
{
    // Stand-ins for AttributeHelperEngine's queries.
    class AttributeDouble : public ScriptObject
    {
        // The class name, namespace and image given here are the strings Double registers and
        // later looks up; the three places have to agree.
        TARVO_CLASS_NAMED(AttributeDouble, ScriptObject, "AttributeDouble", "Tests", "AttributeTests.dll")
    public:
        static Ref<ScriptObject> Itself(const Ref<ScriptObject>& type) { return type; }
        // The type itself and a null entry.
        static Ref<ScriptObject> TypeAndNull(const Ref<ScriptObject>& type)
        {
            ScriptingObjectPtr typeObject = ToScriptingObject(type.operator->());
            // The element class is taken from the type object itself, so the entry stored next is
            // of exactly the array's element class.
            ScriptingObjectPtr array = Scripting::NewArray(Scripting::GetObjectClass(typeObject), 8, 2);
            // Index 1 is not written: it is the null entry the first test expects as types[1].
            Scripting::SetArrayObjectElement(array, 0, typeObject);
            return RefTo(ToScriptObject(array));
        }
        // 25 differs from the 0 that a throwing query yields, so an answer can't be mistaken for a
        // failure.
        static int32_t Order(const Ref<ScriptObject>&) { return 25; }
        static Ref<ScriptObject> Throws(const Ref<ScriptObject>&) { RaiseExceptionByName("System", "InvalidOperationException", "query broke"); }
        // The execution order query has an integer result, so it needs a throwing method of its
        // own beside the object-returning Throws.
        static int32_t OrderThrows(const Ref<ScriptObject>&) { RaiseExceptionByName("System", "InvalidOperationException", "query broke"); }
    };

    // The initializer of the function's static runs on the first call, so the tests can run in any
    // order, or alone, and the class is still registered once. The name has to be one of the five
    // registered below.
    const ScriptMethodInfo* Double(const char* name)
    {
        static const bool s_Registered = [] {
            ScriptRegistration r("AttributeTests.dll");
            r.Class<AttributeDouble>("Tests", "AttributeDouble")
                .Method<&AttributeDouble::Itself>("Itself")
                .Method<&AttributeDouble::TypeAndNull>("TypeAndNull")
                .Method<&AttributeDouble::Order>("Order")
                .Method<&AttributeDouble::Throws>("Throws")
                .Method<&AttributeDouble::OrderThrows>("OrderThrows");
            return r.GetErrorCount() == 0;
        }();
        // Checked on each call rather than inside the initializer, so a failed registration shows
        // in every test that uses the class and not just in the first.
        EXPECT_TRUE(s_Registered);
        return Scripting::FindMethod("AttributeTests.dll", "Tests", "AttributeDouble", name);
    }

    TEST(ManagedAttributeManager, QueriesAnswerThroughTheRegistryAndTheBridgeSeam)
    {
        ScriptFrameScope frame;
        BridgeTests::EnsureRegistered();
        const ScriptClass* callee = BridgeTests::Callee::StaticClass();
        RegistrySlotSwap disallow(kEngineScript_AttributeHelperEngine_GetParentTypeDisallowingMultipleInclusion, Double("Itself"));
        RegistrySlotSwap required(kEngineScript_AttributeHelperEngine_GetRequiredComponents, Double("TypeAndNull"));
        RegistrySlotSwap order(kEngineScript_AttributeHelperEngine_GetDefaultExecutionOrderFor, Double("Order"));
        EXPECT_EQ(callee, ManagedAttributeManager::GetParentTypeDisallowingMultipleInclusion(callee));
        EXPECT_EQ(callee, GetScriptingBridge()->GetDisallowMultipleClass(callee));
        EXPECT_EQ(25, ManagedAttributeManager::GetDefaultExecutionOrderFor(callee));
        dynamic_array<const ScriptClass*> types;
        // The list starts empty, so a size of 2 shows that the null entry is kept in its place and
        // not dropped.
        GetScriptingBridge()->GetRequiredComponentTypes(callee, types);
        ASSERT_EQ(2u, types.size());
        EXPECT_EQ(callee, types[0]);
        EXPECT_EQ(nullptr, types[1]);
    }

    TEST(ManagedAttributeManager, AThrowingQueryIsLoggedAndFindsNothing)
    {
        ScriptFrameScope frame;
        BridgeTests::EnsureRegistered();
        const ScriptClass* callee = BridgeTests::Callee::StaticClass();
        RegistrySlotSwap disallow(kEngineScript_AttributeHelperEngine_GetParentTypeDisallowingMultipleInclusion, Double("Throws"));
        RegistrySlotSwap required(kEngineScript_AttributeHelperEngine_GetRequiredComponents, Double("Throws"));
        RegistrySlotSwap order(kEngineScript_AttributeHelperEngine_GetDefaultExecutionOrderFor, Double("OrderThrows"));
        // Opened ahead of the first query, so that the messages of all three fall within the
        // capture.
        LogCapture log;
        EXPECT_EQ(nullptr, ManagedAttributeManager::GetParentTypeDisallowingMultipleInclusion(callee));
        EXPECT_EQ(nullptr, ManagedAttributeManager::GetRequiredComponents(callee));
        EXPECT_EQ(0, ManagedAttributeManager::GetDefaultExecutionOrderFor(callee));
        // One message for each of the three queries. The text is the exception's class name
        // without its namespace, a colon and the message given to the raise.
        for (int i = 0; i < 3; ++i)
            log.ExpectMessage("InvalidOperationException: query broke", kLogTypeException);
    }

    // Expects no manager on entry and leaves none behind. The tests above call the queries without
    // creating one.
    TEST(ManagedAttributeManager, LivesBetweenCreateAndDestroy)
    {
        EXPECT_EQ(nullptr, ManagedAttributeManager::Get());
        ManagedAttributeManager::Create();
        EXPECT_NE(nullptr, ManagedAttributeManager::Get());
        ManagedAttributeManager::Destroy();
        EXPECT_EQ(nullptr, ManagedAttributeManager::Get());
    }
}
