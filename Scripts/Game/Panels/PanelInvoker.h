#pragma once
// "TarvoGame.PanelInvoker": opens and closes panels through three targets,
// each reached by its own component's "Open", called by name after 0
// seconds: the first target's PanelShow, the second's PanelHide, the third's
// PreviewOpener. The level flow finds it by its fixed name to bring
// up the end-of-level panel; a level entry menu opens and closes its panel
// with it.
#include "Scripts/Engine/EngineObject.h"
#include "Scripts/Game/GameTexts.h"
#include "Scripts/Kits/KitTexts.h"

class IEnumerator;

namespace TarvoGame
{
    class PanelInvoker : public TarvoEngine::MonoBehaviour
    {
        TARVO_CLASS_NAMED(PanelInvoker, TarvoEngine::MonoBehaviour, "PanelInvoker", GameTexts::kGameNamespace, KitTexts::kGameImage)
    public:
        void Start();
        // A missing target, or a target without its kind of component,
        // raises NullReferenceException.
        void InvokeFirst();
        void InvokeSecond();
        void InvokeThird();
        // The first, then the second a second later.
        Ref<IEnumerator> InvokeFirstThenSecond();

        // The invoker of the fixed name in the scene, or null.
        static Ref<PanelInvoker> FindNamed();

        bool invokeFirstOnStart = false;
        Ref<TarvoEngine::GameObject> firstTarget;
        Ref<TarvoEngine::GameObject> secondTarget;
        Ref<TarvoEngine::GameObject> thirdTarget;
    };
}
