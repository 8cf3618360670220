/*
 * Times each frame, keeps the statistics and reacts to taps. Update completes the column of the
 * frame before and moves writeIndex on; OnPreRender and OnPostRender then stamp rows 2 and 1 of
 * the new column, and the coroutine in Start measures the whole interval for the next Update to
 * store. lastStamp and now link these steps, so a stamp out of turn would shift time from one span
 * to another. OnGUI refreshes the screen size the drawing relies on and shows the legend or the
 * summary.
 */
#include "Scripts/Game/FrontEnd/Debug/StatsOverlay.h"

#include <algorithm>
#include <cmath>
#include "Platform/ScriptRuntime/Corlib/Enumerators/ScriptCoroutine.h"
#include "Platform/ScriptRuntime/Corlib/System/ScriptGC.h"
#include "Platform/ScriptRuntime/Corlib/System/Stopwatch.h"
#include "Scripts/Engine/Audio/AudioClip.h"
#include "Scripts/Engine/Audio/AudioSource.h"
#include "Scripts/Engine/Camera/Camera.h"
#include "Scripts/Engine/Coroutines/YieldInstructions.h"
#include "Scripts/Engine/IMGUI/GUI.h"
#include "Scripts/Engine/Input/Input.h"
#include "Scripts/Engine/Input/Screen.h"
#include "Scripts/Engine/Logging/Debug.h"
#include "Scripts/Engine/Math/Mathf.h"
#include "Scripts/Engine/Objects/ObjectGenerics.h"
#include "Scripts/Engine/Rendering/Renderer.h"
#include "Scripts/Engine/Rendering/Texture.h"
#include "Scripts/Engine/Shader.h"
#include "Scripts/Engine/Time/Time.h"

namespace TarvoGame
{
    using namespace TarvoEngine;

    namespace
    {
        double ReadStopwatchSeconds(const Ref<Stopwatch>& watch)
        {
            return static_cast<double>(watch->get_ElapsedTicks()) / static_cast<double>(Stopwatch::Frequency);
        }

        // The tone's waveform: ten whole periods of a sine of amplitude 0.25
        // in the clip's length, so that the loop joins without a click.
        Ref<Array<float>> ToneSamples()
        {
            // One period takes 107.1 samples, and the sample after the last would be the sine of
            // ten full turns, the same 0 as sample 0.
            Ref<Array<float>> samples = Array<float>::New(StatsOverlay::kToneLength);
            for (int32_t i = 0; i < StatsOverlay::kToneLength; ++i)
                (*samples)[i] = 0.25f * std::sin(6.28318530718f * StatsOverlay::kTonePeriods * static_cast<float>(i) / StatsOverlay::kToneLength);
            return samples;
        }
    }

    bool StatsOverlay::RectContains(Vector2 point, Rect rect)
    {
        // Input positions count from the bottom edge, the block from the top.
        const float y = static_cast<float>(Screen::get_height()) - point.y;
        return point.x > rect.get_x() && point.x < rect.get_x() + rect.get_width() && y > rect.get_y() && y < rect.get_y() + rect.get_height();
    }

    // A frame of 1/60 s gives 1.5 - 0.7 = 0.8 and one of 1/30 s gives 2.3, so slower frames sound
    // higher; below about 8.9 ms the pitch rests at 0.1.
    float StatsOverlay::TonePitch(float frameTime) { return Mathf::Clamp(frameTime * 90.0f - 0.7f, 0.1f, 50.0f); }

    // The reader is static and kept when already set, so a clock installed before construction
    // survives. ReadNow calls it without a test and relies on this.
    void StatsOverlay::Ctor() { s_ReadClock = s_ReadClock ? s_ReadClock : &ReadStopwatchSeconds; }

    float StatsOverlay::ReadNow()
    {
        now = static_cast<float>(s_ReadClock(stopwatch));
        return now;
    }

    // The stride is sampleCount, so a change of that field needs BuildGraphResources again before
    // the arrays are used.
    float StatsOverlay::Sample(int32_t row, int32_t column) const { return (*samples)[row * sampleCount + column]; }

