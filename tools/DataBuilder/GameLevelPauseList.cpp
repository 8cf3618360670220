/*
 * Builds the pause menu's scrolling list of results in two phases. AddGameLevelPauseList queues
 * objects, components and behaviours on the level as descriptions and wraps the level's fill. When
 * that fill runs, FillPauseList finds the behaviours by object name and class and joins them into
 * a working scroll view. The names are what tie the phases together, so both must use the same
 * ones, and a missing piece makes the fill return false.
 */
#include "tools/DataBuilder/GameLevelPauseList.h"

#include <string>
#include <vector>
#include "Runtime/Mono/ScriptingWrappers.h"
#include "Runtime/Objects/GameObject/GameObject.h"
#include "Runtime/Objects/Transform/RectTransform.h"
#include "Runtime/Objects/Types/ClassTable.h"
#include "Runtime/Rendering/Sprites/Sprite.h"
#include "Scripts/Engine/Events/SerializedListener.h"
#include "Scripts/Engine/IMGUI/Styles/GUIStyleEnums.h"
#include "Scripts/Game/FrontEnd/Utilities/UtilityComponents.h"
#include "Scripts/UI/Controls/ScrollRect.h"
#include "Scripts/UI/Controls/Scrollbar.h"
#include "Scripts/UI/Graphics/Image.h"
#include "Scripts/UI/Layout/LinearLayoutGroup.h"
#include "Scripts/UI/Layout/SizeFitters.h"
#include "tools/DataBuilder/FrontEndSceneKit.h"
#include "tools/DataBuilder/GameLevelContents.h"
#include "tools/DataBuilder/GameLevelHudImages.h"
#include "tools/DataBuilder/GameLevelHudLabels.h"
#include "tools/DataBuilder/GameLevelPauseMenu.h"
#include "tools/DataBuilder/GameLevelScene.h"

const char kGamePauseListName[] = "PauseList";
const char kGamePauseListViewportName[] = "PauseListViewport";
const char kGamePauseListContentName[] = "PauseListContent";
const char kGamePauseListScrollbarName[] = "PauseListScrollbar";
const char* const kGamePauseListLines[] = { "Enemies defeated", "Armed enemies", "Unarmed enemies", "Prisoners freed", "Sidekicks lost", "Shots fired",
    "Accuracy", "Power-ups taken", "Health picked up", "Items dropped", "Alarms raised", "Skill points", "Experience", "Deaths", "Time in level", "Best time" };
// Taken from the array, so a new string above gets its object, its Text and its filling without
// another edit: the loops over the lines run to this count, now 16.
const int32_t kGamePauseListLineCount = int32_t(sizeof(kGamePauseListLines) / sizeof(kGamePauseListLines[0]));

