/*
 * Reads a sprite's layout boxes and minimum size from the native side and registers these readers
 * for scripts. The three box getters differ only in the internal call they name: each hands its
 * own static call to ReadBox, which supplies the buffer and converts the result. GetMinSize takes
 * the same route with a two-float buffer of its own.
 */
#include "Scripts/Engine/Rendering/SpriteDataUtility.h"

#include "Platform/ScriptRuntime/InternalCalls/InternalCalls.h"
#include "Platform/ScriptRuntime/Metadata/ScriptRegistration.h"
#include "Runtime/Core/Math/Vector4.h"

namespace TarvoEngine
{
    namespace
    {
        typedef void SpriteBoxCall(Ref<Sprite>, Vector4f*);

        // The call is a parameter because a static kept in here would bind to one name and serve
        // all three getters with it.
        Vector4 ReadBox(const ICall<SpriteBoxCall>& call, const Ref<Sprite>& sprite)
        {
            Vector4f box(0.0f, 0.0f, 0.0f, 0.0f);
            call(sprite, &box);
            // Component order is kept: a box filled with 0.25, 0, 0.75, 1 returns left 0.25,
            // bottom 0, right 0.75, top 1.
            return std::bit_cast<Vector4>(box);
        }
    }

    namespace Sprites
    {
        Vector4 DataUtility::GetInnerUV(const Ref<Sprite>& sprite)
        {
            static ICall<SpriteBoxCall> s_Call{ "TarvoEngine.Sprites.DataUtility::INTERNAL_CALL_GetInnerUV(TarvoEngine.Sprite,TarvoEngine.Vector4&)" };
            return ReadBox(s_Call, sprite);
        }

        Vector4 DataUtility::GetOuterUV(const Ref<Sprite>& sprite)
        {
            static ICall<SpriteBoxCall> s_Call{ "TarvoEngine.Sprites.DataUtility::INTERNAL_CALL_GetOuterUV(TarvoEngine.Sprite,TarvoEngine.Vector4&)" };
            return ReadBox(s_Call, sprite);
        }

        Vector4 DataUtility::GetPadding(const Ref<Sprite>& sprite)
        {
            static ICall<SpriteBoxCall> s_Call{ "TarvoEngine.Sprites.DataUtility::INTERNAL_CALL_GetPadding(TarvoEngine.Sprite,TarvoEngine.Vector4&)" };
            return ReadBox(s_Call, sprite);
        }

        Vector2 DataUtility::GetMinSize(const Ref<Sprite>& sprite)
        {
            static ICall<void(Ref<Sprite>, Vector2f*)> s_Call{ "TarvoEngine.Sprites.DataUtility::Internal_GetMinSize(TarvoEngine.Sprite,TarvoEngine.Vector2&)" };
            Vector2f size(0.0f, 0.0f);
            s_Call(sprite, &size);
            return FromNative(size);
        }
    }
}

void RegisterSpriteScriptClasses(ScriptRegistration& r)
{
    using namespace TarvoEngine;
    // Script-side names are separate strings, so renaming a C++ enumerator does not rename the
    // script value.
    r.Class<SpriteMeshType>("TarvoEngine", "SpriteMeshType").Value("FullRect", SpriteMeshType::FullRect).Value("Tight", SpriteMeshType::Tight);
    r.Class<Sprites::DataUtility>("TarvoEngine.Sprites", "DataUtility")
        .TARVO_METHOD(Sprites::DataUtility, GetInnerUV)
        .TARVO_METHOD(Sprites::DataUtility, GetOuterUV)
        .TARVO_METHOD(Sprites::DataUtility, GetPadding)
        .TARVO_METHOD(Sprites::DataUtility, GetMinSize);
}
