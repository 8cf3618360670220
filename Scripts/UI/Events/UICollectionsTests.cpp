// The toolkit's ordered set, pools and property setters.
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "Platform/ScriptRuntime/ScriptThreads.h"
#include "Scripts/UI/Events/OrderedSet.h"
#include "Scripts/UI/Events/PropertySetter.h"
#include "Scripts/UI/Events/SharedListPool.h"
#include "Tests/Support/LogSink.h"

namespace
{
    using namespace TarvoUI;
    using Set = OrderedSet<Ref<String>>;

    // Shared helpers for the sets under test. Strings are built anew for each use, so lookups
    // succeed by equal text and not by the same object.
    class UICollectionsTest : public ::testing::Test
    {
    protected:
        // As a member it is set up before a test's body and lasts until after it, covering the
        // strings and sets made in between.
        ScriptFrameScope m_Frame;

        // A set of the given one-letter elements, each its own string.
        Ref<Set> MakeSet(const char* letters)
        {
            Ref<Set> set = New<Set>();
            // The one-character std::string supplies the terminating zero that NewFromUTF8 needs.
            for (const char* c = letters; *c != 0; ++c)
                set->Add(String::NewFromUTF8(std::string(1, *c).c_str()));
            return set;
        }

        // Joins the elements in list order and checks on the way that IndexOf gives back each
        // one's position, so a comparison of contents tests the index as well.
        static std::string Contents(const Ref<Set>& set)
        {
            std::string text;
            for (int32_t i = 0; i < set->get_Count(); ++i)
            {
                text += set->get_Item(i)->ToUTF8().c_str();
                // The map follows the list.
                EXPECT_EQ(i, set->IndexOf(set->get_Item(i)));
            }
            return text;
        }

        static Ref<String> Letter(const char* text) { return String::NewFromUTF8(text); }
    };

    // Removing "b" from "abcd" puts the last element "d" into slot 1 and gives "adc". Removing the
    // last element just shortens the list, and an absent one changes nothing and returns false.
    TEST_F(UICollectionsTest, RemovalMovesTheLastElementIntoTheGap)
    {
        struct Case
        {
            const char* removed;
            bool result;
            const char* after;
        };
        const std::vector<Case> cases = {
            { "b", true, "adc" },
            { "d", true, "abc" },
            { "a", true, "dbc" },
            { "x", false, "abcd" },
        };
        for (const Case& c : cases)
        {
            Ref<Set> set = MakeSet("abcd");
            EXPECT_EQ(c.result, set->Remove(Letter(c.removed))) << c.removed;
            EXPECT_EQ(c.after, Contents(set)) << c.removed;
            // Holds for the removed elements and for "x", which was never in the set.
            EXPECT_EQ(-1, set->IndexOf(Letter(c.removed)));
        }
    }

    // Slot 0 holds "a"; its removal brings "d" there and leaves "dbc". The same slot must be
    // tested again, or "d" would survive; removing it brings "c" and leaves "cb".
    TEST_F(UICollectionsTest, RemoveAllTestsTheElementBroughtToTheSlot)
    {
        Ref<Set> set = MakeSet("abcd");
        set->RemoveAll(Predicate<Ref<String>>::FromLambda([](Ref<String> s) { return s->ToUTF8() == "a" || s->ToUTF8() == "d"; }));
        EXPECT_EQ("cb", Contents(set));
    }

    TEST_F(UICollectionsTest, SortAndSetRewriteTheIndex)
    {
        Ref<Set> set = MakeSet("dbca");
        set->Sort(Comparison<Ref<String>>::FromLambda([](Ref<String> a, Ref<String> b) { return std::string(a->ToUTF8().c_str()).compare(b->ToUTF8().c_str()); }));
        EXPECT_EQ("abcd", Contents(set));
        // Replacing "b" must also drop its index entry: afterwards "b" is not found and can be
        // added again at the end, while "x" is refused as a duplicate.
        set->set_Item(1, Letter("x"));
        EXPECT_EQ("axcd", Contents(set));
        EXPECT_FALSE(set->Contains(Letter("b")));
        EXPECT_FALSE(set->AddUnique(Letter("x")));
        EXPECT_TRUE(set->AddUnique(Letter("b")));
        EXPECT_EQ("axcdb", Contents(set));
    }

