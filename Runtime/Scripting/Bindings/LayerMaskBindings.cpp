#include "Runtime/Scripting/Bindings/LayerMaskBindings.h"

#include "Platform/ScriptRuntime/InternalCalls/InternalCalls.h"
#include "Runtime/Objects/Managers/TagManager.h"
#include "Runtime/Scripting/Bindings/BindingConversions.h"

namespace
{
    // -1 for a name no layer has, and without a tag manager.
    int32_t NameToLayer(ScriptObject* layerName)
    {
        const TagManager* tags = GetTagManager();
        return tags != nullptr ? tags->LayerNameToLayer(Bindings::ToUTF8(layerName)) : -1;
    }
}

void RegisterLayerMaskBindings()
{
    RegisterInternalCall("TarvoEngine.LayerMask::NameToLayer", &NameToLayer);
}
