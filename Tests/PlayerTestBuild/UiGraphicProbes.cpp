#include "Tests/PlayerTestBuild/UiGraphicProbes.h"

#include <string>
#include "Platform/ScriptRuntime/Metadata/ScriptRegistration.h"
#include "Scripts/Engine/RectTransform.h"
#include "Scripts/Engine/Time/Time.h"

namespace PlayerTests
{
namespace TE = TarvoEngine;

void UiClickProbe::Start()
{
    Ref<TE::RectTransform> rect = As<TE::RectTransform>(get_transform());
    if (rect == nullptr)
        return;
    Ref<Array<TE::Vector3>> corners = Array<TE::Vector3>::New(4);
    rect->GetCornersInWorldSpace(corners);
    LogLine("uiquad " + std::string(ScriptStringToUTF8(get_name()).c_str()) + " " + Number((*corners)[0].x) + " " + Number((*corners)[0].y) + " " +
        Number((*corners)[2].x) + " " + Number((*corners)[2].y));
}

void UiClickProbe::OnPointerClick(const Ref<TarvoUI::PointerEventInfo>&)
{
    LogLine("uiclick " + std::to_string(TE::Time::get_frameCount()) + " " + ScriptStringToUTF8(get_name()).c_str());
}

void RegisterUiGraphicProbes(ScriptRegistration& r)
{
    r.Class<UiQuadGraphic>(kNamespace, "UiQuadGraphic");
    r.Class<UiClickProbe>(kNamespace, "UiClickProbe").MessageMethods().TARVO_METHOD(UiClickProbe, OnPointerClick);
}
}
