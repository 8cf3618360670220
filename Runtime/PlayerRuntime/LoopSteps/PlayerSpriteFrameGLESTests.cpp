// Sprite renderers in the player's whole frame on the OpenGL ES device at
// 1136 × 640: fifty sprites of one 256 × 256 atlas on three sorting layers,
// tinted and flipped, with a sliced and a tiled panel among them, culled,
// prepared, batched and drawn by the render manager; read back and compared
// with a software composite of the same quads (each renderer's own mesh,
// matrix, flips and tint, blended in sorting order). One atlas texel is one
// pixel, sampled without filtering.
#include <gtest/gtest.h>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <tuple>
#include <vector>
#include "Runtime/Rendering/RenderLoops/RenderLoopPngTestSupport.h"
#include "Runtime/Core/Math/ColorSpaceTestSupport.h"
#include "Runtime/Core/Math/ColorUtility.h"
#include "Runtime/GfxDevice/Image/TextureFormat.h"
#include "Runtime/Graphics/Mesh/MeshData.h"
#include "Runtime/Rendering/Sprites/SpriteRenderer.h"
#include "Runtime/Rendering/Sprites/SpriteSlicing.h"
#include "Runtime/Graphics/Texture2D/SharedTextureData.h"
#include "Runtime/Graphics/Texture2D/Texture2D.h"
#include "Runtime/Objects/Managers/ManagerTable.h"
#include "Runtime/Objects/Managers/ScopedManagerTestSupport.h"
#include "Runtime/Objects/Managers/SortingLayerTestSupport.h"
#include "Runtime/Objects/Managers/TagManager.h"
#include "Runtime/Objects/Transform/Transform.h"
#include "Runtime/Objects/Types/ClassTable.h"
#include "Runtime/PlayerRuntime/LoopSteps/PlayerFrameGLESTestSupport.h"
#include "Runtime/PlayerRuntime/LoopSteps/PlayerRendering.h"
#include "Runtime/Player/Settings/BuildSettings.h"
#include "Runtime/Shaders/Materials/Material.h"
#include "tools/ShaderFixtureWriter/ShaderFixtures.h"

