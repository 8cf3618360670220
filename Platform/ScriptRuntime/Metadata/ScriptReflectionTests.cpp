/*
 * Checks script reflection against the classes of MetadataFixture: the identity of Type objects,
 * type names and their parsing, method lookup, invocation, attributes, object creation and
 * run-time generic instantiation. The fixture's SetUp registers those classes first, because the
 * tests compare results with the metadata that registration filled in. Most checks compare object
 * pointers, since a class must lead to one and the same Type by whatever route it is asked for.
 * Str and Types turn C++ text and class lists into the script objects that the reflection calls
 * take.
 */
#include <string>
#include "Platform/ScriptRuntime/Exceptions/StackTrace.h"
#include "Platform/ScriptRuntime/Metadata/MetadataTestClasses.h"
#include "Platform/ScriptRuntime/ScriptRuntimeTestSupport.h"
#include "Tests/Support/ScriptText.h"

using namespace MetadataFixture;

namespace
{
    // Every test here needs the script runtime as well as registered test classes, so the fixture
    // adds registration to the base's setup.
    class ScriptReflectionTest : public ScriptRuntimeTest
    {
    protected:
        // The runtime comes up before any class is registered. A registration error is fatal here,
        // and a fatal failure in SetUp makes the test framework skip the test body, so no test
        // runs on half-filled metadata.
        void SetUp() override
        {
            ScriptRuntimeTest::SetUp();
            ASSERT_EQ(0, EnsureRegistered());
        }
    };

    Ref<String> Str(const char* text) { return String::NewFromUTF8(text); }

    // Builds the parameter list for GetMethod or the argument list for MakeGenericType, in the
    // order given. An empty list gives an array of length 0, which is not the same as passing
    // null: for GetMethod null means that parameter types are not compared.
    Ref<Array<Ref<Type>>> Types(std::initializer_list<const ScriptClass*> classes)
    {
        Ref<Array<Ref<Type>>> types = Array<Ref<Type>>::New(static_cast<int64_t>(classes.size()));
        int64_t i = 0;
        for (const ScriptClass* klass : classes)
            types->Set(i++, Type::Of(klass));
        return types;
    }

    // Starts with the comma, so it can follow a type name directly. A generic name uses it twice:
    // after the argument inside the double brackets, and after the closing brackets for the
    // generic class itself.
    constexpr const char* kDetails = ", MetadataTests, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";
}

// Of must return the same object on each call, and ClassFromSystemType must undo it. An array
// class gets its own Type under the same rule.
TEST_F(ScriptReflectionTest, OneTypePerClassAndBack)
{
    Ref<Type> type = Type::Of(Unit::StaticClass());
    EXPECT_TRUE(ScriptObjectsEqual(type.GetObject(), Type::Of(Unit::StaticClass()).GetObject()));
    EXPECT_EQ(Unit::StaticClass(), ClassFromSystemType(type.GetObject()));
    // A String is a valid script object but not a Type, so the class check must give null instead
    // of reading m_Class from it.
    EXPECT_EQ(nullptr, ClassFromSystemType(Str("Unit").GetObject()));
    // Rooted: the same object after a collection with no reference left.
    ScriptHandle weak = WeakProbe(Type::Of(Turret::StaticClass()));
    // The only reference left here is the weak probe, which does not keep its target alive.
    // Turret's Type can survive the full collection only through the root made by Type::Of.
    ScriptRuntime::FullGarbageCollectExact();
    EXPECT_TRUE(IsAlive(weak));
    ScriptRuntime::FreeHandle(weak);
    Ref<Type> arrayType = Type::Of(Unit::StaticClass()->GetArrayClass());
    EXPECT_EQ(arrayType.GetObject(), Type::Of(Unit::StaticClass()->GetArrayClass()).GetObject());
}

