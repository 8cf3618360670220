/*
 * Builds the lifetime statistics screen: a canvas of captioned figures, a character status panel
 * on a second canvas, and three ways back to the menu. Two tables drive it, each row pairing a
 * label's object name with the behaviour field that shows it; GameStatisticsScene lists a label
 * per row and FillStatisticsScene later stores that label's text in the field. The back arrow lies
 * outside the UI canvases, as a legacy GUI texture drawn by the camera, and works by sending a
 * message to the UI back button.
 */
#include <cmath>
#include <memory>
#include <vector>
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Strings/StringUtilities.h"
#include "Runtime/Graphics/Texture2D/Texture2D.h"
#include "Runtime/Objects/GameObject/GameObject.h"
#include "Runtime/Objects/Transform/Transform.h"
#include "Runtime/Objects/Types/ClassTable.h"
#include "Runtime/Rendering/LegacyGUI/GUITexture.h"
#include "Scripts/Game/Effects/Scene/DisplayScripts.h"
#include "Scripts/Game/FrontEnd/Menus/TextureButtons.h"
#include "Scripts/Game/FrontEnd/Statistics/CharacterStatusPanel.h"
#include "Scripts/Game/FrontEnd/Statistics/StatisticsScreen.h"
#include "Scripts/Game/FrontEnd/Utilities/UtilityComponents.h"
#include "Scripts/Game/GameTexts.h"
#include "Scripts/UI/Graphics/Image.h"
#include "tools/DataBuilder/DemoSceneParts.h"
#include "tools/DataBuilder/FrontEndRoster.h"
#include "tools/DataBuilder/FrontEndScenes.h"
#include "tools/DataBuilder/GameLevelContents.h"
#include "tools/DataBuilder/GameLevelScene.h"
#include "tools/DataBuilder/GameLevelVisuals.h"

const char kGameStatisticsBackName[] = "StatisticsBack";

