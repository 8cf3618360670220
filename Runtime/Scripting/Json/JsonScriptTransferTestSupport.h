#pragma once
// Tests: what a script-facing JSON entry would do. The class's cached
// command list of kind 8 or 9 (from a fresh transfer cache, so the JSON
// module's extension must be registered) is run over the object; a read
// looks the top-level fields' former names up under the script class name.
#include <gtest/gtest.h>
#include <string>
#include "Runtime/Mono/ScriptingThinOperations.h"
#include "Runtime/Scripting/ScriptTransferCache.h"
#include "Runtime/Scripting/ScriptTransferRunner.h"
#include "Runtime/Serialization/Json/JsonTreeReader.h"
#include "Runtime/Serialization/Json/JsonTreeWriter.h"

namespace JsonScriptTransferTests
{
    template<class Serializer>
    void RunCachedJsonList(ScriptTransferKind kind, Serializer& serializer, ScriptingObjectPtr object, const ScriptClass* klass)
    {
        bool reported = false;
        ScriptTransferCache* cache = CreateScriptTransferCache(klass, reported);
        const ScriptTransferCommandList* list = nullptr;
        for (int32_t i = 0; i < cache->count; ++i)
            if (cache->slots[i].key == kind)
                list = &cache->slots[i].list;
        EXPECT_NE(nullptr, list) << "the cache holds the kind's list";
        if (list != nullptr)
            RunScriptTransferCommands(*list, MakeScriptObjectTarget(object, klass), serializer);
        DestroyScriptTransferCache(cache);
    }

    inline std::string WriteScriptObjectJson(ScriptingObjectPtr object, const ScriptClass* klass, uint32_t options = 0)
    {
        JsonTreeWriter writer(options);
        RunCachedJsonList(kScriptTransferJsonWrite, writer, object, klass);
        core::string text(kMemTempAlloc);
        writer.OutputToString(text);
        return std::string(text.c_str(), text.size());
    }

    inline void ReadScriptObjectJson(const std::string& text, ScriptingObjectPtr object, const ScriptClass* klass, uint32_t options = 0)
    {
        JsonTreeReader reader(text.data(), text.size(), options);
        const char* enclosing = reader.GetCurrentTypeName();
        reader.SetCurrentTypeName(Scripting::GetClassName(klass));
        RunCachedJsonList(kScriptTransferJsonRead, reader, object, klass);
        reader.SetCurrentTypeName(enclosing);
    }
}
