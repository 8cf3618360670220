#pragma once
// "TarvoGame.StatsOverlay": the developers' performance overlay on a
// camera's object. Each frame it times three spans with a monotonic
// stopwatch (m0 the whole frame from the start of Update, m1 pre-render to
// the end of the post-render drawing, m2 end of Update to pre-render), keeps
// the last `sampleCount` frames in a ring, counts frames a second and marks
// frames with a garbage collection; it draws a stacked bar graph of them in
// the camera's post-render step. A tap on the graph or `OpenSummary` freezes
// the game (time scale 0) behind a summary whose restart button clears the
// statistics. An optional looping tone follows the frame time in pitch.
#include <cstdint>
#include "Scripts/Engine/EngineObject.h"
#include "Scripts/Engine/Math/Color.h"
#include "Scripts/Engine/Math/Rect.h"
#include "Scripts/Engine/Math/Vector2.h"
#include "Scripts/Game/GameTexts.h"
#include "Scripts/Kits/KitTexts.h"

class IEnumerator;
class Stopwatch;

namespace TarvoEngine
{
    class AudioClip;
    class AudioSource;
    class GUIStyle;
    class Material;
    class Texture2D;
}

namespace TarvoGame
{
    class StatsOverlay : public TarvoEngine::MonoBehaviour
    {
        TARVO_CLASS_NAMED(StatsOverlay, TarvoEngine::MonoBehaviour, "StatsOverlay", GameTexts::kGameNamespace, KitTexts::kGameImage)
    public:
        enum class Page : int32_t
        {
            Live = 0,
            Times = 1,
            Objects = 2
        };

        static constexpr int32_t kGraphHeight = 100;
        static constexpr int32_t kBlockHeight = 107;
        static constexpr int32_t kToneLength = 1071;
        static constexpr int32_t kTonePeriods = 10;
        static constexpr int32_t kToneRate = 44100;
        static constexpr int32_t kWarmupFrames = 5;

        // The stopwatch reading in seconds; tests put a clock of their own here.
        using ClockReader = double (*)(const Ref<Stopwatch>& stopwatch);
        static inline ClockReader s_ReadClock = nullptr;

        static bool RectContains(TarvoEngine::Vector2 point, TarvoEngine::Rect rect);
        // The clamped pitch of the tone for a frame of this length.
        static float TonePitch(float frameTime);
        // The frame time at the top of the plot for this largest frame time.
        static float ChooseTopTime(float largest);

        void Ctor();
        void Awake();
        Ref<IEnumerator> Start();
        void Update();
        void OnPreRender();
        void OnPostRender();
        void OnGUI();

        void OpenSummary();
        void ResetStats();
        void CreateSound();
        void CreateLineMaterial();
        bool WasGraphTapped();
        TarvoEngine::Rect GraphBlock() const;

        // Graph drawing (one quad batch in pixel coordinates).
        void StampGlyph(int32_t x, int32_t row);
        void DrawDigit(int32_t x, int32_t row, int32_t digit, bool skipZero);
        void DrawPoint(int32_t x, int32_t row);
        void DrawGraphPixel(int32_t x, int32_t row);
        void DrawQuad(float x0, float y0, float x1, float y1);
        void DrawLiveGraph();
        void DrawThreeDigits(int32_t value, int32_t row, bool skipLeadingZeros);
        void DrawMemory(float megabytes);
        void BuildGraphResources();

        // The summary: geometry, then the GUI layer.
        void DrawSummaryGeometry();
        void DrawSummaryGui();
        void InitStyles();

        bool openSummaryOnTap = true;
        bool showFpsCounter = false;
        bool audioFeedback = false;
        float audioVolume = 0.5f;
        int32_t pixelSize = 2;
        TarvoEngine::Vector2 anchor = TarvoEngine::Vector2(0.0f, 0.0f);
        int32_t sampleCount = 120;
        TarvoEngine::Color seriesColorA = TarvoEngine::Color(53.0f / 255.0f, 136.0f / 255.0f, 167.0f / 255.0f, 1.0f);
        TarvoEngine::Color seriesColorB = TarvoEngine::Color(112.0f / 255.0f, 156.0f / 255.0f, 6.0f / 255.0f, 1.0f);
        TarvoEngine::Color seriesColorC = TarvoEngine::Color(193.0f / 255.0f, 108.0f / 255.0f, 1.0f / 255.0f, 1.0f);
        bool useTargetFrameRate = false;
        int32_t targetFrameRate = 20;

        static inline TarvoEngine::Color bandColors[3];
        static inline TarvoEngine::Color bandShades[3];

        // samples[k * sampleCount + i] is mk of column i.
        Ref<Array<float>> samples;
        Ref<Array<int32_t>> gcMarks;
        int32_t writeIndex = 1;
        int32_t warmupFrames = 0;
        Ref<Stopwatch> stopwatch;
        float updateStart = 0.0f;
        float lastStamp = 0.0f;
        float now = 0.0f;
        float lastInterval = 0.0f;
        float minFrameTime = 10000.0f;
        float maxFrameTime = 0.0f;
        float totalFrameTime = 0.0f;
        int32_t frameCount = 0;
        float bandTotals[3] = {};
        float summaryTime = 0.0f;
        int32_t framesThisHalfSecond = 0;
        float nextFpsTime = 0.0f;
        int32_t fps = 0;
        int32_t lastGcCount = -1;
        Page page = Page::Live;
        Ref<TarvoEngine::AudioClip> toneClip;
        Ref<TarvoEngine::AudioSource> toneSource;
        Ref<TarvoEngine::Material> lineMaterial;
        float screenWidth = 0.0f;
        float screenHeight = 0.0f;

        int32_t legendWidth = 120;
        Ref<Array<int32_t>> textCanvas;
        Ref<TarvoEngine::Texture2D> legendTexture;
        TarvoEngine::Rect legendRect;
        float plotTopTime = 0.0f;
        float pixelsPerSecond = 0.0f;
        float columnValues[3] = {};
        float memoryMB = 0.0f;
        float originX = 0.0f;
        float originY = 0.0f;

        bool stylesReady = false;
        Ref<TarvoEngine::GUIStyle> skinLabelStyle;
        Ref<TarvoEngine::GUIStyle> savedLabelStyle;
        Ref<TarvoEngine::GUIStyle> savedButtonStyle;
        Ref<TarvoEngine::GUIStyle> headingStyle;
        Ref<TarvoEngine::GUIStyle> statStyle;
        Ref<TarvoEngine::GUIStyle> pieLabelStyle;
        Ref<TarvoEngine::GUIStyle> invisibleButtonStyle;
        bool pieLabelsReady = false;
        TarvoEngine::Vector2 pieLabelPositions[3];

    private:
        float ReadNow();
        float Sample(int32_t row, int32_t column) const;
        void Stamp(int32_t row);
    };
}
