// The script GUIStyle over its native record: wrappers made once and kept,
// the offset indices, the snapped line height, the flashing cursor colour,
// the screen size and the failures that log; with the skin's look-ups and
// settings.
#include <gtest/gtest.h>
#include "Platform/ScriptRuntime/Corlib/System/ObsoleteAttribute.h"
#include "Platform/ScriptRuntime/Metadata/ScriptLookup.h"
#include "Platform/ScriptRuntime/Metadata/ScriptReflection.h"
#include "Platform/ScriptRuntime/ScriptAllocation.h"
#include "Platform/ScriptRuntime/ScriptString.h"
#include "Platform/ScriptRuntime/ScriptThreads.h"
#include "Runtime/IMGUI/GUIState.h"
#include "Runtime/IMGUI/IMGUIModule.h"
#include "Runtime/Scripting/Bindings/BindingTestSupport.h"
#include "Runtime/Serialization/ValueTypes/GUIStyle.h"
#include "Scripts/Engine/IMGUI/Event.h"
#include "Scripts/Engine/IMGUI/GUI.h"
#include "Scripts/Engine/IMGUI/GUIContent.h"
#include "Scripts/Engine/IMGUI/Skin/GUISkin.h"
#include "Scripts/Engine/IMGUI/Styles/GUIStyle.h"
#include "Scripts/Engine/NativeValues/RectOffset.h"
#include "Scripts/Engine/Objects/ObjectGenerics.h"
#include "Scripts/Engine/Time/Time.h"
#include "Tests/Support/LogSink.h"

namespace GUIStyleScriptTests
{
    using namespace TarvoEngine;

    ::GUIStyle& Record(const Ref<TarvoEngine::GUIStyle>& style) { return *reinterpret_cast<::GUIStyle*>(style->m_Ptr); }
    Ref<String> Text(const char* text) { return String::NewFromUTF8(text); }
    // A null string becomes visible text, so a failed comparison prints it instead of crashing.
    std::string UTF8(const Ref<String>& text) { return text.IsNull() ? "<null>" : ScriptStringToUTF8(text).c_str(); }

    // What the doubled native calls saw.
    float s_LineHeight = 0;
    float s_FlashOffset = 0;
    int s_Draws = 0;
    ColorRGBAf s_CursorColour;

    // The doubles are plain functions without captures, so they pass values to and from the tests
    // through the statics above. Each signature has to match the call it stands in for.
    float LineHeightDouble(intptr_t) { return s_LineHeight; }
    float FlashOffsetDouble() { return s_FlashOffset; }
    void DrawCursorDouble(intptr_t, Rectf*, ScriptObject*, int32_t, ColorRGBAf* colour) { s_CursorColour = *colour; }
    void Draw2Double(intptr_t, Rectf*, ScriptObject*, int32_t, bool) { ++s_Draws; }

    class GUIStyleScript : public testing::Test
    {
    protected:
        void SetUp() override { IMGUIModuleInitialize(); }
        void TearDown() override { IMGUIModuleCleanup(); }

        // Makes a new event of the given type the current one; DrawCursor's behaviour in the
        // flashing test depends on it.
        static void MakeCurrentEvent(EventType type)
        {
            Ref<Event> event = New<Event>();
            event->set_type(type);
            Event::set_current(event);
        }

        ScriptFrameScope m_Frame;
    };

    // Follows one style through its wrappers: the same object at each get, pointing into the
    // style's record, with a set that changes values but not identity.
    TEST_F(GUIStyleScript, WrappersAreMadeOnceAndASetCopiesTheOtherRecord)
    {
        Ref<TarvoEngine::GUIStyle> style = New<TarvoEngine::GUIStyle>();
        Ref<TarvoEngine::GUIStyleState> normal = style->get_normal();
        EXPECT_EQ(normal.GetObject(), style->get_normal().GetObject());
        // The wrapper holds the address of the state inside the style's record, so no separate
        // state exists.
        EXPECT_EQ(reinterpret_cast<intptr_t>(&Record(style).states[kGUIStyleNormal]), normal->m_Ptr);

        Ref<TarvoEngine::GUIStyle> other = New<TarvoEngine::GUIStyle>();
        other->get_hover()->set_textColor(Color(0, 1, 0, 1));
        // Takes the value of another style's hover state for this style's normal state; the kind
        // of state the source was doesn't matter.
        style->set_normal(other->get_hover());
        EXPECT_EQ(1.0f, Record(style).states[kGUIStyleNormal].textColor.g);
        EXPECT_EQ(normal.GetObject(), style->get_normal().GetObject()) << "the wrapper is kept";

        // The indices of the four offsets: margin before padding.
        style->get_border()->set_left(10);
        style->get_margin()->set_left(11);
        style->get_padding()->set_left(12);
        style->get_overflow()->set_left(13);
        // The lefts were set to 10 to 13 in the expected order of the indices, so offset 1, the
        // margin, must hold 11. Two swapped indices would show up as two wrong values.
        for (int32_t index = 0; index < kGUIStyleOffsetCount; ++index)
            EXPECT_EQ(10 + index, Record(style).offsets[index].left) << index;

        // A view frees nothing when finalised.
        style->get_margin()->Finalize();
        // Had finalising the view freed memory, it would have been part of the style's own record.
        EXPECT_EQ(11, Record(style).offsets[kGUIStyleMargin].left);
        EXPECT_EQ(11, style->get_margin()->get_left());

        // A copy owns its own record.
        Ref<TarvoEngine::GUIStyle> copy = New<TarvoEngine::GUIStyle>(style);
        EXPECT_NE(style->m_Ptr, copy->m_Ptr);
        // The padding set on the original comes along with the copy, so the new record isn't a
        // default one.
        EXPECT_EQ(12, copy->get_padding()->get_left());
    }

