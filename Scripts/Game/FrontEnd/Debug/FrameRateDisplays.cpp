/*
 * Two read-outs average the rate of single frames over an interval, then show it and start afresh.
 * FrameRateLabel counts its interval down in Update and writes into the GUIText on its object.
 * HUDFPS2 only gathers in Update; a coroutine turns the sums into text and tint, which OnGUI draws
 * in a window. Both divide the time scale by the frame time, so slowed or quickened game time does
 * not alter the rate.
 */
#include "Scripts/Game/FrontEnd/Debug/FrameRateDisplays.h"

#include "Platform/ScriptRuntime/Corlib/Enumerators/ScriptCoroutine.h"
#include "Platform/ScriptRuntime/Corlib/Text/NumberParsing.h"
#include "Platform/ScriptRuntime/Corlib/Text/Strings.h"
#include "Scripts/Engine/Camera/Camera.h"
#include "Scripts/Engine/Coroutines/YieldInstructions.h"
#include "Scripts/Engine/IMGUI/GUI.h"
#include "Scripts/Engine/IMGUI/Skin/GUISkin.h"
#include "Scripts/Engine/IMGUI/Styles/GUIStyle.h"
#include "Scripts/Engine/IMGUI/Styles/GUIStyleState.h"
#include "Scripts/Engine/Input/Screen.h"
#include "Scripts/Engine/Logging/Debug.h"
#include "Scripts/Engine/Math/Mathf.h"
#include "Scripts/Engine/Objects/ObjectGenerics.h"
#include "Scripts/Engine/Rendering/Renderer.h"
#include "Scripts/Engine/Time/Time.h"

namespace TarvoGame
{
    using namespace TarvoEngine;

    namespace
    {
        Ref<String> RateText(const char* text) { return String::NewFromUTF8(text); }
        // Time scale over frame time: the frame's real rate.
        float FrameRate() { return Time::get_timeScale() / Time::get_deltaTime(); }
    }

    Color FrameRateLabel::RateColour(float rate)
    {
        if (rate < 10.0f)
            return Color::get_red();
        return rate < 30.0f ? Color::get_yellow() : Color::get_green();
    }

    void FrameRateLabel::Start()
    {
        text = GetComponent<GUIText>();
        if (!text)
        {
            Debug::Log(RateText(GameTexts::kFrameRateNoTextLog));
            // Update writes to the text without a check, so the component must not keep running
            // without one.
            set_enabled(false);
            return;
        }
        timeLeft = updateInterval;
    }

    void FrameRateLabel::Update()
    {
        // Counted in scaled time, so at half speed the interval lasts twice as long in real time.
        timeLeft -= Time::get_deltaTime();
        accumulated += FrameRate();
        ++frames;
        if (timeLeft > 0.0f)
            return;
        // The mean of the frames' rates, not frames over time: one frame at 100 and one at 20 read
        // as 60, although two frames in 0.06 s are about 33 a second.
        const float rate = accumulated / static_cast<float>(frames);
        text->set_text(Strings::Format(RateText(GameTexts::kFrameRateLabelFormat), rate));
        text->get_material()->set_color(RateColour(rate));
        timeLeft = updateInterval;
        accumulated = 0.0f;
        frames = 0;
    }

    // Exactly 10 is still yellow and anything above it up to 30 is red; 30 itself is green.
    Color HUDFPS2::RateTint(float rate)
    {
        if (rate >= 30.0f)
            return Color::get_green();
        return rate > 10.0f ? Color::get_red() : Color::get_yellow();
    }

    Ref<String> HUDFPS2::FormatRate(float rate, int32_t decimals)
    {
        // The digit count becomes part of the format text, so it is held to 0 to 10: 20 gives ten
        // decimals and -3 none.
        const int32_t digits = Mathf::Clamp(decimals, 0, 10);
        return Single::ToString(rate, Strings::Concat(RateText(GameTexts::kFrameRateDigitsPrefix), Int32::ToString(digits)));
    }

    // Gives the window an empty text to draw until the first read-out.
    void HUDFPS2::Ctor() { rateText = RateText(""); }

    void HUDFPS2::Start() { StartCoroutine(ReadOut()); }

    void HUDFPS2::Update()
    {
        accumulated += FrameRate();
        ++frames;
    }

    Ref<IEnumerator> HUDFPS2::ReadOut()
    {
        for (;;)
        {
            const float rate = accumulated / static_cast<float>(frames);
            rateText = FormatRate(rate, decimals);
            tint = RateTint(rate);
            // Update adds to these sums between two read-outs, so clearing them makes each figure
            // cover its own interval alone.
            accumulated = 0.0f;
            frames = 0;
            co_yield New<WaitForSeconds>(frequency);
        }
    }

    void HUDFPS2::OnGUI()
    {
        if (!labelStyle)
        {
            // A copy, so the white text and the centring do not reach the skin's label. It is made
            // here on first use because the skin can be read only during a GUI event.
            labelStyle = New<GUIStyle>(GUI::get_skin()->get_label());
            // The GUI colour multiplies the text colour, so white text shows the tint unchanged.
            labelStyle->get_normal()->set_textColor(Color::get_white());
            labelStyle->set_alignment(TextAnchor::MiddleCenter);
        }
        GUI::set_color(updateColor ? tint : Color::get_white());
        // The window call returns the rectangle after dragging; without storing it the window
        // would stay where it was.
        windowRect = GUI::Window(0, windowRect, GUI::WindowFunction::Bind<&HUDFPS2::DrawWindow>(RefTo(this)), RateText(""));
    }

    void HUDFPS2::DrawWindow(int32_t)
    {
        // Coordinates inside a window start at its own corner, hence 0, 0 and not the window's
        // position.
        GUI::Label(Rect(0.0f, 0.0f, windowRect.get_width(), windowRect.get_height()), Strings::Concat(rateText, RateText(GameTexts::kFrameRateUnitSuffix)), labelStyle);
        // As large as the screen, so the window can be gripped anywhere on it. It follows the
        // label because the drag area takes the mouse events that reach it.
        if (allowDrag)
            GUI::DragWindow(Rect(0.0f, 0.0f, static_cast<float>(Screen::get_width()), static_cast<float>(Screen::get_height())));
    }
}
