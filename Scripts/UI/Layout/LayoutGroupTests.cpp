// The layout groups: a row's shrinking, expanding and undriven placement,
// children left out, a column aligned to its lower right, the grid's counts
// and corners with its stored-count and zero-cell mends, and a change during
// the layout stages marked one frame later.
#include "Scripts/UI/Core/UICoreTestSupport.h"
#include "Scripts/UI/Layout/GridLayoutGroup.h"
#include "Scripts/UI/Layout/LayoutElement.h"
#include "Scripts/UI/Layout/LayoutRebuildTask.h"
#include "Scripts/UI/Layout/LinearLayoutGroup.h"

namespace UICoreTests
{
    namespace
    {
        // Builds a group under its own canvas, fills it with children of known sizes and reads the
        // results back as distances from the group's left and top edges, so that the expected
        // numbers do not depend on pivots.
        class LayoutGroupTest : public UICoreTest
        {
        protected:
            static Ref<TE::RectTransform> RectOf(const Ref<TE::GameObject>& o) { return As<TE::RectTransform>(o->get_transform()); }
            // Distances from the group's left and top edges, for children the
            // group anchored to those edges.
            static float LeftOf(const Ref<TE::GameObject>& o)
            {
                Ref<TE::RectTransform> r = RectOf(o);
                // The anchored position is that of the pivot, so the part of the width left of it
                // is taken off: a child 80 wide with pivot 0.5 at x 130 starts at 90.
                return r->get_anchoredPosition().x - r->get_rect().get_width() * r->get_pivot().x;
            }
            static float TopOf(const Ref<TE::GameObject>& o)
            {
                Ref<TE::RectTransform> r = RectOf(o);
                // Anchored y grows upwards, hence the sign change. A child 50 high with pivot 0.5
                // at y -235 has its top at 235 - 25 = 210.
                return -r->get_anchoredPosition().y - (1 - r->get_pivot().y) * r->get_rect().get_height();
            }
            // Gives both axes the same minimum and preferred size. The flexible sizes are 0, so
            // any growth in a test comes from the group's expand setting. The child's own size of
            // 30 differs from the sizes requested, which shows whether the group drove it.
            Ref<TE::GameObject> Child(const Ref<TE::GameObject>& group, float min, float preferred, float own = 30)
            {
                Ref<TE::GameObject> child = MakeElement("Child", group, own, own);
                Ref<LayoutElement> element = child->AddComponent<LayoutElement>();
                element->set_minWidth(min);
                element->set_preferredWidth(preferred);
                element->set_flexibleWidth(0);
                element->set_minHeight(min);
                element->set_preferredHeight(preferred);
                element->set_flexibleHeight(0);
                return child;
            }
            Ref<TE::GameObject> Group(float w, float h) { return MakeElement("Group", MakeCanvas("Canvas")->get_gameObject(), w, h); }
        };

        TEST_F(LayoutGroupTest, ARowShrinksExpandsOrOnlyPlacesItsChildren)
        {
            // Spacing is 10 throughout. Preferred sizes need 3 * 80 + 20 = 260 and fit in 300. At
            // 215 the row is halfway between its minimum of 170 and 260, so each child gets 50 +
            // 0.5 * 30 = 65. Expanding shares the spare 40 as 40 / 3 each. Undriven children keep
            // 30, need 110 in all and start at (300 - 110) / 2 = 95.
            const struct
            {
                const char* name;
                float width;
                bool expand, drive;
                TE::TextAnchor alignment;
                float lefts[3];
                float size;
            } cases[] = {
                { "preferred sizes", 300, false, true, TE::TextAnchor::UpperLeft, { 0, 90, 180 }, 80 },
                { "short of space", 215, false, true, TE::TextAnchor::UpperLeft, { 0, 75, 150 }, 65 },
                { "expanded", 300, true, true, TE::TextAnchor::UpperLeft, { 0, 80 + 40.0f / 3 + 10, 2 * (80 + 40.0f / 3 + 10) }, 80 + 40.0f / 3 },
                { "undriven, centred", 300, false, false, TE::TextAnchor::MiddleCenter, { 95, 135, 175 }, 30 },
            };
            for (const auto& c : cases)
            {
                Ref<TE::GameObject> group = Group(c.width, 100);
                Ref<HorizontalLayoutGroup> row = group->AddComponent<HorizontalLayoutGroup>();
                row->set_spacing(10);
                row->set_expandChildWidth(c.expand);
                row->set_driveChildWidth(c.drive);
                row->set_childAlignment(c.alignment);
                Ref<TE::GameObject> children[3] = { Child(group, 50, 80), Child(group, 50, 80), Child(group, 50, 80) };
                // Runs the layout at once, so the rects can be read without waiting for a frame or
                // a canvas pass.
                LayoutRebuildTask::RebuildImmediately(RectOf(group));
                // Driven children count with their minimum, 3 * 50 + 20 = 170; undriven ones with
                // their own size, 3 * 30 + 20 = 110.
                EXPECT_NEAR(c.drive ? 170 : 110, row->get_minWidth(), 1e-3f) << c.name;
                for (int32_t i = 0; i < 3; ++i)
                {
                    // Compared with a tolerance because the expanded case works in thirds.
                    EXPECT_NEAR(c.lefts[i], LeftOf(children[i]), 1e-3f) << c.name << " child " << i;
                    EXPECT_NEAR(c.size, RectOf(children[i])->get_rect().get_width(), 1e-3f) << c.name << " child " << i;
                }
            }
        }

