/*
 * Adds the level's pause button, the panel it opens and the options page inside that panel.
 * AddGameLevelPauseMenu queues the objects on the level and wraps its fill; when the fill runs,
 * FillPauseMenu finds the behaviours by object name and class, dresses them and points the pause
 * and resume buttons at the panels. Options and Back open and close the page through stored
 * SetActive calls. The volume sliders work on the mixer the level's music plays into, so the fill
 * fails in a level without one. The results list is added last, under the page.
 */
#include "tools/DataBuilder/GameLevelPauseMenu.h"

#include <deque>
#include "Runtime/Audio/AudioSource.h"
#include "Runtime/Audio/mixer/AudioMixer.h"
#include "Runtime/Audio/mixer/AudioMixerGroup.h"
#include "Runtime/Mono/ScriptingWrappers.h"
#include "Runtime/Objects/GameObject/GameObject.h"
#include "Runtime/Objects/Types/ClassTable.h"
#include "Runtime/Rendering/Sprites/Sprite.h"
#include "Scripts/Engine/Events/SerializedListener.h"
#include "Scripts/Engine/IMGUI/Styles/GUIStyleEnums.h"
#include "Scripts/Engine/Audio/AudioMixer.h"
#include "Scripts/Game/FrontEnd/PauseButtons.h"
#include "Scripts/Game/FrontEnd/Settings/VolumeSettings.h"
#include "Scripts/UI/Controls/Button.h"
#include "Scripts/UI/Controls/Slider.h"
#include "Scripts/UI/Graphics/Image.h"
#include "Scripts/UI/Graphics/Text.h"
#include "tools/DataBuilder/FrontEndLayout.h"
#include "tools/DataBuilder/FrontEndSceneKit.h"
#include "tools/DataBuilder/FrontEndSliders.h"
#include "tools/DataBuilder/GameLevelAudioSources.h"
#include "tools/DataBuilder/GameLevelContents.h"
#include "tools/DataBuilder/GameLevelHudImages.h"
#include "tools/DataBuilder/GameLevelHudLabels.h"
#include "tools/DataBuilder/GameLevelPauseList.h"
#include "tools/DataBuilder/GameLevelScene.h"

// These arrays also serve as identities: StartsShown and FillButton compare a name's address, not
// its letters, so callers must pass these very arrays and not a copy of the text.
const char kGamePauseButtonName[] = "PauseButton";
const char kGamePausePanelName[] = "PausePanel";
const char kGamePauseResumeName[] = "PauseResume";
const char kGamePauseExitName[] = "PauseExit";
const char kGamePauseOptionsName[] = "PauseOptions";
const char kGamePauseOptionsPageName[] = "PauseOptionsPage";
const char kGamePauseBackName[] = "PauseBack";
const char kGamePauseMusicSliderName[] = "PauseMusicSlider";
const char kGamePauseEffectsSliderName[] = "PauseEffectsSlider";