namespace
{
namespace TE = TarvoEngine;

const char kListImageClass[] = "TarvoUI.Image";
const char kListTextClass[] = "TarvoUI.Text";
const char kListScrollClass[] = "TarvoUI.ScrollRect";
const char kListScrollbarClass[] = "TarvoUI.Scrollbar";
const char kListSlidingAreaName[] = "PauseListSlidingArea";
const char kListHandleName[] = "PauseListHandle";
constexpr int32_t kListLineSize = 24;
// The gaps add up: 16 lines have 15 of them, 90 units, and at 24 a line the content comes to 474,
// well past the list's height of 200, so the bar is needed.
constexpr float kListLineSpacing = 6.0f;
constexpr float kListBarWidth = 16.0f;
// With the bar shown the viewport gives up 16 + 2 = 18 units, leaving 252 of the list's 270.
constexpr float kListBarSpacing = 2.0f;
// Beside the page, left of it: the page itself holds the volume rows and
// Back.
const GameHudRect kListRect = { kGamePauseListName, kGamePauseOptionsPageName, Vector2f(0.0f, 1.0f), Vector2f(-280.0f, -16.0f), Vector2f(270.0f, 200.0f) };

// Unlike kListRect with its one anchor, these rectangles can stretch: along an axis the size is
// the anchors' span of the parent plus sizeDelta. The bar's x anchors are both 1, so its width is
// 0 + 16; its y anchors are 0 and 1, so it is as tall as the list.
struct ListPlace
{
    const char* name;
    const char* parent;
    Vector2f anchorMin, anchorMax, pivot, sizeDelta;
};

// Each row's parent comes earlier, in this table or as the list itself. The content hangs from the
// viewport's top edge with its pivot at its own top, so it grows downwards; its height is 0 until
// the fitter sets it.
const ListPlace kListPlaces[] = {
    { kGamePauseListViewportName, kGamePauseListName, Vector2f(0.0f, 0.0f), Vector2f(1.0f, 1.0f), Vector2f(0.0f, 1.0f), Vector2f(0.0f, 0.0f) },
    { kGamePauseListContentName, kGamePauseListViewportName, Vector2f(0.0f, 1.0f), Vector2f(1.0f, 1.0f), Vector2f(0.5f, 1.0f), Vector2f(0.0f, 0.0f) },
    { kGamePauseListScrollbarName, kGamePauseListName, Vector2f(1.0f, 0.0f), Vector2f(1.0f, 1.0f), Vector2f(1.0f, 1.0f), Vector2f(kListBarWidth, 0.0f) },
    { kListSlidingAreaName, kGamePauseListScrollbarName, Vector2f(0.0f, 0.0f), Vector2f(1.0f, 1.0f), Vector2f(0.5f, 0.5f), Vector2f(0.0f, 0.0f) },
    { kListHandleName, kListSlidingAreaName, Vector2f(0.0f, 0.0f), Vector2f(1.0f, 1.0f), Vector2f(0.5f, 0.5f), Vector2f(0.0f, 0.0f) },
};

std::function<bool(Object&)> PlaceListRect(const ListPlace& placed)
{
    return [placed](Object& component) {
        // The component handed in is the CanvasRenderer; the rectangle is looked up on the same
        // object, and without one the placement reports failure.
        GameObject* object = static_cast<Tarvo::Component&>(component).GetGameObject();
        RectTransform* rect = object != nullptr ? static_cast<RectTransform*>(object->FindComponentOfType(&TypeRecords::RectTransform)) : nullptr;
        if (rect == nullptr)
            return false;
        rect->SetAnchorMin(placed.anchorMin);
        rect->SetAnchorMax(placed.anchorMax);
        rect->SetPivot(placed.pivot);
        rect->SetAnchoredPosition(Vector2f(0.0f, 0.0f));
        rect->SetSizeDelta(placed.sizeDelta);
        return true;
    };
}

// The placer may be null: the lines pass none, as the content's layout group positions them.
void AddListObject(ScriptedLevel& level, const char* name, const char* parent, std::function<bool(Object&)> place)
{
    level.objects.push_back({ name, parent, true, Vector3f(0.0f, 0.0f, 0.0f), true, kGameUILayer });
    level.components.push_back({ name, &TypeRecords::CanvasRenderer, std::move(place) });
}

// The pause list's line objects live as long as the level's fill.
const char* LineName(int32_t i)
{
    // Built whole on the first call and never changed after, so the pointers handed out stay
    // valid. LineName(3) gives "PauseListLine3"; i must lie between 0 and kGamePauseListLineCount
    // - 1.
    static const std::vector<std::string> s_Names = [] {
        std::vector<std::string> names;
        for (int32_t k = 0; k < kGamePauseListLineCount; ++k)
            names.push_back("PauseListLine" + std::to_string(k));
        return names;
    }();
    return s_Names[size_t(i)].c_str();
}

// Finds the named object's Image and dresses it in one go; null means there is no such Image, and
// FillPauseList then fails.
Ref<TarvoUI::Image> SlicedImage(const ScriptedLevelContents& contents, const char* name, const Ref<TE::Sprite>& panel)
{
    Ref<TarvoUI::Image> image = BehaviourOf<TarvoUI::Image>(contents, name, kListImageClass);
    if (image != nullptr)
    {
        image->m_Sprite = panel;
        image->m_Type = TarvoUI::ImageType::Sliced;
    }
    return image;
}

bool FillPauseList(const ScriptedLevelContents& contents, Sprite* panelSprite, int32_t builtinFont)
{
    const Ref<TE::Sprite> panel = ScriptOf<TE::Sprite>(Scripting::GetScriptingWrapper(panelSprite));
    Ref<TarvoUI::ScrollRect> scroll = BehaviourOf<TarvoUI::ScrollRect>(contents, kGamePauseListName, kListScrollClass);
    Ref<TarvoUI::Scrollbar> bar = BehaviourOf<TarvoUI::Scrollbar>(contents, kGamePauseListScrollbarName, kListScrollbarClass);
    Ref<TarvoUI::VerticalLayoutGroup> column = BehaviourOf<TarvoUI::VerticalLayoutGroup>(contents, kGamePauseListContentName, "TarvoUI.VerticalLayoutGroup");
    Ref<TarvoUI::ContentSizeFitter> fitter = BehaviourOf<TarvoUI::ContentSizeFitter>(contents, kGamePauseListContentName, "TarvoUI.ContentSizeFitter");
    Ref<TarvoUI::Image> handle = SlicedImage(contents, kListHandleName, panel);
    if (scroll == nullptr || bar == nullptr || column == nullptr || fitter == nullptr || handle == nullptr)
        return false;
    for (const char* name : { kGamePauseListName, kGamePauseListViewportName, kGamePauseListScrollbarName })
        if (SlicedImage(contents, name, panel) == nullptr)
            return false;
    bar->m_Direction = TarvoUI::ScrollbarDirection::BottomToTop;
    bar->m_HandleRect = As<TE::RectTransform>(TransformOf(contents, kListHandleName));
    bar->m_TargetGraphic = handle;
    column->m_Spacing = kListLineSpacing;
    column->m_ExpandChildHeight = false;
    // The content's height follows from its lines: the column adds up their preferred heights and
    // the gaps, and the fitter applies the sum. Without the fitter it would stay at 0 and leave
    // nothing to scroll.
    fitter->m_VerticalFit = TarvoUI::FitMode::PreferredSize;
    scroll->m_Content = As<TE::RectTransform>(TransformOf(contents, kGamePauseListContentName));
    scroll->m_Viewport = As<TE::RectTransform>(TransformOf(contents, kGamePauseListViewportName));
    scroll->m_Horizontal = false;
    scroll->m_VerticalScrollbar = bar;
    scroll->m_VerticalScrollbarVisibility = TarvoUI::ScrollbarVisibility::WhenNeededExpandViewport;
    scroll->m_VerticalScrollbarSpacing = kListBarSpacing;
    // Every scroll position the list passes through is logged.
    Ref<TarvoGame::Vector2Logger> logger = BehaviourOf<TarvoGame::Vector2Logger>(contents, kGamePauseListName, "TarvoGame.Vector2Logger");
    if (logger == nullptr)
        return false;
    AddFrontEndStoredCall(*scroll->get_onValueChanged(), logger, "Log", int32_t(TE::Events::ListenerArgumentMode::EventDefined), 0);
    const Ref<TE::Font> font = GameHudFont(builtinFont);
    for (int32_t i = 0; i < kGamePauseListLineCount; ++i)
    {
        if (!FillGamePauseText(contents, LineName(i), kGamePauseListLines[i], font, kListLineSize, int32_t(TE::TextAnchor::MiddleLeft)))
            return false;
    }
    // The rectangles are assigned unchecked above, so a failed lookup or cast shows up only here.
    return scroll->m_Content != nullptr && scroll->m_Viewport != nullptr && bar->m_HandleRect != nullptr;
}
}

