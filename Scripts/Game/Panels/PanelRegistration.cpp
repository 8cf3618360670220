#include "Scripts/Game/Panels/PanelRegistration.h"

#include "Platform/ScriptRuntime/Corlib/Collections/CollectionInterfaces.h"
#include "Platform/ScriptRuntime/Metadata/ScriptRegistration.h"
#include "Scripts/Game/Panels/PanelInvoker.h"
#include "Scripts/Game/Panels/PanelTargets.h"

namespace TarvoGame
{
    void RegisterGamePanels(ScriptRegistration& r)
    {
        const char* ns = GameTexts::kGameNamespace;
        r.Class<PanelInvoker>(ns, "PanelInvoker")
            .TARVO_FIELD(PanelInvoker, invokeFirstOnStart, kFieldPublic)
            .TARVO_FIELD(PanelInvoker, firstTarget, kFieldPublic)
            .TARVO_FIELD(PanelInvoker, secondTarget, kFieldPublic)
            .TARVO_FIELD(PanelInvoker, thirdTarget, kFieldPublic)
            .MessageMethods()
            .TARVO_METHOD(PanelInvoker, InvokeFirst)
            .TARVO_METHOD(PanelInvoker, InvokeSecond)
            .TARVO_METHOD(PanelInvoker, InvokeFirstThenSecond);
        r.Class<PanelShow>(ns, "PanelShow").MessageMethods().TARVO_METHOD(PanelShow, Open);
        r.Class<PanelHide>(ns, "PanelHide").MessageMethods().TARVO_METHOD(PanelHide, Open);
    }
}
