/*
 * Tests how values behave once boxed as objects: equality, hashing, printing, unboxing, enum
 * parsing and conversion between types. Three sample types, an enum and two structs, are
 * registered once and shared by the tests, while a further class is registered in the middle of
 * the last test. Most tests box values with AsObject and pass them to the runtime's object
 * functions, and expected failures are checked as raised script exceptions.
 */
#include "Platform/ScriptRuntime/Corlib/Boxing/Convert.h"
#include "Platform/ScriptRuntime/Corlib/Boxing/Enum.h"
#include "Platform/ScriptRuntime/Corlib/Boxing/ObjectMembers.h"

#include <bit>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include "Platform/ScriptRuntime/Corlib/Boxing/AsObject.h"
#include "Platform/ScriptRuntime/Corlib/Text/FormatException.h"
#include "Platform/ScriptRuntime/Metadata/ScriptRegistration.h"
#include "Platform/ScriptRuntime/ScriptHeap.h"
#include "Platform/ScriptRuntime/ScriptRuntimeTestSupport.h"
#include "Tests/Support/ScriptText.h"

namespace
{
    // The 16-bit underlying type matters: the tests unbox it as int16_t, refuse int32_t, and
    // overflow it with 40000.
    enum class Weather : int16_t
    {
        Clear = 0,
        Rain = 3,
        // Negative so that ordering shows: read as an unsigned 16-bit number, -2 is 65534 and
        // sorts after Rain.
        Storm = -2
    };

    // A value type with a reference and a float field, compared field by field.
    struct Tagged
    {
        TARVO_STRUCT_NAMED(Tagged, "Tagged", "BoxingTests", "BoxingTests.dll")
        float weight = 0;
        // Lets a test hold equal text in separately made strings, so that equality has to look at
        // the content.
        Ref<String> tag;
    };

    // A value type with its own Equals and GetHashCode: equal when the ids match.
    struct Keyed
    {
        TARVO_STRUCT_NAMED(Keyed, "Keyed", "BoxingTests", "BoxingTests.dll")
        int32_t id = 0;
        // Left out of Equals and GetHashCode, so values that differ only here show whether the
        // type's own methods were used.
        int32_t noise = 0;
        // The class test must come first, since unboxing an object of another class raises instead
        // of giving false.
        bool Equals(const Ref<ScriptObject>& other) const { return Is<Keyed>(other) && Unbox<Keyed>(other).id == id; }
        // Uses only the field Equals compares, so equal values hash alike: ids of 4 give 28
        // whatever the noise.
        int32_t GetHashCode() const { return id * 7; }
        Ref<String> ToString() const { return String::NewFromUTF8("keyed"); }
    };

    void EnsureBoxingClassesRegistered()
    {
        // SetUp runs before each test, but the static makes the registration happen once per
        // process and keeps its outcome for later calls.
        static const bool s_Registered = [] {
            ScriptRegistration r("BoxingTests.dll");
            r.Class<Weather>("BoxingTests", "Weather").Value("Clear", Weather::Clear).Value("Rain", Weather::Rain).Value("Storm", Weather::Storm);
            r.Class<Tagged>("BoxingTests", "Tagged").Field("weight", &Tagged::weight, kFieldPublic).Field("tag", &Tagged::tag, kFieldPublic);
            // The names given here are what the object functions can find the methods by;
            // LateHashed below shows that an unregistered GetHashCode is not used.
            r.Class<Keyed>("BoxingTests", "Keyed")
                .Method<&Keyed::Equals>("Equals").Method<&Keyed::GetHashCode>("GetHashCode").Method<&Keyed::ToString>("ToString");
            return r.GetErrorCount() == 0;
        }();
        // A fatal failure during SetUp makes the test framework skip the test body, so no test
        // runs on half-registered types.
        ASSERT_TRUE(s_Registered);
    }

    class BoxingTest : public ScriptRuntimeTest
    {
    protected:
        void SetUp() override
        {
            // The base class sets up first, as registration needs a working runtime.
            ScriptRuntimeTest::SetUp();
            EnsureBoxingClassesRegistered();
        }
        ScriptFrameScope m_Frame;
    };

    std::string Print(const Ref<ScriptObject>& o) { return ScriptText(ObjectToString(o)); }

    constexpr float kBoxedNaN = std::numeric_limits<float>::quiet_NaN();
}

