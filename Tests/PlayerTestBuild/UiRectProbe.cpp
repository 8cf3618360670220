/*
 * Exercises rect transform placement and logs the results, together with the engine's
 * driven-properties events. Awake subscribes before Start moves anything, so events raised by
 * Start's own calls are caught, and OnDestroy takes the subscription back. The handler is a free
 * function, so it needs no probe instance to log.
 */
#include "Tests/PlayerTestBuild/UiRectProbe.h"

#include <string>
#include "Platform/ScriptRuntime/Metadata/ScriptRegistration.h"
#include "Scripts/Engine/RectTransform.h"
#include "Scripts/Engine/Time/Time.h"
#include "Scripts/Engine/UI/RectTransformUtility.h"

namespace PlayerTests
{
namespace
{
    namespace TE = TarvoEngine;
    using Handler = TE::RectTransform::DrivenPropertiesHandler;

    std::string RectPrefix() { return "rect " + std::to_string(TE::Time::get_frameCount()) + " "; }

    std::string RectPair(TE::Vector2 v) { return Number(v.x) + " " + Number(v.y); }

    void LogReapply(Ref<TE::RectTransform> driven)
    {
        LogLine(RectPrefix() + "reapply " + (driven != nullptr ? std::string(ScriptStringToUTF8(driven->get_name()).c_str()) : std::string("none")));
    }

    // Kept so that OnDestroy can remove the very handler that Awake added.
    StaticRef<Handler> s_Subscribed;
}

void UiRectProbe::Awake()
{
    s_Subscribed = Handler::FromFunction(&LogReapply);
    TE::RectTransform::AddDrivenPropertiesHandler(s_Subscribed.Get());
}

void UiRectProbe::OnDestroy()
{
    // Removal comes first because it needs the reference that the next line clears.
    TE::RectTransform::RemoveDrivenPropertiesHandler(s_Subscribed.Get());
    s_Subscribed = nullptr;
}

void UiRectProbe::Start()
{
    Ref<TE::RectTransform> rect = As<TE::RectTransform>(get_transform());
    if (rect == nullptr)
        return;
    // The two leading 1s differ in meaning: here it is the right edge, in the next call the
    // vertical axis. Under a parent 200 wide, the rect spans x 160 to 190.
    rect->PlaceAgainstParentEdge(1, 10, 30);
    rect->SetSizeKeepingAnchors(1, 80);
    LogLine(RectPrefix() + "placed " + RectPair(rect->get_anchorMin()) + " " + RectPair(rect->get_anchorMax()) + " " + RectPair(rect->get_sizeDelta()) + " " +
        RectPair(rect->get_anchoredPosition()));
    Ref<Array<TE::Vector3>> corners = Array<TE::Vector3>::New(4);
    rect->GetCornersInWorldSpace(corners);
    std::string line = RectPrefix() + "corners";
    for (int32_t i = 0; i < 4; ++i)
        line += " " + Number((*corners)[i].x) + " " + Number((*corners)[i].y);
    LogLine(line);
    line = RectPrefix() + "contains";
    // Without points the line is still logged, as the bare word "contains".
    for (int32_t i = 0; points != nullptr && i < points->GetLength(); ++i)
        line += TE::RectTransformUtility::RectangleContainsScreenPoint(rect, (*points)[i], nullptr) ? " 1" : " 0";
    LogLine(line);
    // Comes last, so any reapply line this brings follows the three lines logged above.
    get_gameObject()->SetActive(false);
}

void RegisterUiRectProbe(ScriptRegistration& r)
{
    r.Class<UiRectProbe>(kNamespace, "UiRectProbe").MessageMethods().TARVO_FIELD(UiRectProbe, points, kFieldPublic);
}
}
