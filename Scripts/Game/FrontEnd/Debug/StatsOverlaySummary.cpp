// The overlay's frozen summary: coloured geometry (panel, pie of the band
// totals, button boxes) in the post-render batch, then texts and the
// invisible buttons with the immediate-mode GUI.
#include <cmath>
#include "Platform/ScriptRuntime/Corlib/Text/NumberParsing.h"
#include "Platform/ScriptRuntime/Corlib/Text/Strings.h"
#include "Scripts/Engine/IMGUI/GUI.h"
#include "Scripts/Engine/IMGUI/GUILayout.h"
#include "Scripts/Engine/IMGUI/Skin/GUISkin.h"
#include "Scripts/Engine/IMGUI/Styles/GUIStyle.h"
#include "Scripts/Engine/IMGUI/Styles/GUIStyleState.h"
#include "Scripts/Engine/Audio/AudioClip.h"
#include "Scripts/Engine/Camera/Camera.h"
#include "Scripts/Engine/Input/Screen.h"
#include "Scripts/Engine/Mesh/Mesh.h"
#include "Scripts/Engine/Objects/ObjectGenerics.h"
#include "Scripts/Engine/Rendering/GL.h"
#include "Scripts/Engine/Rendering/Renderer.h"
#include "Scripts/Engine/Rendering/Texture.h"
#include "Scripts/Engine/Resources/Resources.h"
#include "Scripts/Engine/Time/Time.h"
#include "Scripts/Game/FrontEnd/Debug/StatsOverlay.h"

namespace TarvoGame
{
    using namespace TarvoEngine;

    namespace
    {
        constexpr float kTwoPi = 6.28318530718f;
        constexpr float kPieLabelWidths[3] = { 0.12f, 0.15f, 0.12f };

        // A box shading from the lighter band's shade at the bottom to its colour.
        void ShadedBox(float x, float y, float width, float height)
        {
            GL::Color(StatsOverlay::bandShades[1]);
            GL::Vertex3(x, y, 0.0f);
            GL::Vertex3(x + width, y, 0.0f);
            GL::Color(StatsOverlay::bandColors[1]);
            GL::Vertex3(x + width, y + height, 0.0f);
            GL::Vertex3(x, y + height, 0.0f);
        }

        Ref<String> Text(const char* text) { return String::NewFromUTF8(text); }
        Ref<String> Whole(float value) { return Single::ToString(value, Text(GameTexts::kStatsWholeFormat)); }

        template <typename T>
        int32_t LoadedCount()
        {
            // Builds an array of the loaded objects of the type just to take its length, and the
            // objects page does this for seven types in each GUI pass.
            return Resources::FindObjectsOfTypeAll<T>()->GetLength();
        }
    }

    // Sends quads into the batch OnPostRender has open. Heights count from the bottom of the
    // screen here but from the top in DrawSummaryGui, so a box and its caption have to be moved in
    // both.
    void StatsOverlay::DrawSummaryGeometry()
    {
        const float w = screenWidth, h = screenHeight;
        // DrawSummaryGui holds the pie's captions back until this has run, as their places are
        // worked out here.
        pieLabelsReady = true;
        GL::Color(Color(0.0f, 0.0f, 0.0f, 0.8f));
        GL::Vertex3(0.05f * w, 0.05f * h, 0.0f);
        GL::Vertex3(0.95f * w, 0.05f * h, 0.0f);
        GL::Vertex3(0.95f * w, 0.95f * h, 0.0f);
        GL::Vertex3(0.05f * w, 0.95f * h, 0.0f);
        if (page == Page::Times)
        {
            // The shares below divide by this, so the summary needs at least one stored frame; for
            // taps the maxFrameTime test in OnGUI sees to that.
            const float total = bandTotals[0] + bandTotals[1] + bandTotals[2];
            float frac[3], cum[3];
            for (int32_t k = 0; k < 3; ++k)
            {
                // Totals of 10, 4 and 2 give shares of 0.625, 0.25 and 0.125, ending at 0.625,
                // 0.875 and 1.
                frac[k] = bandTotals[k] / total;
                cum[k] = (k == 0 ? 0.0f : cum[k - 1]) + frac[k];
            }
            cum[2] = 1.0f;
            const float cx = 0.7f * w, cy = 0.5f * h, radius = 0.15f * w;
            for (int32_t k = 0; k < 3; ++k)
            {
                // The caption sits at the middle angle of its slice: a first share of 0.625 puts
                // it at 0.3125 of a turn.
                const float a = (cum[k] - 0.5f * frac[k]) * kTwoPi;
                float dx = 0.3f * radius * std::cos(a);
                // A label runs to the right from its point, so one on the left side starts twice
                // as far out.
                if (dx < 0.0f)
                    dx *= 2.0f;
                const float dy = 0.5f * radius * std::sin(a) + 0.02f * h;
                pieLabelPositions[k] = Vector2(cx + dx, static_cast<float>(Screen::get_height()) - (cy + dy));
            }
            int32_t j = 0;
            float progress = 0.0f;
            // Wedges of 1.5 degrees. A slice gives way at the first wedge that starts past its
            // end, and a wedge moves on by one band at most.
            for (float theta = 0.0f; theta < kTwoPi;)
            {
                if (theta / kTwoPi > cum[j] && j < 2)
                {
                    ++j;
                    progress = 0.0f;
                }
                else
                    progress += 1.0f / 240.0f;
                const Color c = bandColors[j];
                // The part of the slice already drawn. The brightness climbs with it from 0.85 to
                // about 1.45 of the band's colour and passes 1 at a quarter of the slice.
                const float f = progress / frac[j];
                GL::Color(Color(c.r * 0.85f + c.r * 0.6f * f, c.g * 0.85f + c.g * 0.6f * f, c.b * 0.85f + c.b * 0.6f * f, c.a * 0.85f + c.a * 0.6f * f));
                const float next = theta + kTwoPi / 240.0f;
                // The centre is sent twice because the batch takes four corners, which folds the
                // quad into a triangle.
                GL::Vertex3(cx, cy, 0.0f);
                GL::Vertex3(cx + radius * std::cos(theta), cy + radius * std::sin(theta), 0.0f);
                GL::Vertex3(cx + radius * std::cos(next), cy + radius * std::sin(next), 0.0f);
                GL::Vertex3(cx, cy, 0.0f);
                theta = next;
            }
        }
        ShadedBox(0.375f * w, 0.08f * h, 0.25f * w, 0.11f * h);
        // The box lies under the tab that is not open, the one left to choose: the right one on
        // the times page, the left one on the objects page.
        ShadedBox(page == Page::Objects ? 0.05f * w : 0.5f * w, 0.84f * h, 0.45f * w, 0.11f * h);
    }