        TEST_F(LayoutGroupTest, IgnoredAndInactiveChildrenAreLeftOutAndKeepTheirRects)
        {
            Ref<TE::GameObject> group = Group(300, 100);
            Ref<HorizontalLayoutGroup> row = group->AddComponent<HorizontalLayoutGroup>();
            row->set_spacing(10);
            row->set_expandChildWidth(false);
            Ref<TE::GameObject> first = Child(group, 50, 80);
            Ref<TE::GameObject> ignored = Child(group, 50, 80);
            // Left out by its excluder, while the next child is skipped for being inactive before
            // any excluder is asked.
            ignored->GetComponent<LayoutElement>()->set_ignoreLayout(true);
            Ref<TE::GameObject> inactive = Child(group, 50, 80);
            inactive->SetActive(false);
            Ref<TE::GameObject> last = Child(group, 50, 80);
            LayoutRebuildTask::RebuildImmediately(RectOf(group));
            EXPECT_FLOAT_EQ(0, LeftOf(first));
            EXPECT_FLOAT_EQ(90, LeftOf(last)) << "the two left out take no place";
            for (const Ref<TE::GameObject>& kept : { ignored, inactive })
            {
                // Still the size and position it was made with: the group must not write to a
                // child it leaves out.
                EXPECT_EQ(TE::Vector2(30, 30), RectOf(kept)->get_sizeDelta());
                EXPECT_EQ(TE::Vector2(0, 0), RectOf(kept)->get_anchoredPosition());
            }
            // Two children and one gap, 80 + 10 + 80; counting all four would give 350.
            EXPECT_FLOAT_EQ(170, row->get_preferredWidth());
        }

        // The column needs 50 + 40 = 90 of 300, so it starts at 210 and the second child follows
        // at 260. Across, each child is aligned alone: 200 - 50 = 150 and 200 - 40 = 160.
        TEST_F(LayoutGroupTest, AColumnAlignedLowerRightSitsAtTheBottomWithEachChildAtTheRight)
        {
            Ref<TE::GameObject> group = Group(200, 300);
            Ref<VerticalLayoutGroup> column = group->AddComponent<VerticalLayoutGroup>();
            column->set_childAlignment(TE::TextAnchor::LowerRight);
            column->set_expandChildWidth(false);
            column->set_expandChildHeight(false);
            Ref<TE::GameObject> upper = Child(group, 0, 50);
            Ref<TE::GameObject> lower = Child(group, 0, 40);
            LayoutRebuildTask::RebuildImmediately(RectOf(group));
            EXPECT_FLOAT_EQ(210, TopOf(upper));
            EXPECT_FLOAT_EQ(260, TopOf(lower)) << "the column ends at the group's bottom";
            EXPECT_FLOAT_EQ(150, LeftOf(upper));
            EXPECT_FLOAT_EQ(160, LeftOf(lower));
            // The preferred 40 and not the child's own 30, so the column drives both sizes without
            // being told to.
            EXPECT_EQ(TE::Vector2(40, 40), RectOf(lower)->get_rect().get_size());
        }

