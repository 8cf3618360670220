/*
 * Tests the native helpers for script strings, arrays, handles, call arguments, invocations and
 * method lookup. The cases pin exact sizes, offsets, limits and flag bits, so a change of layout
 * or rule shows up as a wrong number. Tests that use the bridge classes register them first, and
 * the invocation test also needs the engine registry, since the exception text it expects comes
 * through it. The handle test forces collections to see which objects survive, so the order of its
 * steps matters.
 */
#include <gtest/gtest.h>
#include <string>
#include "Platform/ScriptRuntime/ScriptArray.h"
#include "Platform/ScriptRuntime/ScriptHandles.h"
#include "Platform/ScriptRuntime/ScriptRuntime.h"
#include "Platform/ScriptRuntime/ScriptString.h"
#include "Runtime/Mono/BridgeTestClasses.h"
#include "Runtime/Mono/ScriptingArrays.h"
#include "Runtime/Mono/ScriptingHandles.h"
#include "Runtime/Mono/ScriptingStrings.h"
#include "Runtime/Mono/ScriptingThinOperations.h"
#include "Runtime/Mono/ScriptInvocation.h"
#include "Tests/Support/EngineScriptRegistry.h"
#include "Tests/Support/LogSink.h"

namespace
{
    using namespace BridgeTests;

    // Builds the string from raw UTF-16 units, so a case can hold units that are no valid text by
    // themselves, such as the lone 0xD800 used below.
    ScriptingObjectPtr Units(size_t count, char16_t unit)
    {
        std::u16string text(count, unit);
        return ToScriptingObject(String::NewFromUTF16(reinterpret_cast<const uint16_t*>(text.data()), count).GetObject());
    }

    TEST(ScriptingStrings, ConversionsKeepEveryByte)
    {
        const core::string empty = Scripting::StringToUTF8(nullptr);
        EXPECT_TRUE(empty.empty());
        EXPECT_EQ(kMemString, empty.get_memory_label());
        // 499 units convert on the stack, 500 through a temporary block: the same text.
        EXPECT_EQ(std::string(499, 'a'), Scripting::StringToUTF8(Units(499, u'a')).c_str());
        EXPECT_EQ(std::string(500, 'a'), Scripting::StringToUTF8(Units(500, u'a')).c_str());
        const core::string lone = Scripting::StringToUTF8(Units(1, 0xD800));
        // The bits of 0xD800 split into groups of 4, 6 and 6: 1101, 100000 and 000000, which give
        // the bytes ED, A0 and 80. Strict UTF-8 doesn't allow this form, so a converter that
        // replaces or rejects lone surrogates would fail here.
        EXPECT_EQ(std::string("\xED\xA0\x80"), std::string(lone.c_str(), lone.size())) << "a lone surrogate gives its three bytes";
        ScriptingObjectPtr withNul = Scripting::NewStringWithLength("ab\0cd", 5);
        const core::string back = Scripting::StringToUTF8(withNul);
        // Both sides are built with a length. From c_str() alone, the text would end at the
        // embedded zero and only "ab" would be compared.
        EXPECT_EQ(std::string("ab\0cd", 5), std::string(back.c_str(), back.size()));
    }

    struct ElementSizeCase
    {
        const char* what;
        const ScriptClass* (*klass)();
        int32_t size;
    };

    TEST(ScriptingArrays, LengthsAndElementSizes)
    {
        BridgeTests::EnsureRegistered();
        EXPECT_EQ(0, Scripting::GetArrayLength(nullptr));
        ScriptingObjectPtr array = Scripting::NewArray(Callee::StaticClass(), 8, 3);
        EXPECT_EQ(3, Scripting::GetArrayLength(array));
        ScriptingObjectPtr element = Scripting::NewObject(Callee::StaticClass());
        Scripting::SetArrayObjectElement(array, 2, element);
        EXPECT_EQ(element, Scripting::GetArrayObjectElement(array, 2));
        // The elements begin 32 bytes into the array object and a reference takes 8 bytes, so
        // index 2 lies at 32 + 2 * 8 = 48.
        EXPECT_EQ(static_cast<void*>(reinterpret_cast<char*>(array) + 32 + 16), static_cast<void*>(Scripting::GetArrayObjectElementPtr(array, 2)));

        // The size is that of one array slot: a value type takes its data, an enum its underlying
        // type and a class one 8-byte reference. Void gives 0 and a null class -1, so the two can
        // be told apart.
        const ElementSizeCase cases[] = {
            { "bool", &GetPrimitiveClass<bool>, 1 },
            { "char", &GetPrimitiveClass<char16_t>, 2 },
            { "float", &GetPrimitiveClass<float>, 4 },
            { "a 12-byte struct", &Triple::StaticClass, 12 },
            { "an enum over Byte", [] { return ScriptTypeTraits<Small>::Class(); }, 1 },
            { "a class", &Callee::StaticClass, 8 },
            { "void", &GetVoidClass, 0 },
            { "no class", [] { return static_cast<const ScriptClass*>(nullptr); }, -1 },
        };
        for (const ElementSizeCase& c : cases)
            EXPECT_EQ(c.size, Scripting::GetArrayElementSize(c.klass())) << c.what;
    }

