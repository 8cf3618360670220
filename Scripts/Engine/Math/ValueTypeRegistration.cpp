#include "Scripts/Engine/Math/ValueTypeRegistration.h"

#include "Platform/ScriptRuntime/Metadata/ScriptRegistration.h"
#include "Scripts/Engine/Math/Color.h"
#include "Scripts/Engine/Math/Vector3.h"

void RegisterEngineValueTypes(ScriptRegistration& r)
{
    using namespace TarvoEngine;
    r.Class<Vector3>("TarvoEngine", "Vector3")
        .Field("x", &Vector3::x, kFieldPublic)
        .Field("y", &Vector3::y, kFieldPublic)
        .Field("z", &Vector3::z, kFieldPublic);
    r.Class<Color>("TarvoEngine", "Color")
        .Field("r", &Color::r, kFieldPublic)
        .Field("g", &Color::g, kFieldPublic)
        .Field("b", &Color::b, kFieldPublic)
        .Field("a", &Color::a, kFieldPublic);
}
