/*
 * Asks the installed GI module, and answers true when there is none.
 */
#include "Runtime/Lighting/GIReadiness.h"

#include "Runtime/Objects/Modules/EnlightenModule.h"

bool IsGILightingReady()
{
    IEnlighten* gi = GetIEnlighten();
    return gi == nullptr || gi->IsGILightingReady();
}