TEST_F(ScriptReflectionTest, GetTypeRoundTripsEveryAssemblyQualifiedName)
{
    // Each row is checked both ways: the class must produce exactly this name, and the name must
    // lead back to the same Type object. The rows cover a nested class (+), a generic instance (`1
    // and double brackets), an enum, an array and corlib classes.
    struct Case
    {
        const ScriptClass* klass;
        std::string name;
    } cases[] = {
        { Unit::StaticClass(), std::string("Game.Unit") + kDetails },
        { Unit::Squad::StaticClass(), std::string("Game.Unit+Squad") + kDetails },
        { Pool<Ref<Unit>>::StaticClass(), std::string("Game.Pool`1[[Game.Unit") + kDetails + "]]" + kDetails },
        { ScriptTypeTraits<Faction>::Class(), std::string("Game.Faction") + kDetails },
        { Waypoint::StaticClass()->GetArrayClass(), std::string("Game.Waypoint[]") + kDetails },
        { GetPrimitiveClass<int32_t>(), "System.Int32, mscorlib, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null" },
        { String::StaticClass(), "System.String, mscorlib, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null" },
        { ArgumentNullException::StaticClass(), "System.ArgumentNullException, mscorlib, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null" },
        { StackTrace::StaticClass(), "System.Diagnostics.StackTrace, mscorlib, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null" },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Ref<Type> type = Type::Of(c.klass);
        EXPECT_EQ(c.name, ScriptText(type->get_AssemblyQualifiedName()));
        Ref<Type> found = Type::GetType(type->get_AssemblyQualifiedName());
        EXPECT_EQ(type.GetObject(), found.GetObject());
    }
    // These names are shorter than the ones reflection writes, or malformed. The version details
    // may be left out and the assembly may carry .dll, but outside corlib the assembly is
    // required. An unknown argument, a missing or extra bracket and an empty name must all give
    // null.
    struct Lookup
    {
        const char* name;
        const ScriptClass* expected;
    } lookups[] = {
        { "System.Int32", GetPrimitiveClass<int32_t>() }, // no assembly part: corlib
        { "Game.Unit", nullptr },
        { "Game.Unit, MetadataTests", Unit::StaticClass() },
        { "Game.Unit, MetadataTests.dll", Unit::StaticClass() },
        { "Game.Unit, Elsewhere", nullptr },
        { "Game.Unit+Squad, MetadataTests", Unit::Squad::StaticClass() },
        { "Game.Pool`1[[Game.Unit, MetadataTests]], MetadataTests", Pool<Ref<Unit>>::StaticClass() },
        { "Game.Pool`1[[Game.Nothing, MetadataTests]], MetadataTests", nullptr },
        { "Game.Pool`1[[Game.Unit, MetadataTests], MetadataTests", nullptr },
        { "Game.Unit, MetadataTests]", nullptr },
        { "", nullptr },
    };
    // Every exception class the runtime raises is found by its name.
    for (const ScriptClass* klass : { ArgumentException::StaticClass(), ArgumentNullException::StaticClass(), ArgumentOutOfRangeException::StaticClass(),
             InvalidOperationException::StaticClass(), MissingMethodException::StaticClass(), TypeInitializationException::StaticClass(),
             TargetParameterCountException::StaticClass() })
        EXPECT_EQ(klass, ScriptLookup::FindClassByTypeName(ScriptLookup::GetTypeName(klass).c_str())) << klass->name;
    for (const Lookup& l : lookups)
        EXPECT_EQ(l.expected, ScriptLookup::FindClassByTypeName(l.name)) << l.name;

    // Nested generic arguments resolve to a bounded depth (names come from data).
    std::string nested = "Game.Unit, MetadataTests";
    // Three rounds wrap Game.Unit in three Pool levels, which must still resolve. This shows that
    // the text built here is well formed, so the null expected further down comes from the depth.
    for (int level = 0; level < 3; ++level)
        nested = "Game.Pool`1[[" + nested + "]], MetadataTests";
    EXPECT_NE(nullptr, ScriptLookup::FindClassByTypeName(nested.c_str()));
    // Adds 40 levels to the 3 already there. The resulting 43 levels are over the limit, and the
    // lookup must answer null instead of recursing through all of them.
    for (int level = 0; level < 40; ++level)
        nested = "Game.Pool`1[[" + nested + "]], MetadataTests";
    EXPECT_EQ(nullptr, ScriptLookup::FindClassByTypeName(nested.c_str()));
}

