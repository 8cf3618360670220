// The script RectOffset over its native record: zero when new, the grown
// and shrunk rectangles, views that free nothing, and access without a
// record.
#include <gtest/gtest.h>
#include <climits>
#include <string>
#include "Platform/ScriptRuntime/ScriptAllocation.h"
#include "Platform/ScriptRuntime/ScriptExceptions.h"
#include "Platform/ScriptRuntime/ScriptThreads.h"
#include "Runtime/Serialization/ValueTypes/RectOffset.h"
#include "Scripts/Engine/NativeValues/RectOffset.h"

namespace
{
    using TarvoEngine::Rect;

    // Compares the stored fields exactly, without a tolerance; the rectangles used here hold small
    // whole numbers, which floats represent exactly.
    void ExpectRect(const Rect& expected, const Rect& actual)
    {
        EXPECT_EQ(expected.m_XMin, actual.m_XMin);
        EXPECT_EQ(expected.m_YMin, actual.m_YMin);
        EXPECT_EQ(expected.m_Width, actual.m_Width);
        EXPECT_EQ(expected.m_Height, actual.m_Height);
    }

    // The NullReferenceException's message of the call, or "" when it raises none.
    template<class Call>
    std::string NullReferenceMessage(Call call)
    {
        try
        {
            call();
        }
        catch (NullReferenceException* e)
        {
            HandledScriptException handled;
            return ScriptStringToUTF8(e->GetMessage()).c_str();
        }
        // An exception with an empty message would look the same as no exception, so callers
        // compare with a text that is not empty.
        return "";
    }

    TEST(RectOffset, NewIsZeroAndTheOffsetsGrowAndShrinkARect)
    {
        ScriptFrameScope frame;
        Ref<TarvoEngine::RectOffset> offsets = New<TarvoEngine::RectOffset>();
        // The bitwise OR is zero only when all four offsets are zero, so one check covers them.
        EXPECT_EQ(0, offsets->get_left() | offsets->get_right() | offsets->get_top() | offsets->get_bottom());
        EXPECT_EQ(0, offsets->get_horizontal());
        EXPECT_EQ(0, offsets->get_vertical());

        offsets->set_left(1);
        offsets->set_right(2);
        offsets->set_top(3);
        offsets->set_bottom(4);
        // Horizontal is 1 + 2 and vertical is 3 + 4. Four different values make a swapped side
        // show up in the sums, the rectangles or the text.
        EXPECT_EQ(3, offsets->get_horizontal());
        EXPECT_EQ(7, offsets->get_vertical());
        // The origin moves out by left 1 and top 3, and the size grows by 3 and 7.
        ExpectRect(Rect(9, 7, 103, 57), offsets->Add(Rect(10, 10, 100, 50)));
        ExpectRect(Rect(11, 13, 97, 43), offsets->Remove(Rect(10, 10, 100, 50)));
        EXPECT_EQ("RectOffset (l:1 r:2 t:3 b:4)", std::string(ScriptStringToUTF8(offsets->ToString()).c_str()));

        // Offsets loaded from data may be anything: their sums wrap.
        offsets->set_left(INT_MAX);
        // Right is still 2, so INT_MAX + 2 wraps round to INT_MIN + 1.
        EXPECT_EQ(INT_MIN + 1, offsets->get_horizontal());
    }

    TEST(RectOffset, AViewWritesItsStylesRecordAndFinalizingItFreesNothing)
    {
        ScriptFrameScope frame;
        ::RectOffset record{ 5, 6, 7, 8 };
        // The constructor only stores the style reference, so any script object can play the
        // style. The viewed record is a local variable, which must never be handed to the native
        // release.
        Ref<TarvoEngine::RectOffset> view = New<TarvoEngine::RectOffset>(Ref<ScriptObject>(New<TarvoEngine::RectOffset>()), reinterpret_cast<intptr_t>(&record));
        EXPECT_EQ(6, view->get_right());
        view->set_top(70);
        EXPECT_EQ(70, record.top);
        view->Finalize();
        // Finalize skips Cleanup when a source style is set, so the pointer is kept and the record
        // still holds its values.
        EXPECT_EQ(reinterpret_cast<intptr_t>(&record), view->m_Ptr);
        EXPECT_EQ(5, record.left);
    }

    TEST(RectOffset, AccessWithoutARecordRaisesGetRef)
    {
        ScriptFrameScope frame;
        Ref<TarvoEngine::RectOffset> cleaned = New<TarvoEngine::RectOffset>();
        cleaned->Cleanup();
        // A second cleanup finds nothing to free.
        cleaned->Cleanup();
        // Setters, computed getters and rectangle calls are each tried, since all of them need the
        // record.
        EXPECT_EQ("GetRef", NullReferenceMessage([&] { cleaned->set_left(1); }));
        EXPECT_EQ("GetRef", NullReferenceMessage([&] { cleaned->get_vertical(); }));
        // No constructor runs for this object, so Init never gives it a record; it must fail in
        // the same way as a cleaned one.
        Ref<TarvoEngine::RectOffset> neverMade = Ref<TarvoEngine::RectOffset>::FromObject(NewObjectWithoutConstructor(TarvoEngine::RectOffset::StaticClass()));
        EXPECT_EQ("GetRef", NullReferenceMessage([&] { neverMade->Add(Rect()); }));
    }
}
