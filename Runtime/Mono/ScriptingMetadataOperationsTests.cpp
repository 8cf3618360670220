/*
 * Exercises the metadata operations, and boxing from the thin operations, on small classes
 * registered for the tests. One group registers its own class with known fields and attributes and
 * reads them back. The others use the shared bridge test classes to check that collecting stops at
 * the class itself and that overrides are found from an object.
 */
#include "Runtime/Mono/ScriptingMetadataOperations.h"

#include <gtest/gtest.h>
#include "Platform/ScriptRuntime/CoreClasses.h"
#include "Platform/ScriptRuntime/Metadata/ScriptAttributes.h"
#include "Platform/ScriptRuntime/ScriptAllocation.h"
#include "Platform/ScriptRuntime/ScriptThreads.h"
#include "Runtime/Mono/BridgeTestClasses.h"
#include "Runtime/Mono/ScriptingThinOperations.h"

namespace
{
    using namespace BridgeTests;

    // Tagged is empty because only its metadata is looked at.
    class Fielded : public ScriptObject
    {
        TARVO_CLASS_NAMED(Fielded, ScriptObject, "Fielded", "Tests", "BridgeMapTests.dll")
    public:
        int32_t m_Plain = 0;
        float m_Kept = 0;
        void Tagged() {}
    };

    // Registers the class on the first call only; later calls reuse the static result. The
    // expectation reports a failed registration in whichever test asks for the class.
    const ScriptClass* FieldedClass()
    {
        static const bool s_Registered = [] {
            ScriptRegistration r("BridgeMapTests.dll");
            r.Class<Fielded>("Tests", "Fielded")
                .Field("m_Plain", &Fielded::m_Plain, kFieldPublic)
                .Field("m_Kept", &Fielded::m_Kept, kFieldPrivate, SerializeField{})
                .Method<&Fielded::Tagged>("Tagged", kMethodPublic, SerializeField{});
            return r.GetErrorCount() == 0;
        }();
        EXPECT_TRUE(s_Registered);
        return Fielded::StaticClass();
    }

    // Relies on declaration order: index 0 is m_Plain and index 1 is m_Kept.
    TEST(ScriptingMetadata, FieldsAndAttributesAsRegistered)
    {
        const ScriptClass* klass = FieldedClass();
        const ScriptClass* serializeField = SerializeFieldAttribute::StaticClass();
        dynamic_array<const ScriptFieldInfo*> fields(kMemTempAlloc);
        Scripting::CollectFields(klass, fields);
        ASSERT_EQ(2u, fields.size());
        EXPECT_STREQ("m_Plain", Scripting::GetFieldName(fields[0]));
        EXPECT_EQ(GetPrimitiveClass<int32_t>(), Scripting::GetFieldType(fields[0]));
        EXPECT_EQ(klass, Scripting::GetFieldParent(fields[0]));
        ScriptFrameScope frame;
        Fielded* object = static_cast<Fielded*>(NewObjectWithoutConstructor(klass));
        object->m_Plain = 7;
        // The offset counts from the start of the object, header included, so it is added to the
        // object's address in bytes. Reading back the 7 just stored proves it.
        EXPECT_EQ(7, *reinterpret_cast<const int32_t*>(reinterpret_cast<const char*>(object) + Scripting::GetFieldOffset(fields[0])));
        // The mask keeps only the access bits, so other attribute bits can't disturb the
        // comparison.
        EXPECT_EQ(uint32_t(kFieldPrivate), Scripting::GetFieldFlags(fields[1]) & kFieldAccessMask);
        EXPECT_FALSE(Scripting::FieldHasAttribute(fields[0], serializeField));
        EXPECT_TRUE(Scripting::FieldHasAttribute(fields[1], serializeField));
        EXPECT_TRUE(Scripting::FieldHasAttribute(fields[1], Attribute::StaticClass())) << "a derived attribute counts";
        EXPECT_TRUE(Scripting::MethodHasAttribute(Scripting::GetMethodByName(klass, "Tagged", 0), serializeField));
        EXPECT_FALSE(Scripting::ClassHasAttribute(klass, serializeField));
    }

    // DerivedCallee overrides Callee's Add, which lets one pair of classes show both own-member
    // collecting and override lookup.
    TEST(ScriptingMetadata, MembersAreTheClassesOwnAndOverridesAreFoundFromTheObject)
    {
        BridgeTests::EnsureRegistered();
        dynamic_array<const ScriptMethodInfo*> methods(kMemTempAlloc);
        Scripting::CollectMethods(DerivedCallee::StaticClass(), methods);
        ASSERT_EQ(1u, methods.size()) << "own methods only";
        EXPECT_STREQ("Add", Scripting::GetMethodName(methods[0]));
        EXPECT_EQ(DerivedCallee::StaticClass(), Scripting::GetMethodClass(methods[0]));
        EXPECT_EQ(GetPrimitiveClass<int32_t>(), Scripting::GetMethodParamType(methods[0], 0));
        EXPECT_EQ(nullptr, Scripting::GetMethodParamType(methods[0], 1));
        EXPECT_EQ(nullptr, Scripting::GetMethodParamType(methods[0], -1));
        // The same array is passed again on purpose: the derived class's one method plus Callee's
        // five make 6. The first entry stays in place and is used for the override check further
        // down.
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
        // Flag 8 limits the search to methods declared by Callee itself, so this is the base
        // method and not an override.
        const ScriptMethodInfo* baseAdd = Scripting::GetMethodByNameWithFlags(Callee::StaticClass(), "Add", 1, 8);
        ASSERT_NE(nullptr, baseAdd);
        // Given the base method and a derived object, the lookup must return the very record
        // collected from DerivedCallee.
        EXPECT_EQ(methods[0], Scripting::GetVirtualMethod(derived, baseAdd));
        EXPECT_STREQ("BridgeTests", Scripting::GetClassAssemblyName(Callee::StaticClass()));
    }

    TEST(ScriptingMetadata, ABoxHoldsACopyOfTheValue)
    {
        BridgeTests::EnsureRegistered();
        ScriptFrameScope frame;
        Triple value;
        value.x = 1;
        value.y = 2;
        value.z = 3;
        ScriptingObjectPtr box = Scripting::BoxValue(Triple::StaticClass(), &value);
        ASSERT_NE(nullptr, box);
        // Changed after boxing: if the box referred to the local value, x would read 9 below
        // instead of 1.
        value.x = 9;
        EXPECT_EQ(Triple::StaticClass(), Scripting::GetObjectClass(box));
        const Triple* boxed = static_cast<const Triple*>(Scripting::UnboxValue(box));
        EXPECT_EQ(1.0f, boxed->x);
        EXPECT_EQ(2.0f, boxed->y);
        EXPECT_EQ(3.0f, boxed->z);
    }
}
