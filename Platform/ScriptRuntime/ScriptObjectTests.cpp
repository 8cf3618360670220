/*
 * Checks the script object model as C++ code sees it: object layout, class descriptions,
 * construction, strings, arrays, boxes, casts, the null rule, interface calls and handles. All but
 * the last test use a fixture that initialises the runtime, which does nothing after the first
 * time, and then runs a full collection, so the tests share one runtime. Failure paths go through
 * Raises, which accepts one exception class and clears the exception in flight before the next
 * check. Tables of cases name each row so that a failure inside a loop can be traced.
 */
#include <cstdlib>
#include <cstring>
#include <type_traits>
#include <utility>
#include "Platform/ScriptRuntime/Invocation/ScriptInvokers.h"
#include "Platform/ScriptRuntime/ScriptRuntimeTestSupport.h"
#include "Runtime/Core/Containers/HandleAllocator.h"

namespace
{
    // Measures from the start of the script object, not from the Ref that holds it, so results
    // compare directly with class offsets. For a string's units it gives 20.
    ptrdiff_t OffsetIn(const Ref<ScriptObject>& object, const void* member)
    {
        return static_cast<const char*>(member) - reinterpret_cast<const char*>(object.GetObject());
    }

    TEST_F(ScriptRuntimeTest, Layout_MatchesTheDataModel)
    {
        Ref<String> string = String::NewFromUTF8("abc");
        // Reads raw bytes instead of calling GetLength, because the position is what is tested: a
        // 16-byte header, the length at 16, then the units at 20.
        EXPECT_EQ(3, *reinterpret_cast<const int32_t*>(reinterpret_cast<const char*>(string.GetObject()) + 16));
        EXPECT_EQ(20, OffsetIn(string, string->GetChars()));
        EXPECT_EQ(0, string->GetChars()[3]);

        Ref<Array<int32_t>> array = Array<int32_t>::New(3);
        (*array)[0] = 11;
        // An array has a pointer at 16, null here, a 64-bit length at 24 and its elements from 32,
        // so these three int32 elements lie at 32, 36 and 40.
        const char* base = reinterpret_cast<const char*>(array.GetObject());
        EXPECT_EQ(nullptr, *reinterpret_cast<void* const*>(base + 16));
        EXPECT_EQ(3u, *reinterpret_cast<const uint64_t*>(base + 24));
        EXPECT_EQ(11, *reinterpret_cast<const int32_t*>(base + 32));

        Ref<Box<Pair>> box = Box<Pair>::New(Pair{ 42, nullptr });
        EXPECT_EQ(16, OffsetIn(box, &box->GetValue()));
        EXPECT_EQ(42, *reinterpret_cast<const int32_t*>(reinterpret_cast<const char*>(box.GetObject()) + 16));

        Ref<Unrelated> plain = New<Unrelated>();
        EXPECT_EQ(ScriptObject::StaticClass(), plain->GetClass()->parent);
        Ref<LinkedWrapper> wrapper = New<LinkedWrapper>();
        EXPECT_EQ(16, OffsetIn(wrapper, &wrapper->m_NativeObject)) << "first field";

        // instanceSize counts a value type as boxed, header included: an int32 gives 4 + 16 = 20.
        // elementSize is the bare value, since array elements carry no header.
        EXPECT_EQ(static_cast<int32_t>(sizeof(Pair) + 16), Pair::StaticClass()->instanceSize);
        EXPECT_EQ(int32_t(4 + 16), GetPrimitiveClass<int32_t>()->instanceSize);
        EXPECT_EQ(static_cast<int32_t>(sizeof(Pair)), Array<Pair>::StaticClass()->elementSize);
    }

    TEST_F(ScriptRuntimeTest, ReferenceMaps_ComeFromTheRefMembers)
    {
        // The map lists byte offsets from the object start, m_Next before m_Any. DerivedNode has
        // the two inherited entries and one of its own.
        const dynamic_array<int32_t>& nodeMap = Node::StaticClass()->referenceOffsets;
        ASSERT_EQ(2u, nodeMap.size());
        Ref<Node> node = New<Node>(1);
        EXPECT_EQ(OffsetIn(node, &node->m_Next), nodeMap[0]);
        EXPECT_EQ(OffsetIn(node, &node->m_Any), nodeMap[1]);
        EXPECT_EQ(3u, DerivedNode::StaticClass()->referenceOffsets.size()) << "the base's Refs too";

        const dynamic_array<int32_t>& pairMap = Pair::StaticClass()->referenceOffsets;
        ASSERT_EQ(1u, pairMap.size());
        // A Pair has no header of its own, yet its map adds the 16 bytes of a box. Code that walks
        // unboxed Pairs has to subtract them.
        EXPECT_EQ(static_cast<int32_t>(offsetof(Pair, object) + 16), pairMap[0]) << "offsets count as boxed";
        EXPECT_TRUE(String::StaticClass()->referenceOffsets.empty());
    }

