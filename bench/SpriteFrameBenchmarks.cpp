// One whole player frame of 2,000 sprites on the OpenGL ES device over a
// headless context at 1136 × 640: sprite renderers of 32 × 32 texels from
// four cells of one atlas (one texel a pixel), tinted, flipped and blended
// over each other, culled, prepared, sorted, batched and drawn by the render
// manager and the forward loop through the player's frame step; beside raw OpenGL ES drawing the same
// quads (the same vertices, already in clip space) in one draw from one
// buffer with the same program, and beside the 60 Hz frame budget (16.6 ms,
// a manual time). Both frames wait for the GPU (glFinish) every iteration.
#include <benchmark/benchmark.h>
#include <GLES3/gl32.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>
#include "Runtime/Core/Math/ColorUtility.h"
#include "Runtime/GfxDevice/Image/TextureFormat.h"
#include "Runtime/Graphics/Mesh/VertexFormat.h"
#include "Runtime/Rendering/Sprites/SpriteRenderer.h"
#include "Runtime/Graphics/Texture2D/SharedTextureData.h"
#include "Runtime/Graphics/Texture2D/Texture2D.h"
#include "Runtime/PlayerRuntime/LoopSteps/PlayerRendering.h"
#include "Runtime/Shaders/PropertyNames/FastPropertyName.h"
#include "Runtime/Shaders/Materials/Material.h"
#include "bench/Support/BenchmarkObjectModel.h"
#include "bench/Support/BenchmarkProgram.h"
#include "bench/Support/PlayerFrameBench.h"
#include "tools/ShaderFixtureWriter/ShaderFixtures.h"

namespace
{
using namespace player_frame;

const int32_t kFrameSprites = 2000;
const int32_t kAtlasSize = 256;
const float kPixelsPerUnit = 64.0f;
// A sprite is this many texels (and pixels) square.
const int32_t kSpriteTexels = 32;

// Sprite i: its cell, centre in pixels from the frame's centre, tint and
// flip, from a fixed sequence.
struct FrameSprite
{
    int32_t cell;
    int32_t x, y;
    ColorRGBAf tint;
    bool flipX;
};

FrameSprite MakeFrameSprite(int32_t i)
{
    static uint32_t seed = 2024;
    auto next = [](uint32_t range) {
        seed = seed * 1664525u + 1013904223u;
        return (seed >> 8) % range;
    };
    const float shade = 0.5f + 0.5f * float(next(100)) / 99.0f;
    return FrameSprite{ i % 4, int32_t(next(1072)) - 536, int32_t(next(576)) - 288, ColorRGBAf(shade, 1.0f, 1.5f - shade, 0.5f + 0.5f * float(i % 2)),
        next(2) == 1 };
}

struct FrameScene
{
    bool Make()
    {
        if (!target.Make())
            return false;
        device = target.device;
        // Gradient cells, opaque.
        atlas = static_cast<Texture2D*>(Object::Produce(Texture2D::GetStaticTypeRecord(), 0, kMemBaseObject, kCreateObjectDefault));
        atlas->Reset();
        if (!atlas->InitTexture(kAtlasSize, kAtlasSize, kTexFormatRGBA32, 0, 1, 1, nullptr))
            return false;
        ColorRGBA32* texels = reinterpret_cast<ColorRGBA32*>(atlas->GetSharedTextureData()->GetPixels());
        for (int32_t y = 0; y < kAtlasSize; ++y)
            for (int32_t x = 0; x < kAtlasSize; ++x)
                texels[y * kAtlasSize + x] = ColorRGBA32(uint8_t(x), uint8_t(y), uint8_t(255 - x), 255);
        atlas->Apply(false, false);

        // The default sprite shader's work, blended.
        SerializedShader form;
        BuildSpriteShaderForm(form, "Bench/FrameSprite");
        SetBlendedOverState(form.m_SubShaders[0].m_Passes[0].m_State);
        Shader* shader = MakeBakedShader(form, "Bench/FrameSprite");
        if (shader == nullptr)
            return false;
        Material* material = Material::CreateMaterial(shader, 0);
        material->SetCustomRenderQueue(3000);
        material->SetTexture(Varnith::MakeFastPropertyName("_MainTex"), atlas);
        Sprite* sprites[4];
        for (int32_t cell = 0; cell < 4; ++cell)
            sprites[cell] = Sprite::CreateFromTexture(atlas, Rectf(float(cell * 64), 64, kSpriteTexels, kSpriteTexels), Vector2f(0.5f, 0.5f), kPixelsPerUnit, 0,
                kSpriteMeshTypeFullRect, Vector4f());
        for (int32_t i = 0; i < kFrameSprites; ++i)
        {
            const FrameSprite s = MakeFrameSprite(i);
            GameObject* gameObject = CreateGameObject("Sprite", { "Transform", "SpriteRenderer" });
            gameObject->FindTransform()->SetPosition(Vector3f(float(s.x) / kPixelsPerUnit, float(s.y) / kPixelsPerUnit, 0.0f));
            SpriteRenderer& renderer = *static_cast<SpriteRenderer*>(gameObject->FindComponentOfType(SpriteRenderer::GetStaticTypeRecord()));
            renderer.SetMaterialCount(1);
            renderer.SetMaterial(material, 0);
            renderer.SetSprite(sprites[s.cell]);
            renderer.SetColor(s.tint);
            renderer.SetFlipX(s.flipX);
            renderer.SetSortingOrder(int16_t(i));
            sprite.push_back(s);
        }
        AddFrameCamera(ColorRGBAf(0, 0, 0.5f, 1));
        return MakeRawDraw(*material);
    }

