/*
 * Small components that report where UI rects lie and when they are clicked, and one that sets an
 * image's hit threshold. The click probe logs its rect once in Start, while the layout probe
 * builds its text in each late update and logs it only when it differs from the last one.
 */
#include "Tests/PlayerTestBuild/UiGraphicProbes.h"

#include <string>
#include "Platform/ScriptRuntime/Metadata/ScriptRegistration.h"
#include "Scripts/Engine/RectTransform.h"
#include "Scripts/Engine/Time/Time.h"
#include "Scripts/Engine/UI/Canvas.h"
#include "Scripts/UI/Graphics/Image.h"

namespace PlayerTests
{
namespace TE = TarvoEngine;

void UiClickProbe::Start()
{
    // An object with a plain transform has no rect corners to report, so it logs no quad line; its
    // clicks are still logged.
    Ref<TE::RectTransform> rect = As<TE::RectTransform>(get_transform());
    if (rect == nullptr)
        return;
    // The array must hold four elements before the call, which fills it in place. Elements 0 and 2
    // are opposite corners, enough to give the whole rect while it is not rotated.
    Ref<Array<TE::Vector3>> corners = Array<TE::Vector3>::New(4);
    rect->GetCornersInWorldSpace(corners);
    LogLine("uiquad " + std::string(ScriptStringToUTF8(get_name()).c_str()) + " " + Number((*corners)[0].x) + " " + Number((*corners)[0].y) + " " +
        Number((*corners)[2].x) + " " + Number((*corners)[2].y));
}

void UiClickProbe::OnPointerClick(const Ref<TarvoUI::PointerEventInfo>&)
{
    LogLine("uiclick " + std::to_string(TE::Time::get_frameCount()) + " " + ScriptStringToUTF8(get_name()).c_str());
}

void UiAlphaHitSetter::Awake()
{
    if (Ref<TarvoUI::Image> image = GetComponent<TarvoUI::Image>(); image != nullptr)
        image->set_alphaHitTestMinimumThreshold(threshold);
}

void UiLayoutProbe::LateUpdate()
{
    Ref<TE::RectTransform> rect = As<TE::RectTransform>(get_transform());
    Ref<TE::Canvas> canvas = GetComponentInParent<TE::Canvas>();
    // Both are needed: the rect for the corners, the canvas for the scale factor that ends the
    // line.
    if (rect == nullptr || canvas == nullptr)
        return;
    Ref<Array<TE::Vector3>> corners = Array<TE::Vector3>::New(4);
    rect->GetCornersInWorldSpace(corners);
    // The frame count is left out of this text and added only when logging. With it inside, the
    // text would differ in every frame and the comparison below would never hold a line back.
    const std::string state = std::string(ScriptStringToUTF8(get_name()).c_str()) + " " + Number((*corners)[0].x) + " " + Number((*corners)[0].y) + " " +
        Number((*corners)[2].x) + " " + Number((*corners)[2].y) + " " + Number(canvas->get_scaleFactor());
    if (m_LastLine != nullptr && state == ScriptStringToUTF8(m_LastLine).c_str())
        return;
    m_LastLine = String::NewFromUTF8(state.c_str());
    LogLine("uirect " + std::to_string(TE::Time::get_frameCount()) + " " + state);
}

void RegisterUiGraphicProbes(ScriptRegistration& r)
{
    r.Class<UiQuadGraphic>(kNamespace, "UiQuadGraphic");
    r.Class<UiClickProbe>(kNamespace, "UiClickProbe").MessageMethods().TARVO_METHOD(UiClickProbe, OnPointerClick);
    r.Class<UiAlphaHitSetter>(kNamespace, "UiAlphaHitSetter").Field("threshold", &UiAlphaHitSetter::threshold, kFieldPublic).MessageMethods();
    r.Class<UiLayoutProbe>(kNamespace, "UiLayoutProbe").Field("m_LastLine", &UiLayoutProbe::m_LastLine, kFieldPrivate | kFieldNotSerialized).MessageMethods();
}
}
