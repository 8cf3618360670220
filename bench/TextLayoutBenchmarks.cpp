// Text layout: a 1,000-character paragraph with 20 tags (ten colour runs)
// laid out at size 16 with wrap width 400 and placed by the script
// generator's native half, its glyphs already in the atlas of a Liberation
// Sans font over a null device; beside a plain loop that sums the same
// characters' advances (read once from FreeType) and writes four vertices
// each, wrapping at the same width, in the same run.
#include <benchmark/benchmark.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>
#include "bench/Support/BenchmarkObjectModel.h"
#include "bench/Support/BenchmarkProgram.h"
#include "bench/Support/NoOpGfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceGlobals.h"
#include "Runtime/GfxDevice/GfxDeviceModule.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Graphics/Texture2D/Texture2D.h"
#include "Runtime/Objects/BaseClasses/ObjectDestruction.h"
#include "Runtime/Registration/RegistrationLists.h"
#include "Runtime/TextRendering/Font.h"
#include "Runtime/TextRendering/Layout/NativeTextGenerator.h"

namespace
{
const char kTextLayoutFontFile[] = "/usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf";
// The count includes the letters of the tags, not only the visible text.
const int kTextLayoutCharacters = 1000;
const float kTextLayoutWrap = 400.0f;
const int32_t kTextLayoutSize = 16;

// One copy of the file serves both sides: it is copied into the font object and read directly by
// FreeType. FreeType does not copy a memory face, so these bytes must stay unchanged while the
// face is open.
std::vector<char> gTextLayoutFontBytes;
std::u16string gTextLayoutText;
TextRendering::Font* gTextLayoutFont = nullptr;

// Words of three to eight letters; ten colour runs make the 20 tags.
void MakeParagraph()
{
    std::string text;
    int run = 0;
    // One step adds at most 30 characters, the length of a tagged word with its space. Stopping at
    // 960 therefore ends at 989 or less, and the text cannot overshoot 1,000.
    while (text.size() < size_t(kTextLayoutCharacters) - 40)
    {
        // Run n goes in once the text is longer than 90 * n characters. The first follows the
        // first word and the tenth comes after 810, so all ten fit before the loop ends.
        if (run < 10 && text.size() > size_t(run) * 90)
        {
            text += "<color=#ff8000ff>word</color> ";
            ++run;
            continue;
        }
        // The remainder is 0 to 5, which gives lengths of 3 to 8.
        const int length = 3 + int(text.size() % 6);
        // The text grows inside this loop, so both terms rise and successive letters lie 8 apart,
        // modulo 26. The first word is "aiq", from 0, 8 and 16.
        for (int i = 0; i < length; ++i)
            text += char('a' + (text.size() * 7 + size_t(i)) % 26);
        text += ' ';
    }
    // Padding brings the text to exactly 1,000 characters, whatever length the last word left.
    while (text.size() < size_t(kTextLayoutCharacters))
        text += 'x';
    // The text is plain ASCII, so each char widens to one UTF-16 unit and the length stays the
    // same.
    gTextLayoutText.assign(text.begin(), text.end());
}

// The warming pass and the benchmark share these settings, so both ask for the same glyphs at the
// same size. The font pointer is read here, so the font must exist before the call.
TextRendering::TextPopulateSettings LayoutSettings()
{
    TextRendering::TextPopulateSettings settings;
    settings.font = gTextLayoutFont;
    settings.fontSize = kTextLayoutSize;
    settings.richText = true;
    settings.extents = Vector2f(kTextLayoutWrap, 1000.0f);
    settings.verticalOverflow = 1;
    settings.pivot = Vector2f(0.5f, 0.5f);
    return settings;
}

void LayOutParagraph(benchmark::State& state)
{
    // One generator serves all passes, so its construction is not timed.
    TextRendering::NativeTextGenerator generator;
    const TextRendering::TextPopulateSettings settings = LayoutSettings();
    const uint16_t* text = reinterpret_cast<const uint16_t*>(gTextLayoutText.data());
    int32_t error = 0;
    for (auto _ : state)
    {
        if (!generator.Populate(text, int32_t(gTextLayoutText.size()), settings, error))
            state.SkipWithError("the paragraph was not laid out");
        benchmark::DoNotOptimize(generator.vertices.data());
    }
}

// Opening the face and reading the advances happen before the timed loop; only the wrapping,
// adding and vertex writes are measured.
void SumCachedAdvances(benchmark::State& state)
{
    FT_Library library = nullptr;
    FT_Init_FreeType(&library);
    FT_Face face = nullptr;
    if (FT_New_Memory_Face(library, reinterpret_cast<const FT_Byte*>(gTextLayoutFontBytes.data()), FT_Long(gTextLayoutFontBytes.size()), 0, &face) != 0)
    {
        state.SkipWithError("the font does not open");
        return;
    }
    // FreeType takes sizes in 1/64 point, so 16 becomes 1024. At 72 dpi a point is a pixel, and a
    // width of 0 means the same as the height.
    FT_Set_Char_Size(face, 0, kTextLayoutSize * 64, 72, 72);
    std::vector<float> advances;
    for (char16_t c : gTextLayoutText)
    {
        FT_Load_Glyph(face, FT_Get_Char_Index(face, FT_ULong(c)), FT_LOAD_NO_HINTING);
        // The advance is in 1/64 pixel: a value of 640 becomes 10.0. Tag letters get an advance
        // here like any other character.
        advances.push_back(float(face->glyph->advance.x) / 64.0f);
    }
    std::vector<UI::UIVertex> vertices(4 * advances.size() + 4);
    for (auto _ : state)
    {
        float x = 0.0f;
        float y = 0.0f;
        for (size_t i = 0; i < advances.size(); ++i)
        {
            // Wrapping is by character, not by word. With x at 395 and an advance of 8 the sum 403
            // exceeds 400, so that character starts the next line, 18 lower.
            if (x + advances[i] > kTextLayoutWrap)
            {
                x = 0.0f;
                y += 18.0f;
            }
            UI::UIVertex* quad = vertices.data() + 4 * i;
            quad[0].position = Vector3f(x, y, 0.0f);
            quad[1].position = Vector3f(x + advances[i], y, 0.0f);
            quad[2].position = Vector3f(x + advances[i], y + 16.0f, 0.0f);
            quad[3].position = Vector3f(x, y + 16.0f, 0.0f);
            x += advances[i];
        }
        benchmark::DoNotOptimize(vertices.data());
    }
    // The face belongs to the library and is closed first.
    FT_Done_Face(face);
    FT_Done_FreeType(library);
}

void RegisterTextLayoutBenchModules()
{
    InstallRegistrationLists();
    RegisterGfxDeviceModuleCallbacks();
}
}