    // The same quads in clip space in one buffer, drawn with the
    // material's program.
    bool MakeRawDraw(Material& material)
    {
        for (int32_t i = 0; i < kFrameSprites; ++i)
        {
            const FrameSprite& s = sprite[size_t(i)];
            ColorRGBA32 colour;
            ConvertColorRGBAToRGBA32(s.tint, colour);
            const int32_t half = kSpriteTexels / 2;
            const float x0 = float(s.x - half) / (kFrameWidth / 2), x1 = float(s.x + half) / (kFrameWidth / 2);
            const float y0 = float(s.y - half) / (kFrameHeight / 2), y1 = float(s.y + half) / (kFrameHeight / 2);
            const float u0 = float(s.cell * 64) / kAtlasSize, u1 = u0 + float(kSpriteTexels) / kAtlasSize;
            const float v0 = 0.25f, v1 = v0 + float(kSpriteTexels) / kAtlasSize;
            raw.AddQuad(x0, y0, x1, y1, s.flipX ? u1 : u0, v0, s.flipX ? u0 : u1, v1, colour);
        }
        return raw.Make(*device, material);
    }

    void DrawRaw() { raw.Draw(ColorRGBAf(0, 0, 0.5f, 1)); }

    FrameTarget target;
    GfxDeviceGLES* device = nullptr;
    Texture2D* atlas = nullptr;
    std::vector<FrameSprite> sprite;
    RawQuadDraw raw;
};

FrameScene s_Frame;

// One frame drawn, and the last sprite (drawn on top) where it should be,
// as the raw draw (after the frame, which set the viewport) puts it.
bool FrameDrawsTheSprites()
{
    const FrameSprite& top = s_Frame.sprite.back();
    const int32_t x = kFrameWidth / 2 + top.x + 3, y = kFrameHeight / 2 + top.y + 3;
    PlayerRenderAllDisplays(false);
    glFinish();
    const ColorRGBA32 framed = s_Frame.target.Pixel(x, y);
    s_Frame.DrawRaw();
    glFinish();
    const ColorRGBA32 raw = s_Frame.target.Pixel(x, y);
    const bool drawn = framed.r != 0 || framed.g != 0 || framed.b != 128;
    return drawn && std::abs(framed.r - raw.r) <= 2 && std::abs(framed.g - raw.g) <= 2 && std::abs(framed.b - raw.b) <= 2;
}

void RawDraw(benchmark::State& state)
{
    for (auto _ : state)
    {
        s_Frame.DrawRaw();
        glFinish();
    }
}

// The 60 Hz frame: 16.6 ms of manual time an iteration.
void FrameBudget(benchmark::State& state)
{
    for (auto _ : state)
        state.SetIterationTime(0.0166);
}
}

TARVO_BENCHMARK_PROGRAM(SpriteFrameBenchmarks)
{
    StartObjectModelBenchmark(argc, argv, nullptr, RegisterFrameModules);
    const bool made = s_Frame.Make() && FrameDrawsTheSprites();
    if (!made)
        printf("The headless OpenGL ES device or the frame's sprites could not be made, or the frame did not draw them as the raw draw does; "
               "nothing is measured.\n");
    benchmark::Initialize(&argc, argv);
    if (made)
    {
        benchmark::RegisterBenchmark("SpriteFrame/2000", RunPlayerFrames)->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark("RawDraw/2000", RawDraw)->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark("FrameBudget/60Hz", FrameBudget)->UseManualTime()->Unit(benchmark::kMillisecond);
    }
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    if (made)
    {
        printf("\nRatio of time (lower is faster):\n");
        PrintTimeRatio(reporter, "SpriteFrame/2000", "RawDraw/2000");
        PrintTimeRatio(reporter, "SpriteFrame/2000", "FrameBudget/60Hz/manual_time");
    }
    benchmark::Shutdown();
    return 0;
}