    TEST_F(ScriptRuntimeTest, New_RunsPhaseOneThenCtor)
    {
        Ref<Node> defaulted = New<Node>();
        EXPECT_EQ(7, defaulted->m_Value) << "member initialiser";
        EXPECT_EQ(Node::StaticClass(), defaulted->GetClass());
        Ref<Node> constructed = New<Node>(3);
        EXPECT_EQ(3, constructed->m_Value);

        // Without a constructor call the member initialisers still run, so m_Value is 7 and not
        // zero. An interface has no instances, and asking for one gives null instead of raising.
        ScriptObject* raw = NewObjectWithoutConstructor(Node::StaticClass());
        ASSERT_NE(nullptr, raw);
        EXPECT_EQ(7, static_cast<Node*>(raw)->m_Value) << "phase 1 only";
        EXPECT_EQ(nullptr, NewObjectWithoutConstructor(IThing::StaticClass()));
    }

    // byteCount is stored apart from bytes because a case may contain a NUL. The initializer_list
    // does not own its units, so a case must not outlive the table it is written in.
    struct StringCase
    {
        const char* name;
        const char* bytes;
        size_t byteCount;
        std::initializer_list<uint16_t> units;
    };

    TEST_F(ScriptRuntimeTest, Strings_FromUTF8)
    {
        // The two-byte row decodes as (0x03 << 6) | 0x29 = 0xE9. In the ill-formed row "(" cannot
        // continue 0xC3, and the whole text is dropped, including the valid "a" before it. A code
        // point that needs four bytes becomes one replacement unit, not a surrogate pair.
        const StringCase cases[] = {
            { "empty", "", 0, {} },
            { "one byte", "A", 1, { 0x41 } },
            { "two bytes", "\xC3\xA9", 2, { 0xE9 } },
            { "three bytes", "\xE2\x82\xAC", 3, { 0x20AC } },
            { "four bytes become U+FFFD", "\xF0\x9F\x98\x80", 4, { 0xFFFD } },
            { "ill-formed gives empty", "a\xC3(", 3, {} },
            { "byte count across an embedded NUL", "a\0b", 3, { 0x61, 0, 0x62 } },
        };
        for (const StringCase& c : cases)
        {
            Ref<String> string = String::NewFromUTF8(c.bytes, c.byteCount);
            ASSERT_EQ(static_cast<int32_t>(c.units.size()), string->GetLength()) << c.name;
            // std::data is needed because an initializer_list has no index operator.
            for (size_t i = 0; i < c.units.size(); ++i)
                EXPECT_EQ(std::data(c.units)[i], string->GetChars()[i]) << c.name << " unit " << i;
            // The unit just past the length must be 0, for the empty string as well.
            EXPECT_EQ(0, string->GetChars()[c.units.size()]) << c.name;
        }
        EXPECT_EQ(1, String::NewFromUTF8("a\0b")->GetLength()) << "to the NUL";
    }

    TEST_F(ScriptRuntimeTest, Strings_FromUTF16KeepSurrogatePairsAndCompareByContent)
    {
        // The pair encodes 0x10000 + (0x3D << 10) + 0x200 = 0x1F600, which is F0 9F 98 80 in
        // UTF-8. The conversion out keeps such a character although the conversion in replaces it,
        // so text does not always survive a round trip.
        const uint16_t pair[] = { 0xD83D, 0xDE00 };
        Ref<String> string = String::NewFromUTF16(pair, 2);
        EXPECT_EQ(2, string->GetLength());
        EXPECT_EQ(0xDE00, string->GetChar(1));
        EXPECT_EQ(core::string("\xF0\x9F\x98\x80"), string->ToUTF8());

        Ref<String> a = String::NewFromUTF8("same");
        Ref<String> b = String::NewFromUTF8("same");
        // Equal texts made separately are separate objects, and == on string Refs compares
        // content. Identity has to be tested through GetObject.
        EXPECT_NE(a.GetObject(), b.GetObject());
        EXPECT_TRUE(a == b);
        EXPECT_FALSE(a == String::NewFromUTF8("other"));
        // Index 4 is the terminating 0 unit, which GetChars exposes but GetChar refuses.
        EXPECT_TRUE(Raises<IndexOutOfRangeException>([&] { a->GetChar(4); }));
    }

