#include "Runtime/Mono/ScriptingMetadataOperations.h"

#include <gtest/gtest.h>
#include "Platform/ScriptRuntime/CoreClasses.h"
#include "Platform/ScriptRuntime/ScriptAllocation.h"
#include "Platform/ScriptRuntime/ScriptThreads.h"
#include "Runtime/Mono/BridgeTestClasses.h"
#include "Runtime/Mono/ScriptingThinOperations.h"

namespace
{
    using namespace BridgeTests;

    TEST(ScriptingMetadata, MembersAreTheClassesOwnAndOverridesAreFoundFromTheObject)
    {
        EnsureRegistered();
        dynamic_array<const ScriptMethodInfo*> methods(kMemTempAlloc);
        Scripting::CollectMethods(DerivedCallee::StaticClass(), methods);
        ASSERT_EQ(1u, methods.size()) << "own methods only";
        EXPECT_STREQ("Add", Scripting::GetMethodName(methods[0]));
        EXPECT_EQ(DerivedCallee::StaticClass(), Scripting::GetMethodClass(methods[0]));
        EXPECT_EQ(GetPrimitiveClass<int32_t>(), Scripting::GetMethodParamType(methods[0], 0));
        EXPECT_EQ(nullptr, Scripting::GetMethodParamType(methods[0], 1));
        EXPECT_EQ(nullptr, Scripting::GetMethodParamType(methods[0], -1));
        Scripting::CollectMethods(Callee::StaticClass(), methods);
        EXPECT_EQ(6u, methods.size()) << "appended";

        dynamic_array<const ScriptClass*> nested(kMemTempAlloc);
        Scripting::CollectNestedTypes(DerivedCallee::StaticClass(), nested);
        EXPECT_TRUE(nested.empty()) << "a base's nested classes are not the class's own";
        Scripting::CollectNestedTypes(Callee::StaticClass(), nested);
        ASSERT_EQ(1u, nested.size());
        EXPECT_EQ(Callee::Inner::StaticClass(), nested[0]);
        EXPECT_EQ(Callee::StaticClass(), Scripting::GetDeclaringClass(nested[0]));

        ScriptFrameScope frame;
        ScriptingObjectPtr derived = ToScriptingObject(NewObjectWithoutConstructor(DerivedCallee::StaticClass()));
        const ScriptMethodInfo* baseAdd = Scripting::GetMethodByNameWithFlags(Callee::StaticClass(), "Add", 1, 8);
        ASSERT_NE(nullptr, baseAdd);
        EXPECT_EQ(methods[0], Scripting::GetVirtualMethod(derived, baseAdd));
        EXPECT_STREQ("BridgeTests", Scripting::GetClassAssemblyName(Callee::StaticClass()));
    }

    TEST(ScriptingMetadata, ABoxHoldsACopyOfTheValue)
    {
        EnsureRegistered();
        ScriptFrameScope frame;
        Triple value;
        value.x = 1;
        value.y = 2;
        value.z = 3;
        ScriptingObjectPtr box = Scripting::BoxValue(Triple::StaticClass(), &value);
        ASSERT_NE(nullptr, box);
        value.x = 9;
        EXPECT_EQ(Triple::StaticClass(), Scripting::GetObjectClass(box));
        const Triple* boxed = static_cast<const Triple*>(Scripting::UnboxValue(box));
        EXPECT_EQ(1.0f, boxed->x);
        EXPECT_EQ(2.0f, boxed->y);
        EXPECT_EQ(3.0f, boxed->z);
    }
}
