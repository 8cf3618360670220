/*
 * Fetches a sprite's bounds and the sprite a renderer draws by forwarding both requests to native
 * internal calls.
 */
#include "Scripts/Engine/Rendering/Sprite.h"

#include <bit>
#include "Platform/ScriptRuntime/InternalCalls/InternalCalls.h"

namespace TarvoEngine
{
    Bounds Sprite::get_bounds()
    {
        static ICall<void(Ref<Sprite>, AABB*)> s_Call{ "TarvoEngine.Sprite::INTERNAL_get_bounds(TarvoEngine.Bounds&)" };
        AABB bounds{};
        s_Call(RefTo(this), &bounds);
        // Compiles only while AABB and Bounds have equal size and are trivially copyable.
        return std::bit_cast<Bounds>(bounds);
    }

    Ref<Sprite> SpriteRenderer::get_sprite()
    {
        static ICall<Ref<Sprite>(Ref<SpriteRenderer>)> s_Call{ "TarvoEngine.SpriteRenderer::GetSprite_INTERNAL()" };
        return s_Call(RefTo(this));
    }
}