namespace
{
constexpr int32_t kAtlasSize = 256;
constexpr float kPixelsPerUnit = 64.0f;
// Sorting layers back to front: their unique IDs ("Default" is 0).
constexpr int32_t kLayerIDs[3] = { 11, 0, 22 };
const ColorRGBA32 kBackground(51, 51, 102, 255);

// Sixteen cells of 64 × 64. Cell (0, 3) is the sliced panel's: a blue frame
// 16 texels wide round a red centre. The others are gradients with a clear
// lower-left corner; the right halves of row 2 are 96 / 255 opaque.
ColorRGBA32 AtlasTexel(int32_t x, int32_t y)
{
    const int32_t cx = x / 64, cy = y / 64, lx = x % 64, ly = y % 64;
    if (cx == 0 && cy == 3)
        return lx >= 16 && lx < 48 && ly >= 16 && ly < 48 ? ColorRGBA32(200, 60, 60, 255) : ColorRGBA32(40, 40, 160, 255);
    const uint8_t alpha = lx < 8 && ly < 8 ? 0 : cy == 2 && lx >= 32 ? 96 : 255;
    return ColorRGBA32(uint8_t(lx * 4), uint8_t(ly * 4), uint8_t(60 * cx + 15 * cy), alpha);
}

// What the composite needs of one drawn renderer: its mesh in pixels and
// texture coordinates, its tint and its place in the drawing order.
struct CompositeQuads
{
    std::vector<Vector2f> pixels;
    std::vector<Vector2f> uvs;
    std::vector<uint16_t> indices;
    ColorRGBA32 tint;
    int32_t layer;
    int32_t order;
};

// Whether the pixel centre on an edge belongs to the triangle: of the two
// triangles sharing an edge (traversed in opposite directions) exactly one
// takes it.
bool TakesEdge(const Vector2f& a, const Vector2f& b)
{
    const float dx = b.x - a.x, dy = b.y - a.y;
    return dy > 0.0f || (dy == 0.0f && dx < 0.0f);
}

float EdgeValue(const Vector2f& a, const Vector2f& b, const Vector2f& p)
{
    return (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
}

// The quads over the picture (rows from the bottom): the texel nearest each
// covered pixel centre times the tint, blended by its alpha.
void CompositeOnto(std::vector<float>& picture, const CompositeQuads& quads, int32_t width, int32_t height)
{
    for (size_t t = 0; t + 2 < quads.indices.size(); t += 3)
    {
        uint16_t v[3] = { quads.indices[t], quads.indices[t + 1], quads.indices[t + 2] };
        if (EdgeValue(quads.pixels[v[0]], quads.pixels[v[1]], quads.pixels[v[2]]) < 0.0f)
            std::swap(v[1], v[2]);
        const Vector2f& a = quads.pixels[v[0]];
        const Vector2f& b = quads.pixels[v[1]];
        const Vector2f& c = quads.pixels[v[2]];
        const float area = EdgeValue(a, b, c);
        if (area <= 0.0f)
            continue;
        const int32_t x0 = std::max(0, int32_t(std::floor(std::min({ a.x, b.x, c.x })))), x1 = std::min(width - 1, int32_t(std::ceil(std::max({ a.x, b.x, c.x }))));
        const int32_t y0 = std::max(0, int32_t(std::floor(std::min({ a.y, b.y, c.y })))), y1 = std::min(height - 1, int32_t(std::ceil(std::max({ a.y, b.y, c.y }))));
        for (int32_t y = y0; y <= y1; ++y)
            for (int32_t x = x0; x <= x1; ++x)
            {
                const Vector2f p(float(x) + 0.5f, float(y) + 0.5f);
                const float e[3] = { EdgeValue(b, c, p), EdgeValue(c, a, p), EdgeValue(a, b, p) };
                const bool takes[3] = { TakesEdge(b, c), TakesEdge(c, a), TakesEdge(a, b) };
                bool inside = true;
                for (int32_t k = 0; k < 3; ++k)
                    inside = inside && (e[k] > 0.0f || (e[k] == 0.0f && takes[k]));
                if (!inside)
                    continue;
                const Vector2f& ua = quads.uvs[v[0]];
                const Vector2f& ub = quads.uvs[v[1]];
                const Vector2f& uc = quads.uvs[v[2]];
                const float u = (e[0] * ua.x + e[1] * ub.x + e[2] * uc.x) / area, w = (e[0] * ua.y + e[1] * ub.y + e[2] * uc.y) / area;
                const ColorRGBA32 texel = AtlasTexel(std::clamp(int32_t(std::floor(u * kAtlasSize)), 0, kAtlasSize - 1),
                    std::clamp(int32_t(std::floor(w * kAtlasSize)), 0, kAtlasSize - 1));
                const float source[4] = { texel.r * quads.tint.r / 65025.0f, texel.g * quads.tint.g / 65025.0f, texel.b * quads.tint.b / 65025.0f,
                    texel.a * quads.tint.a / 65025.0f };
                float* out = &picture[(size_t(y) * width + x) * 4];
                for (int32_t k = 0; k < 3; ++k)
                    out[k] = source[k] * source[3] + out[k] * (1.0f - source[3]);
            }
    }
}

class PlayerSpriteFrameOnGLES : public PlayerFrameGLESTest
{
protected:
    void SetUp() override
    {
        PlayerFrameGLESTest::SetUp();
        m_Atlas = static_cast<Texture2D*>(Object::Produce(Texture2D::GetStaticTypeRecord(), 0, kMemBaseObject, kCreateObjectDefault));
        m_Atlas->Reset();
        m_Assets.push_back(m_Atlas);
        ASSERT_TRUE(m_Atlas->InitTexture(kAtlasSize, kAtlasSize, kTexFormatRGBA32, 0, 1, 1, nullptr));
        ColorRGBA32* texels = reinterpret_cast<ColorRGBA32*>(m_Atlas->GetSharedTextureData()->GetPixels());
        for (int32_t y = 0; y < kAtlasSize; ++y)
            for (int32_t x = 0; x < kAtlasSize; ++x)
                texels[y * kAtlasSize + x] = AtlasTexel(x, y);
        m_Atlas->SetFilterMode(0);
        m_Atlas->Apply(false, false);
        // The default sprite shader's work, blended over what is drawn.
        SerializedShader form;
        BuildSpriteShaderForm(form, "Fixture/FrameSprite");
        SetBlendedOverState(form.m_SubShaders[0].m_Passes[0].m_State);
        m_Material = Material::CreateMaterial(objects.Load(form), 0);
        m_Material->SetCustomRenderQueue(3000);
        m_Assets.push_back(m_Material);
    }

    // Three sorting layers, back to front: "Back", "Default", "Front".
    void InstallSortingLayers(TagManager& tags)
    {
        ::InstallSortingLayers(tags, { { "Back", uint32_t(kLayerIDs[0]) }, { "Default", uint32_t(kLayerIDs[1]) }, { "Front", uint32_t(kLayerIDs[2]) } });
        ASSERT_EQ(-1, tags.GetSortingLayerValueFromUniqueID(uint32_t(kLayerIDs[0])));
    }

    // The sprite of an atlas rectangle (pivot at its centre), made once.
    Sprite* AtlasSprite(const Rectf& rect, const Vector4f& border)
    {
        const auto key = std::make_tuple(rect.x, rect.y, rect.width, border.x);
        Sprite*& sprite = m_Sprites[key];
        if (sprite == nullptr)
        {
            sprite = Sprite::CreateFromTexture(m_Atlas, rect, Vector2f(0.5f, 0.5f), kPixelsPerUnit, 0, kSpriteMeshTypeFullRect, border);
            m_Assets.push_back(sprite);
        }
        return sprite;
    }

    // A sprite renderer with its centre at pixel (x, y) from the frame's
    // centre.
    SpriteRenderer& AddSprite(Sprite* sprite, int32_t x, int32_t y, const ColorRGBAf& tint, bool flipX, bool flipY, int32_t layer, int16_t order)
    {
        GameObject* gameObject = CreateGameObject("Sprite", { "Transform", "SpriteRenderer" });
        m_Objects.push_back(gameObject->GetInstanceID());
        gameObject->FindTransform()->SetPosition(Vector3f(float(x) / kPixelsPerUnit, float(y) / kPixelsPerUnit, 0.0f));
        SpriteRenderer& renderer = *static_cast<SpriteRenderer*>(gameObject->FindComponentOfType(SpriteRenderer::GetStaticTypeRecord()));
        renderer.SetMaterialCount(1);
        renderer.SetMaterial(m_Material, 0);
        renderer.SetSprite(sprite);
        renderer.SetColor(tint);
        renderer.SetFlipX(flipX);
        renderer.SetFlipY(flipY);
        renderer.SetSortingLayerID(kLayerIDs[layer]);
        renderer.SetSortingOrder(order);
        m_Renderers.push_back(&renderer);
        return renderer;
    }

    // What the renderer draws, in pixels of the frame.
    static CompositeQuads QuadsOf(SpriteRenderer& renderer)
    {
        CompositeQuads quads;
        const SharedMeshData& mesh = *renderer.GetRenderData()->GetSharedMeshData();
        const VertexData& vertices = mesh.m_VertexData;
        StrideIterator<Vector3f> position = vertices.GetChannelIterator<Vector3f>(kVertexChannelVertex, kChannelFormatFloat32, 3);
        StrideIterator<Vector2f> uv = vertices.GetChannelIterator<Vector2f>(kVertexChannelTexCoord0, kChannelFormatFloat32, 2);
        const Matrix4x4f matrix = renderer.GetGameObject()->FindTransform()->GetLocalToWorldMatrix();
        for (uint32_t i = 0; i < vertices.GetVertexCount(); ++i, ++position, ++uv)
        {
            const Vector3f local((renderer.GetFlipX() ? -1.0f : 1.0f) * position->x, (renderer.GetFlipY() ? -1.0f : 1.0f) * position->y, position->z);
            const Vector3f world = matrix.MultiplyPoint3(local);
            quads.pixels.push_back(Vector2f(world.x * kPixelsPerUnit + kPlayerFrameWidth / 2, world.y * kPixelsPerUnit + kPlayerFrameHeight / 2));
            quads.uvs.push_back(*uv);
        }
        quads.indices.assign(mesh.GetIndices(), mesh.GetIndices() + mesh.GetIndexCount());
        ConvertColorRGBAToRGBA32(renderer.GetColor(), quads.tint);
        quads.layer = renderer.GetSortingLayer();
        quads.order = renderer.GetSortingOrder();
        return quads;
    }

    // Every renderer over the background in sorting order, rounded to bytes.
    std::vector<uint8_t> Composite() const
    {
        std::vector<CompositeQuads> drawn;
        for (SpriteRenderer* renderer : m_Renderers)
            drawn.push_back(QuadsOf(*renderer));
        std::stable_sort(drawn.begin(), drawn.end(),
            [](const CompositeQuads& a, const CompositeQuads& b) { return std::tie(a.layer, a.order) < std::tie(b.layer, b.order); });
        std::vector<float> picture(size_t(kPlayerFrameWidth) * kPlayerFrameHeight * 4);
        for (size_t i = 0; i < picture.size(); i += 4)
            picture[i] = kBackground.r / 255.0f, picture[i + 1] = kBackground.g / 255.0f, picture[i + 2] = kBackground.b / 255.0f;
        for (const CompositeQuads& quads : drawn)
            CompositeOnto(picture, quads, kPlayerFrameWidth, kPlayerFrameHeight);
        std::vector<uint8_t> bytes(picture.size(), 255);
        for (size_t i = 0; i < picture.size(); ++i)
            if (i % 4 != 3)
                bytes[i] = uint8_t(std::lround(std::clamp(picture[i], 0.0f, 1.0f) * 255.0f));
        return bytes;
    }

    Texture2D* m_Atlas = nullptr;
    Material* m_Material = nullptr;
    std::map<std::tuple<float, float, float, float>, Sprite*> m_Sprites;
    std::vector<SpriteRenderer*> m_Renderers;
};
}

TEST_F(PlayerSpriteFrameOnGLES, FiftySpritesOnThreeLayersMatchASoftwareComposite)
{
    ScopedActiveColorSpace gamma(kGammaColorSpace);
    GetGraphicsCaps().clearHonorsViewport = true;
    ScopedGlobalManager<BuildSettings> build{ kBuildSettingsSlot, &TypeRecords::BuildSettings };
    build->enableDynamicBatching = true;
    ScopedGlobalManager<TagManager> tags{ kTagManagerSlot, &TypeRecords::TagManager };
    InstallSortingLayers(*tags);
    AddCamera(0.0f, ColorRGBAf(kBackground.r / 255.0f, kBackground.g / 255.0f, kBackground.b / 255.0f, 1.0f), Rectf(0, 0, 1, 1), ~0u);

    // A sliced panel at the back (a 64-texel cell with 16-texel borders
    // stretched to 6 × 3 units) and a tiled one in the middle layer (its
    // 48-texel centre repeated continuously, the last tile cut).
    SpriteRenderer& sliced = AddSprite(AtlasSprite(Rectf(0, 192, 64, 64), Vector4f(16, 16, 16, 16)), -224, 64, ColorRGBAf(1, 1, 1, 1), false, false, 0, -100);
    sliced.SetDrawMode(kSpriteDrawModeSliced);
    sliced.SetSize(Vector2f(6.0f, 3.0f));
    sliced.RebuildMesh(false);
    SpriteRenderer& tiled = AddSprite(AtlasSprite(Rectf(64, 192, 64, 64), Vector4f(8, 8, 8, 8)), 200, -120, ColorRGBAf(0.9f, 1, 0.8f, 1), true, false, 1, -100);
    tiled.SetDrawMode(kSpriteDrawModeTiled);
    tiled.SetSize(Vector2f(332.0f / kPixelsPerUnit, 2.5f));
    tiled.RebuildMesh(false);
    // Forty-eight sprites of the other cells (every fifth a 32-texel middle
    // part), over each other across the layers; each has its own order
    // within its layer.
    const ColorRGBAf tints[6] = { ColorRGBAf(1, 1, 1, 1), ColorRGBAf(1, 0.6f, 0.6f, 1), ColorRGBAf(0.6f, 1, 0.8f, 1), ColorRGBAf(0.8f, 0.8f, 1, 0.75f),
        ColorRGBAf(1, 1, 0.4f, 1), ColorRGBAf(0.5f, 0.9f, 1, 0.5f) };
    uint32_t seed = 12345;
    auto next = [&seed](uint32_t range) {
        seed = seed * 1664525u + 1013904223u;
        return (seed >> 8) % range;
    };
    for (int32_t i = 0; i < 48; ++i)
    {
        const int32_t cell = i % 12, cx = cell % 4, cy = cell / 4;
        const Rectf rect = i % 5 == 0 ? Rectf(float(cx * 64 + 16), float(cy * 64 + 16), 32, 32) : Rectf(float(cx * 64), float(cy * 64), 64, 64);
        const int32_t x = int32_t(next(1000)) - 500, y = int32_t(next(520)) - 260;
        AddSprite(AtlasSprite(rect, Vector4f()), x, y, tints[next(6)], next(2) == 1, next(3) == 0, i % 3, int16_t(i));
    }
    ASSERT_EQ(50u, m_Renderers.size());

    PlayerRenderAllDisplays(false);
    const std::vector<uint8_t> pixels = ReadBackBuffer();
    // Blending leaves the target's alpha below one: the picture is written
    // opaque.
    std::vector<uint8_t> opaque = pixels;
    for (size_t i = 3; i < opaque.size(); i += 4)
        opaque[i] = 255;
    EXPECT_TRUE(WriteTestPng(PathBesideExecutable("tarvo_sprite_frame.png"), opaque, kPlayerFrameWidth, kPlayerFrameHeight));
    const std::vector<uint8_t> reference = Composite();
    size_t beyond = 0, sprite = 0;
    for (size_t i = 0; i < pixels.size(); i += 4)
    {
        bool differs = false;
        for (size_t k = 0; k < 3; ++k)
            differs = differs || std::abs(int32_t(pixels[i + k]) - int32_t(reference[i + k])) > 2;
        beyond += differs ? 1 : 0;
        sprite += reference[i] != kBackground.r || reference[i + 1] != kBackground.g || reference[i + 2] != kBackground.b ? 1 : 0;
    }
    // At most 0.1 % beyond the tolerance; the sprites cover a good part of
    // the frame.
    const size_t total = size_t(kPlayerFrameWidth) * kPlayerFrameHeight;
    EXPECT_LE(beyond, total / 1000) << "pixels beyond the tolerance";
    EXPECT_GT(sprite, total / 4);
    if (beyond > total / 1000)
    {
        EXPECT_TRUE(WriteTestPng(PathBesideExecutable("tarvo_sprite_frame_reference.png"), reference, kPlayerFrameWidth, kPlayerFrameHeight));
    }
}
