/*
 * Looks up layer numbers by name through an internal call and combines them into a bit mask.
 */
#include "Scripts/Engine/Math/LayerMask.h"

#include "Platform/ScriptRuntime/InternalCalls/InternalCalls.h"
#include "Platform/ScriptRuntime/Exceptions/ScriptRaise.h"
#include "Platform/ScriptRuntime/ScriptArray.h"
#include "Platform/ScriptRuntime/ScriptString.h"

namespace TarvoEngine
{
    int32_t LayerMask::NameToLayer(const Ref<String>& layerName)
    {
        static ICall<int32_t(Ref<String>)> s_Call{ "TarvoEngine.LayerMask::NameToLayer(System.String)" };
        return s_Call(layerName);
    }

    int32_t LayerMask::GetMask(const Ref<Array<Ref<String>>>& layerNames)
    {
        if (layerNames.IsNull())
            RaiseArgumentNullException("layerNames");
        // Unsigned, so that layer 31 can set the top bit; the returned int is then negative.
        uint32_t mask = 0;
        for (int32_t i = 0; i < layerNames->GetLength(); ++i)
        {
            const int32_t layer = NameToLayer(layerNames->Get(i));
            // Needed because -1 & 31 is 31: an unknown name would otherwise select layer 31.
            // Layers 0 and 8 together give 257.
            if (layer != -1)
                mask |= 1u << (layer & 31);
        }
        return static_cast<int32_t>(mask);
    }
}