TEST_F(ScriptReflectionTest, GetMethodByNameBindingFlagsAndParameterTypes)
{
    Ref<Type> turret = Type::Of(Turret::StaticClass());
    // The expected methods are taken by index, and AddMethod appends in registration order. Adding
    // or moving a method of Unit ahead of index 6 therefore shifts the rows below.
    const ScriptClassMetadata* unit = GetMetadata(Unit::StaticClass());
    // Equals 0x34 and leaves out kBindingStatic, which is why CountUnits is not found with it
    // although the method exists.
    const int32_t instanceAll = kBindingInstance | kBindingPublic | kBindingNonPublic;
    struct Case
    {
        const char* what;
        Ref<MethodInfo> found;
        const ScriptMethodInfo* expected;
    } cases[] = {
        { "public, from the base", turret->GetMethod(Str("get_Health")), unit->methods[1] },
        { "most derived first", turret->GetMethod(Str("TakeDamage")), ScriptLookup::FindMethod(Turret::StaticClass(), "TakeDamage", 1) },
        { "private needs NonPublic", Type::Of(Unit::StaticClass())->GetMethod(Str("Heal")), nullptr },
        { "private with NonPublic", Type::Of(Unit::StaticClass())->GetMethod(Str("Heal"), instanceAll, nullptr), unit->methods[6] },
        { "a base's private stays hidden", turret->GetMethod(Str("Heal"), instanceAll, nullptr), nullptr },
        { "static needs Static", turret->GetMethod(Str("CountUnits"), instanceAll, nullptr), nullptr },
        { "overload by types", turret->GetMethod(Str("Move"), instanceAll, Types({ GetPrimitiveClass<int32_t>(), GetPrimitiveClass<int32_t>() })), unit->methods[3] },
        { "other overload", turret->GetMethod(Str("Move"), instanceAll, Types({ Waypoint::StaticClass(), GetPrimitiveClass<float>() })), unit->methods[2] },
        { "no such overload", turret->GetMethod(Str("Move"), instanceAll, Types({ GetPrimitiveClass<float>() })), nullptr },
    };
    // A lookup without a match returns a null reference, so GetScriptMethod is called only after
    // the null check; a null expectation then compares equal.
    for (const Case& c : cases)
        EXPECT_EQ(c.expected, c.found.IsNull() ? nullptr : c.found->GetScriptMethod()) << c.what;
    // Refers to the "private with NonPublic" row by its position, so a row inserted before it
    // would change which method is examined here.
    Ref<MethodInfo> heal = cases[3].found;
    EXPECT_EQ("Heal", ScriptText(heal->get_Name()));
    EXPECT_EQ(Type::Of(Unit::StaticClass()).GetObject(), heal->get_DeclaringType().GetObject());
    EXPECT_EQ(Type::Of(GetVoidClass()).GetObject(), heal->get_ReturnType().GetObject());
    EXPECT_EQ(1, heal->GetCustomAttributes(false)->GetLength());
}

