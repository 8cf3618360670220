#include "Scripts/Engine/Rendering/Renderer.h"
#include "Scripts/Engine/Rendering/Sprite.h"

#include "Platform/ScriptRuntime/InternalCalls/InternalCalls.h"
#include "Platform/ScriptRuntime/Metadata/ScriptRegistration.h"
#include "Scripts/Engine/Shader.h"

namespace TarvoEngine
{
    void Material::SetColor(const Ref<String>& propertyName, Color color) { SetColor(Shader::PropertyToID(propertyName), color); }

    void Material::SetColor(int32_t nameID, Color color)
    {
        static ICall<void(Ref<Material>, int32_t, ColorRGBAf*)> s_Call{
            "TarvoEngine.Material::INTERNAL_CALL_SetColorImpl(TarvoEngine.Material,System.Int32,TarvoEngine.Color&)" };
        ColorRGBAf value = ToNative(color);
        s_Call(RefTo(this), nameID, &value);
    }

    Ref<Material> Renderer::get_material()
    {
        static ICall<Ref<Material>(Ref<Renderer>)> s_Call{ "TarvoEngine.Renderer::get_material()" };
        return s_Call(RefTo(this));
    }
}

void RegisterRenderingScriptClasses(ScriptRegistration& r)
{
    using namespace TarvoEngine;
    r.Class<Material>("TarvoEngine", "Material")
        .Method<static_cast<void (Material::*)(const Ref<String>&, Color)>(&Material::SetColor)>("SetColor")
        .Method<static_cast<void (Material::*)(int32_t, Color)>(&Material::SetColor)>("SetColor");
    r.Class<Renderer>("TarvoEngine", "Renderer").TARVO_METHOD(Renderer, get_material);
    r.Class<Sprite>("TarvoEngine", "Sprite").TARVO_METHOD(Sprite, get_bounds);
    r.Class<SpriteRenderer>("TarvoEngine", "SpriteRenderer").TARVO_METHOD(SpriteRenderer, get_sprite);
}