namespace
{
namespace TE = TarvoEngine;

const char kPauseImageClass[] = "TarvoUI.Image";
const char kPauseButtonClass[] = "TarvoUI.Button";
const char kPauseTextClass[] = "TarvoUI.Text";
const char kSetActiveMethod[] = "SetActive";
constexpr int32_t kPauseLabelSize = 28;

// The panel and its page are centred on the screen; the buttons hang from
// the top centre of the panel (Back from the page's bottom centre).
const GameHudRect kPanelRects[] = {
    { kGamePauseButtonName, kGameHudCanvasName, kGamePauseButtonLayout.anchor, kGamePauseButtonLayout.position, kGamePauseButtonLayout.size },
    { kGamePausePanelName, kGameHudCanvasName, kGamePausePanelLayout.anchor, kGamePausePanelLayout.position, kGamePausePanelLayout.size },
    { kGamePauseResumeName, kGamePausePanelName, kGamePauseResumeLayout.anchor, kGamePauseResumeLayout.position, kGamePauseResumeLayout.size },
    { kGamePauseExitName, kGamePausePanelName, Vector2f(0.5f, 1.0f), Vector2f(0.0f, -124.0f), Vector2f(240.0f, 72.0f) },
    { kGamePauseOptionsName, kGamePausePanelName, Vector2f(0.5f, 1.0f), Vector2f(0.0f, -224.0f), Vector2f(240.0f, 72.0f) },
    { kGamePauseOptionsPageName, kGamePausePanelName, Vector2f(0.5f, 0.5f), Vector2f(0.0f, 0.0f), Vector2f(360.0f, 320.0f) },
    { kGamePauseBackName, kGamePauseOptionsPageName, Vector2f(0.5f, 0.0f), Vector2f(0.0f, 24.0f), Vector2f(240.0f, 72.0f) },
};

// Hidden until the pause button shows them.
bool StartsShown(const char* name) { return name != kGamePausePanelName && name != kGamePauseOptionsPageName; }

struct PauseLabel
{
    const char* name;
    // The parent object: a button for the first four labels, the options page for the two volume
    // rows.
    const char* button;
    const char* text;
};

const PauseLabel kPauseLabels[] = {
    { "PauseResumeLabel", kGamePauseResumeName, "Resume" },
    { "PauseExitLabel", kGamePauseExitName, "Exit" },
    { "PauseOptionsLabel", kGamePauseOptionsName, "Options" },
    { "PauseBackLabel", kGamePauseBackName, "Back" },
    { "PauseMusicLabel", kGamePauseOptionsPageName, "Music" },
    { "PauseEffectsLabel", kGamePauseOptionsPageName, "Effects" },
};

// The page's volume rows from its top: a label above each slider (-80 to
// 0 dB), both narrower than the column the page covers.
const GameHudRect kPauseLabelRects[] = {
    { "PauseMusicLabel", kGamePauseOptionsPageName, Vector2f(0.5f, 1.0f), Vector2f(0.0f, -20.0f), Vector2f(200.0f, 36.0f) },
    { "PauseEffectsLabel", kGamePauseOptionsPageName, Vector2f(0.5f, 1.0f), Vector2f(0.0f, -110.0f), Vector2f(200.0f, 36.0f) },
};
// Each row takes 90 units: the music label at -20 is 36 tall and ends at -56, its slider runs from
// -60 to -88, and the effects pair repeats this from -110. The last slider ends at -178; Back, 72
// tall and 24 above the bottom of the 320 page, begins at -224, so 46 units stay free between
// them.
const GameHudRect kPauseSliders[] = {
    { kGamePauseMusicSliderName, kGamePauseOptionsPageName, Vector2f(0.5f, 1.0f), Vector2f(0.0f, -60.0f), Vector2f(200.0f, 28.0f) },
    { kGamePauseEffectsSliderName, kGamePauseOptionsPageName, Vector2f(0.5f, 1.0f), Vector2f(0.0f, -150.0f), Vector2f(200.0f, 28.0f) },
};

// The made names of the sliders' parts.
const char* KeepPauseName(const core::string& name)
{
    // The pointer returned must stay valid after the call. A deque leaves its elements in place as
    // it grows at the end, where a vector could move them and leave earlier pointers dangling. A
    // name passed twice is stored twice.
    static std::deque<core::string> s_Names;
    s_Names.push_back(name);
    return s_Names.back().c_str();
}

// The level's mixer: the one its music plays into.
AudioMixer* LevelMixerOf(const ScriptedLevelContents& contents)
{
    // Each step may come up empty (no music object, no source, no group), and null then falls
    // through to the end. The source's output group must be set before this runs.
    GameObject* music = contents.FindGameObject(kGameMusicName);
    AudioSource* source = music != nullptr ? static_cast<AudioSource*>(music->FindComponentOfType(&TypeRecords::AudioSource)) : nullptr;
    AudioMixerGroup* group = source != nullptr ? static_cast<AudioMixerGroup*>(source->OutputAudioMixerGroup) : nullptr;
    return group != nullptr ? static_cast<AudioMixer*>(group->m_AudioMixer) : nullptr;
}

// The page's sliders set and store the volumes through its settings, and
// show the stored ones when it first opens.
bool FillPauseVolumes(const ScriptedLevelContents& contents, const Ref<TE::Sprite>& panel)
{
    Ref<TarvoGame::VolumeSettings> settings = BehaviourOf<TarvoGame::VolumeSettings>(contents, kGamePauseOptionsPageName, "TarvoGame.VolumeSettings");
    Ref<TarvoGame::VolumeSliders> sliders = BehaviourOf<TarvoGame::VolumeSliders>(contents, kGamePauseOptionsPageName, "TarvoGame.VolumeSliders");
    AudioMixer* mixer = LevelMixerOf(contents);
    if (settings == nullptr || sliders == nullptr || mixer == nullptr)
        return false;
    settings->mixer = ScriptOf<TE::Audio::AudioMixer>(Scripting::GetScriptingWrapper(mixer));
    for (const GameHudRect& placed : kPauseSliders)
        if (!FillFrontEndSlider(contents, placed.name, -80.0f, 0.0f, panel, panel, panel))
            return false;
    // Music is first and effects second, both here and in the calls below. Swapping one pair alone
    // would have a slider show one volume and change the other.
    sliders->firstSlider = BehaviourOf<TarvoUI::Slider>(contents, kGamePauseMusicSliderName, "TarvoUI.Slider");
    sliders->secondSlider = BehaviourOf<TarvoUI::Slider>(contents, kGamePauseEffectsSliderName, "TarvoUI.Slider");
    AddFrontEndStoredCall(*sliders->firstSlider->m_OnValueChanged, settings, "SetFirstVolume", int32_t(TE::Events::ListenerArgumentMode::EventDefined));
    AddFrontEndStoredCall(*sliders->secondSlider->m_OnValueChanged, settings, "SetSecondVolume", int32_t(TE::Events::ListenerArgumentMode::EventDefined));
    return true;
}

// A name here must also stand in kPanelRects, as that is what gives its object the Image
// FillButton asks for.
const char* const kPauseButtons[] = { kGamePauseButtonName, kGamePauseResumeName, kGamePauseExitName, kGamePauseOptionsName, kGamePauseBackName };

// A stored call of the page object's SetActive with the bound flag.
void AddSetActiveCall(const Ref<TarvoUI::Button>& button, const Ref<TE::GameObject>& page, bool active)
{
    AddFrontEndStoredCall(*button->m_OnClick, page, kSetActiveMethod, int32_t(TE::Events::ListenerArgumentMode::Bool), active ? 1 : 0);
}

// A sliced panel tinted by the state, the column's buttons navigating up
// and down only.
bool FillButton(const ScriptedLevelContents& contents, const char* name, const Ref<TE::Sprite>& panel)
{
    Ref<TarvoUI::Image> image = BehaviourOf<TarvoUI::Image>(contents, name, kPauseImageClass);
    Ref<TarvoUI::Button> button = BehaviourOf<TarvoUI::Button>(contents, name, kPauseButtonClass);
    if (image == nullptr || button == nullptr)
        return false;
    image->m_Sprite = panel;
    image->m_Type = TarvoUI::ImageType::Sliced;
    button->m_TargetGraphic = image;
    button->m_Colors.m_HighlightedColor = TE::Color(kGamePauseHighlight[0], kGamePauseHighlight[1], kGamePauseHighlight[2], kGamePauseHighlight[3]);
    const bool inColumn = name == kGamePauseResumeName || name == kGamePauseExitName || name == kGamePauseOptionsName;
    // The pause button and Back stand outside the column and keep the default mode.
    if (inColumn)
        button->m_Navigation.m_Mode = TarvoUI::NavigationMode::Vertical;
    return true;
}

bool FillPauseMenu(const ScriptedLevelContents& contents, Sprite* panelSprite, int32_t builtinFont)
{
    const Ref<TE::Sprite> panel = ScriptOf<TE::Sprite>(Scripting::GetScriptingWrapper(panelSprite));
    Ref<TarvoUI::Image> backdrop = BehaviourOf<TarvoUI::Image>(contents, kGamePausePanelName, kPauseImageClass);
    Ref<TarvoUI::Image> page = BehaviourOf<TarvoUI::Image>(contents, kGamePauseOptionsPageName, kPauseImageClass);
    Ref<TarvoGame::PauseButton> pause = BehaviourOf<TarvoGame::PauseButton>(contents, kGamePauseButtonName, "TarvoGame.PauseButton");
    Ref<TarvoGame::ResumeButton> resume = BehaviourOf<TarvoGame::ResumeButton>(contents, kGamePauseResumeName, "TarvoGame.ResumeButton");
    Ref<TarvoUI::Button> options = BehaviourOf<TarvoUI::Button>(contents, kGamePauseOptionsName, kPauseButtonClass);
    Ref<TarvoUI::Button> back = BehaviourOf<TarvoUI::Button>(contents, kGamePauseBackName, kPauseButtonClass);
    if (backdrop == nullptr || page == nullptr || pause == nullptr || resume == nullptr || options == nullptr || back == nullptr)
        return false;
    // The loop copies the references, not the images, so the writes reach the panel and the page
    // themselves.
    for (Ref<TarvoUI::Image> sheet : { backdrop, page })
    {
        sheet->m_Sprite = panel;
        sheet->m_Type = TarvoUI::ImageType::Sliced;
    }
    for (const char* name : kPauseButtons)
        if (!FillButton(contents, name, panel))
            return false;
    const Ref<TE::Font> font = GameHudFont(builtinFont);
    for (const PauseLabel& label : kPauseLabels)
        if (!FillGamePauseText(contents, label.name, label.text, font, kPauseLabelSize, int32_t(TE::TextAnchor::MiddleCenter)))
            return false;
    pause->pausePanel = GameObjectOf(contents, kGamePausePanelName);
    pause->firstControl = GameObjectOf(contents, kGamePauseResumeName);
    resume->pauseButton = GameObjectOf(contents, kGamePauseButtonName);
    resume->pausePanel = pause->pausePanel;
    // The page is a child of the panel but has an active flag of its own, and Resume is given both
    // objects.
    resume->secondPanel = GameObjectOf(contents, kGamePauseOptionsPageName);
    // Options shows the page and Back hides it; neither call touches the panel, so Back returns to
    // the panel's buttons.
    AddSetActiveCall(options, resume->secondPanel, true);
    AddSetActiveCall(back, resume->secondPanel, false);
    return pause->pausePanel != nullptr && pause->firstControl != nullptr && resume->pauseButton != nullptr && resume->secondPanel != nullptr &&
        FillPauseVolumes(contents, panel);
}
}