namespace
{
namespace TG = TarvoGame;

// Each canvas name is used both when the scene is listed and as the parent of the labels placed on
// it. The status canvas also carries the panel behaviour itself, so the fill looks the panel up
// under this name.
const char kStatisticsCanvasName[] = "StatisticsCanvas";
const char kStatusCanvasName[] = "StatusCanvas";
const char kStatisticsCameraName[] = "StatisticsCamera";
// The menu's scene button, on a UI button; the legacy arrow sends it the
// load message too.
const char kStatisticsBackButtonName[] = "StatisticsBackButton";
const Vector2f kStatisticsTopLeft(0.0f, 1.0f);
const Vector2f kStatisticsBottomLeft(0.0f, 0.0f);
// The message the back arrow sends its own object's scene button.
const char kStatisticsBackMessage[] = "Load";
const char kLifetimeKillsCounterName[] = "LifetimeKillsCounter";
const char kLifetimeFreedCounterName[] = "LifetimeFreedCounter";

// The ten figures in the screen's field order, each beside its caption.
const struct
{
    const char* name;
    const char* caption;
    // A pointer to member, so one loop can assign fields that have different names.
    Ref<TarvoUI::Text> TG::StatisticsScreen::*field;
} kStatisticsFigures[] = {
    { "StatTotalKills", "Enemies killed", &TG::StatisticsScreen::totalKillsText },
    { "StatRestKills", "By you", &TG::StatisticsScreen::restKillsText },
    { "StatRestPercent", "Your share", &TG::StatisticsScreen::restPercentText },
    { "StatSidekickKills", "By sidekicks", &TG::StatisticsScreen::sidekickKillsText },
    { "StatSidekickPercent", "Their share", &TG::StatisticsScreen::sidekickPercentText },
    { "StatDeaths", "Deaths", &TG::StatisticsScreen::deathsText },
    { "StatCause", "Most often", &TG::StatisticsScreen::causeText },
    { "StatFreed", "Prisoners freed", &TG::StatisticsScreen::freedText },
    { "StatLost", "Sidekicks lost", &TG::StatisticsScreen::lostText },
    { "StatSurvival", "Survival", &TG::StatisticsScreen::survivalText },
};

// The status panel's texts in a row along the bottom of its own canvas.
const struct
{
    const char* name;
    Ref<TarvoUI::Text> TG::CharacterStatusPanel::*field;
} kStatusPanelTexts[] = {
    { "StatusName", &TG::CharacterStatusPanel::nameText },
    { "StatusGrade", &TG::CharacterStatusPanel::gradeNameText },
    { "StatusXp", &TG::CharacterStatusPanel::xpText },
    { "StatusPoints", &TG::CharacterStatusPanel::pointsText },
    { "StatusKills", &TG::CharacterStatusPanel::killsText },
    { "StatusPlayerKills", &TG::CharacterStatusPanel::playerKillsText },
    { "StatusPlayerPercent", &TG::CharacterStatusPanel::playerKillsPercentText },
    { "StatusOtherKills", &TG::CharacterStatusPanel::otherKillsText },
    { "StatusOtherPercent", &TG::CharacterStatusPanel::otherKillsPercentText },
    { "StatusFreed", &TG::CharacterStatusPanel::freedText },
    { "StatusLost", &TG::CharacterStatusPanel::lostText },
    { "StatusSurvival", &TG::CharacterStatusPanel::survivalText },
};

// Looks up the behaviours before writing to them, and returns false as soon as one of these or a
// table's text is missing. It expects the caller to hold a ScriptFrameScope, as the scene's fill
// does.
bool FillStatisticsScene(const ScriptedLevelContents& contents)
{
    Ref<TG::StatisticsScreen> screen = BehaviourOf<TG::StatisticsScreen>(contents, "StatisticsScreen", "TarvoGame.StatisticsScreen");
    Ref<TG::CharacterStatusPanel> panel = BehaviourOf<TG::CharacterStatusPanel>(contents, kStatusCanvasName, "TarvoGame.CharacterStatusPanel");
    Ref<TG::TextureButton> back = BehaviourOf<TG::TextureButton>(contents, kGameStatisticsBackName, "TarvoGame.TextureButton");
    Ref<TG::ClickToLoadScene> anywhere = BehaviourOf<TG::ClickToLoadScene>(contents, "StatisticsScreen", "TarvoGame.ClickToLoadScene");
    if (screen == nullptr || panel == nullptr || back == nullptr || anywhere == nullptr)
        return false;
    anywhere->sceneName = String::NewFromUTF8(GameTexts::kMenuSceneName);
    // The text is stored and tested in one expression. The ->* operator needs a plain pointer on
    // its left, so operator->() is called by name to get one from the Ref; the same form serves
    // the panel's table below.
    for (const auto& figure : kStatisticsFigures)
        if ((screen.operator->()->*figure.field = FrontEndTextOf(contents, figure.name)) == nullptr)
            return false;
    for (const auto& text : kStatusPanelTexts)
        if ((panel.operator->()->*text.field = FrontEndTextOf(contents, text.name)) == nullptr)
            return false;
    panel->portraitTarget = BehaviourOf<TarvoUI::Image>(contents, "StatusPortrait", "TarvoUI.Image");
    panel->badgeTarget = BehaviourOf<TarvoUI::Image>(contents, "StatusBadge", "TarvoUI.Image");
    panel->xpBar = BehaviourOf<TarvoUI::Image>(contents, "StatusXpBar", "TarvoUI.Image");
    panel->pointsBadge = GameObjectOf(contents, "StatusPointsBadge");
    Ref<TG::PrefsCounterText> counters = BehaviourOf<TG::PrefsCounterText>(contents, "StatisticsScreen", "TarvoGame.PrefsCounterText");
    // The null test on the behaviour comes first, so the assignments after it do not run on a null
    // reference.
    if (counters == nullptr || (counters->textA = FrontEndTextOf(contents, kLifetimeKillsCounterName)) == nullptr ||
        (counters->textB = FrontEndTextOf(contents, kLifetimeFreedCounterName)) == nullptr)
        return false;
    back->message = String::NewFromUTF8(kStatisticsBackMessage);
    // The receiver is the object of the UI back button, not the arrow's own, because the
    // scene-loading behaviour sits there. That behaviour gets its target scene in the return
    // below, and the arrow relies on it as well.
    back->receiver = GameObjectOf(contents, kStatisticsBackButtonName);
    // The camera is tagged here rather than when it is listed. The tag is part of the result, so a
    // missing camera or tag fails the fill.
    return FillSceneLoad(contents, kStatisticsBackButtonName, GameTexts::kMenuSceneName) && SetGameTag(contents, kStatisticsCameraName, GameTexts::kMainCameraTag);
}

// The same size is written out again as 96 x 64 in the pixel inset of AddStatisticsBackArrow. Both
// must change together for one texel to stay on one pixel.
constexpr int32_t kBackArrowWidth = 96;
constexpr int32_t kBackArrowHeight = 64;
const ColorRGBA32 kBackArrowColour(220, 228, 240, 255);

// A left-pointing arrow on a transparent ground, one texel per pixel of
// its inset: a head over the left 40 texels, a shaft 20 texels thick.
std::vector<ColorRGBA32> DrawBackArrow()
{
    // Starts fully transparent, so the loop writes just the arrow's own texels. It leaves out the
    // last 4 columns, which keeps a clear margin on the right.
    std::vector<ColorRGBA32> pixels(size_t(kBackArrowWidth) * size_t(kBackArrowHeight), ColorRGBA32(0, 0, 0, 0));
    constexpr float middle = 0.5f * float(kBackArrowHeight);
    constexpr int32_t headWidth = 40;
    for (int32_t y = 0; y < kBackArrowHeight; ++y)
        for (int32_t x = 0; x < kBackArrowWidth - 4; ++x)
        {
            // Distance of the texel's centre from the horizontal middle line at 32. It is the same
            // above and below that line, so the arrow looks alike whichever way the rows run.
            const float offset = std::fabs(float(y) + 0.5f - middle);
            // In the head the allowed distance grows with x. At x = 1 it is 32 * 1.5 / 40 = 1.2,
            // which admits the two middle rows at 0.5; at x = 39 it is 31.6, which admits all 64
            // rows, the outermost being at 31.5. Column 0 allows 0.4 and stays empty. In the shaft
            // a limit of 10 admits ten rows on either side.
            const bool inside = x < headWidth ? offset <= middle * (float(x) + 0.5f) / float(headWidth) : offset <= 10.0f;
            if (inside)
                pixels[size_t(y) * size_t(kBackArrowWidth) + size_t(x)] = kBackArrowColour;
        }
    return pixels;
}

// The back arrow: a legacy texture in the screen's upper-left corner (the
// status panel runs along the bottom), drawn by the camera's GUI layer. A
// GUI texture's place is its position in the viewport and its size its
// scale of the viewport, plus the pixel inset: at scale 0 the inset alone
// sizes it, 96 x 64 pixels 16 in from the corner. A GUI texture draws its
// whole texture, so the arrow is a texture of its own, not the kit's sheet.
void AddStatisticsBackArrow(ScriptedLevel& scene)
{
    // Shared so that the component callback below can hold it too. The callback does not use it by
    // name, but capturing it keeps the holder the texture was made with alive until the callback
    // itself is gone.
    std::shared_ptr<SampleObjects> objects = std::make_shared<SampleObjects>();
    Texture2D* arrow = MakeVisualTexture(*objects, "StatisticsBackArrow", kBackArrowWidth, kBackArrowHeight, DrawBackArrow());
    // A failure here is logged but does not stop the listing; the null pointer makes the callback
    // below return false, so the build still learns of it.
    if (arrow == nullptr)
        ErrorString("Sample data: the statistics screen's back arrow could not be made.");
    else
        scene.assets.push_back(arrow);
    // This is the scene's camera, listed here because the arrow needs a GUI layer on it. The scene
    // function lists no other, and the fill tags this one, so the call must remain even if the
    // arrow is removed.
    AddClearingCamera(scene, kStatisticsCameraName);
    scene.components.push_back({ kStatisticsCameraName, &TypeRecords::GUILayer, nullptr });
    scene.objects.push_back({ kGameStatisticsBackName, nullptr, true, Vector3f(0.0f, 1.0f, 0.0f) });
    scene.components.push_back({ kGameStatisticsBackName, &TypeRecords::GUITexture, [objects, arrow](Object& component) {
                                    GUITexture& texture = static_cast<GUITexture&>(component);
                                    Transform* transform = texture.GetGameObject() != nullptr ? texture.GetGameObject()->FindTransform() : nullptr;
                                    if (transform == nullptr || arrow == nullptr)
                                        return false;
                                    // Zero width and height leave the size to the pixel inset; any
                                    // other scale would add a share of the viewport to it.
                                    transform->SetLocalScale(Vector3f(0.0f, 0.0f, 1.0f));
                                    texture.SetTexture(arrow);
                                    // Measured from the viewport's top-left corner with y upwards:
                                    // the lower edge is 80 pixels below the top and the height is
                                    // 64, so the upper edge is 16 below it.
                                    texture.SetPixelInset(Rectf(16.0f, -80.0f, 96.0f, 64.0f));
                                    return true;
                                } });
    scene.behaviours.push_back({ kGameStatisticsBackName, "TarvoGame.TextureButton", true });
}
}

