/*
 * Runs the registration functions of the toolkit's areas in a fixed sequence against one shared
 * ScriptRegistration, whose error count becomes the result.
 */
#include "Scripts/UI/UIScriptRegistration.h"

#include "Platform/ScriptRuntime/Metadata/ScriptRegistration.h"
#include "Scripts/UI/Controls/ControlsRegistration.h"
#include "Scripts/UI/Core/CoreRegistration.h"
#include "Scripts/UI/Core/TweenRegistration.h"
#include "Scripts/UI/Events/EventsRegistration.h"
#include "Scripts/UI/Factory/FactoryRegistration.h"
#include "Scripts/UI/Graphics/GraphicsRegistration.h"
#include "Scripts/UI/Layout/LayoutRegistration.h"
#include "Scripts/UI/Masking/MaskingRegistration.h"
#include "Scripts/UI/UITexts.h"

int32_t RegisterUIScriptClasses()
{
    ScriptRegistration r(UITexts::kUIImage);
    TarvoUI::RegisterEventClasses(r);
    TarvoUI::RegisterTweenClasses(r);
    TarvoUI::RegisterCoreClasses(r);
    TarvoUI::RegisterMaskingClasses(r);
    TarvoUI::RegisterGraphicsClasses(r);
    TarvoUI::RegisterLayoutClasses(r);
    TarvoUI::RegisterGraphicRaycaster(r);
    TarvoUI::RegisterControlClasses(r);
    TarvoUI::RegisterFactoryClasses(r);
    // Nothing is checked between the calls, so a refusal in one group does not stop the later
    // ones, and zero means that no refusal was counted.
    return r.GetErrorCount();
}
