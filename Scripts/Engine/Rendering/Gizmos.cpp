/*
 * Forwards debug lines, spheres and their colour to native internal calls, first copying each
 * script-side vector or colour into a native-typed local because the calls take structs by
 * address, while the sphere's radius goes by value.
 */
#include "Scripts/Engine/Rendering/Gizmos.h"

#include "Platform/ScriptRuntime/InternalCalls/InternalCalls.h"

namespace TarvoEngine
{
    void Gizmos::DrawLine(Vector3 from, Vector3 to)
    {
        // Built on the first call and reused by later ones.
        static ICall<void(Vector3f*, Vector3f*)> s_Call{ "TarvoEngine.Gizmos::INTERNAL_CALL_DrawLine(TarvoEngine.Vector3&,TarvoEngine.Vector3&)" };
        Vector3f a = ToNative(from);
        Vector3f b = ToNative(to);
        s_Call(&a, &b);
    }

    void Gizmos::DrawSphere(Vector3 center, float radius)
    {
        static ICall<void(Vector3f*, float)> s_Call{ "TarvoEngine.Gizmos::INTERNAL_CALL_DrawSphere(TarvoEngine.Vector3&,System.Single)" };
        Vector3f c = ToNative(center);
        s_Call(&c, radius);
    }

    void Gizmos::set_color(Color value)
    {
        static ICall<void(ColorRGBAf*)> s_Call{ "TarvoEngine.Gizmos::INTERNAL_set_color(TarvoEngine.Color&)" };
        ColorRGBAf c = ToNative(value);
        s_Call(&c);
    }
}