ScriptedLevel GameStatisticsScene()
{
    ScriptedLevel scene;
    AddGameEventSystem(scene);
    FrontEndSceneKit kit(scene, kStatisticsCanvasName);
    kit.Label({ "StatisticsTitle", kStatisticsCanvasName, Vector2f(0.5f, 1.0f), Vector2f(0.0f, -24.0f), Vector2f(640.0f, 64.0f) }, 40, "Statistics");
    // A plain object outside the canvas that carries the three behaviours. The labels they write
    // to are joined to them by the fill, not by parentage.
    scene.objects.push_back({ "StatisticsScreen", nullptr, true, Vector3f(0.0f, 0.0f, 0.0f) });
    // A tap anywhere leaves for the menu too; the two lifetime counters
    // stand in the upper right.
    for (const char* className : { "TarvoGame.StatisticsScreen", "TarvoGame.ClickToLoadScene", "TarvoGame.PrefsCounterText" })
        scene.behaviours.push_back({ "StatisticsScreen", className, true });
    // The counters begin with "0" and are connected to textA and textB of the counter behaviour in
    // the fill.
    kit.Label({ kLifetimeKillsCounterName, kStatisticsCanvasName, Vector2f(1.0f, 1.0f), Vector2f(-24.0f, -110.0f), Vector2f(200.0f, 36.0f) }, 22, "0");
    kit.Label({ kLifetimeFreedCounterName, kStatisticsCanvasName, Vector2f(1.0f, 1.0f), Vector2f(-24.0f, -150.0f), Vector2f(200.0f, 36.0f) }, 22, "0");
    float y = -110.0f;
    for (const auto& figure : kStatisticsFigures)
    {
        // The caption's name is put together here, so kit.Name has to keep it: the place holds a
        // bare pointer and the temporary string ends with this statement. The figure's own name is
        // a literal and needs no keeping.
        kit.Label({ kit.Name(core::string(figure.name) + "Caption"), kStatisticsCanvasName, kStatisticsTopLeft, Vector2f(200.0f, y), Vector2f(320.0f, 36.0f) }, 22, figure.caption);
        kit.Label({ figure.name, kStatisticsCanvasName, kStatisticsTopLeft, Vector2f(560.0f, y), Vector2f(320.0f, 36.0f) }, 22, "-");
        // Rows are 36 high and 40 apart. The ten run from y = -110 down to -470, the last one
        // ending at -506.
        y -= 40.0f;
    }
    // The status panel keeps a canvas of its own: it outlives the scene.
    FrontEndSceneKit& status = kit;
    // The name status refers to the same kit, not a copy, because a copy cannot be used to add
    // elements. One Finish then covers both canvases.
    status.AddCanvas(kStatusCanvasName);
    scene.behaviours.push_back({ kStatusCanvasName, "TarvoGame.CharacterStatusPanel", true });
    status.Image({ "StatusPortrait", kStatusCanvasName, kStatisticsBottomLeft, Vector2f(8.0f, 8.0f), Vector2f(48.0f, 48.0f) }, kFrontPortrait0);
    status.Image({ "StatusBadge", kStatusCanvasName, kStatisticsBottomLeft, Vector2f(60.0f, 8.0f), Vector2f(24.0f, 24.0f) }, kFrontBadge0);
    status.Image({ "StatusXpBar", kStatusCanvasName, kStatisticsBottomLeft, Vector2f(60.0f, 40.0f), Vector2f(120.0f, 8.0f) }, kFrontButtonHighlighted);
    // Inactive at the start, and handed to the panel as its pointsBadge in the fill.
    status.Image({ "StatusPointsBadge", kStatusCanvasName, kStatisticsBottomLeft, Vector2f(88.0f, 8.0f), Vector2f(24.0f, 24.0f) }, kFrontLevelPip, false);
    float x = 190.0f;
    for (const auto& text : kStatusPanelTexts)
    {
        status.Label({ text.name, kStatusCanvasName, kStatisticsBottomLeft, Vector2f(x, 8.0f), Vector2f(76.0f, 24.0f) }, 14, "");
        // Each text is 76 wide with a gap of 2. The twelve begin at x = 190, clear of the XP bar
        // that ends at 180, and the last runs from 1048 to 1124.
        x += 78.0f;
    }
    kit.Button({ kStatisticsBackButtonName, kStatisticsCanvasName, Vector2f(1.0f, 0.0f), Vector2f(-40.0f, 40.0f), Vector2f(200.0f, 64.0f) }, "Back");
    scene.behaviours.push_back({ kStatisticsBackButtonName, "TarvoGame.LoadSceneButton", true });
    // Also adds the camera, and has to precede the return of the scene, since the fill looks up
    // both the arrow and the camera by name.
    AddStatisticsBackArrow(scene);
    // The copy of the kit is not used in the body, but it shares and so keeps the kit's state for
    // as long as this fill exists. The frame scope covers the lookups made in FillStatisticsScene.
    scene.fill = [kit](const ScriptedLevelContents& contents) {
        ScriptFrameScope frame;
        return FillStatisticsScene(contents);
    };
    // Follows the assignment of scene.fill, since the kit's fill goes in ahead of it and sets up
    // the labels and images before the lookups run.
    kit.Finish();
    return scene;
}