TARVO_BENCHMARK_PROGRAM(TextLayoutBenchmarks)
{
    StartObjectModelBenchmark(argc, argv, nullptr, RegisterTextLayoutBenchModules);
    SetGfxDevice(NewWithLabel<NoOpDevice>(kMemGfxDevice));
    GetGraphicsCaps().maxTextureSize = 4096;
    std::ifstream file(kTextLayoutFontFile, std::ios::binary);
    gTextLayoutFontBytes.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    // A file that cannot be opened yields no bytes, so this one test covers both a missing and an
    // empty file.
    if (gTextLayoutFontBytes.empty())
    {
        fprintf(stderr, "could not read %s\n", kTextLayoutFontFile);
        return 1;
    }
    MakeParagraph();
    Texture2D* texture = ProduceResetObject<Texture2D>();
    gTextLayoutFont = ProduceResetObject<TextRendering::Font>();
    TextRendering::FontImpl& impl = gTextLayoutFont->GetImpl();
    impl.m_ConvertCase = TextRendering::kDynamicFontCase;
    gTextLayoutFont->m_FontSize = kTextLayoutSize;
    gTextLayoutFont->m_Texture = PPtr<Texture>(texture);
    // The new bytes need no initial value because the copy below overwrites all of them.
    impl.m_FontData.resize_uninitialized(gTextLayoutFontBytes.size());
    memcpy(impl.m_FontData.data(), gTextLayoutFontBytes.data(), gTextLayoutFontBytes.size());
    impl.m_FontNames.push_back(core::string("Liberation Sans"));
    // The font's case, size, texture, data and name are in place before this call, which ends its
    // set-up.
    gTextLayoutFont->AwakeAfterLoad(kDefaultAwakeFromLoad);
    // One pass first puts every glyph in the atlas.
    TextRendering::NativeTextGenerator warm;
    int32_t error = 0;
    warm.Populate(reinterpret_cast<const uint16_t*>(gTextLayoutText.data()), int32_t(gTextLayoutText.size()), LayoutSettings(), error);

    benchmark::Initialize(&argc, argv);
    benchmark::RegisterBenchmark("LayOutParagraph", LayOutParagraph)->UseRealTime()->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("SumCachedAdvances", SumCachedAdvances)->UseRealTime()->Unit(benchmark::kMicrosecond);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    double ratio;
    // UseRealTime appends "/real_time" to the run names, so the lookup needs the suffix. Nothing
    // is printed when Ratio returns false, and the variable is then not read.
    if (reporter.Ratio("LayOutParagraph/real_time", "SumCachedAdvances/real_time", ratio))
        printf("\nLayOutParagraph / SumCachedAdvances %6.2f\n", ratio);
    benchmark::Shutdown();
    // The font refers to the texture, so it goes first.
    DestroySingleObject(gTextLayoutFont);
    DestroySingleObject(texture);
    return 0;
}
