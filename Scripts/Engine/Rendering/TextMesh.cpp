#include "Scripts/Engine/Rendering/TextMesh.h"

#include "Platform/ScriptRuntime/InternalCalls/InternalCalls.h"
#include "Platform/ScriptRuntime/Metadata/ScriptRegistration.h"

namespace TarvoEngine
{
    void TextMesh::set_text(const Ref<String>& value)
    {
        static ICall<void(Ref<TextMesh>, Ref<String>)> s_Call{ "TarvoEngine.TextMesh::set_text(System.String)" };
        s_Call(this, value);
    }
}

void RegisterTextMeshScriptClasses(ScriptRegistration& r)
{
    using namespace TarvoEngine;
    r.Class<TextMesh>("TarvoEngine", "TextMesh").TARVO_METHOD(TextMesh, set_text);
}