    // Two separate roundings: line heights go to the nearest whole number, while the screen size
    // goes up.
    TEST_F(GUIStyleScript, LineHeightSnapsToTheEvenNeighbourAndScreenSizeAddsPadding)
    {
        ScopedInternalCallDouble<float(intptr_t)> lineHeight{ "TarvoEngine.GUIStyle::Internal_GetLineHeight", &LineHeightDouble };
        Ref<TarvoEngine::GUIStyle> style = New<TarvoEngine::GUIStyle>();
        // The first two heights are ties and go to the even neighbour: 14.5 to 14 and 15.5 to 16.
        // Rounding halves up would turn 14.5 into 15. The other two, 14.4 and 14.6, simply go to
        // the nearest.
        const struct
        {
            float native, snapped;
        } heights[] = { { 14.5f, 14 }, { 15.5f, 16 }, { 14.4f, 14 }, { 14.6f, 15 } };
        for (const auto& h : heights)
        {
            s_LineHeight = h.native;
            EXPECT_EQ(h.snapped, style->get_lineHeight()) << h.native;
        }

        Ref<TarvoEngine::RectOffset> padding = style->get_padding();
        padding->set_left(2);
        padding->set_right(2);
        padding->set_top(2);
        padding->set_bottom(2);
        // The width is 10.2 plus 2 on each side, 14.2, which comes out as 15. The height, 5 plus
        // 4, is already the whole number 9.
        Vector2 size = style->CalcScreenSize(Vector2(10.2f, 5));
        EXPECT_EQ(15, size.x);
        EXPECT_EQ(9, size.y);
        // A fixed height replaces the computed 9 altogether; the padding isn't added to the 30.
        style->set_fixedHeight(30);
        EXPECT_EQ(30, style->CalcScreenSize(Vector2(10.2f, 5)).y);
    }