void AddGameLevelPauseList(ScriptedLevel& level, int32_t builtinFont, Sprite* panelSprite)
{
    AddListObject(level, kGamePauseListName, kListRect.parent, PlaceGameHudRect(kListRect));
    for (const ListPlace& placed : kListPlaces)
        AddListObject(level, placed.name, placed.parent, PlaceListRect(placed));
    for (int32_t i = 0; i < kGamePauseListLineCount; ++i)
    {
        AddListObject(level, LineName(i), kGamePauseListContentName, nullptr);
        level.behaviours.push_back({ LineName(i), kListTextClass, true });
    }
    for (const char* name : { kGamePauseListName, kGamePauseListViewportName, kGamePauseListScrollbarName, kListHandleName })
        level.behaviours.push_back({ name, kListImageClass, true });
    // The mask takes its shape from the Image on the same object, so the viewport must stay in the
    // loop above.
    level.behaviours.push_back({ kGamePauseListViewportName, "TarvoUI.Mask", true });
    level.behaviours.push_back({ kGamePauseListContentName, "TarvoUI.VerticalLayoutGroup", true });
    level.behaviours.push_back({ kGamePauseListContentName, "TarvoUI.ContentSizeFitter", true });
    level.behaviours.push_back({ kGamePauseListScrollbarName, kListScrollbarClass, true });
    level.behaviours.push_back({ kGamePauseListName, kListScrollClass, true });
    level.behaviours.push_back({ kGamePauseListName, "TarvoGame.Vector2Logger", true });
    // Copied before level.fill is overwritten, so the earlier fill still runs, and runs first. An
    // empty one is skipped, and a false from it leaves the list unfilled. The sprite is held as a
    // bare pointer and must live until then.
    std::function<bool(const ScriptedLevelContents&)> previous = level.fill;
    level.fill = [previous, builtinFont, panelSprite](const ScriptedLevelContents& contents) {
        return (!previous || previous(contents)) && FillPauseList(contents, panelSprite, builtinFont);
    };
}
