// The dynamic font atlas: 500 distinct glyphs (50 characters at ten sizes
// from 12 to 48, one text whose markup sets the sizes) requested into a
// fresh atlas of a Liberation Sans font over a null device, beside FreeType alone loading and rendering the same
// glyphs with the same flags and copying each bitmap, in the same run.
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

namespace
{
// Times a font filling an empty atlas from one rich-text request against FreeType rasterising the
// same characters directly, then prints the quotient of the two times. The entry point reads the
// font file once into a shared byte vector that both bodies use: one copies it into each new font
// object, the other opens a FreeType face straight over it. The engine modules and the device are
// set up before the bodies run, because the atlas body creates engine objects in every iteration.
// Both bodies take their sizes from one function and their characters from one range, so the glyph
// sets match.
const char kFontAtlasFile[] = "/usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf";
const int kFontAtlasCharacters = 50;
const int kFontAtlasSizes = 10;

std::vector<char> gFontAtlasBytes;

// With i from 0 to 9 this gives 12, 16 and so on up to 48.
int32_t SizeAt(int i)
{
    return 12 + i * 4;
}

void RequestIntoFreshAtlas(benchmark::State& state)
{
    std::string markup;
    for (int s = 0; s < kFontAtlasSizes; ++s)
    {
        markup += "<size=" + std::to_string(SizeAt(s)) + ">";
        // Codes 65 to 114, 'A' through 'r', take in some punctuation but neither '<' nor '>', so
        // the run cannot be mistaken for a tag.
        for (int c = 0; c < kFontAtlasCharacters; ++c)
            markup += char('A' + c);
        markup += "</size>";
    }
    // The markup is pure ASCII, so widening each char to a 16-bit unit keeps its code. chars
    // points into this string, which must stay unchanged through the loop.
    const std::u16string text(markup.begin(), markup.end());
    const uint16_t* chars = reinterpret_cast<const uint16_t*>(text.data());
    dynamic_array<TextRendering::FormatChange> changes;
    // Parsed once before the loop, so the timed request does not include this call.
    TextRendering::ParseRichText(chars, int32_t(text.size()), changes);
    for (auto _ : state)
    {
        state.PauseTiming();
        Texture2D* texture = ProduceResetObject<Texture2D>();
        TextRendering::Font* font = ProduceResetObject<TextRendering::Font>();
        TextRendering::FontImpl& impl = font->GetImpl();
        impl.m_ConvertCase = TextRendering::kDynamicFontCase;
        font->m_FontSize = 16;
        font->m_Texture = PPtr<Texture>(texture);
        // The memcpy below writes every byte, so the new storage needs no clearing first.
        impl.m_FontData.resize_uninitialized(gFontAtlasBytes.size());
        memcpy(impl.m_FontData.data(), gFontAtlasBytes.data(), gFontAtlasBytes.size());
        impl.m_FontNames.push_back(core::string("Liberation Sans"));
        font->AwakeAfterLoad(kDefaultAwakeFromLoad);
        state.ResumeTiming();
        // Ten sizes times 50 characters must give exactly 500 rectangles; a smaller set would make
        // the comparison with FreeType uneven.
        if (!impl.RequestCharacters(chars, int32_t(text.size()), 0, 0, &changes, 1.0f) || impl.m_CharacterRects.size() != 500)
            state.SkipWithError("the atlas refused the text");
        state.PauseTiming();
        DestroySingleObject(font);
        DestroySingleObject(texture);
        // The library stops the timer itself when the loop ends, so it has to be running again by
        // then.
        state.ResumeTiming();
    }
}

void FreeTypeRenderAndCopy(benchmark::State& state)
{
    FT_Library library = nullptr;
    FT_Init_FreeType(&library);
    FT_Face face = nullptr;
    // FreeType reads a memory face in place and keeps no copy, so the byte vector must not change
    // until FT_Done_Face.
    if (FT_New_Memory_Face(library, reinterpret_cast<const FT_Byte*>(gFontAtlasBytes.data()), FT_Long(gFontAtlasBytes.size()), 0, &face) != 0)
    {
        state.SkipWithError("the font does not open");
        return;
    }
    std::vector<uint8_t> copy(256 * 256);
    for (auto _ : state)
    {
        for (int s = 0; s < kFontAtlasSizes; ++s)
        {
            // Sizes are in 1/64 point and 72 dpi makes a point one pixel, so size 12 passes 768
            // and gives 12 pixels per em. A width of 0 means the same as the height.
            FT_Set_Char_Size(face, 0, SizeAt(s) * 64, 72, 72);
            for (int c = 0; c < kFontAtlasCharacters; ++c)
            {
                FT_Load_Glyph(face, FT_Get_Char_Index(face, FT_ULong('A' + c)), FT_LOAD_NO_HINTING);
                FT_Render_Glyph(face->glyph, FT_RENDER_MODE_NORMAL);
                const FT_Bitmap& bitmap = face->glyph->bitmap;
                // Source rows are pitch bytes apart and copied rows 256, so each row is copied
                // alone: row 3 lands at offset 768. Rows and widths past 256 are cut to stay
                // inside the scratch buffer.
                for (uint32_t y = 0; y < bitmap.rows && y < 256; ++y)
                    memcpy(copy.data() + y * 256, bitmap.buffer + ptrdiff_t(y) * bitmap.pitch, bitmap.width < 256 ? bitmap.width : 256);
                // Makes the buffer count as used, so the copies cannot be optimised away.
                benchmark::DoNotOptimize(copy.data());
            }
        }
    }
    FT_Done_Face(face);
    FT_Done_FreeType(library);
}

void RegisterFontAtlasBenchModules()
{
    InstallRegistrationLists();
    RegisterGfxDeviceModuleCallbacks();
}
}

TARVO_BENCHMARK_PROGRAM(FontAtlasBenchmarks)
{
    StartObjectModelBenchmark(argc, argv, nullptr, RegisterFontAtlasBenchModules);
    SetGfxDevice(NewWithLabel<NoOpDevice>(kMemGfxDevice));
    GetGraphicsCaps().maxTextureSize = 4096;
    std::ifstream file(kFontAtlasFile, std::ios::binary);
    // A file that does not open leaves the vector empty, so the test below covers missing and
    // empty files alike.
    gFontAtlasBytes.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    if (gFontAtlasBytes.empty())
    {
        fprintf(stderr, "could not read %s\n", kFontAtlasFile);
        return 1;
    }
    benchmark::Initialize(&argc, argv);
    // UseRealTime adds "/real_time" to the reported name, which is why the lookup below carries
    // that suffix.
    benchmark::RegisterBenchmark("AtlasRequest", RequestIntoFreshAtlas)->UseRealTime()->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("FreeTypeRender", FreeTypeRenderAndCopy)->UseRealTime()->Unit(benchmark::kMillisecond);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    double ratio;
    if (reporter.Ratio("AtlasRequest/real_time", "FreeTypeRender/real_time", ratio))
        printf("\nAtlasRequest / FreeTypeRender %6.2f\n", ratio);
    benchmark::Shutdown();
    return 0;
}
