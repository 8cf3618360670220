/*
 * Draws the frame-time line in each GUI event and builds the cube grid that gives the statistics
 * something to measure. The grid component starts its timer on waking and builds the cubes in
 * Start, so the delay is already running while they are made. When it ends, the overlay on the
 * same object, if there is one, opens its summary.
 */
#include "Scripts/Game/FrontEnd/Debug/BenchmarkComponents.h"

#include <cmath>
#include "Platform/ScriptRuntime/Corlib/Enumerators/ScriptCoroutine.h"
#include "Platform/ScriptRuntime/Corlib/Text/NumberParsing.h"
#include "Platform/ScriptRuntime/Corlib/Text/Strings.h"
#include "Scripts/Engine/Coroutines/YieldInstructions.h"
#include "Scripts/Engine/IMGUI/GUI.h"
#include "Scripts/Engine/IMGUI/Styles/GUIStyle.h"
#include "Scripts/Engine/IMGUI/Styles/GUIStyleState.h"
#include "Scripts/Engine/Input/Screen.h"
#include "Scripts/Engine/Objects/ObjectGenerics.h"
#include "Scripts/Engine/Physics/PhysicsClasses.h"
#include "Scripts/Game/FrontEnd/Debug/StatsOverlay.h"

namespace TarvoGame
{
    using namespace TarvoEngine;

    // A height of 1080 gives 2160 / 100 = 21, the fraction dropped.
    Rect FrameTimeLabel::LabelRect(int32_t width, int32_t height)
    {
        return Rect(18.0f, 8.0f, static_cast<float>(width), static_cast<float>((2 * height) / 100));
    }

    void FrameTimeLabel::OnGUI()
    {
        // A style of its own, so the skin's label is left as it is.
        Ref<GUIStyle> style = New<GUIStyle>();
        style->set_alignment(TextAnchor::UpperLeft);
        style->set_fontSize(kFontSize);
        style->get_normal()->set_textColor(Color(1.0f, 1.0f, 1.0f, 1.0f));
        // Before anything is averaged in the rate is the float's infinity.
        Ref<String> text = Strings::Format(String::NewFromUTF8(GameTexts::kFrameTimeLabelFormat), smoothedDeltaTime * 1000.0f, 1.0f / smoothedDeltaTime);
        GUI::Label(LabelRect(Screen::get_width(), Screen::get_height()), text, style);
    }

    // For 6000 the root is about 18.17, so the side is 18 and the grid has 5832 cubes.
    int32_t CubeGridBenchmark::GridSide(int32_t wanted)
    {
        return static_cast<int32_t>(std::nearbyint(std::pow(static_cast<float>(wanted), 0.33333334f)));
    }

    void CubeGridBenchmark::Awake() { BeginTimer(); }

    void CubeGridBenchmark::Start() { BuildGrid(); }

    void CubeGridBenchmark::BeginTimer() { StartCoroutine(OpenSummaryAfter(kSummaryDelay)); }

    void CubeGridBenchmark::BuildGrid()
    {
        const int32_t n = GridSide(cubeCount);
        if (n <= 0)
            return;
        Ref<String> prefix = String::NewFromUTF8(GameTexts::kBenchmarkCubePrefix);
        for (int32_t a = 0; a < n; ++a)
            for (int32_t b = 0; b < n; ++b)
                for (int32_t c = 0; c < n; ++c)
                {
                    Ref<GameObject> cube = GameObject::CreatePrimitive(PrimitiveType::Cube);
                    // The grid measures drawing, not physics.
                    Object::Destroy(cube->GetComponent<BoxCollider>());
                    // With a side of 18 the positions run from 0 to 51 on each axis.
                    cube->get_transform()->set_position(Vector3(3.0f * a, 3.0f * b, 3.0f * c));
                    // The indexes read as digits in base n, so each cube gets its own number from
                    // 0 to n * n * n - 1: with n = 18, cube (1, 2, 3) is 324 + 36 + 3 = 363.
                    cube->set_name(Strings::Concat(prefix, Int32::ToString(a * n * n + b * n + c)));
                }
    }

    Ref<IEnumerator> CubeGridBenchmark::OpenSummaryAfter(float seconds)
    {
        co_yield New<WaitForSeconds>(seconds);
        // Looked up after the wait, so an overlay added in the meantime is found too.
        Ref<StatsOverlay> overlay = GetComponent<StatsOverlay>();
        if (Object::op_Implicit(overlay))
            overlay->OpenSummary();
    }
}