    TEST(ScriptingHandles, KindsAndRecords)
    {
        BridgeTests::EnsureRegistered();
        ScriptingObjectHandle weak;
        weak.Acquire(Scripting::NewObject(Callee::StaticClass()), kScriptingHandleWeak);
        EXPECT_EQ(nullptr, weak.object) << "a weak record keeps no pointer";
        EXPECT_NE(nullptr, weak.GetTarget());
        ScriptingObjectHandle strong;
        strong.Acquire(Scripting::NewObject(Callee::StaticClass()), kScriptingHandleStrong);
        // Only its weak handle refers to the first object, so an exact collection must take it. A
        // conservative one might mistake a leftover word on the stack for a reference and keep the
        // object alive.
        ScriptRuntime::FullGarbageCollectExact();
        EXPECT_EQ(nullptr, weak.GetTarget()) << "collected at an exact safepoint";
        EXPECT_NE(nullptr, strong.GetTarget()) << "kept alive";
        ScriptingObjectHandle none;
        none.Acquire(nullptr, kScriptingHandleWeak);
        // Acquiring null makes no handle but still records the requested kind, so the kind alone
        // doesn't tell whether there is one.
        EXPECT_FALSE(none.HasHandle());
        EXPECT_EQ(kScriptingHandleWeak, none.kind);
        strong.Release();
        EXPECT_EQ(kScriptingHandleNone, strong.kind);
        EXPECT_FALSE(strong.HasHandle());
        EXPECT_EQ(nullptr, strong.object);

        // A record whose object died gets a new one that points back at it.
        ScriptingObjectHandle record;
        record.Acquire(Scripting::NewObject(Handled::StaticClass()), kScriptingHandleWeak);
        ScriptRuntime::FullGarbageCollectExact();
        ScriptingObjectPtr made = Scripting::GetOrCreateObjectForHandle(record, Handled::StaticClass());
        ASSERT_NE(nullptr, made);
        EXPECT_EQ(&record, reinterpret_cast<Handled*>(made)->m_Record);
        // With no collection in between, the second call must find the object that the first one
        // made and return the same pointer, not create another.
        EXPECT_EQ(made, Scripting::GetOrCreateObjectForHandle(record, Handled::StaticClass()));
        record.Release();
        // The handle outlives its object, so it is released although its target is long gone.
        weak.Release();
    }

    TEST(ScriptArguments, CopiesPointIntoTheirOwnSlots)
    {
        ScriptArguments source;
        source.AddBool(true);
        source.AddInt(-5);
        source.AddFloat(1.5f);
        int32_t variable = 9;
        source.AddRef(&variable);
        source.AddInt64(1ll << 40);
        *static_cast<uint8_t*>(source.arguments[0]) = 7; // no proper bool
        // Copied only after the first slot has been overwritten with 7, to show what a copy makes
        // of a byte that is neither 0 nor 1.
        ScriptArguments copy(source);
        ASSERT_EQ(5, copy.count);
        for (int32_t i = 0; i < 5; ++i)
            EXPECT_EQ(source.codes[i], copy.codes[i]);
        // Arguments are pointers, and those to values point into the object's own slots. Copied as
        // they are, they would make the copy read the source's slots and dangle once the source is
        // gone. The address given to AddRef is the exception: it must stay that of variable, so
        // that the called method writes there.
        EXPECT_EQ(&copy.values[0], copy.arguments[0]);
        EXPECT_EQ(0, *static_cast<uint8_t*>(copy.arguments[0])) << "bytes other than 1 normalise to false";
        EXPECT_EQ(-5, *static_cast<int32_t*>(copy.arguments[1]));
        EXPECT_EQ(1.5f, *static_cast<float*>(copy.arguments[2]));
        EXPECT_EQ(&variable, copy.arguments[3]);
        // 1 shifted left by 40 has only zeros in its low 32 bits, so a copy of half the slot would
        // read as 0.
        EXPECT_EQ(1ll << 40, *static_cast<int64_t*>(copy.arguments[4]));
        EXPECT_EQ(&copy.values[4], copy.arguments[4]);
    }

#ifdef NDEBUG
    TEST(ScriptArguments, AThirteenthArgumentIsRefused)
    {
        ScriptArguments arguments;
        for (int32_t i = 0; i < 12; ++i)
            arguments.AddInt(i);
        LogCapture capture;
        arguments.AddInt(12);
        // The values 0 to 11 fill the twelve slots. The refused value 12 changes neither the count
        // nor the last slot, which still holds 11.
        EXPECT_EQ(12, arguments.count);
        EXPECT_EQ(11, *static_cast<int32_t*>(arguments.arguments[11]));
        capture.ExpectMessage("A script call takes at most 12 arguments: the argument was not added", kLogTypeError);
    }
#endif