        TEST_F(LayoutGroupTest, TheGridCountsItsLinesAndFillsFromItsStartCorner)
        {
            // The group is 250 by 400, so a flexible grid fits two columns of 100 and five cells
            // take three rows, the last one (index 4) at 0, 200. From the lower right, cell 0 goes
            // to the second column of the third row, 100, 200. With three columns or three rows,
            // seven cells fill a three by three block and index 6 opens the last row. Cells
            // without width all share one row.
            const struct
            {
                const char* name;
                GridConstraint constraint;
                int32_t count;
                int32_t children;
                GridCorner corner;
                TE::Vector2 cell;
                float preferredWidth, preferredHeight;
                int32_t probe;
                float left, top;
            } cases[] = {
                { "flexible", GridConstraint::Flexible, 2, 5, GridCorner::UpperLeft, TE::Vector2(100, 100), 300, 300, 4, 0, 200 },
                { "from the lower right", GridConstraint::Flexible, 2, 5, GridCorner::LowerRight, TE::Vector2(100, 100), 300, 300, 0, 100, 200 },
                { "three columns", GridConstraint::FixedColumnCount, 3, 7, GridCorner::UpperLeft, TE::Vector2(100, 100), 300, 300, 6, 0, 200 },
                { "three rows", GridConstraint::FixedRowCount, 3, 7, GridCorner::UpperLeft, TE::Vector2(100, 100), 300, 300, 6, 0, 200 },
                { "cells without width: one row", GridConstraint::Flexible, 2, 5, GridCorner::UpperLeft, TE::Vector2(0, 100), -0, 100, 4, 0, 0 },
            };
            for (const auto& c : cases)
            {
                Ref<TE::GameObject> group = Group(250, 400);
                Ref<GridLayoutGroup> grid = group->AddComponent<GridLayoutGroup>();
                grid->set_constraint(c.constraint);
                grid->set_constraintCount(c.count);
                grid->set_startCorner(c.corner);
                grid->set_cellSize(c.cell);
                Ref<TE::GameObject> probe;
                for (int32_t i = 0; i < c.children; ++i)
                {
                    Ref<TE::GameObject> cell = MakeElement("Cell", group, 10, 10);
                    // Only this cell's place is checked, picked by its order among the children.
                    if (i == c.probe)
                        probe = cell;
                }
                LayoutRebuildTask::RebuildImmediately(RectOf(group));
                EXPECT_FLOAT_EQ(c.preferredHeight, grid->get_preferredHeight()) << c.name;
                // The case without cell width is excluded, so its preferred width in the table is
                // never compared.
                if (c.cell.x > 0)
                    EXPECT_FLOAT_EQ(c.preferredWidth, grid->get_preferredWidth()) << c.name;
                EXPECT_FLOAT_EQ(c.left, LeftOf(probe)) << c.name;
                EXPECT_FLOAT_EQ(c.top, TopOf(probe)) << c.name;
                // The cells were made 10 by 10, so this shows that the grid sets their size.
                EXPECT_EQ(c.cell, RectOf(probe)->get_sizeDelta()) << c.name;
            }
        }

        TEST_F(LayoutGroupTest, AZeroConstraintCountIsStoredAndLoadedAsOne)
        {
            Ref<TE::GameObject> group = Group(250, 400);
            Ref<GridLayoutGroup> grid = group->AddComponent<GridLayoutGroup>();
            grid->set_constraint(GridConstraint::FixedColumnCount);
            grid->set_constraintCount(0);
            EXPECT_EQ(1, grid->get_constraintCount());
            // Writes the field past the setter, as loading does, so that only OnAfterDeserialize
            // can raise it to 1.
            grid->m_ConstraintCount = 0;
            grid->OnAfterDeserialize();
            EXPECT_EQ(1, grid->get_constraintCount()) << "as stored data would give it";
            for (int32_t i = 0; i < 3; ++i)
                MakeElement("Cell", group, 10, 10);
            LayoutRebuildTask::RebuildImmediately(RectOf(group));
            EXPECT_FLOAT_EQ(300, grid->get_preferredHeight()) << "one column of three";
        }

        TEST_F(LayoutGroupTest, AChangeDuringTheLayoutStagesIsMarkedOneFrameLater)
        {
            Ref<TE::GameObject> group = Group(300, 100);
            Ref<HorizontalLayoutGroup> row = group->AddComponent<HorizontalLayoutGroup>();
            row->set_expandChildWidth(false);
            Child(group, 50, 80);
            Ref<TE::GameObject> second = Child(group, 50, 80);
            LayoutRebuildTask::RebuildImmediately(RectOf(group));
            // The starting point: with no spacing the second child follows the first directly, at
            // 80.
            ASSERT_FLOAT_EQ(80, LeftOf(second));
            Ref<CanvasRebuildRegistry> registry = CanvasRebuildRegistry::get_instance();
            // Emptied so that the count checked below can only come from the spacing change.
            registry->m_LayoutQueue->Clear();
            // Puts the registry in the state of a running layout stage without running one, which
            // sends SetDirty down its coroutine branch.
            registry->m_PerformingLayoutUpdate = true;
            row->set_spacing(10);
            registry->m_PerformingLayoutUpdate = false;
            EXPECT_EQ(0, registry->m_LayoutQueue->get_Count()) << "not into the running pass";
            // Frames have to pass before the routine resumes from its yield and marks the rect;
            // the registry pass after it then does the layout, moving the child to 80 + 10 = 90.
            RunFrames(2);
            TakeRegistryPass();
            EXPECT_FLOAT_EQ(90, LeftOf(second)) << "marked by the routine a frame later";
        }
    }
}
