// The follow-up scene with an Overlay canvas of the image kinds, over
// textures of the test's own drawing: a radial fill at a quarter shows
// exactly its lower-left quarter, a quad under two nested rect masks shows
// only where both masks overlap, a raw image with the uv rect (0.5, 0, 0.5,
// 1) shows only its texture's right half, and a tap on a round knob's
// transparent corner (alpha-hit threshold 0.5) reaches the panel beneath,
// while one on its disc reaches the knob.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <memory>
#include <string>
#include <vector>
#include "Platform/Host/Window/HostWindow.h"
#include "Platform/ScriptRuntime/ScriptAllocation.h"
#include "Platform/ScriptRuntime/ScriptThreads.h"
#include "Runtime/GfxDevice/Image/TextureFormat.h"
#include "Runtime/Graphics/Texture2D/Texture2D.h"
#include "Runtime/Mono/ScriptingWrappers.h"
#include "Runtime/Rendering/Sprites/Sprite.h"
#include "Scripts/Game/GameTexts.h"
#include "Scripts/UI/Events/StandaloneInputModule.h"
#include "Scripts/UI/Graphics/Image.h"
#include "Scripts/UI/Graphics/RawImage.h"
#include "Tests/Player/GameLevelLog.h"
#include "Tests/Player/OverlaySceneParts.h"
#include "Tests/Player/PlayerBundle.h"
#include "Tests/PlayerTestBuild/UiGraphicProbes.h"
#include "Tests/Support/FrameComparison.h"
#include "tools/DataBuilder/DataBuilderParts.h"
#include "tools/DataBuilder/GameLevelContents.h"
#include "tools/DataBuilder/GameLevelData.h"
#include "tools/DataBuilder/GameLevelScene.h"

namespace UiImageProcessCases
{
namespace TE = TarvoEngine;

constexpr const char* kImageCanvasName = "ImageCanvas";
constexpr const char* kImageClass = "TarvoUI.Image";
constexpr const char* kImageClickClass = "PlayerTests.UiClickProbe";
constexpr const char* kAlphaHitSetterClass = "PlayerTests.UiAlphaHitSetter";
// The picture is taken in the frame in which the first tap goes down, so the pixel checks and the
// click checks share one run of the player.
constexpr int32_t kImageCapturedFrame = 3;
// The second tap is lifted in frame 7, so the run has to go on past that frame for its click to be
// logged.
constexpr int kImageRunFrames = 9;
constexpr float kImageSide = 160.0f;
// Each channel is either 0 or 255, so ColourOf turns it into exactly 0 or 1 and the frame can be
// compared with the same constants.
const ColorRGBA32 kFillRed(255, 0, 0, 255), kQuadGreen(0, 255, 0, 255), kLeftBlue(0, 0, 255, 255), kRightYellow(255, 255, 0, 255);

// The object, its parent, its centre in its parent and its size.
struct ImagePlan
{
    const char* name;
    const char* parent;
    // The position is relative to the parent, so nested entries add up. OuterMask spans x -180 to
    // -20 and y 20 to 180 on the canvas; InnerMask, 80 further right and up, spans x -100 to 60
    // and y 100 to 260. MaskedQuad's -80, -80 brings it back to the outer mask's centre, where its
    // 240 units reach x -220 to 20 and y -20 to 220.
    float x, y, side;
    const char* className;
};

// The fill, the two masks (the inner one's lower-left quarter over the
// outer one's upper-right quarter) with a quad over both, the raw image,
// and the panel with the knob over it.
const ImagePlan kImagePlans[] = {
    { "RadialFill", kImageCanvasName, -400, 100, kImageSide, kImageClass },
    { "OuterMask", kImageCanvasName, -100, 100, kImageSide, "TarvoUI.RectMask2D" },
    { "InnerMask", "OuterMask", 80, 80, kImageSide, "TarvoUI.RectMask2D" },
    { "MaskedQuad", "InnerMask", -80, -80, 240, kImageClass },
    { "RawPicture", kImageCanvasName, 200, 100, kImageSide, "TarvoUI.RawImage" },
    { "HitPanel", kImageCanvasName, -300, -150, kImageSide, kImageClass },
    { "Knob", kImageCanvasName, -300, -150, kImageSide, kImageClass },
};

// Readable RGBA textures: a plain square, a disc on clear, and a picture
// whose left half is blue and right half yellow.
struct ImageTextures
{
    // The textures and sprites are made through this member, and the pointers below only refer to
    // them; nothing in this struct deletes them.
    SampleObjects objects;
    Texture2D* square = nullptr;
    Texture2D* disc = nullptr;
    Texture2D* picture = nullptr;
    Sprite* squareSprite = nullptr;
    Sprite* discSprite = nullptr;

