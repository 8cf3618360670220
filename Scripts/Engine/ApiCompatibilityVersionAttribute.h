#pragma once
// "TarvoEngine.ApiCompatibilityVersionAttribute": on an assembly, the engine
// API version it was built against.
#include "Platform/ScriptRuntime/Metadata/ScriptAttributes.h"
#include "Scripts/Engine/EngineObject.h"

namespace TarvoEngine
{
    class ApiCompatibilityVersionAttribute : public Attribute
    {
        TARVO_CLASS_NAMED(ApiCompatibilityVersionAttribute, Attribute, "ApiCompatibilityVersionAttribute", "TarvoEngine", kEngineImage)
    public:
        void Ctor(const Ref<String>& version) { m_Version = version; }
        Ref<String> get_version() const { return m_Version; }

    private:
        Ref<String> m_Version;
    };
}