    TEST(ScriptInvocation, ResultsExceptionsAndCounts)
    {
        BridgeTests::EnsureRegistered();
        // The logged text comes from the engine's StackTraceUtility.
        EnsureEngineScriptRegistry();
        ScriptingObjectPtr callee = Scripting::NewObject(Callee::StaticClass());
        {
            LogCapture capture;
            ScriptInvocation invocation(callee, "Throws");
            // Invoke gives null after a throw and InvokeBool turns that into false, so the result
            // alone can't tell a throw from a method that returned false.
            EXPECT_FALSE(invocation.InvokeBool());
            capture.ExpectMessage("InvalidCastException: Specified cast is not valid.", kLogTypeException);
        }
        {
            LogCapture capture;
            ScriptInvocation invocation(callee, "Throws");
            invocation.logException = false;
            // With logging switched off, this pointer is the only sign that the method threw.
            ScriptingObjectPtr exception = nullptr;
            EXPECT_FALSE(invocation.InvokeBool(&exception));
            EXPECT_NE(nullptr, exception);
            EXPECT_TRUE(capture.GetMessages().empty());
        }
        ScriptInvocation positive(callee, "IsPositive");
        positive.AddInt(3);
        positive.AddInt(4);
        // InvokeChecked compares 2 with 1 and returns before calling, so the call counter stays 0.
        // Clamping then lowers the count to 1, the 3 is passed on, and the counter reaches 1.
        EXPECT_EQ(nullptr, positive.InvokeChecked()) << "2 arguments for 1 parameter";
        EXPECT_EQ(0, reinterpret_cast<Callee*>(callee)->m_Calls) << "not called";
        positive.ClampArgumentCount();
        EXPECT_TRUE(positive.InvokeBool());
        EXPECT_EQ(1, reinterpret_cast<Callee*>(callee)->m_Calls);

        ScriptInvocation twice(Callee::StaticClass(), "Twice");
        twice.AddInt(21);
        EXPECT_EQ(42, twice.InvokeInt());

        Triple triple{ 1, 2, 3.5f };
        // The cast selects the constructor for value types, which takes the address of the data,
        // so x must be where the struct's data begins. The sum is 1 + 2 + 3.5 = 6.5.
        ScriptInvocation sum(static_cast<void*>(&triple.x), Scripting::GetMethodByName(Triple::StaticClass(), "Sum", 0));
        ScriptingObjectPtr result = sum.Invoke();
        ASSERT_NE(nullptr, result);
        EXPECT_EQ(6.5f, *static_cast<float*>(Scripting::UnboxValue(result)));
    }

    // The declaring class shows where in the inheritance chain the search stopped, which the name
    // wouldn't reveal. The parameter count is compared only when a method is expected.
    struct LookupCase
    {
        const char* what;
        const ScriptClass* (*klass)();
        const char* name;
        int32_t paramCount;
        uint32_t flags;
        const ScriptClass* (*declaredBy)(); // null: none
        int32_t parameters;
    };

    TEST(ScriptingMethods, LookupByNameCountAndFlags)
    {
        BridgeTests::EnsureRegistered();
        // Add is declared in both classes, with 1 parameter in DerivedCallee and 2 in Callee. So
        // -1 stops at the derived one, while a count of 2 passes it by and goes on to the base.
        // Flags are masks: bits 0 to 3 have the values 1, 2, 4 and 8.
        const LookupCase cases[] = {
            { "-1 takes the first in the most derived class having one", &DerivedCallee::StaticClass, "Add", -1, 0, &DerivedCallee::StaticClass, 1 },
            { "by count, through the base", &DerivedCallee::StaticClass, "Add", 2, 0, &Callee::StaticClass, 2 },
            { "bit 0 rejects static", &Callee::StaticClass, "Twice", -1, 1, nullptr, 0 },
            { "bit 1 rejects instance", &Callee::StaticClass, "IsPositive", -1, 2, nullptr, 0 },
            { "bit 1 keeps static", &Callee::StaticClass, "Twice", -1, 2, &Callee::StaticClass, 1 },
            { "bit 2 rejects parameters", &Callee::StaticClass, "IsPositive", -1, 4, nullptr, 0 },
            { "bit 3: this class only", &DerivedCallee::StaticClass, "IsPositive", -1, 8, nullptr, 0 },
            { "without bit 3 the base is searched", &DerivedCallee::StaticClass, "IsPositive", -1, 0, &Callee::StaticClass, 1 },
        };
        for (const LookupCase& c : cases)
        {
            const ScriptMethodInfo* method = Scripting::GetMethodByNameWithFlags(c.klass(), c.name, c.paramCount, c.flags);
            if (c.declaredBy == nullptr)
            {
                EXPECT_EQ(nullptr, method) << c.what;
                continue;
            }
            // Must end the test on null, because the next checks read through method.
            ASSERT_NE(nullptr, method) << c.what;
            EXPECT_EQ(c.declaredBy(), method->declaringClass) << c.what;
            EXPECT_EQ(c.parameters, method->GetParameterCount()) << c.what;
        }
    }
}