    TEST_F(UICollectionsTest, InsertAndEnumerationRaise)
    {
        Ref<Set> set = MakeSet("ab");
        EXPECT_THROW(set->Insert(0, Letter("c")), NotSupportedException*);
        EXPECT_THROW(set->GetEnumerator(), NotImplementedException*);
        // The refused calls must leave the contents as they were.
        EXPECT_EQ("ab", Contents(set));
    }

    TEST_F(UICollectionsTest, PoolCountsAndHandsBackTheReleasedElement)
    {
        using Pool = RecyclingPool<List<int32_t>>;
        // Neither callback is given, so the pool has to work without them.
        Ref<Pool> pool = New<Pool>(Ref<Action<Ref<List<int32_t>>>>(), Ref<Action<Ref<List<int32_t>>>>());
        Ref<List<int32_t>> first = pool->Get();
        EXPECT_EQ(1, pool->get_countAll());
        EXPECT_EQ(1, pool->get_countActive());
        EXPECT_EQ(0, pool->get_countInactive());
        pool->Release(first);
        EXPECT_EQ(0, pool->get_countActive());
        EXPECT_EQ(1, pool->get_countInactive());
        // The released object itself comes back, and the total stays 1 because no second list was
        // made.
        EXPECT_EQ(first.GetObject(), pool->Get().GetObject());
        EXPECT_EQ(1, pool->get_countAll());
    }

    TEST_F(UICollectionsTest, ARepeatedReleaseIsReportedOnceAndDropped)
    {
        // This pool is static and may hold lists from earlier use, so the test compares identities
        // and not counts.
        Ref<List<int32_t>> a = SharedListPool<int32_t>::Get();
        Ref<List<int32_t>> b = SharedListPool<int32_t>::Get();
        a->Add(7);
        SharedListPool<int32_t>::Release(a);
        EXPECT_EQ(0, a->get_Count());
        // With b released after a, the repeated element is no longer the latest one returned;
        // checking just the latest would miss it.
        SharedListPool<int32_t>::Release(b);
        {
            LogCapture log;
            SharedListPool<int32_t>::Release(a);
            EXPECT_TRUE(log.ExpectMessage(UITexts::kPoolRepeatedRelease, kLogTypeError));
        }
        // Each element is handed out once.
        Ref<List<int32_t>> first = SharedListPool<int32_t>::Get();
        Ref<List<int32_t>> second = SharedListPool<int32_t>::Get();
        // Had the second release been stored, a would be in the pool twice and two of these three
        // lists would be the same object.
        Ref<List<int32_t>> third = SharedListPool<int32_t>::Get();
        EXPECT_NE(first.GetObject(), second.GetObject());
        EXPECT_NE(third.GetObject(), first.GetObject());
        EXPECT_NE(third.GetObject(), second.GetObject());
        // Hands the lists back, since the pool outlives the test.
        for (const Ref<List<int32_t>>& list : { first, second, third })
            SharedListPool<int32_t>::Release(list);
    }

    TEST_F(UICollectionsTest, SettersAssignOnlyChanges)
    {
        TarvoEngine::Color colour(1, 1, 1, 1);
        EXPECT_FALSE(PropertySetter::SetColor(colour, TarvoEngine::Color(1, 1, 1, 1)));
        // A difference in alpha alone counts as a change.
        EXPECT_TRUE(PropertySetter::SetColor(colour, TarvoEngine::Color(1, 1, 1, 0.5f)));
        EXPECT_EQ(0.5f, colour.a);

        int32_t number = 3;
        EXPECT_FALSE(PropertySetter::SetStruct(number, 3));
        EXPECT_TRUE(PropertySetter::SetStruct(number, 4));
        EXPECT_EQ(4, number);

        Ref<String> text;
        EXPECT_FALSE(PropertySetter::SetClass(text, Ref<String>()));
        EXPECT_TRUE(PropertySetter::SetClass(text, Letter("a")));
        // A second string with the same text is no change: the comparison is by value.
        EXPECT_FALSE(PropertySetter::SetClass(text, Letter("a")));
        EXPECT_TRUE(PropertySetter::SetClass(text, Ref<String>()));
        EXPECT_TRUE(text.IsNull());
    }
}
