#pragma once
// One shared zero-length array per element type, made on first use, so that
// empty results are handed out without allocating.
#include "Platform/ScriptRuntime/ScriptArray.h"
#include "Platform/ScriptRuntime/ScriptRoots.h"

namespace TileMapKit
{
    template<class T>
    struct EmptyArray
    {
        static Ref<Array<T>> get_Instance()
        {
            static StaticRef<Array<T>> s_Array;
            if (s_Array.Get().IsNull())
                s_Array = Array<T>::New(0);
            return s_Array.Get();
        }
    };
}