// A box equals another only if both class and value match, so an Int32 1 differs from an Int64 1,
// and Rain from a plain int16_t 3.
TEST_F(BoxingTest, BoxedPrimitivesCompareByValueWithinTheirOwnClass)
{
    // A NaN with extra mantissa bits set, so that a plain comparison of bytes would not find it
    // equal to kBoxedNaN. An ordinary floating-point == would fail as well.
    const float otherNaN = std::bit_cast<float>(0x7FC12345u);
    const struct
    {
        Ref<ScriptObject> a, b;
        bool equal;
    } cases[] = {
        {AsObject(1), AsObject(1), true},
        {AsObject(1), AsObject(int64_t(1)), false},
        {AsObject(1), AsObject(2), false},
        {AsObject(1.0f), AsObject(1.0), false},
        {AsObject(kBoxedNaN), AsObject(otherNaN), true},
        {AsObject(0.0f), AsObject(-0.0f), true},
        {AsObject(std::nan("")), AsObject(std::nan("")), true},
        {AsObject(true), AsObject(true), true},
        {AsObject(u'a'), AsObject(u'b'), false},
        {AsObject(Weather::Rain), AsObject(Weather::Rain), true},
        {AsObject(Weather::Rain), AsObject(int16_t(3)), false},
        {AsObject(1), Ref<ScriptObject>(), false},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(c.equal, ObjectEquals(c.a, c.b)) << Print(c.a);
        // Only equal pairs must share a hash; unequal ones are free to collide, so they are not
        // checked.
        if (c.equal)
        {
            EXPECT_EQ(ObjectGetHashCode(c.a), ObjectGetHashCode(c.b)) << Print(c.a);
        }
    }
    // Kept out of the table because its equal rows are also hashed, which calls for real objects.
    EXPECT_TRUE(ObjectEquals(Ref<ScriptObject>(), Ref<ScriptObject>()));
}

// Primitive boxes skip the general construction: each must come out as the
// general path makes it (header, class, slot, value) and behave as one.
TEST_F(BoxingTest, APrimitiveBoxIsTheObjectTheGeneralPathMakes)
{
    // The type follows from the argument, so 2.5 tests Double, -0.25f Single and u'q' Char.
    const auto expectLikeGeneral = [](auto value) {
        using T = decltype(value);
        const Ref<ScriptObject> fast = AsObject(value);
        const Ref<ScriptObject> general = Ref<ScriptObject>::FromObject(NewObjectWithoutConstructor(GetPrimitiveClass<T>()));
        // Unbox gives a reference into the box, so this assignment stores the value inside the
        // object.
        Unbox<T>(general) = value;
        // Leaves only the lambda on failure, so the remaining values are still tested.
        ASSERT_FALSE(fast.IsNull());
        EXPECT_EQ(general->GetClass(), fast->GetClass());
        // The first word of each object is its vtable pointer; equal words show both were
        // constructed as the same C++ class.
        EXPECT_EQ(*reinterpret_cast<void* const*>(general.GetObject()), *reinterpret_cast<void* const*>(fast.GetObject())) << "the plain header's vtable";
        // Checks the size class passed on the fast path: a wrong one would put the box in a slot
        // of another size.
        EXPECT_EQ(ScriptHeap::GetSlotSize(general.GetObject()), ScriptHeap::GetSlotSize(fast.GetObject()));
        // Compares just the bytes of the value, as NewPrimitiveBox does not write what follows
        // them in the slot.
        EXPECT_EQ(0, memcmp(reinterpret_cast<const char*>(general.GetObject()) + 16, reinterpret_cast<const char*>(fast.GetObject()) + 16, sizeof(T)));
        EXPECT_TRUE(ObjectEquals(fast, general));
        EXPECT_EQ(Print(general), Print(fast));
        // The array is made before the box, so no other allocation comes between AsStoredObject
        // handing out its bare pointer and the array taking it.
        const Ref<Array<Ref<ScriptObject>>> stored = Array<Ref<ScriptObject>>::New(1);
        stored->SetObjectAt(0, AsStoredObject(value));
        EXPECT_TRUE(ObjectEquals(stored->Get(0), general));
    };
    expectLikeGeneral(int32_t(-7));
    expectLikeGeneral(uint8_t(200));
    // The low 32 bits are all zero, so copying only half of the value would lose it.
    expectLikeGeneral(int64_t(1) << 40);
    expectLikeGeneral(2.5);
    expectLikeGeneral(-0.25f);
    expectLikeGeneral(true);
    expectLikeGeneral(u'q');
}