TEST_F(ScriptReflectionTest, InvokeMemberAndMethodInfoInvokeCallThroughTheConvertingInvocation)
{
    // The Ctor leaves health at 50. The health values below build on one another, so the order of
    // the calls matters.
    Ref<Unit> unit = Cast<Unit>(Activator::CreateInstance(Type::Of(Unit::StaticClass())));
    Ref<Type> type = Type::Of(Unit::StaticClass());
    Ref<Array<Ref<ScriptObject>>> args = Array<Ref<ScriptObject>>::New(1);
    args->Set(0, Box<int32_t>::New(5));
    // 0x134: invoke, public and non-public instance methods; a private one is reached.
    Ref<ScriptObject> result = type->InvokeMember(Str("Absorb"), 0x134, unit, args);
    ASSERT_FALSE(result.IsNull());
    EXPECT_EQ(GetPrimitiveClass<int32_t>(), result.GetObject()->GetClass());
    // 50 + 5 = 55. The boxed result and the object's own health must agree, which shows that the
    // call worked on this unit and not on a copy.
    EXPECT_EQ(55, Unbox<int32_t>(result));
    EXPECT_EQ(55, unit->GetHealth());
    EXPECT_TRUE(type->InvokeMember(Str("Heal"), 0x134, unit, nullptr).IsNull()); // void
    EXPECT_EQ(100, unit->GetHealth());

    // An empty array supplies no arguments. Absorb is still found, since InvokeMember searches by
    // name and flags alone, and the call then fails on the argument count instead of with
    // MissingMethodException.
    Ref<Array<Ref<ScriptObject>>> none = Array<Ref<ScriptObject>>::New(0);
    // The flags come to 0x114 here, without kBindingNonPublic, so the private Absorb counts as
    // missing.
    EXPECT_TRUE(Raises<MissingMethodException>([&] { type->InvokeMember(Str("Absorb"), kBindingInvokeMethod | kBindingInstance | kBindingPublic, unit, args); }));
    EXPECT_TRUE(Raises<MissingMethodException>([&] { type->InvokeMember(Str("Nothing"), 0x134, unit, args); }));
    EXPECT_TRUE(Raises<TargetParameterCountException>([&] { type->InvokeMember(Str("Absorb"), 0x134, unit, none); }));
    // Health is still 100 after the failed calls, so none of them reached the body of Absorb.
    EXPECT_EQ(100, unit->GetHealth());

    // MethodInfo.Invoke: static, ref results written back, targets checked.
    EXPECT_EQ(3, Unbox<int32_t>(type->GetMethod(Str("CountUnits"), kBindingStatic | kBindingPublic, nullptr)->Invoke(nullptr, nullptr)));
    Ref<MethodInfo> tryGetName = type->GetMethod(Str("TryGetName"));
    // The single slot starts as null and receives the ref result. Invoke writes it back into this
    // array, so the caller must keep the array to read it.
    Ref<Array<Ref<ScriptObject>>> name = Array<Ref<ScriptObject>>::New(1);
    EXPECT_FALSE(Unbox<bool>(tryGetName->Invoke(unit, name)));
    EXPECT_TRUE(name->Get(0).IsNull());
    Ref<MethodInfo> absorb = type->GetMethod(Str("Absorb"), kBindingInstance | kBindingNonPublic, nullptr);
    // args still holds the boxed 5, so 100 + 5 = 105.
    EXPECT_EQ(105, Unbox<int32_t>(absorb->Invoke(unit, args)));
    // An instance method needs a target, and the target must be of the declaring class. A null
    // target and a wrong object raise different exception classes.
    EXPECT_TRUE(Raises<ArgumentNullException>([&] { absorb->Invoke(nullptr, args); }));
    EXPECT_TRUE(Raises<ArgumentException>([&] { absorb->Invoke(Str("not a unit"), args); }));
    // Absorb takes an int32, and a boxed float is not converted to it even when its value is
    // whole. Health must stay at 105 afterwards.
    args->Set(0, Box<float>::New(1.0f));
    EXPECT_TRUE(Raises<ArgumentException>([&] { absorb->Invoke(unit, args); }));
    EXPECT_EQ(105, unit->GetHealth());
}