    TEST_F(ScriptRuntimeTest, Arrays_CheckIndicesAndCovariantStores)
    {
        Ref<Array<Ref<Node>>> empty = Array<Ref<Node>>::New(0);
        EXPECT_EQ(0, empty->GetLength());
        EXPECT_TRUE(Raises<IndexOutOfRangeException>([&] { empty->Get(0); }));

        Ref<Array<int32_t>> numbers = Array<int32_t>::New(4);
        // These are the nearest invalid indices on either side of the valid range 0 to 3.
        const int64_t badIndices[] = { -1, 4 };
        for (int64_t index : badIndices)
            EXPECT_TRUE(Raises<IndexOutOfRangeException>([&] { (*numbers)[index] = 1; })) << index;
        EXPECT_TRUE(Raises<OverflowException>([] { Array<int32_t>::New(-1); }));

        Ref<Array<Ref<DerivedNode>>> derived = Array<Ref<DerivedNode>>::New(2);
        // view and derived are the same array, whose element class stays DerivedNode. Storing a
        // DerivedNode through view passes, while storing a plain Node raises and leaves slot 1
        // null.
        Ref<Array<Ref<Node>>> view = As<Array<Ref<Node>>>(derived);
        ASSERT_FALSE(view.IsNull()) << "arrays of references are covariant";
        view->Set(0, New<DerivedNode>());
        EXPECT_TRUE(Raises<ArrayTypeMismatchException>([&] { view->Set(1, New<Node>()); }));
        EXPECT_TRUE(view->Get(1).IsNull());
        // Covariance goes one way: an array made for Node is not an array of DerivedNode, even
        // while it is empty.
        EXPECT_TRUE(As<Array<Ref<DerivedNode>>>(Array<Ref<Node>>::New(1)).IsNull());

        // A reference element is read as a copy: a store through the read
        // would change only the copy and left the element null, so it does
        // not compile, while Set stores. Value elements are stored in place.
        using NodeArray = Array<Ref<Node>>;
        static_assert(!std::is_assignable_v<decltype(std::declval<NodeArray&>()[0]), Ref<Node>>);
        static_assert(!std::is_assignable_v<decltype(std::declval<NodeArray&>().Get(0)), Ref<Node>>);
        static_assert(std::is_assignable_v<decltype(std::declval<Array<int32_t>&>()[0]), int32_t>);
        Ref<NodeArray> nodes = NodeArray::New(1);
        Ref<Node> node = New<Node>();
        nodes->Set(0, node);
        EXPECT_EQ(node.GetObject(), (*nodes)[0].GetObject());

        // A fresh box's store passes an array of System.Object on its flag
        // alone; a covariant view still checks the real element class.
        Ref<Array<Ref<ScriptObject>>> objects = Array<Ref<ScriptObject>>::New(1);
        objects->SetNewObjectAt(0, Box<int32_t>::NewObject(3));
        EXPECT_EQ(3, Unbox<int32_t>(objects->Get(0)));
        // The shortcut for fresh boxes skips no bounds check: index 1 is outside an array of
        // length 1.
        EXPECT_TRUE(Raises<IndexOutOfRangeException>([&] { objects->SetNewObjectAt(1, Box<int32_t>::NewObject(4)); }));
        Ref<Array<Ref<ScriptObject>>> objectView = As<Array<Ref<ScriptObject>>>(derived);
        ASSERT_FALSE(objectView.IsNull());
        // The static element type here is ScriptObject, but the array was made for DerivedNode, so
        // a boxed int32 is refused and slot 1 stays null.
        EXPECT_TRUE(Raises<ArrayTypeMismatchException>([&] { objectView->SetNewObjectAt(1, Box<int32_t>::NewObject(5)); }));
        EXPECT_TRUE(view->Get(1).IsNull());
    }

    TEST_F(ScriptRuntimeTest, Boxes_UnboxOnlyTheirOwnClass)
    {
        Ref<Box<int32_t>> box = Box<int32_t>::New(5);
        EXPECT_EQ(5, Unbox<int32_t>(box));
        // Unboxing does not widen: a boxed int32 holding 5 cannot be read as int64. A null
        // reference raises a different exception from a wrong class.
        EXPECT_TRUE(Raises<InvalidCastException>([&] { Unbox<int64_t>(box); }));
        EXPECT_TRUE(Raises<NullReferenceException>([] { Unbox<int32_t>(Ref<ScriptObject>()); }));
        EXPECT_TRUE(Is<ScriptObject>(box));
    }