    // Replaces both the source of the flash offset and the native draw, so the test chooses the
    // time within the period and sees the colour that would be drawn.
    TEST_F(GUIStyleScript, TheCursorFlashesInTheFirstHalfOfEachPeriodOnRepaintsOnly)
    {
        ScopedInternalCallDouble<float()> flashOffset{ "TarvoEngine.GUIStyle::Internal_GetCursorFlashOffset", &FlashOffsetDouble };
        ScopedInternalCallDouble<void(intptr_t, Rectf*, ScriptObject*, int32_t, ColorRGBAf*)> drawCursor{
            "TarvoEngine.GUIStyle::INTERNAL_CALL_Internal_DrawCursor", &DrawCursorDouble };
        Ref<GUISkin> skin = ScriptableObject::CreateInstance<GUISkin>();
        // The skin is set inside a GUI pass only.
        GetCurrentGUIState().onGUIDepth = 1;
        GUI::set_skin(skin);
        Ref<GUISettings> settings = skin->get_settings();
        settings->set_cursorColor(Color(0, 0, 1, 1));
        Ref<TarvoEngine::GUIStyle> style = New<TarvoEngine::GUIStyle>();
        MakeCurrentEvent(EventType::Repaint);
        // With a speed of 1 a period lasts one second: 0.25 is in the first half and shows, 0.75
        // is in the second and doesn't. 3.2 and 3.7 are the same test after three full periods, at
        // 0.2 and 0.7. A speed of 0 turns flashing off, so the cursor shows even at 0.75.
        const struct
        {
            float flashSpeed;
            float sinceOffset;
            float blue;
        } cases[] = { { 1, 0.25f, 1 }, { 1, 0.75f, 0 }, { 1, 3.2f, 1 }, { 1, 3.7f, 0 }, { 0, 0.75f, 1 } };
        for (const auto& c : cases)
        {
            settings->set_cursorFlashSpeed(c.flashSpeed);
            // Places the offset that far behind the present, so the time elapsed is sinceOffset
            // plus the little that passes before the draw. Each case has at least a quarter of a
            // second to go before its half ends.
            s_FlashOffset = Time::get_realtimeSinceStartup() - c.sinceOffset;
            s_CursorColour = ColorRGBAf(1, 1, 1, 1);
            style->DrawCursor(Rect(0, 0, 10, 10), GUIContent::get_none(), 1, 0);
            EXPECT_EQ(c.blue, s_CursorColour.b) << c.flashSpeed << " " << c.sinceOffset;
            // In the hidden half the native draw is still called, but with a colour whose blue and
            // alpha are 0.
            EXPECT_EQ(c.blue, s_CursorColour.a) << c.flashSpeed << " " << c.sinceOffset;
        }
        MakeCurrentEvent(EventType::MouseDown);
        // White again, because the skin's cursor colour has no red: red stays at 1 only if the
        // double isn't called.
        s_CursorColour = ColorRGBAf(1, 1, 1, 1);
        style->DrawCursor(Rect(0, 0, 10, 10), GUIContent::get_none(), 1, 0);
        EXPECT_EQ(1, s_CursorColour.r) << "nothing drawn outside a repaint";
    }

    // Two failures that log an error and carry on: one draws nothing, the other falls back to the
    // skin's error style.
    TEST_F(GUIStyleScript, ANullContentOrANameWithoutASkinLogs)
    {
        ScopedInternalCallDouble<void(intptr_t, Rectf*, ScriptObject*, int32_t, bool)> draw2{ "TarvoEngine.GUIStyle::INTERNAL_CALL_Internal_Draw2", &Draw2Double };
        Ref<TarvoEngine::GUIStyle> style = New<TarvoEngine::GUIStyle>();
        {
            // A block of its own, so this capture ends before the second one begins.
            LogCapture log;
            s_Draws = 0;
            style->Draw(Rect(0, 0, 10, 10), Ref<GUIContent>(), 5);
            EXPECT_EQ(0, s_Draws);
            log.ExpectMessage("A GUI style was asked to draw a null content; use GUIContent.none for no content.", kLogTypeError);
            // An empty content, unlike a null one, does reach the native call. This also shows
            // that the double is in place, so the 0 above means something.
            style->Draw(Rect(0, 0, 10, 10), GUIContent::get_none(), 5, true);
            EXPECT_EQ(1, s_Draws);
        }
        // A current skin destroyed counts as none.
        Ref<GUISkin> skin = ScriptableObject::CreateInstance<GUISkin>();
        skin->MakeCurrent();
        // The script reference is still set after this; it is the destroyed native object that
        // makes the skin count as absent.
        TarvoEngine::Object::DestroyImmediate(skin);
        LogCapture log;
        // The same object is expected, not an equal one, so the lookup doesn't make a new style
        // for each failure.
        EXPECT_EQ(GUISkin::get_error().GetObject(), TarvoEngine::GUIStyle::op_Implicit(Text("button")).GetObject());
        log.ExpectMessage("A GUI style can be found by name only while a GUI skin is current.", kLogTypeError);
    }

    // Reads the attribute through reflection, as script code would, so it covers the registration
    // of the getter's attributes as well as the text.
    TEST_F(GUIStyleScript, ClipOffsetCarriesItsObsoleteText)
    {
        const ScriptMethodInfo* method = ScriptLookup::FindMethod(TarvoEngine::GUIStyle::StaticClass(), "get_clipOffset", 0);
        ASSERT_NE(nullptr, method);
        const Ref<Array<Ref<ScriptObject>>> attributes = MethodInfo::Of(method)->GetCustomAttributes(false);
        ASSERT_EQ(1, attributes->GetLength());
        const Ref<ObsoleteAttribute> obsolete = As<ObsoleteAttribute>(attributes->Get(0));
        ASSERT_FALSE(obsolete.IsNull());
        // The leading word "warning" is part of the message itself and is compared with the rest.
        EXPECT_EQ("warning Don't use clipOffset - put things inside BeginGroup instead. This functionality will be removed in a later version.",
            UTF8(obsolete->get_Message()));
    }
}