    // Stores the time since lastStamp in the open column and leaves the reading in now for the
    // caller to reuse.
    void StatsOverlay::Stamp(int32_t row)
    {
        if (!samples)
            return;
        (*samples)[row * sampleCount + writeIndex] = ReadNow() - lastStamp;
    }

    void StatsOverlay::Awake()
    {
        if (!Object::op_Implicit(GetComponent<Camera>()))
            Debug::LogWarning(String::NewFromUTF8(GameTexts::kStatsOverlayNoCamera));
        CreateLineMaterial();
        // Band 0 takes colour B and band 1 colour A. The arrays are static, so with several
        // overlays the last Awake decides the colours for all of them.
        bandColors[0] = seriesColorB;
        bandColors[1] = seriesColorA;
        bandColors[2] = seriesColorC;
        for (int32_t k = 0; k < 3; ++k)
        {
            const Color c = bandColors[k];
            bandShades[k] = Color(c.r * 0.7f, c.g * 0.7f, c.b * 0.7f, c.a * 0.7f);
        }
    }

    void StatsOverlay::CreateLineMaterial()
    {
        // Without the shader lineMaterial stays null; OnPostRender then draws nothing but still
        // takes its stamp.
        Ref<Shader> shader = Shader::Find(String::NewFromUTF8(GameTexts::kStatsLineShader));
        if (!Object::op_Implicit(shader))
        {
            Debug::LogWarning(String::NewFromUTF8(GameTexts::kStatsLineShaderMissing));
            return;
        }
        lineMaterial = New<Material>(shader);
    }

    Ref<IEnumerator> StatsOverlay::Start()
    {
        nextFpsTime = Time::get_realtimeSinceStartup() + 0.5f;
        BuildGraphResources();
        if (audioFeedback)
            CreateSound();
        for (;;)
        {
            // This resumes after the cameras and the GUI are done, so the interval below replaces
            // the shorter one OnPostRender left.
            co_yield New<WaitForEndOfFrame>();
            lastInterval = ReadNow() - updateStart;
        }
    }

    void StatsOverlay::ResetStats()
    {
        samples = Array<float>::New(3 * sampleCount);
        gcMarks = Array<int32_t>::New(sampleCount);
        stopwatch = Stopwatch::StartNew();
        minFrameTime = 10000.0f;
        maxFrameTime = totalFrameTime = summaryTime = 0.0f;
        frameCount = 0;
        std::fill(std::begin(bandTotals), std::end(bandTotals), 0.0f);
        // Counting from 1 makes the next four Updates store nothing, so updateStart and lastStamp
        // are retaken from the new stopwatch before an interval counts.
        warmupFrames = 1;
        writeIndex = 0;
    }

    void StatsOverlay::Update()
    {
        // With the summary open the render callbacks still overwrite the open column; the restart
        // discards it with the old arrays.
        if (page != Page::Live || !samples)
            return;
        updateStart = ReadNow();
        if (warmupFrames < kWarmupFrames)
        {
            ++warmupFrames;
            return;
        }
        (*samples)[writeIndex] = lastInterval;
        if (lastInterval < minFrameTime)
            minFrameTime = lastInterval;
        else if (lastInterval > maxFrameTime)
            maxFrameTime = lastInterval;
        ++framesThisHalfSecond;
        if (Time::get_realtimeSinceStartup() > nextFpsTime)
        {
            // 30 frames in the half second read as 60, so the result is always even.
            fps = framesThisHalfSecond * 2;
            framesThisHalfSecond = 0;
            nextFpsTime += 0.5f;
        }
        // Rows 1 and 2 of this column were stamped while the previous frame rendered. The
        // differences add up to m0 again: 16, 6 and 2 ms add 10, 4 and 2 to the bands.
        const float m0 = Sample(0, writeIndex), m1 = Sample(1, writeIndex), m2 = Sample(2, writeIndex);
        bandTotals[0] += m0 - m1;
        bandTotals[1] += m1 - m2;
        bandTotals[2] += m2;
        const int32_t collections = ScriptGC::CollectionCount(0);
        (*gcMarks)[writeIndex] = collections != lastGcCount ? 1 : 0;
        lastGcCount = collections;
        totalFrameTime += lastInterval;
        ++frameCount;
        ++writeIndex;
        if (audioFeedback)
        {
            if (!Object::op_Implicit(toneClip))
                CreateSound();
            if (Object::op_Implicit(toneSource) && !toneSource->get_isPlaying())
                toneSource->Play();
        }
        else if (Object::op_Implicit(toneSource) && toneSource->get_isPlaying())
            toneSource->Stop();
        if (Object::op_Implicit(toneClip) && Object::op_Implicit(toneSource))
        {
            toneSource->set_pitch(TonePitch(lastInterval));
            toneSource->set_volume(audioVolume);
        }
        if (writeIndex >= sampleCount)
            writeIndex = 0;
        // Row 2 is measured from here, so work moved below this line would count towards it.
        lastStamp = ReadNow();
        ++warmupFrames;
    }