// Serves the labels here and the lines of the pause list, each with its own size and alignment.
// The content is read as UTF-8; false means the object has no Text.
bool FillGamePauseText(const ScriptedLevelContents& contents, const char* name, const char* content, const Ref<TarvoEngine::Font>& font, int32_t size,
    int32_t alignment)
{
    Ref<TarvoUI::Text> text = BehaviourOf<TarvoUI::Text>(contents, name, kPauseTextClass);
    if (text == nullptr)
        return false;
    text->m_Text = String::NewFromUTF8(content);
    text->m_FontData->m_Font = font;
    text->m_FontData->m_FontSize = size;
    text->m_FontData->m_Alignment = alignment;
    // A Text that took the pointer would lie in front of its button or, in the list, of the
    // viewport; with this off, clicks and drags reach the graphic beneath.
    text->m_RaycastTarget = false;
    return true;
}

void AddGameLevelPauseMenu(ScriptedLevel& level, int32_t builtinFont, Sprite* panelSprite)
{
    for (const GameHudRect& placed : kPanelRects)
    {
        // The panel and the page start inactive, so the objects beneath them stay unseen though
        // their own flags are on.
        level.objects.push_back({ placed.name, placed.parent, StartsShown(placed.name), Vector3f(0.0f, 0.0f, 0.0f), true, kGameUILayer });
        level.components.push_back({ placed.name, &TypeRecords::CanvasRenderer, PlaceGameHudRect(placed) });
        level.behaviours.push_back({ placed.name, kPauseImageClass, true });
    }
    for (const char* name : kPauseButtons)
        level.behaviours.push_back({ name, kPauseButtonClass, true });
    level.behaviours.push_back({ kGamePauseButtonName, "TarvoGame.PauseButton", true });
    level.behaviours.push_back({ kGamePauseResumeName, "TarvoGame.ResumeButton", true });
    // The exit button needs no links: the fill gives it only the buttons' common look and its
    // label.
    level.behaviours.push_back({ kGamePauseExitName, "TarvoGame.LevelExitButton", true });
    // The names of a slider's parts are made up while it is added, and KeepPauseName holds them
    // for as long as the program runs.
    for (const GameHudRect& placed : kPauseSliders)
        AddFrontEndSlider(level, placed, &KeepPauseName);
    for (const char* className : { "TarvoGame.VolumeSettings", "TarvoGame.VolumeSliders" })
        level.behaviours.push_back({ kGamePauseOptionsPageName, className, true });
    for (const PauseLabel& label : kPauseLabels)
    {
        // A button's label is centred on it at 240 by 72, the size of Exit, Options and Back, so
        // the centred text lands in the middle of the button.
        GameHudRect placed = { label.name, label.button, Vector2f(0.5f, 0.5f), Vector2f(0.0f, 0.0f), Vector2f(240.0f, 72.0f) };
        for (const GameHudRect& row : kPauseLabelRects)
            if (row.name == label.name)
                placed = row;
        level.objects.push_back({ label.name, label.button, true, Vector3f(0.0f, 0.0f, 0.0f), true, kGameUILayer });
        level.components.push_back({ label.name, &TypeRecords::CanvasRenderer, PlaceGameHudRect(placed) });
        level.behaviours.push_back({ label.name, kPauseTextClass, true });
    }
    // The earlier fill is copied before it is replaced and runs first, so what it sets up is ready
    // for the menu; if it fails, the menu is left unfilled. The sprite must live until the fill
    // has run.
    std::function<bool(const ScriptedLevelContents&)> previous = level.fill;
    level.fill = [previous, builtinFont, panelSprite](const ScriptedLevelContents& contents) {
        return (!previous || previous(contents)) && FillPauseMenu(contents, panelSprite, builtinFont);
    };
    // Comes last for two reasons: its parent, the options page, is already queued, and its fill
    // wraps the menu's, so at run time the order is the earlier fills, the menu, then the list.
    AddGameLevelPauseList(level, builtinFont, panelSprite);
}