    TEST_F(ScriptRuntimeTest, NullRule_ArrowRaisesOnlyForNull)
    {
        Ref<Node> none;
        EXPECT_TRUE(Raises<NullReferenceException>([&] { none->m_Value = 1; }));

        // No constructor runs, so m_Field gets its 5 from the member initialiser. The address of a
        // local int is enough to make the wrapper count as live.
        Ref<LinkedWrapper> wrapper = Ref<LinkedWrapper>::FromObject(NewObjectWithoutConstructor(LinkedWrapper::WrapperClass()));
        int native = 0;
        wrapper->m_NativeObject = &native;
        EXPECT_FALSE(wrapper == nullptr);
        EXPECT_TRUE(static_cast<bool>(wrapper));

        // Clearing the native pointer makes the wrapper equal null and false while the script
        // object still exists. IsNull looks only at the reference, and "->" raises only when that
        // is null, so m_Field can still be read.
        wrapper->m_NativeObject = nullptr;
        EXPECT_TRUE(wrapper == nullptr) << "a dead wrapper equals null";
        EXPECT_FALSE(static_cast<bool>(wrapper));
        EXPECT_FALSE(wrapper.IsNull()) << "the raw test still sees it";
        EXPECT_EQ(5, wrapper->m_Field) << "and its fields stay readable";
        EXPECT_TRUE(wrapper == Ref<LinkedWrapper>()) << "two nulls by the rule";
    }

    // The target type of a cast is a template argument, so each row wraps its own cast in a lambda
    // without captures, which converts to a plain function pointer.
    struct CastCase
    {
        const char* name;
        bool (*is)(const Ref<ScriptObject>&);
        bool expected;
    };

    TEST_F(ScriptRuntimeTest, Casts_AcrossClassesAndInterfaces)
    {
        // Held as ScriptObject so that the results depend on the run-time class and not on the
        // static type.
        Ref<ScriptObject> node = New<DerivedNode>();
        const CastCase cases[] = {
            { "own class", [](const Ref<ScriptObject>& o) { return !As<DerivedNode>(o).IsNull(); }, true },
            { "base class", [](const Ref<ScriptObject>& o) { return !As<Node>(o).IsNull(); }, true },
            { "inherited interface", [](const Ref<ScriptObject>& o) { return !As<IOther>(o).IsNull(); }, true },
            { "unrelated class", [](const Ref<ScriptObject>& o) { return !As<Unrelated>(o).IsNull(); }, false },
            { "string", [](const Ref<ScriptObject>& o) { return Is<String>(o); }, false },
        };
        for (const CastCase& c : cases)
            EXPECT_EQ(c.expected, c.is(node)) << c.name;

        // As answers a failed cast with null, whereas Cast raises. Null itself passes through Cast
        // without an exception.
        EXPECT_TRUE(Raises<InvalidCastException>([&] { Cast<Unrelated>(node); }));
        EXPECT_TRUE(Cast<Unrelated>(Ref<ScriptObject>()).IsNull()) << "null casts to null";

        // An interface Ref stores the object start and not the address of the interface's
        // sub-object. That is why Refs of two different interfaces compare equal here and why "->"
        // has to find the sub-object.
        Ref<IThing> thing = As<IThing>(node);
        Ref<IOther> other = As<IOther>(node);
        EXPECT_TRUE(thing == other) << "both hold the object start";
        EXPECT_EQ(7, thing->GetThingValue());
        EXPECT_EQ(-7, other->GetOtherValue());
    }

    // IThing second in its base list: its sub-object sits where Node has IThing's first.
    class OtherThenThing : public ScriptObject, public IOther, public IThing
    {
        TARVO_CLASS(OtherThenThing, ScriptObject, IOther, IThing)
    public:
        // The two methods return different numbers so that a call reaching the wrong interface
        // shows up in the result.
        int GetOtherValue() override { return 100; }
        int GetThingValue() override { return 200; }
    };