// The two type tests read in opposite directions: base->IsAssignableFrom(derived), but
// derived->IsSubclassOf(base). IsSubclassOf also leaves out interfaces and the class itself.
TEST_F(ScriptReflectionTest, TypeTestsAndAttributes)
{
    Ref<Type> unit = Type::Of(Unit::StaticClass());
    Ref<Type> turret = Type::Of(Turret::StaticClass());
    Ref<Type> damageable = Type::Of(IDamageable::StaticClass());
    EXPECT_TRUE(unit->IsAssignableFrom(turret));
    EXPECT_TRUE(damageable->IsAssignableFrom(turret));
    EXPECT_FALSE(turret->IsAssignableFrom(unit));
    EXPECT_FALSE(unit->IsAssignableFrom(nullptr));
    EXPECT_TRUE(turret->IsSubclassOf(unit));
    EXPECT_FALSE(turret->IsSubclassOf(damageable));
    EXPECT_FALSE(unit->IsSubclassOf(unit));

    // Primitive is narrower than value type: ScriptIntPtr belongs to it, while a struct, an enum
    // and void do not.
    struct Primitive
    {
        const ScriptClass* klass;
        bool isPrimitive;
    } primitives[] = {
        { GetPrimitiveClass<bool>(), true }, { GetPrimitiveClass<double>(), true }, { GetPrimitiveClass<char16_t>(), true },
        { ScriptIntPtr::StaticClass(), true }, { String::StaticClass(), false }, { Waypoint::StaticClass(), false },
        { ScriptTypeTraits<Faction>::Class(), false }, { GetVoidClass(), false },
    };
    for (const Primitive& p : primitives)
        EXPECT_EQ(p.isPrimitive, Type::Of(p.klass)->get_IsPrimitive()) << p.klass->name;
    EXPECT_TRUE(Type::Of(ScriptTypeTraits<Faction>::Class())->get_IsEnum());

    EXPECT_EQ(1, unit->GetCustomAttributes(false)->GetLength());
    EXPECT_EQ(0, turret->GetCustomAttributes(false)->GetLength());
    Ref<Array<Ref<ScriptObject>>> inherited = turret->GetCustomAttributes(true);
    // Fatal on a wrong length, because the next checks read element 0.
    ASSERT_EQ(1, inherited->GetLength());
    EXPECT_EQ(SerializeFieldAttribute::StaticClass(), inherited->Get(0).GetObject()->GetClass());
    // Turret's inherited attribute is the very object that Unit reports, so attribute objects are
    // shared between queries and not made anew.
    EXPECT_EQ(inherited->Get(0).GetObject(), unit->GetCustomAttributes(false)->Get(0).GetObject());
}

TEST_F(ScriptReflectionTest, CreateInstanceRunsTheDefaultConstructor)
{
    Ref<Unit> unit = Cast<Unit>(Activator::CreateInstance(Type::Of(Unit::StaticClass())));
    EXPECT_EQ(50, unit->GetHealth());
    // As the base library: an abstract class or an interface cannot be made.
    EXPECT_TRUE(Raises<MissingMethodException>([] { Activator::CreateInstance(Type::Of(IDamageable::StaticClass())); }));
    // ArrayBase is an abstract class and not an interface, so this covers the other case that
    // cannot be created.
    EXPECT_TRUE(Raises<MissingMethodException>([] { Activator::CreateInstance(Type::Of(ArrayBase::StaticClass())); }));

    // Whatever a Ctor throws comes back as a script exception.
    struct Failure
    {
        const ScriptClass* klass;
        const ScriptClass* exceptionClass;
        // Null skips the text check, leaving only the exception class to compare.
        const char* message;
    } failures[] = {
        { Fragile::StaticClass(), OverflowException::StaticClass(), nullptr },
        { NativeFailure::StaticClass(), Exception::StaticClass(), "Exception: native failure" },
        { ForeignFailure::StaticClass(), Exception::StaticClass(), "Exception: A native exception that is not a script exception was thrown." },
    };
    ScriptObject* exception = nullptr;
    for (const Failure& f : failures)
    {
        SCOPED_TRACE(f.klass->name);
        // The native call reports failure through its out parameter and a null result, where
        // Activator::CreateInstance would raise.
        EXPECT_EQ(nullptr, NewObjectWithDefaultConstructor(f.klass, &exception));
        ASSERT_NE(nullptr, exception);
        EXPECT_EQ(f.exceptionClass, exception->GetClass());
        if (f.message != nullptr)
        {
            EXPECT_EQ(f.message, std::string(DescribeScriptException(exception).c_str()));
        }
    }
    // exception still points to the last failure's object here, so the null check below holds only
    // if a successful call clears it.
    ScriptObject* made = NewObjectWithDefaultConstructor(Turret::StaticClass(), &exception);
    EXPECT_EQ(nullptr, exception);
    ASSERT_NE(nullptr, made);
    EXPECT_EQ(50, static_cast<Turret*>(made)->GetHealth());
}

