// The Sprite internal calls that need no texture: a missing texture makes
// no sprite and raises nothing, and a missing sprite or sprite renderer
// raises an empty NullReferenceException.
#include <gtest/gtest.h>
#include "Runtime/Core/Math/Color.h"
#include "Runtime/Core/Math/Rect.h"
#include "Runtime/Core/Math/Vector2.h"
#include "Runtime/Core/Math/Vector4.h"
#include "Runtime/Scripting/Bindings/BindingTestSupport.h"
#include "Runtime/Scripting/Bindings/Rendering/RenderingBindings.h"

namespace
{
    TEST(SpriteBindings, NoTextureMakesNoSpriteAndAMissingReceiverRaises)
    {
        RegisterSpriteBindings();
        Rectf rect(0.0f, 0.0f, 65.0f, 64.0f);
        Vector2f pivot(0.5f, 0.5f);
        Vector4f border(0.0f, 0.0f, 0.0f, 0.0f);
        typedef ScriptObject* CreateCall(ScriptObject*, Rectf*, Vector2f*, float, uint32_t, int32_t, Vector4f*);
        const char* const kCreate = "TarvoEngine.Sprite::INTERNAL_CALL_Create(TarvoEngine.Texture2D,TarvoEngine.Rect&,TarvoEngine.Vector2&,System.Single,"
                                    "System.UInt32,TarvoEngine.SpriteMeshType,TarvoEngine.Vector4&)";
        EXPECT_EQ(RaisedBy([&] { EXPECT_EQ(CallInternal<CreateCall>(kCreate, nullptr, &rect, &pivot, 0.0f, 1u, 0, &border), nullptr); }), "<none>");

        Vector2f size(0.0f, 0.0f);
        ColorRGBAf color(1.0f, 0.0f, 0.0f, 1.0f);
        EXPECT_EQ(RaisedBy([&] {
            CallInternal<void(ScriptObject*, Vector2f*)>("TarvoEngine.Sprites.DataUtility::Internal_GetMinSize(TarvoEngine.Sprite,TarvoEngine.Vector2&)", nullptr, &size);
        }),
            "System.NullReferenceException: ");
        EXPECT_EQ(RaisedBy([&] { CallInternal<void(ScriptObject*, ColorRGBAf*)>("TarvoEngine.SpriteRenderer::INTERNAL_set_color(TarvoEngine.Color&)", nullptr, &color); }),
            "System.NullReferenceException: ");
    }
}
