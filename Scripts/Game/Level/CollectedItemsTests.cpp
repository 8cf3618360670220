/*
 * Checks the icon column through its static entry points and reads the results back from the
 * icons, flags and slot count. One test follows the column from hidden through two pickups, a
 * repeat and a reset; the other shows that a reset without a live instance leaves the state alone.
 * The state is static and outlives a column, so its leftovers matter between passes.
 */
#include "Scripts/Game/Level/LevelTestSupport.h"

namespace LevelTests
{
    class CollectedItemsTest : public LevelTest
    {
    protected:
        static constexpr int32_t kIconCount = 8;

        // A column of eight icons, woken and started.
        Ref<CollectedItems> MakeStartedColumn()
        {
            Ref<CollectedItems> column = MakeColumn(kIconCount);
            // Lets Start run, which hides the icons and makes the flag array that Collected reads.
            RunFor(0.02);
            return column;
        }

        static bool Shown(const Ref<CollectedItems>& column, int32_t item) { return column->icons->Get(item - 1)->get_activeSelf(); }
        static float IconY(const Ref<CollectedItems>& column, int32_t item) { return column->icons->Get(item - 1)->get_transform()->get_localPosition().y; }
        static bool Collected(int32_t item) { return (*CollectedItems::collected.Get())[item - 1]; }
    };

    TEST_F(CollectedItemsTest, ItemsStackInCollectionOrderAndASecondPickupCountsOnce)
    {
        Ref<CollectedItems> column = MakeStartedColumn();
        for (int32_t item = 1; item <= kIconCount; ++item)
            EXPECT_FALSE(Shown(column, item)) << "Start hides icon " << item;

        for (int32_t item : { 7, 3 })
            CollectedItems::Add(item);
        // Index 6 is item 7. Had the second Add placed the icon again, two shown icons would put
        // it at y = -90 instead of the 5 set here.
        column->icons->Get(6)->get_transform()->set_localPosition(TE::Vector3(5.0f, 5.0f, 0.0f));
        CollectedItems::Add(7);

        EXPECT_TRUE(Shown(column, 7));
        EXPECT_TRUE(Shown(column, 3));
        EXPECT_EQ(5.0f, IconY(column, 7)) << "the second pickup of 7 moved its icon";
        EXPECT_EQ(-45.0f, IconY(column, 3));
        EXPECT_EQ(2, CollectedItems::shownCount);
        for (int32_t item = 1; item <= kIconCount; ++item)
            EXPECT_EQ(item == 3 || item == 7, Collected(item)) << item;
        // Item 9 asks for index 8 of eight icons.
        EXPECT_THROW(CollectedItems::Add(kIconCount + 1), IndexOutOfRangeException*);

        CollectedItems::Reset();
        EXPECT_EQ(0, CollectedItems::shownCount);
        EXPECT_FALSE(Shown(column, 7));
        EXPECT_FALSE(Collected(3));
        CollectedItems::Add(3);
        EXPECT_EQ(0.0f, IconY(column, 3)) << "after a reset the column starts at the top again";
    }

    TEST_F(CollectedItemsTest, ResetWithoutALiveInstanceChangesNothing)
    {
        for (bool destroyed : { false, true })
        {
            Ref<CollectedItems> column = MakeStartedColumn();
            CollectedItems::Add(5);
            if (destroyed)
                TE::Object::DestroyImmediate(column);
            else
                CollectedItems::instance = Ref<CollectedItems>();
            CollectedItems::Reset();
            EXPECT_EQ(1, CollectedItems::shownCount) << destroyed;
            EXPECT_TRUE(Collected(5)) << destroyed;
            // Start does not clear the slot count, so the next pass would otherwise begin at 1.
            CollectedItems::shownCount = 0;
        }
    }
}
