/*
 * Implements the offsets' methods as thin calls into the engine, which works on the native record
 * behind the object. Each method keeps its internal call in a function-local static, so the
 * binding object is built on first use and reused afterwards. The object itself is passed along,
 * and the accessors raise NullReferenceException when it has no record. Rectangles take a detour
 * through a shared helper, and the text form is built from the four getters.
 */
#include "Scripts/Engine/NativeValues/RectOffset.h"

#include "Platform/ScriptRuntime/Corlib/Text/Strings.h"
#include "Platform/ScriptRuntime/InternalCalls/InternalCalls.h"
#include "Platform/ScriptRuntime/ScriptString.h"
#include "Scripts/Engine/IMGUI/IMGUITexts.h"

namespace TarvoEngine
{
    namespace
    {
        // The rectangle crosses as its native twin, in and out.
        Rect CallWithRect(const ICall<void(Ref<RectOffset>, Rectf*, Rectf*)>& call, RectOffset* self, Rect rect)
        {
            // The native side takes pointers, so the argument is copied to a local that lives
            // until the call returns; the caller's rectangle is never changed.
            Rectf in(rect.m_XMin, rect.m_YMin, rect.m_Width, rect.m_Height);
            Rectf out;
            call(self, &in, &out);
            return Rect(out.x, out.y, out.width, out.height);
        }
    }

    void RectOffset::Init()
    {
        static ICall<void(Ref<RectOffset>)> s_Call{ "TarvoEngine.RectOffset::Init" };
        s_Call(this);
    }

    // Must not run for a view, whose record belongs to the style; Finalize checks m_SourceStyle
    // before calling this.
    void RectOffset::Cleanup()
    {
        static ICall<void(Ref<RectOffset>)> s_Call{ "TarvoEngine.RectOffset::Cleanup" };
        s_Call(this);
    }

    int32_t RectOffset::get_left()
    {
        static ICall<int32_t(Ref<RectOffset>)> s_Call{ "TarvoEngine.RectOffset::get_left" };
        return s_Call(this);
    }

    void RectOffset::set_left(int32_t value)
    {
        static ICall<void(Ref<RectOffset>, int32_t)> s_Call{ "TarvoEngine.RectOffset::set_left" };
        s_Call(this, value);
    }

    int32_t RectOffset::get_right()
    {
        static ICall<int32_t(Ref<RectOffset>)> s_Call{ "TarvoEngine.RectOffset::get_right" };
        return s_Call(this);
    }

    void RectOffset::set_right(int32_t value)
    {
        static ICall<void(Ref<RectOffset>, int32_t)> s_Call{ "TarvoEngine.RectOffset::set_right" };
        s_Call(this, value);
    }

    int32_t RectOffset::get_top()
    {
        static ICall<int32_t(Ref<RectOffset>)> s_Call{ "TarvoEngine.RectOffset::get_top" };
        return s_Call(this);
    }

    void RectOffset::set_top(int32_t value)
    {
        static ICall<void(Ref<RectOffset>, int32_t)> s_Call{ "TarvoEngine.RectOffset::set_top" };
        s_Call(this, value);
    }

    int32_t RectOffset::get_bottom()
    {
        static ICall<int32_t(Ref<RectOffset>)> s_Call{ "TarvoEngine.RectOffset::get_bottom" };
        return s_Call(this);
    }

    void RectOffset::set_bottom(int32_t value)
    {
        static ICall<void(Ref<RectOffset>, int32_t)> s_Call{ "TarvoEngine.RectOffset::set_bottom" };
        s_Call(this, value);
    }

    // Left plus right, added by the engine. The sum wraps on overflow: INT_MAX and 2 give INT_MIN
    // + 1.
    int32_t RectOffset::get_horizontal()
    {
        static ICall<int32_t(Ref<RectOffset>)> s_Call{ "TarvoEngine.RectOffset::get_horizontal" };
        return s_Call(this);
    }

    int32_t RectOffset::get_vertical()
    {
        static ICall<int32_t(Ref<RectOffset>)> s_Call{ "TarvoEngine.RectOffset::get_vertical" };
        return s_Call(this);
    }

    // With left 1, right 2, top 3 and bottom 4, the rectangle (10, 10, 100, 50) becomes (9, 7,
    // 103, 57): the origin moves by left and top, the size grows by both sums.
    Rect RectOffset::Add(Rect rect)
    {
        static ICall<void(Ref<RectOffset>, Rectf*, Rectf*)> s_Call{
            "TarvoEngine.RectOffset::INTERNAL_CALL_Add(TarvoEngine.RectOffset,TarvoEngine.Rect&,TarvoEngine.Rect&)" };
        return CallWithRect(s_Call, this, rect);
    }

    // The reverse of Add: the same offsets turn (10, 10, 100, 50) into (11, 13, 97, 43).
    Rect RectOffset::Remove(Rect rect)
    {
        static ICall<void(Ref<RectOffset>, Rectf*, Rectf*)> s_Call{
            "TarvoEngine.RectOffset::INTERNAL_CALL_Remove(TarvoEngine.RectOffset,TarvoEngine.Rect&,TarvoEngine.Rect&)" };
        return CallWithRect(s_Call, this, rect);
    }

    Ref<String> RectOffset::ToString()
    {
        // The arguments follow the format's order, left, right, top, bottom, so the two must
        // change together.
        return Strings::Format(String::NewFromUTF8(IMGUITexts::kRectOffsetFormat), get_left(), get_right(), get_top(), get_bottom());
    }
}
