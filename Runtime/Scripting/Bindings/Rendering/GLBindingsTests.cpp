// The GL internal calls' mode check, called as the script class calls them.
#include <gtest/gtest.h>
#include "Runtime/GfxDevice/GfxDeviceGlobals.h"
#include "Runtime/Scripting/Bindings/BindingTestSupport.h"
#include "Runtime/Scripting/Bindings/Rendering/RenderingBindings.h"

namespace
{
    TEST(GLBindings, BeginRaisesForModesWithoutAPrimitive)
    {
        RegisterGLBindings();
        ASSERT_EQ(nullptr, GetGfxDeviceUnchecked()) << "without a device a valid mode draws nothing";
        const struct
        {
            int32_t mode;
            bool valid;
        } cases[] = { { 0, false }, { 1, true }, { 2, true }, { 3, false }, { 4, true }, { 5, true }, { 6, false }, { 7, true }, { 8, false } };
        for (const auto& c : cases)
        {
            const std::string raised = RaisedBy([&] { CallInternal<void(int32_t)>("TarvoEngine.GL::BeginInternal(System.Int32)", c.mode); });
            EXPECT_EQ(c.valid ? "<none>" : "TarvoEngine.TarvoException: Invalid mode for GL.Begin", raised) << c.mode;
        }
    }
}
