#pragma once

class ScriptRegistration;

namespace TarvoUI
{
    // The event system, its records, dispatch, modules, raycasters and the
    // toolkit's collections.
    void RegisterEventClasses(ScriptRegistration& r);
    // The graphic raycaster, after the graphics it finds.
    void RegisterGraphicRaycaster(ScriptRegistration& r);
}