    // Fills a new texture by calling texel for each pixel, row by row from y = 0, so pixel (x, y)
    // lands at index y * w + x. The callback is a plain function pointer, which means a lambda
    // passed here cannot capture anything. Returns null if the texture cannot be made or
    // initialised.
    Texture2D* Draw(int32_t w, int32_t h, ColorRGBA32 (*texel)(int32_t x, int32_t y, int32_t w, int32_t h))
    {
        Texture2D* texture = objects.Make<Texture2D>(TypeRecords::Texture2D);
        if (texture == nullptr || !texture->InitTexture(w, h, kTexFormatRGBA32, 0, 1, 1, nullptr))
            return nullptr;
        texture->SetIsReadable(true);
        std::vector<ColorRGBA32> pixels;
        for (int32_t y = 0; y < h; ++y)
            for (int32_t x = 0; x < w; ++x)
                pixels.push_back(texel(x, y, w, h));
        texture->SetPixels32(0, pixels.data(), int32_t(pixels.size()));
        return texture;
    }

    // Makes a sprite over the full square of the texture, with its pivot in the middle. A null
    // texture gives a null sprite, so a failed Draw can be passed straight in and shows up in the
    // result.
    Sprite* SpriteOf(Texture2D* texture, int32_t side)
    {
        Sprite* sprite = texture != nullptr ? objects.Make<Sprite>(TypeRecords::Sprite) : nullptr;
        if (sprite != nullptr)
            sprite->Initialize(texture, Rectf(0, 0, float(side), float(side)), Vector2f(0.5f, 0.5f), 0, kSpriteMeshTypeFullRect, Vector4f(0, 0, 0, 0), 100.0f);
        return sprite;
    }