    TEST_F(ScriptRuntimeTest, InterfaceRefsReachTheirSubObjectWhateverClassCameBefore)
    {
        // An interface's "->" keeps its last answer: it must serve only the
        // class it was worked out for, in Refs and in invocations alike.
        Ref<IThing> node = New<Node>(3);
        Ref<IThing> other = New<OtherThenThing>();
        // Without different offsets the loop below would pass even if a remembered offset were
        // used for the wrong class.
        ASSERT_NE(node.GetObject()->GetClass()->FindInterfaceOffset(IThing::StaticClass()),
            other.GetObject()->GetClass()->FindInterfaceOffset(IThing::StaticClass()));
        // Each round asks for Node twice, then OtherThenThing, then both again through Target in
        // reverse order. This covers a repeated class as well as a change of class in either
        // direction.
        for (int round = 0; round < 3; ++round)
        {
            EXPECT_EQ(3, node->GetThingValue()) << round;
            EXPECT_EQ(3, node->GetThingValue()) << round;
            EXPECT_EQ(200, other->GetThingValue()) << round;
            EXPECT_EQ(200, ScriptInvokers::Target<IThing>(other.GetObject())->GetThingValue()) << round;
            EXPECT_EQ(3, ScriptInvokers::Target<IThing>(node.GetObject())->GetThingValue()) << round;
        }
    }

    TEST_F(ScriptRuntimeTest, CompareExchange_OnARefField)
    {
        Ref<Node> holder = New<Node>();
        Ref<Node> first = New<Node>(1);
        Ref<Node> second = New<Node>(2);
        // The arguments are the field, the new value and the comparand, and the previous value is
        // returned. The field starts null, so first is stored and null comes back. The second call
        // still expects null, finds first, stores nothing and returns first.
        EXPECT_TRUE(CompareExchange(holder->m_Next, first, Ref<Node>()).IsNull());
        EXPECT_EQ(first.GetObject(), holder->m_Next.GetObject());
        EXPECT_EQ(first.GetObject(), CompareExchange(holder->m_Next, second, Ref<Node>()).GetObject()) << "comparand differs";
        EXPECT_EQ(first.GetObject(), holder->m_Next.GetObject());
    }

    TEST_F(ScriptRuntimeTest, Handles_AllOnesIsNoneAndStaleIdsReadNull)
    {
        // The "none" handle can be used without a check: it reads as null, a null object yields
        // it, and freeing it has no effect.
        EXPECT_EQ(nullptr, ScriptRuntime::GetHandleTarget(kNoScriptHandle));
        EXPECT_EQ(kNoScriptHandle, ScriptRuntime::NewStrongHandle(nullptr));
        ScriptRuntime::FreeHandle(kNoScriptHandle);

        Ref<Node> first = New<Node>();
        const ScriptHandle old = ScriptRuntime::NewStrongHandle(first.GetObject());
        EXPECT_EQ(first.GetObject(), ScriptRuntime::GetHandleTarget(old));
        ScriptRuntime::FreeHandle(old);
        Ref<Node> second = New<Node>();
        // The freed slot is used again at once with the same index, so only the rest of the id
        // tells old from reused. The stale id must neither read nor free the new owner's object.
        const ScriptHandle reused = ScriptRuntime::NewStrongHandle(second.GetObject());
        EXPECT_EQ(HandleAllocator::GetIndex(old), HandleAllocator::GetIndex(reused)) << "the slot came back";
        EXPECT_EQ(nullptr, ScriptRuntime::GetHandleTarget(old));
        EXPECT_EQ(second.GetObject(), ScriptRuntime::GetHandleTarget(reused));
        ScriptRuntime::FreeHandle(old);
        EXPECT_EQ(second.GetObject(), ScriptRuntime::GetHandleTarget(reused)) << "freeing a stale id does nothing";
        ScriptRuntime::FreeHandle(reused);
    }

    TEST_F(ScriptRuntimeTest, Handles_NeverComeRoundAgain)
    {
        // 8-bit generations: a slot is retired instead of wrapping.
        Ref<Node> node = New<Node>();
        const ScriptHandle first = ScriptRuntime::NewStrongHandle(node.GetObject());
        ScriptRuntime::FreeHandle(first);
        // An 8-bit generation has 256 values, so 600 reuses of one slot would pass through them
        // more than twice and bring first back if the count wrapped.
        for (int i = 0; i < 600; ++i)
        {
            const ScriptHandle handle = ScriptRuntime::NewStrongHandle(node.GetObject());
            EXPECT_NE(first, handle);
            EXPECT_NE(kNoScriptHandle, handle);
            ScriptRuntime::FreeHandle(handle);
        }
    }

    // Uses no fixture: the runtime is initialised inside the statement that is expected to die,
    // which the test framework runs in a child process. A Ref built in plain malloc memory must
    // stop the program.
    TEST(ScriptRuntimeDeathTest, RefInMallocMemoryAsserts)
    {
        EXPECT_DEATH(
            {
                ScriptRuntime::Initialize("Tests");
                void* memory = malloc(sizeof(Ref<Node>));
                new (memory) Ref<Node>();
            },
            "");
    }
}
