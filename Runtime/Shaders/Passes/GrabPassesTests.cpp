// Grab passes as the pass application runs them: prepared sheets and the
// immediate grab through the rendering hook.
#include <gtest/gtest.h>
#include "Runtime/Shaders/PropertyNames/FastPropertyName.h"
#include "Runtime/Shaders/Passes/GrabPasses.h"
#include "Runtime/Shaders/Passes/PassTestSupport.h"
#include "Runtime/Shaders/ShaderRenderingHooks.h"
#include "Runtime/Shaders/PropertySheets/ShaderTexture.h"

using namespace Varnith;

namespace
{
class TarvoGrabTestTexture : public IShaderTexture
{
public:
    uint32_t GetStoredTextureID() const override { return 23; }
    uint32_t GetTextureID() const override { return 23; }
    int32_t GetUsageMode() const override { return 0; }
    int32_t GetStoredColorSpace() const override { return 0; }
    float GetTexelSizeX() const override { return 1.0f / 64.0f; }
    float GetTexelSizeY() const override { return 1.0f / 32.0f; }
    int32_t GetGpuWidth() const override { return 64; }
    int32_t GetGpuHeight() const override { return 32; }
    int32_t GetDataWidth() const override { return 64; }
    int32_t GetDataHeight() const override { return 32; }
    TextureDimension GetDimension() const override { return kTexDim2D; }
    int32_t GetExtraBindingValue() const override { return 0; }
};

TarvoGrabTestTexture s_GrabTestTexture;
// What the hook returns next; null plays the case where no texture can be had.
const IShaderTexture* s_GrabHookAnswer = nullptr;
int32_t s_GrabHookCalls = 0;
bool s_GrabHookDefaultName = false;

// Records the call and the default-name argument, then hands back the prepared answer. The grab
// name itself is ignored, so the tests check it through the property that ends up bound.
const IShaderTexture* TarvoGrabTestHook(int32_t, bool isDefaultName)
{
    ++s_GrabHookCalls;
    s_GrabHookDefaultName = isDefaultName;
    return s_GrabHookAnswer;
}

// Gives each test a pass of kind kGrab and clears the hook's counter and answer, which are globals
// and would otherwise carry over from one test to the next.
class GrabPasses : public PassTest
{
protected:
    void SetUp() override
    {
        PassTest::SetUp();
        pass = MakePass();
        pass->kind = Pass::kGrab;
        s_GrabHookCalls = 0;
        s_GrabHookAnswer = nullptr;
    }
    void TearDown() override
    {
        // A fresh hook set takes out whatever hook a test installed, so later tests start without
        // it.
        GetShaderRenderingHooks() = ShaderRenderingHooks();
        pass->Release();
        PassTest::TearDown();
    }

    // The texture id bound to name in the global sheet. The -1 for a missing property differs from
    // the ids 5 and 23 used here.
    int32_t BoundTexture(const ShaderPassContext& context, int32_t name) const
    {
        const int32_t offset = context.globalProperties.FindTextureOffset(name);
        return offset >= 0 ? context.globalProperties.GetTextureEntry(offset).textureID : -1;
    }
    Vector4f ScaleOffset(const ShaderPassContext& context, const char* name) const
    {
        const int32_t index = context.globalProperties.FindProperty(MakeFastPropertyName(name), ShaderPropertySheet::kVector);
        // A missing property gives -9 in all four components, which no expectation here matches,
        // so absence cannot pass for a real scale and offset.
        return index >= 0 ? context.globalProperties.GetVector(index) : Vector4f(-9.0f, -9.0f, -9.0f, -9.0f);
    }