    bool Make()
    {
        square = Draw(16, 16, [](int32_t, int32_t, int32_t, int32_t) { return ColorRGBA32(255, 255, 255, 255); });
        disc = Draw(32, 32, [](int32_t x, int32_t y, int32_t w, int32_t) {
            // Distances are measured from texel centres, hence the added half, which keeps the
            // disc symmetrical. With w = 32 the radius is 16; texel (0, 0) is 15.5 away on both
            // axes, 480.5 squared against 256, so it stays clear.
            const float r = w * 0.5f, dx = x + 0.5f - r, dy = y + 0.5f - r;
            return dx * dx + dy * dy <= r * r ? ColorRGBA32(250, 250, 250, 255) : ColorRGBA32(0, 0, 0, 0);
        });
        picture = Draw(64, 8, [](int32_t x, int32_t, int32_t w, int32_t) { return x < w / 2 ? kLeftBlue : kRightYellow; });
        squareSprite = SpriteOf(square, 16);
        discSprite = SpriteOf(disc, 32);
        // The square and the disc need no check of their own, because their sprites are null when
        // they are. The picture has no sprite and is tested directly.
        return squareSprite != nullptr && discSprite != nullptr && picture != nullptr;
    }
};

template<class T>
Ref<T> ImageScriptOf(Object* object)
{
    return ScriptOf<T>(Scripting::GetScriptingWrapper(object));
}

// The alpha of the input is ignored and the result is always opaque.
TE::Color ColourOf(ColorRGBA32 c) { return TE::Color(c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, 1.0f); }

// Runs as the scene's fill callback, once the objects that ImageBuild listed can be looked up by
// name. It gives up with false as soon as an object or behaviour is not found.
bool FillImageScene(const ScriptedLevelContents& contents, const ImageTextures& textures)
{
    ScriptFrameScope frame;
    for (const ImagePlan& plan : kImagePlans)
    {
        // The cast relies on ImageBuild having set rectTransform for every entry of the same plan
        // table.
        Ref<TE::RectTransform> rect = As<TE::RectTransform>(TransformOf(contents, plan.name));
        if (rect == nullptr)
            return false;
        rect->set_sizeDelta(TE::Vector2(plan.side, plan.side));
    }
    Ref<TarvoUI::Image> fill = BehaviourOf<TarvoUI::Image>(contents, "RadialFill", kImageClass);
    Ref<TarvoUI::Image> quad = BehaviourOf<TarvoUI::Image>(contents, "MaskedQuad", kImageClass);
    Ref<TarvoUI::RawImage> raw = BehaviourOf<TarvoUI::RawImage>(contents, "RawPicture", "TarvoUI.RawImage");
    Ref<TarvoUI::Image> panel = BehaviourOf<TarvoUI::Image>(contents, "HitPanel", kImageClass);
    Ref<TarvoUI::Image> knob = BehaviourOf<TarvoUI::Image>(contents, "Knob", kImageClass);
    Ref<TarvoUI::StandaloneInputModule> module =
        BehaviourOf<TarvoUI::StandaloneInputModule>(contents, GameTexts::kEventSystemObjectName, "TarvoUI.StandaloneInputModule");
    if (fill == nullptr || quad == nullptr || raw == nullptr || panel == nullptr || knob == nullptr || module == nullptr)
        return false;
    fill->m_Sprite = ImageScriptOf<TE::Sprite>(textures.squareSprite);
    fill->m_Color = ColourOf(kFillRed);
    fill->m_Type = TarvoUI::ImageType::Filled;
    fill->m_FillMethod = TarvoUI::FillMethod::Radial360;
    // Going clockwise from the bottom, the sweep heads for the left side, so an amount of 0.25
    // ends there and covers the lower-left quarter.
    fill->m_FillOrigin = int32_t(TarvoUI::Origin360::Bottom);
    fill->m_FillClockwise = true;
    fill->m_FillAmount = 0.25f;
    // The quad and the panel are given a colour but no sprite; only the fill and the knob get one.
    quad->m_Color = ColourOf(kQuadGreen);
    raw->m_Texture = ImageScriptOf<TE::Texture2D>(textures.picture);
    // On the 64 texel wide picture this selects columns 32 to 63, which Draw painted yellow.
    raw->m_UVRect = TE::Rect(0.5f, 0, 0.5f, 1);
    panel->m_Color = TE::Color(0.5f, 0.5f, 0.5f, 1);
    knob->m_Sprite = ImageScriptOf<TE::Sprite>(textures.discSprite);
    Ref<PlayerTests::UiAlphaHitSetter> setter = BehaviourOf<PlayerTests::UiAlphaHitSetter>(contents, "Knob", kAlphaHitSetterClass);
    if (setter == nullptr)
        return false;
    setter->threshold = 0.5f;
    module->set_forceModuleActive(true);
    return true;
}

ScriptedBuild ImageBuild(const std::shared_ptr<ImageTextures>& textures)
{
    ScriptedBuild build;
    build.configureManager = &ConfigureGameManager;
    build.scenes.push_back(GameFollowUpScene());
    ScriptedLevel& scene = build.scenes[0];
    AddBackdropCamera(scene);
    AddOverlayCanvas(scene, kImageCanvasName);
    scene.behaviours.push_back({ kImageCanvasName, kGameGraphicRaycasterClass, true });
    // Parents come before their children in the table, and the knob after the panel it covers. The
    // objects are added in that same order, so keep it when adding entries.
    for (const ImagePlan& plan : kImagePlans)
    {
        ScriptedLevelObject object = { plan.name, plan.parent, true, Vector3f(plan.x, plan.y, 0.0f) };
        object.rectTransform = true;
        scene.objects.push_back(object);
        scene.components.push_back({ plan.name, &TypeRecords::CanvasRenderer, nullptr });
        scene.behaviours.push_back({ plan.name, plan.className, true });
    }
    // The first four are the elements whose logged rectangles the test reads, the last two are the
    // tap targets. MaskedQuad is left out because its pixels are located from the two masks.
    for (const char* probed : { "RadialFill", "OuterMask", "InnerMask", "RawPicture", "HitPanel", "Knob" })
        scene.behaviours.push_back({ probed, kImageClickClass, true });
    scene.behaviours.push_back({ "Knob", kAlphaHitSetterClass, true });
    // The callback holds its own share of the textures, so they stay alive for as long as the
    // scene description does.
    scene.fill = [textures](const ScriptedLevelContents& contents) { return FillImageScene(contents, *textures); };
    const std::vector<Object*> assets = { textures->square, textures->disc, textures->picture, textures->squareSprite, textures->discSprite };
    scene.assets.insert(scene.assets.end(), assets.begin(), assets.end());
    return build;
}

// Writes a one-frame tap: finger 0 is down in the given frame, and the empty touch list in the
// next one lifts it. TouchAt(3, 10, 20) gives "3 touches 0 10 20" and then "4 touches".
std::string TouchAt(int32_t frame, int32_t x, int32_t y)
{
    return std::to_string(frame) + " touches 0 " + std::to_string(x) + " " + std::to_string(y) + "\n" + std::to_string(frame + 1) + " touches\n";
}

TEST(UiImageProcess, TheFillMasksRawImageAndAlphaHitTestShowInTheFramesAndTheTaps)
{
    std::shared_ptr<ImageTextures> textures = std::make_shared<ImageTextures>();
    ASSERT_TRUE(textures->Make());
    PlayerBundle bundle;
    ASSERT_TRUE(BuildScriptedData(core::string(bundle.DataFolder().c_str()), ImageBuild(textures)));
    const std::string folder = bundle.DataFolder() + "/../captures";
    // The folder must not exist yet, since mkdir fails on an existing one and stops the test.
    ASSERT_EQ(0, mkdir(folder.c_str(), 0755));
    // The knob's centre and a point near its upper-right corner, outside
    // its disc, in screen pixels from the lower left.
    const int32_t knobX = HostWindow::kDefaultWidth / 2 - 300, knobY = HostWindow::kDefaultHeight / 2 - 150;
    // An offset of 72 stays within the knob's half side of 80, so the tap hits its rectangle. The
    // distance from the centre is about 102 pixels, beyond the disc's radius of 80, so the texel
    // there is clear.
    const std::string script =
        WriteInputFile(bundle.DataFolder() + "/../input.txt", (TouchAt(3, knobX + 72, knobY + 72) + TouchAt(6, knobX, knobY)).c_str());
    const ChildProcessResult run = bundle.Run(TARVO_PLAYER_TEST_BUILD, kImageRunFrames,
        { "-input-script", script, "-capture-frames", std::to_string(kImageCapturedFrame), "-capture-dir", folder });
    ASSERT_FALSE(run.timedOut);
    ASSERT_EQ(0, run.exitStatus) << run.output;
    const CapturedFrame frame = ReadCapturedFrame(CapturedFramePath(folder, kImageCapturedFrame));
    ASSERT_EQ(HostWindow::kDefaultWidth, frame.width) << run.output;

    LoggedQuad fill, outer, inner, raw;
    ASSERT_TRUE(FindLoggedQuad(run.output, "RadialFill", fill)) << run.output;
    ASSERT_TRUE(FindLoggedQuad(run.output, "OuterMask", outer));
    ASSERT_TRUE(FindLoggedQuad(run.output, "InnerMask", inner));
    ASSERT_TRUE(FindLoggedQuad(run.output, "RawPicture", raw));
    // A quarter of the 160 pixel side is 40, which puts the samples at the centres of the 80 pixel
    // quarters, far from any edge.
    const int32_t q = int32_t(kImageSide) / 4;
    EXPECT_TRUE(PixelIs(frame, fill.x0 + q, fill.y0 + q, kFillRed.r, kFillRed.g, kFillRed.b)) << "the lower-left quarter";
    for (const auto& [x, y] : { std::pair{ fill.x1 - q, fill.y0 + q }, std::pair{ fill.x0 + q, fill.y1 - q }, std::pair{ fill.x1 - q, fill.y1 - q } })
        EXPECT_TRUE(PixelIs(frame, x, y, kBackdropRed, kBackdropGreen, kBackdropBlue)) << "no other quarter: " << x << " " << y;

    // The masks overlap in the outer one's upper-right and the inner one's
    // lower-left quarter.
    EXPECT_TRUE(PixelIs(frame, (inner.x0 + outer.x1) / 2, (inner.y0 + outer.y1) / 2, kQuadGreen.r, kQuadGreen.g, kQuadGreen.b)) << "inside both masks";
    EXPECT_TRUE(PixelIs(frame, outer.x0 + q, outer.y0 + q, kBackdropRed, kBackdropGreen, kBackdropBlue)) << "inside the outer mask only";
    // Only half of q is added here. The sample lies at canvas x 0, still under the quad, which
    // ends at x 20; a full q would land on the quad's edge, where the backdrop could show without
    // any masking.
    EXPECT_TRUE(PixelIs(frame, outer.x1 + q / 2, inner.y0 + q, kBackdropRed, kBackdropGreen, kBackdropBlue)) << "inside the inner mask only";

    const int32_t rawY = (raw.y0 + raw.y1) / 2;
    // The 160 pixels show 32 texels, 5 pixels each. Staying 4 pixels inside the left edge passes
    // the centre of the first yellow texel, so linear filtering would not mix in the blue
    // neighbour.
    for (int32_t x : { raw.x0 + 4, (raw.x0 + raw.x1) / 2, raw.x1 - 4 })
        EXPECT_TRUE(PixelIs(frame, x, rawY, kRightYellow.r, kRightYellow.g, kRightYellow.b)) << "the texture's right half at " << x;

    // Clicks are logged in the frame of the lift, one after each touch. The whole list is
    // compared, so a tap that reached both the knob and the panel would fail as well.
    EXPECT_EQ((std::vector<std::string>{ "4 HitPanel", "7 Knob" }), LinesStartingWith(run.output, "uiclick "));
    EXPECT_TRUE(OnlyToleratedErrors(run.output));
    if (HasFailure())
        ADD_FAILURE() << run.output;
}
}
