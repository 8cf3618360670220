#pragma once
// The UI graphic classes of "PlayerTests.dll":
//   UiQuadGraphic  a Graphic that keeps the default quad over its rect;
//   UiClickProbe   at Start "uiquad NAME x0 y0 x1 y1", its object's rect's
//                  lower-left and upper-right world corners; each click on
//                  its object "uiclick F NAME", F the frame count;
//   UiAlphaHitSetter  at Awake gives the image on its object its alpha-hit
//                  threshold, which images do not store;
//   UiLayoutProbe  each late update in which its object's world corners or
//                  its canvas's scale factor changed, "uirect F NAME x0 y0
//                  x1 y1 SCALE": the rect as the last layout left it.
#include "Scripts/UI/Core/Graphic.h"
#include "Scripts/UI/Events/EventInfo.h"
#include "Scripts/UI/Events/EventReceivers.h"
#include "Tests/PlayerTestBuild/PlayerTestScripts.h"

class ScriptRegistration;

namespace PlayerTests
{
    class UiQuadGraphic : public TarvoUI::Graphic
    {
        TARVO_CLASS_NAMED(UiQuadGraphic, TarvoUI::Graphic, "UiQuadGraphic", kNamespace, kImage)
    };

    class UiClickProbe : public TarvoEngine::MonoBehaviour, public TarvoUI::IPointerClickReceiver
    {
        TARVO_CLASS_NAMED(UiClickProbe, TarvoEngine::MonoBehaviour, "UiClickProbe", kNamespace, kImage, TarvoUI::IPointerClickReceiver)
    public:
        void Start();
        void OnPointerClick(const Ref<TarvoUI::PointerEventInfo>& eventInfo) override;
    };

    class UiAlphaHitSetter : public TarvoEngine::MonoBehaviour
    {
        TARVO_CLASS_NAMED(UiAlphaHitSetter, TarvoEngine::MonoBehaviour, "UiAlphaHitSetter", kNamespace, kImage)
    public:
        void Awake();

        float threshold = 0;
    };

    class UiLayoutProbe : public TarvoEngine::MonoBehaviour
    {
        TARVO_CLASS_NAMED(UiLayoutProbe, TarvoEngine::MonoBehaviour, "UiLayoutProbe", kNamespace, kImage)
    public:
        void LateUpdate();

        Ref<String> m_LastLine;
    };

    void RegisterUiGraphicProbes(ScriptRegistration& r);
}