TEST_F(BoxingTest, AFloatHashesToItsBitPatternWithEqualValuesHashingAlike)
{
    // For example, 1.5f has the bits 0x3FC00000 and hashes to 1069547520.
    for (float value : {1.5f, -3.25f, 1e-30f, std::numeric_limits<float>::infinity()})
        EXPECT_EQ(std::bit_cast<int32_t>(value), ObjectGetHashCode(AsObject(value))) << value;
    // Equal values hash alike: -0 as +0, every NaN as one NaN.
    EXPECT_EQ(0, ObjectGetHashCode(AsObject(-0.0f)));
    // This NaN differs in its sign bit and its lowest bit, yet has to give the same hash.
    EXPECT_EQ(ObjectGetHashCode(AsObject(kBoxedNaN)), ObjectGetHashCode(AsObject(std::bit_cast<float>(0xFFC00001u))));
    EXPECT_EQ(7, ObjectGetHashCode(AsObject(7)));
    // An Int64 folds its halves together: high word 2 and low word 1 give 3.
    EXPECT_EQ(1 ^ 2, ObjectGetHashCode(AsObject((int64_t(2) << 32) | 1)));
}

// A float shows up to seven significant digits and a double fifteen, so 1234567 prints in full
// while 1e7f, with eight digits, turns to an exponent.
TEST_F(BoxingTest, BoxedValuesPrintInTheInvariantGeneralFormat)
{
    // The last rows cover the fallbacks: an enum value without a name prints its number, a struct
    // with a registered ToString uses it, and one without prints its full type name.
    const struct
    {
        Ref<ScriptObject> value;
        const char* text;
    } cases[] = {
        {AsObject(1.5f), "1.5"},
        {AsObject(0.1f), "0.1"},
        {AsObject(1e7f), "1E+07"},
        {AsObject(1234567.0f), "1234567"},
        {AsObject(0.1), "0.1"},
        {AsObject(1.0 / 3.0), "0.333333333333333"},
        {AsObject(-0.0f), "0"},
        {AsObject(kBoxedNaN), "NaN"},
        {AsObject(-std::numeric_limits<double>::infinity()), "-Infinity"},
        {AsObject(-42), "-42"},
        {AsObject(std::numeric_limits<uint64_t>::max()), "18446744073709551615"},
        {AsObject(true), "True"},
        {AsObject(u'x'), "x"},
        {AsObject(Weather::Storm), "Storm"},
        {AsObject(static_cast<Weather>(9)), "9"},
        {AsObject(Keyed{1, 2}), "keyed"},
        {AsObject(Tagged{}), "BoxingTests.Tagged"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.text, Print(c.value));
}

TEST_F(BoxingTest, ValueTypesCompareByFieldsOrByTheirOwnEquals)
{
    // Made by separate calls so that equality of the tags rests on their text, not on one shared
    // reference.
    Ref<String> tag = String::NewFromUTF8("a");
    Ref<String> sameText = String::NewFromUTF8("a");
    // The fields follow the rules of boxed floats: NaN equals NaN here, and 0 equals -0 on the
    // next line.
    EXPECT_TRUE(ObjectEquals(AsObject(Tagged{kBoxedNaN, tag}), AsObject(Tagged{kBoxedNaN, sameText})));
    EXPECT_TRUE(ObjectEquals(AsObject(Tagged{0.0f, tag}), AsObject(Tagged{-0.0f, sameText})));
    // Hashing the raw bytes would fail here, since 0 and -0 differ in the sign bit.
    EXPECT_EQ(ObjectGetHashCode(AsObject(Tagged{0.0f, tag})), ObjectGetHashCode(AsObject(Tagged{-0.0f, sameText})));
    EXPECT_FALSE(ObjectEquals(AsObject(Tagged{1.0f, tag}), AsObject(Tagged{1.0f, String::NewFromUTF8("b")})));
    // A struct is not equal to a primitive that merely matches one of its fields.
    EXPECT_FALSE(ObjectEquals(AsObject(Tagged{1.0f, tag}), AsObject(1.0f)));

    EXPECT_TRUE(ObjectEquals(AsObject(Keyed{4, 1}), AsObject(Keyed{4, 2})));
    EXPECT_FALSE(ObjectEquals(AsObject(Keyed{4, 1}), AsObject(Keyed{5, 1})));
    // 4 * 7, with the noise of 9 ignored.
    EXPECT_EQ(28, ObjectGetHashCode(AsObject(Keyed{4, 9})));
    // As a field of another value, the override decides too.
    const Keyed a{4, 1}, b{4, 2};
    // Passes pointers to the bare structs, without boxes, the way fields lie inside another value.
    EXPECT_TRUE(ValueEquals(Keyed::StaticClass(), &a, &b));
}

TEST_F(BoxingTest, UnboxingTakesTheExactClassOrAnEnumAsItsUnderlyingType)
{
    Ref<ScriptObject> one = AsObject(1);
    EXPECT_EQ(1, Unbox<int32_t>(one));
    // Unboxing never converts: even the lossless step from Int32 to Int64 is refused.
    EXPECT_TRUE(Raises<InvalidCastException>([&] { Unbox<int64_t>(one); }));
    EXPECT_TRUE(Raises<InvalidCastException>([&] { Unbox<float>(one); }));
    EXPECT_TRUE(Raises<NullReferenceException>([&] { Unbox<int32_t>(Ref<ScriptObject>()); }));

    Ref<ScriptObject> rain = AsObject(Weather::Rain);
    EXPECT_EQ(3, Unbox<int16_t>(rain));
    // The exchange works both ways: an enum box as its underlying type, and a box of that type as
    // the enum.
    EXPECT_EQ(Weather::Rain, Unbox<Weather>(AsObject(int16_t(3))));
    // The underlying type is Int16, so Int32 is refused although 3 would fit.
    EXPECT_TRUE(Raises<InvalidCastException>([&] { Unbox<int32_t>(rain); }));
}

TEST_F(BoxingTest, EnumParseNamesAndValues)
{
    Ref<Type> weather = Type::Of(ScriptEnumClass<Weather>());
    // Spaces around a name are ignored.
    EXPECT_EQ(Weather::Rain, Unbox<Weather>(Enum::Parse(weather, String::NewFromUTF8(" Rain "))));
    // The third argument turns off case sensitivity; without it the same text raises, as tested
    // below.
    EXPECT_EQ(Weather::Storm, Unbox<Weather>(Enum::Parse(weather, String::NewFromUTF8("storm"), true)));
    // A number in range is accepted even when no member has that value.
    EXPECT_EQ(static_cast<Weather>(7), Unbox<Weather>(Enum::Parse(weather, String::NewFromUTF8("7"))));
    EXPECT_TRUE(Raises<ArgumentException>([&] { Enum::Parse(weather, String::NewFromUTF8("storm")); }));
    EXPECT_TRUE(Raises<ArgumentException>([&] { Enum::Parse(weather, String::NewFromUTF8("  ")); }));
    // Int16 ends at 32767, so this is an overflow and not an unknown name.
    EXPECT_TRUE(Raises<OverflowException>([&] { Enum::Parse(weather, String::NewFromUTF8("40000")); }));
    EXPECT_TRUE(Raises<ArgumentException>([&] { Enum::Parse(Type::Of(GetPrimitiveClass<int32_t>()), String::NewFromUTF8("1")); }));
    EXPECT_TRUE(Raises<ArgumentNullException>([&] { Enum::Parse(weather, Ref<String>()); }));

    // Ordered by the values as unsigned numbers: -2 comes last.
    Ref<Array<Ref<String>>> names = Enum::GetNames(weather);
    ASSERT_EQ(3, names->GetLength());
    EXPECT_EQ("Clear", ScriptText(names->Get(0)));
    EXPECT_EQ("Rain", ScriptText(names->Get(1)));
    EXPECT_EQ("Storm", ScriptText(names->Get(2)));
    Ref<ArrayBase> values = Enum::GetValues(weather);
    // Fatal on purpose: the cast below reads the elements as Weather, which is valid only for an
    // array of that element class.
    ASSERT_EQ(ScriptEnumClass<Weather>(), values->GetClass()->elementClass);
    EXPECT_EQ(Weather::Storm, reinterpret_cast<Weather*>(values->GetElements())[2]);
}

TEST_F(BoxingTest, ChangeTypeConvertsBetweenPrimitivesAndText)
{
    // Picks the overload taking a ScriptClass, which the one taking a Type forwards to.
    auto change = [](const Ref<ScriptObject>& value, const ScriptClass* to) { return Convert::ChangeType(value, to); };
    // 2.5 rounds to the even 2, and the added 1 makes 3. Rounding halves up would give 4.
    EXPECT_EQ(3, Unbox<int32_t>(change(AsObject(2.5), GetPrimitiveClass<int32_t>())) + 1);
    // The odd neighbour is 3, so this half goes up to 4.
    EXPECT_EQ(4, Unbox<int32_t>(change(AsObject(3.5f), GetPrimitiveClass<int32_t>())));
    EXPECT_EQ(2.0f, Unbox<float>(change(AsObject(int64_t(2)), GetPrimitiveClass<float>())));
    EXPECT_EQ(12, Unbox<int32_t>(change(String::NewFromUTF8("12"), GetPrimitiveClass<int32_t>())));
    EXPECT_TRUE(Unbox<bool>(change(String::NewFromUTF8("true"), GetPrimitiveClass<bool>())));
    EXPECT_TRUE(Unbox<bool>(change(AsObject(5), GetPrimitiveClass<bool>())));
    // The enum is read through its base type, so the result is its number.
    EXPECT_EQ(3, Unbox<int32_t>(change(AsObject(Weather::Rain), GetPrimitiveClass<int32_t>())));
    EXPECT_EQ("1.5", ScriptText(Ref<String>::FromObject(change(AsObject(1.5f), String::StaticClass()).GetObject())));
    Ref<ScriptObject> same = AsObject(9);
    // Converting to the class a value already has returns the same object, not a new box.
    EXPECT_EQ(same.GetObject(), change(same, GetPrimitiveClass<int32_t>()).GetObject());
    // Null passes through for a reference type; for a value type it raises, as checked further
    // down.
    EXPECT_TRUE(change(Ref<ScriptObject>(), String::StaticClass()).IsNull());

    EXPECT_TRUE(Raises<OverflowException>([&] { change(AsObject(300), GetPrimitiveClass<uint8_t>()); }));
    EXPECT_TRUE(Raises<OverflowException>([&] { change(AsObject(-1), GetPrimitiveClass<uint32_t>()); }));
    // NaN fails the range test for integers and so counts as an overflow.
    EXPECT_TRUE(Raises<OverflowException>([&] { change(AsObject(std::nan("")), GetPrimitiveClass<int32_t>()); }));
    EXPECT_TRUE(Raises<FormatException>([&] { change(String::NewFromUTF8("x1"), GetPrimitiveClass<int32_t>()); }));
    // A Char can be made from integers, characters and one-character strings, but not from a
    // Boolean.
    EXPECT_TRUE(Raises<InvalidCastException>([&] { change(AsObject(true), GetPrimitiveClass<char16_t>()); }));
    // An enum is accepted as a source but not as a target, even though its underlying type would
    // be.
    EXPECT_TRUE(Raises<InvalidCastException>([&] { change(AsObject(1), ScriptEnumClass<Weather>()); }));
    EXPECT_TRUE(Raises<InvalidCastException>([&] { change(Ref<ScriptObject>(), GetPrimitiveClass<int32_t>()); }));
    // A struct that is neither primitive nor enum cannot be read as a source at all.
    EXPECT_TRUE(Raises<InvalidCastException>([&] { change(AsObject(Tagged{}), GetPrimitiveClass<int32_t>()); }));
}

namespace
{
    // A class hashed before and after its GetHashCode is registered.
    class LateHashed : public ScriptObject
    {
        TARVO_CLASS_NAMED(LateHashed, ScriptObject, "LateHashed", "BoxingTests", "BoxingTests.dll")
    public:
        // A fixed number, to be told apart from the identity hash used before registration.
        int32_t GetHashCode() const { return 41; }
    };
}

// Hashing must not search for an override on each call, yet must notice one registered later.
TEST_F(BoxingTest, AHashRemembersTheOverrideSearchOnlyUntilTheNextMethodRegistration)
{
    Ref<LateHashed> object = New<LateHashed>();
    const int32_t identity = IdentityHashCode(object.GetObject());
    EXPECT_EQ(identity, ObjectGetHashCode(object)) << "unregistered: the identity hash";
    // Repeats the call so that the next registration meets an answer already remembered.
    EXPECT_EQ(identity, ObjectGetHashCode(object)) << "the remembered answer";
    // Registered here and not in the shared setup, because the first two hashes need the class
    // without its method.
    ScriptRegistration r("BoxingTests.dll");
    r.Class<LateHashed>("BoxingTests", "LateHashed").Method<&LateHashed::GetHashCode>("GetHashCode");
    ASSERT_EQ(0, r.GetErrorCount());
    EXPECT_EQ(41, ObjectGetHashCode(object)) << "the registration made the remembered answer stale";
}
