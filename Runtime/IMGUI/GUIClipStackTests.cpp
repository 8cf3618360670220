/*
 * Drives the clip stack through whole passes and checks the entries, the event's mouse and the
 * logged errors. Most tests start from PushParent, which leaves the root and one parent entry on
 * the stack, and then push the rect under test in that parent's local coordinates. The coordinates
 * are mostly small whole numbers, which floats hold exactly, so rects and points can be compared
 * with plain equality. The clip-texture matrix is tested by itself, without a stack.
 */
#include <gtest/gtest.h>
#include "Runtime/IMGUI/GUIClipStack.h"
#include "Runtime/Player/GUIEvents/InputEventRecord.h"
#include "Tests/Support/LogSink.h"

namespace GUIClipStackTests
{
    struct PushCase
    {
        const char* name;
        Rectf parent;
        // In the parent's local coordinates, while expectedRect is absolute: local 10 in a parent
        // at 100 is expected at 110.
        Rectf pushed;
        Rectf expectedRect;
        Vector2f expectedScroll;
    };

    // A parent entry at a screen rect, its local origin at its corner.
    void PushParent(GUIClipStack& stack, InputEventRecord& event, const Rectf& parent)
    {
        // BeginClips has to come first, since PushClip refuses an empty stack.
        BeginClips(stack, event);
        // The root's local origin is the screen origin.
        PushClip(stack, event, parent, Vector2f(0.0f, 0.0f), Vector2f(0.0f, 0.0f), false);
    }

    // In the first case x starts at 100 - 10 = 90, which is 10 left of the parent: the rect moves
    // to 100, the scroll offset becomes -10 and the end stays at 120, leaving width 20. In the
    // last case x starts at 60, beyond the parent's end at 50, so the start is kept and the width
    // becomes 0.
    TEST(GUIClipStack, PushClampsToTheParentAndKeepsLocalCoordinates)
    {
        const PushCase cases[] = {
            { "left of the parent: the cut goes to the scroll offset", Rectf(100, 100, 50, 50), Rectf(-10, 5, 30, 20), Rectf(100, 105, 20, 20), Vector2f(-10, 0) },
            { "inside", Rectf(100, 100, 50, 50), Rectf(10, 10, 20, 20), Rectf(110, 110, 20, 20), Vector2f(0, 0) },
            { "wider than the parent: clamped at its right edge", Rectf(100, 100, 50, 50), Rectf(40, 0, 30, 10), Rectf(140, 100, 10, 10), Vector2f(0, 0) },
            { "wholly right of the parent: width 0", Rectf(0, 0, 50, 50), Rectf(60, 0, 10, 10), Rectf(60, 0, 0, 10), Vector2f(0, 0) },
        };
        for (const PushCase& c : cases)
        {
            SCOPED_TRACE(c.name);
            GUIClipStack stack;
            InputEventRecord event(0);
            event.type = kEventMouseDown;
            PushParent(stack, event, c.parent);
            PushClip(stack, event, c.pushed, Vector2f(0, 0), Vector2f(0, 0), false);
            // The root, the parent and the pushed entry. An assertion that stops the test, because
            // back() below needs the entry to be there.
            ASSERT_EQ(3u, stack.entries.size());
            EXPECT_EQ(c.expectedRect, stack.entries.back().screenRect);
            EXPECT_EQ(c.expectedScroll, stack.entries.back().scrollOffset);
        }
    }

    // The nested rect starts at absolute 90 but is clamped to 100, so x 115 reads as 25 and not
    // 15. Vertically it starts at 105, giving 120 - 105 = 15. The previous mouse at 110 converts
    // to 20, which keeps the delta at 5.
    TEST(GUIClipStack, MouseMovesIntoTheTopEntryAndBackAtTheEnd)
    {
        GUIClipStack stack;
        InputEventRecord event(0);
        event.type = kEventMouseDrag;
        event.mousePosition = Vector2f(115, 120);
        event.delta = Vector2f(5, 0);
        PushParent(stack, event, Rectf(100, 100, 50, 50));
        PushClip(stack, event, Rectf(-10, 5, 30, 20), Vector2f(0, 0), Vector2f(0, 0), false);
        // Local coordinates of the unclipped rect: its origin lies at 90.
        EXPECT_EQ(Vector2f(25, 15), event.mousePosition);
        EXPECT_EQ(Vector2f(5, 0), event.delta);
        // The clamped rect spans 100 to 120 and 105 to 125, and the absolute mouse (115, 120) lies
        // within both.
        EXPECT_TRUE(stack.mouseInside);
        // Two pops match the two pushes and leave only the root, the balanced state EndClips
        // expects.
        PopClip(stack, event);
        PopClip(stack, event);
        LogCapture log;
        EndClips(stack, event);
        EXPECT_EQ(Vector2f(115, 120), event.mousePosition);
        EXPECT_EQ(Vector2f(5, 0), event.delta);
    }

    TEST(GUIClipStack, ScrollWheelKeepsItsDelta)
    {
        GUIClipStack stack;
        InputEventRecord event(0);
        event.type = kEventScrollWheel;
        event.mousePosition = Vector2f(120, 120);
        event.delta = Vector2f(0, 3);
        PushParent(stack, event, Rectf(100, 100, 50, 50));
        EXPECT_EQ(Vector2f(0, 3), event.delta);
        // The position is still made local for a scroll event: 120 - 100 on both axes.
        EXPECT_EQ(Vector2f(20, 20), event.mousePosition);
    }