    // Runs once, at the first summary, so the font sizes follow the screen height of that moment:
    // 1080 gives 86, 54 and 39.
    void StatsOverlay::InitStyles()
    {
        if (stylesReady)
            return;
        stylesReady = true;
        Ref<GUISkin> skin = GUI::get_skin();
        skinLabelStyle = skin->GetStyle(Text(GameTexts::kStatsLabelStyleName));
        // skinLabelStyle is the skin's own style and is altered below, so the copies to restore
        // from must be taken first.
        savedLabelStyle = New<GUIStyle>(skinLabelStyle);
        savedButtonStyle = New<GUIStyle>(skin->GetStyle(Text(GameTexts::kStatsButtonStyleName)));
        const float height = static_cast<float>(Screen::get_height());
        skinLabelStyle->set_alignment(TextAnchor::UpperLeft);
        skinLabelStyle->set_fontSize(static_cast<int32_t>(height * 0.08f));
        const auto copy = [this](int32_t fontSize) {
            Ref<GUIStyle> style = New<GUIStyle>(skinLabelStyle);
            style->set_fontSize(fontSize);
            return style;
        };
        headingStyle = copy(static_cast<int32_t>(height * 0.05f));
        statStyle = copy(static_cast<int32_t>(height * 0.037f));
        pieLabelStyle = copy(static_cast<int32_t>(height * 0.037f));
        invisibleButtonStyle = New<GUIStyle>(skinLabelStyle);
        // With no background the button is only a clickable area; the visible boxes come from
        // DrawSummaryGeometry.
        invisibleButtonStyle->get_normal()->set_background(nullptr);
    }

