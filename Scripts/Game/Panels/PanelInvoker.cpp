/*
 * Turns each Invoke call into a component lookup on its target, made anew every time, whose result
 * goes to OpenLater. Start can fire the first by itself, and the coroutine chains first and
 * second.
 */
#include "Scripts/Game/Panels/PanelInvoker.h"

#include "Platform/ScriptRuntime/Corlib/Enumerators/ScriptCoroutine.h"
#include "Platform/ScriptRuntime/ScriptString.h"
#include "Scripts/Engine/Coroutines/YieldInstructions.h"
#include "Scripts/Game/Panels/PanelTargets.h"

namespace TarvoGame
{
    using namespace TarvoEngine;

    void PanelInvoker::Start()
    {
        if (invokeFirstOnStart)
            InvokeFirst();
    }

    void PanelInvoker::InvokeFirst() { OpenLater(firstTarget->GetComponent<PanelShow>()); }

    void PanelInvoker::InvokeSecond() { OpenLater(secondTarget->GetComponent<PanelHide>()); }

    void PanelInvoker::InvokeThird() { OpenLater(thirdTarget->GetComponent<PreviewOpener>()); }

    Ref<IEnumerator> PanelInvoker::InvokeFirstThenSecond()
    {
        InvokeFirst();
        co_yield New<WaitForSeconds>(1.0f);
        InvokeSecond();
    }

    Ref<PanelInvoker> PanelInvoker::FindNamed()
    {
        Ref<GameObject> holder = GameObject::Find(String::NewFromUTF8(GameTexts::kPanelInvokerObjectName));
        // Null covers both a missing object and one without the component, so callers have to
        // check the result.
        return holder ? holder->GetComponent<PanelInvoker>() : Ref<PanelInvoker>();
    }
}