TEST_F(ScriptReflectionTest, MakeGenericTypeRecordsItsArguments)
{
    // The open definition has no StaticClass of its own in C++; it is reached through the metadata
    // of one of its instances.
    Ref<Type> definition = Type::Of(GetMetadata(Pool<Ref<Unit>>::StaticClass())->genericDefinition);
    EXPECT_TRUE(definition->get_IsGenericType());
    // An instance C++ already made is the one returned.
    EXPECT_EQ(Type::Of(Pool<Ref<Unit>>::StaticClass()).GetObject(), definition->MakeGenericType(Types({ Unit::StaticClass() })).GetObject());

    Ref<Type> made = definition->MakeGenericType(Types({ Turret::StaticClass() }));
    ASSERT_FALSE(made.IsNull());
    // The second request passes a new array with the same class in it. Getting the same Type back
    // shows that instances are found by their arguments, not by the array object.
    EXPECT_EQ(made.GetObject(), definition->MakeGenericType(Types({ Turret::StaticClass() })).GetObject());
    Ref<Array<Ref<Type>>> arguments = made->GetGenericArguments();
    ASSERT_EQ(1, arguments->GetLength());
    EXPECT_EQ(Type::Of(Turret::StaticClass()).GetObject(), arguments->Get(0).GetObject());
    EXPECT_EQ(std::string("Game.Pool`1[[Game.Turret") + kDetails + "]]" + kDetails, ScriptText(made->get_AssemblyQualifiedName()));
    // The name of an instance made at run time must resolve just as that of one made in C++.
    EXPECT_EQ(made.GetObject(), Type::GetType(made->get_AssemblyQualifiedName()).GetObject());
    // It runs the shared implementation.
    Ref<ScriptObject> pool = Activator::CreateInstance(made);
    ASSERT_FALSE(pool.IsNull());
    // The object carries the instance's own class although its code is shared, so reflection on it
    // still reports Turret as the argument.
    EXPECT_EQ(made->GetScriptClass(), pool.GetObject()->GetClass());
    EXPECT_NE(nullptr, ScriptLookup::FindMethod(made->GetScriptClass(), "get_Count", 0));

    // Value-type arguments or a non-definition: none; a wrong count raises.
    EXPECT_TRUE(definition->MakeGenericType(Types({ Waypoint::StaticClass() })).IsNull());
    EXPECT_TRUE(Raises<ArgumentException>([&] { definition->MakeGenericType(Types({ Unit::StaticClass(), Unit::StaticClass() })); }));
    // The definition takes one argument, so zero is as wrong as two. Unit, which is no definition
    // at all, gives null instead of an exception.
    EXPECT_TRUE(Raises<ArgumentException>([&] { definition->MakeGenericType(Types({})); }));
    EXPECT_TRUE(Type::Of(Unit::StaticClass())->MakeGenericType(Types({ Unit::StaticClass() })).IsNull());
}
