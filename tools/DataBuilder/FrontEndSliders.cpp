/*
 * Describes a slider as five nested UI objects and later connects them. AddFrontEndSlider lists
 * the objects, rects and image behaviours while the level is described; FillFrontEndSlider runs on
 * the built contents, finds the parts by the same derived names and sets sprites, rects and range.
 * The derived names are the link between the two calls, so both must be given the same slider
 * name.
 */
#include "tools/DataBuilder/FrontEndSliders.h"

#include "Runtime/Objects/GameObject/GameObject.h"
#include "Runtime/Objects/Transform/RectTransform.h"
#include "Runtime/Objects/Types/ClassTable.h"
#include "Scripts/UI/Controls/Slider.h"
#include "Scripts/UI/Graphics/Image.h"
#include "tools/DataBuilder/GameLevelContents.h"
#include "tools/DataBuilder/GameLevelScene.h"

namespace
{
namespace TE = TarvoEngine;

const char kSliderImageClass[] = "TarvoUI.Image";
const char kSliderClass[] = "TarvoUI.Slider";

// Returns a temporary string. A pointer into it is good for a lookup while the string lives, but a
// name stored in the level has to go through keepName first.
core::string SliderPart(const char* slider, const char* part) { return core::string(slider) + part; }

// A rect stretched over its parent, sizeDelta larger than it.
void AddStretched(ScriptedLevel& level, const char* name, const char* parent, Vector2f sizeDelta)
{
    level.objects.push_back({ name, parent, true, Vector3f(0.0f, 0.0f, 0.0f), true, kGameUILayer });
    // The rect is set from the CanvasRenderer's callback, which reaches the RectTransform through
    // the game object they share. The callback runs after this function has returned, so it holds
    // sizeDelta by value; it reports false if the object has no RectTransform.
    level.components.push_back({ name, &TypeRecords::CanvasRenderer, [sizeDelta](Object& component) {
                                    GameObject* object = static_cast<Tarvo::Component&>(component).GetGameObject();
                                    RectTransform* rect = object != nullptr ? static_cast<RectTransform*>(object->FindComponentOfType(&TypeRecords::RectTransform)) : nullptr;
                                    if (rect == nullptr)
                                        return false;
                                    rect->SetAnchorMin(Vector2f(0.0f, 0.0f));
                                    rect->SetAnchorMax(Vector2f(1.0f, 1.0f));
                                    rect->SetSizeDelta(sizeDelta);
                                    return true;
                                } });
}

// Sliced keeps a sprite's borders unscaled while its middle stretches, which suits the long track
// and fill; the square handle is shown Simple.
bool ShowSprite(const ScriptedLevelContents& contents, const char* name, const Ref<TE::Sprite>& sprite, bool sliced)
{
    Ref<TarvoUI::Image> image = BehaviourOf<TarvoUI::Image>(contents, name, kSliderImageClass);
    if (image == nullptr)
        return false;
    image->m_Sprite = sprite;
    image->m_Type = sliced ? TarvoUI::ImageType::Sliced : TarvoUI::ImageType::Simple;
    return true;
}
}

void AddFrontEndSlider(ScriptedLevel& level, const GameHudRect& place, const std::function<const char*(const core::string&)>& keepName)
{
    level.objects.push_back({ place.name, place.parent, true, Vector3f(0.0f, 0.0f, 0.0f), true, kGameUILayer });
    level.components.push_back({ place.name, &TypeRecords::CanvasRenderer, PlaceGameHudRect(place) });
    level.behaviours.push_back({ place.name, kSliderImageClass, true });
    level.behaviours.push_back({ place.name, kSliderClass, true });
    // The level stores bare pointers to these names, so they must outlast this function; keepName
    // provides that.
    const char* fillArea = keepName(SliderPart(place.name, "FillArea"));
    const char* fill = keepName(SliderPart(place.name, "Fill"));
    const char* handleArea = keepName(SliderPart(place.name, "HandleArea"));
    const char* handle = keepName(SliderPart(place.name, "Handle"));
    // With anchors at the parent's corners, the size delta is added to the parent's size. For a
    // 200 x 40 slider the fill area is 184 x 24 and the handle area 160 x 40. The handle adds 40
    // to whatever width its anchors span, so it is a 40 x 40 square when they meet at one point,
    // and stays within the slider at both ends.
    AddStretched(level, fillArea, place.name, Vector2f(-16.0f, -16.0f));
    AddStretched(level, fill, fillArea, Vector2f(0.0f, 0.0f));
    AddStretched(level, handleArea, place.name, Vector2f(-place.size.y, 0.0f));
    AddStretched(level, handle, handleArea, Vector2f(place.size.y, 0.0f));
    // The two areas get no image: they are bare rects that bound the travel of the fill and the
    // handle.
    for (const char* image : { fill, handle })
        level.behaviours.push_back({ image, kSliderImageClass, true });
}

bool FillFrontEndSlider(const ScriptedLevelContents& contents, const char* name, float minimum, float maximum, const Ref<TE::Sprite>& track, const Ref<TE::Sprite>& fill,
    const Ref<TE::Sprite>& handle)
{
    // Kept as locals because the c_str() pointers below refer into them for the whole function.
    const core::string fillName = SliderPart(name, "Fill"), handleName = SliderPart(name, "Handle");
    Ref<TarvoUI::Slider> slider = BehaviourOf<TarvoUI::Slider>(contents, name, kSliderClass);
    if (slider == nullptr || !ShowSprite(contents, name, track, true) || !ShowSprite(contents, fillName.c_str(), fill, true) ||
        !ShowSprite(contents, handleName.c_str(), handle, false))
        return false;
    slider->m_FillRect = As<TE::RectTransform>(TransformOf(contents, fillName.c_str()));
    slider->m_HandleRect = As<TE::RectTransform>(TransformOf(contents, handleName.c_str()));
    // Needs no test in the return below, since ShowSprite has already found this same image on the
    // handle. The two rects do, as their transforms have not been looked up before.
    slider->m_TargetGraphic = BehaviourOf<TarvoUI::Image>(contents, handleName.c_str(), kSliderImageClass);
    slider->m_MinValue = minimum;
    slider->m_MaxValue = maximum;
    slider->m_Value = minimum;
    return slider->m_FillRect != nullptr && slider->m_HandleRect != nullptr;
}