    void StatsOverlay::OnPreRender()
    {
        Stamp(2);
        // Reusing the reading of the stamp leaves no gap between the spans of rows 2 and 1.
        lastStamp = now;
    }

    void StatsOverlay::OpenSummary()
    {
        if (page == Page::Times)
            return;
        summaryTime = Time::get_time();
        page = Page::Times;
        // Update returns early from now on and would not stop the tone itself.
        if (Object::op_Implicit(toneSource))
            toneSource->Stop();
    }

    void StatsOverlay::CreateSound()
    {
        toneClip = AudioClip::Create(String::NewFromUTF8(GameTexts::kStatsToneName), kToneLength, 1, kToneRate, false);
        toneClip->SetData(ToneSamples(), 0);
        toneSource = get_gameObject()->AddComponent<AudioSource>();
        toneSource->set_loop(true);
        toneSource->set_clip(toneClip);
    }

    // In screen pixels from the top left, once OnGUI has set the screen size. On 1920 x 1080 with
    // 2-pixel cells, 120 samples and anchor (1, 1) the corner is at (1680, 866).
    Rect StatsOverlay::GraphBlock() const
    {
        const float px = static_cast<float>(pixelSize);
        return Rect(anchor.x * (screenWidth - px * sampleCount), anchor.y * (screenHeight - px * kBlockHeight), legendWidth * px, px * kBlockHeight);
    }

    bool StatsOverlay::WasGraphTapped()
    {
        const int32_t touches = Input::get_touchCount();
        if (touches <= 0 && !Input::GetMouseButtonDown(0))
            return false;
        const Rect block = GraphBlock();
        // While there is a touch the mouse is not consulted. A touch counts when the finger lifts,
        // a click when the button goes down.
        if (touches >= 1)
        {
            for (int32_t i = 0; i < touches; ++i)
            {
                const Touch touch = Input::GetTouch(i);
                if (touch.get_phase() == TarvoEngine::TouchPhase::Ended && RectContains(touch.get_position(), block))
                    return true;
            }
            return false;
        }
        const Vector3 mouse = Input::get_mousePosition();
        return RectContains(Vector2(mouse.x, mouse.y), block);
    }

    void StatsOverlay::OnGUI()
    {
        screenWidth = static_cast<float>(Screen::get_width());
        screenHeight = static_cast<float>(Screen::get_height());
        if (page == Page::Live)
        {
            if (Time::get_frameCount() >= 5 && Object::op_Implicit(legendTexture))
            {
                const float px = static_cast<float>(pixelSize);
                GUI::DrawTexture(Rect(anchor.x * (screenWidth - sampleCount * px), kGraphHeight * px + anchor.y * (screenHeight - kBlockHeight * px),
                                     legendRect.get_width(), legendRect.get_height()),
                    legendTexture);
            }
        }
        else
            DrawSummaryGui();
        // The summary divides by maxFrameTime, so taps are ignored while it is still 0.
        if (openSummaryOnTap && WasGraphTapped() && maxFrameTime > 0.0f)
            OpenSummary();
    }
}