    TEST(GUIClipStack, TheRootHoldsEveryPointOfAnyScreen)
    {
        struct InsideCase
        {
            Vector2f point;
            bool inside;
        };
        // The root spans -10000 up to but not including 30000 on each axis, so 29999 is inside and
        // 30000 is not. The last point fails on y alone.
        const InsideCase cases[] = { { Vector2f(-10000, -10000), true }, { Vector2f(29999, 29999), true }, { Vector2f(30000, 0), false }, { Vector2f(0, -10001), false } };
        for (const InsideCase& c : cases)
        {
            GUIClipStack stack;
            InputEventRecord event(0);
            event.mousePosition = c.point;
            BeginClips(stack, event);
            EXPECT_EQ(c.inside, stack.mouseInside) << c.point.x << ", " << c.point.y;
            // The root's corner at -10000 and its scroll offset of 10000 cancel, so converting a
            // point leaves it unchanged, even one outside the root.
            EXPECT_EQ(c.point, event.mousePosition);
        }
    }

    TEST(GUIClipStack, UnbalancedPassesAreReportedOnceExceptForIgnoredAndUsedEvents)
    {
        const char* const kPushing = "GUI Error: You are pushing more GUIClips than you are popping. Make sure they are balanced)";
        const char* const kPopping = "GUI Error: You are popping more GUIClips than you are pushing. Make sure they are balanced)";
        struct BalanceCase
        {
            int64_t type;
            int pushes;
            int pops;
            const char* expected;
        };
        const BalanceCase cases[] = {
            { kEventRepaint, 1, 0, kPushing },
            { kEventMouseDown, 0, 0, nullptr },
            { kEventUsed, 1, 0, nullptr },
            { kEventIgnore, 2, 0, nullptr },
        };
        // The type is set before BeginClips and stays the same until EndClips, which reads it to
        // decide whether to report. Pushing doesn't depend on the type, so the used and ignored
        // cases really do end with surplus entries.
        for (const BalanceCase& c : cases)
        {
            SCOPED_TRACE(c.type);
            GUIClipStack stack;
            InputEventRecord event(0);
            event.type = c.type;
            BeginClips(stack, event);
            for (int i = 0; i < c.pushes; ++i)
                PushClip(stack, event, Rectf(0, 0, 10, 10), Vector2f(0, 0), Vector2f(0, 0), false);
            // Created after the pushes, so it spans only what EndClips logs.
            LogCapture log;
            EndClips(stack, event);
            if (c.expected != nullptr)
                log.ExpectMessage(c.expected, kLogTypeError);
            // The pass holds the root plus the pushes, and EndClips takes off exactly one entry
            // whether or not it reports: two pushes make three entries and leave two.
            EXPECT_EQ(size_t(c.pushes > 0 ? c.pushes : 0), stack.entries.size());
        }
        // A pass that popped the root: the pop is refused, and an emptied
        // stack reports the popping error at the end.
        GUIClipStack stack;
        InputEventRecord event(0);
        event.type = kEventMouseUp;
        BeginClips(stack, event);
        {
            LogCapture log;
            // Only the root is on the stack here, fewer than the two entries a pop requires.
            PopClip(stack, event);
            log.ExpectMessage("Invalid GUIClip stack popping", kLogTypeError);
        }
        // PopClip can't empty the stack, so ClearClips is what brings EndClips to its popping
        // error.
        ClearClips(stack);
        LogCapture log;
        EndClips(stack, event);
        log.ExpectMessage(kPopping, kLogTypeError);
    }

    TEST(GUIClipStack, AMatrixThatCannotBeInvertedIsRefused)
    {
        GUIClipStack stack;
        InputEventRecord event(0);
        BeginClips(stack, event);
        Matrix4x4f scaled;
        scaled.SetScale(Vector3f(2, 2, 1));
        SetGUIMatrix(stack, event, scaled);
        Matrix4x4f flat;
        // A z scale of 0 makes the matrix singular although x and y are unchanged, so there is no
        // inverse.
        flat.SetScale(Vector3f(1, 1, 0));
        LogCapture log;
        SetGUIMatrix(stack, event, flat);
        log.ExpectMessage("Ignoring invalid matrix assinged to GUI.matrix - the matrix needs to be invertible. Did you scale by 0 on Z-axis?", kLogTypeError);
        // With a tolerance of 0 the earlier matrix must have survived the refused call exactly.
        EXPECT_TRUE(CompareApproximately(scaled, GetGUIMatrix(stack), 0.0f));
    }

    TEST(GUIClipStack, TheClipTextureMatrixMapsTheRectOntoTheOpaqueTexels)
    {
        struct MapCase
        {
            Rectf rect;
            Vector3f point;
            float u, v;
        };
        // For y, 0.875 / 50 is 0.0175 and the offset is 0.0625 - 20 * 0.0175 = -0.2875, so 70 maps
        // to 1.225 - 0.2875 = 0.9375. The rects of width 0 use one point on the rect and one far
        // away, which must give the same result.
        const MapCase cases[] = {
            { Rectf(10, 20, 100, 50), Vector3f(10, 20, 0), 0.0625f, 0.0625f },
            { Rectf(10, 20, 100, 50), Vector3f(110, 70, 0), 0.9375f, 0.9375f },
            // No side: every point lies on the transparent ring.
            { Rectf(60, 0, 0, 10), Vector3f(60, 5, 0), 0.0f, 0.0f },
            { Rectf(60, 0, 0, 10), Vector3f(1000, 5, 0), 0.0f, 0.0f },
        };
        for (const MapCase& c : cases)
        {
            const Vector3f mapped = GUIClipTextureMatrix(c.rect, Matrix4x4f::identity).MultiplyPoint3(c.point);
            // Compared with a tolerance of a few units in the last place, since the scale 0.875 /
            // 100 is rounded in a float.
            EXPECT_FLOAT_EQ(c.u, mapped.x);
            EXPECT_FLOAT_EQ(c.v, mapped.y);
            EXPECT_FLOAT_EQ(1.0f, mapped.z);
        }
    }
}