    Pass* pass = nullptr;
};

// Applies each prepared sheet three times. A named sheet with flags 0 copies at the first
// application, gains kGrabbed and is skipped twice: one copy. One that starts with kGrabbed copies
// zero times. A default-name sheet copies all three times, although kGrabbed is set after the
// first.
TEST_F(GrabPasses, ANamedPreparedSheetCopiesOnceTheDefaultNameAtEveryApplication)
{
    const struct
    {
        const char* name;
        int32_t sheetFlags;
        int expectedCopies;
        int32_t expectedFlags;
    } cases[] = {
        { "_Behind", 0, 1, GrabPassSheet::kGrabbed },
        { "_Behind", GrabPassSheet::kGrabbed, 0, GrabPassSheet::kGrabbed },
        { nullptr, GrabPassSheet::kDefaultName, 3, GrabPassSheet::kDefaultName | GrabPassSheet::kGrabbed },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name != nullptr ? c.name : "default name");
        // With -1 the pass has no name of its own, and GetGrabName answers with the default one.
        pass->grabTextureName = c.name != nullptr ? MakeFastPropertyName(c.name) : -1;
        const int32_t name = pass->GetGrabName();
        GrabPassMap* map = CreateGrabMap(kMemTempAlloc);
        // The first label is for the allocation, the second for the sheet's constructor. Both
        // equal the map's label, because DestroyGrabMap frees the sheets under that one.
        GrabPassSheet* sheet = NewWithLabel<GrabPassSheet>(kMemTempAlloc, kMemTempAlloc);
        sheet->SetTextureWithScaleOffset(name, &s_GrabTestTexture, Vector2f(1.0f, 1.0f), Vector2f(0.0f, 0.0f));
        sheet->rect = RectInt{ 3, 4, 50, 20 };
        sheet->flags = c.sheetFlags;
        map->sheets[name] = sheet;
        // The device outlives the cases, so its call log is emptied to count the copies of this
        // case alone.
        device->calls.clear();
        for (int application = 0; application < 3; ++application)
        {
            // A new context for each application shows that the texture is bound every time, also
            // when the copy is skipped.
            ShaderPassContext context;
            EXPECT_EQ(Pass::kNoVertexChannels, pass->ApplyPass(0, nullptr, context, nullptr, nullptr, map));
            EXPECT_EQ(23, BoundTexture(context, name));
            const Vector4f scaleOffset = ScaleOffset(context, c.name != nullptr ? "_Behind_ST" : "_GrabTexture_ST");
            EXPECT_EQ(1.0f, scaleOffset.x);
            EXPECT_EQ(1.0f, scaleOffset.y);
            EXPECT_EQ(0.0f, scaleOffset.z);
            EXPECT_EQ(0.0f, scaleOffset.w);
        }
        EXPECT_EQ(c.expectedCopies, device->CountCalls("CopyTargetToSurface"));
        // The flags must be read before DestroyGrabMap, which destroys the sheet too.
        EXPECT_EQ(c.expectedFlags, sheet->flags);
        EXPECT_EQ(0, s_GrabHookCalls);
        DestroyGrabMap(map);
    }
}

// A map that lacks the name is not the same as no map: the pass neither copies nor binds anything.
TEST_F(GrabPasses, ANameWithoutAPreparedSheetGrabsNothing)
{
    GrabPassMap* map = CreateGrabMap(kMemShader);
    ShaderPassContext context;
    device->calls.clear();
    pass->ApplyPass(0, nullptr, context, nullptr, nullptr, map);
    EXPECT_EQ(0, device->CountCalls("CopyTargetToSurface"));
    EXPECT_EQ(-1, BoundTexture(context, GetDefaultGrabName()));
    DestroyGrabMap(map);
}

TEST_F(GrabPasses, WithoutPreparedSheetsTheGrabGoesThroughTheCameraHook)
{
    const int32_t name = GetDefaultGrabName();
    ASSERT_GE(name, 0);
    ShaderPassContext context;
    // Id 5 is a marker: as long as it is still bound, the grab has left the property alone.
    context.globalProperties.SetTextureById(name, 5, kTexDim2D, 0);
    // No camera module: nothing is grabbed.
    pass->ApplyPass(0, nullptr, context, nullptr, nullptr);
    EXPECT_EQ(5, BoundTexture(context, name));

    GetShaderRenderingHooks().grabTextureNow = TarvoGrabTestHook;
    // No texture (no camera, or none from the pool): the property keeps its value.
    pass->ApplyPass(0, nullptr, context, nullptr, nullptr);
    // One call with the marker still in place shows that the hook was asked and that its null
    // answer was not bound.
    EXPECT_EQ(1, s_GrabHookCalls);
    EXPECT_TRUE(s_GrabHookDefaultName);
    EXPECT_EQ(5, BoundTexture(context, name));

    // Now the hook has a texture and the pass a name, so the default-name argument turns false and
    // the texture lands under the pass's own name with scale 1.
    s_GrabHookAnswer = &s_GrabTestTexture;
    pass->grabTextureName = MakeFastPropertyName("_Named");
    pass->ApplyPass(0, nullptr, context, nullptr, nullptr);
    EXPECT_FALSE(s_GrabHookDefaultName);
    EXPECT_EQ(23, BoundTexture(context, pass->grabTextureName));
    EXPECT_EQ(1.0f, ScaleOffset(context, "_Named_ST").x);
}
}