    void StatsOverlay::DrawSummaryGui()
    {
        const float w = screenWidth, h = screenHeight;
        // Set again in every pass while the summary shows, and ahead of the restart button, whose
        // scale of 1 has to stand.
        Time::set_timeScale(0.0f);
        InitStyles();
        Ref<GUISkin> skin = GUI::get_skin();
        const Color remembered = GUI::get_color();
        GUI::set_color(Color(1.0f, 1.0f, 1.0f, 1.0f));
        // GUI::Label draws with the skin's current label style, so each change holds for the
        // labels after it until the next change.
        skin->set_label(headingStyle);
        GUI::Label(Rect(0.1f * w, 0.07f * h, w, 0.2f * h), Text(GameTexts::kStatsTimesTab));
        GUI::Label(Rect(0.62f * w, 0.07f * h, w, 0.2f * h), Text(GameTexts::kStatsObjectsTab));
        if (page == Page::Times)
        {
            GUI::Label(Rect(0.1f * w, 0.2f * h, w, 0.2f * h), Text(GameTexts::kStatsTotalHeading));
            skin->set_label(skinLabelStyle);
            GUI::Label(Rect(0.1f * w, 0.27f * h, w, 0.2f * h), Strings::Concat(Whole(totalFrameTime * 1000.0f), Text(GameTexts::kStatsMillisecondUnit)));
            skin->set_label(headingStyle);
            GUI::Label(Rect(0.1f * w, 0.38f * h, w, 0.2f * h), Text(GameTexts::kStatsSummaryTimeHeading));
            skin->set_label(skinLabelStyle);
            GUI::Label(Rect(0.1f * w, 0.43f * h, w, 0.2f * h),
                Strings::Concat(Single::ToString(summaryTime, Text(GameTexts::kStatsOneDecimalFormat)), Text(GameTexts::kStatsSecondUnit)));
            skin->set_label(statStyle);
            // The longest frame gives the lowest rate. The average comes from the mean frame time,
            // so 100 frames in 2 s read 50.
            const float rates[3] = { 1.0f / maxFrameTime, 1.0f / minFrameTime, 1.0f / (totalFrameTime / static_cast<float>(frameCount)) };
            const char* prefixes[3] = { GameTexts::kStatsLowestRate, GameTexts::kStatsHighestRate, GameTexts::kStatsAverageRate };
            for (int32_t i = 0; i < 3; ++i)
                GUI::Label(Rect(0.1f * w, 0.57f * h + i * 0.04f * w, w, 0.2f * h), Strings::Concat(Text(prefixes[i]), Whole(rates[i]), Text(GameTexts::kStatsRateSuffix)));
            skin->set_label(pieLabelStyle);
            const char* names[3] = { GameTexts::kStatsBand0Name, GameTexts::kStatsBand1Name, GameTexts::kStatsBand2Name };
            for (int32_t k = 0; pieLabelsReady && k < 3; ++k)
            {
                const Vector2 p = pieLabelPositions[k];
                const float shadow = 0.0023f * w;
                GUI::set_color(Color(0.0f, 0.0f, 0.0f, 1.0f));
                GUI::Label(Rect(p.x + shadow, p.y + shadow, w * kPieLabelWidths[k], 0.047f * h), Text(names[k]));
                GUI::set_color(Color(1.0f, 1.0f, 1.0f, 1.0f));
                GUI::Label(Rect(p.x, p.y, w * kPieLabelWidths[k], 0.047f * h), Text(names[k]));
            }
        }
        else
        {
            GUILayout::BeginArea(Rect(0.08f * w, 0.175f * h, 0.9f * w, 0.7f * h));
            skin->set_label(headingStyle);
            // The types overlap: textures and components are counted among all objects too, so the
            // other lines do not add up to the first.
            const struct
            {
                const char* label;
                int32_t count;
            } counts[] = {
                { GameTexts::kStatsAllObjects, LoadedCount<Object>() },
                { GameTexts::kStatsTextures, LoadedCount<Texture>() },
                { GameTexts::kStatsAudioClips, LoadedCount<AudioClip>() },
                { GameTexts::kStatsMeshes, LoadedCount<Mesh>() },
                { GameTexts::kStatsMaterials, LoadedCount<Material>() },
                { GameTexts::kStatsGameObjects, LoadedCount<GameObject>() },
                { GameTexts::kStatsComponents, LoadedCount<Component>() },
            };
            for (const auto& line : counts)
                GUILayout::Label(Strings::Concat(Text(line.label), Whole(static_cast<float>(line.count))), nullptr);
            GUILayout::EndArea();
        }
        // The buttons come after the page's content, so a change of page shows from the next pass
        // and one pass does not mix the two.
        skin->set_button(invisibleButtonStyle);
        if (GUI::Button(Rect(0.05f * w, 0.05f * h, 0.45f * w, 0.15f * h), Text("")))
            page = Page::Times;
        if (GUI::Button(Rect(0.5f * w, 0.05f * h, 0.45f * w, 0.15f * h), Text("")))
            page = Page::Objects;
        // The clickable area reaches beyond the drawn box on all sides: 0.3 to 0.7 of the width
        // against 0.375 to 0.625, and 0.8 to 0.95 of the height from the top against 0.81 to 0.92.
        if (GUI::Button(Rect(0.3f * w, 0.8f * h, 0.4f * w, 0.15f * h), Text("")))
        {
            ResetStats();
            page = Page::Live;
            // The scale becomes 1 whatever it was before the summary opened.
            Time::set_timeScale(1.0f);
        }
        skin->set_label(headingStyle);
        GUI::Label(Rect(0.435f * w, 0.83f * h, 0.25f * w, 0.11f * h), Text(GameTexts::kStatsRestartCaption));
        // The skin is shared with other GUI code, so each pass has to end by putting back the
        // saved styles and the colour; an early return above would leave them changed.
        skin->set_label(savedLabelStyle);
        skin->set_button(savedButtonStyle);
        GUI::set_color(remembered);
    }
}
