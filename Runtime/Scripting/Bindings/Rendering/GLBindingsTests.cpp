// The GL internal calls on a device that records the immediate calls,
// called as the script class calls them: the mode check, each mode's
// primitive with the script pass state's channel mask, the colour, and the
// loaded projection followed by the view-projection it changes.
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "Runtime/Rendering/Immediate/ScriptPassState.h"
#include "Runtime/GfxDevice/GfxDeviceGlobals.h"
#include "Runtime/GfxDevice/GfxDeviceTestSupport.h"
#include "Runtime/Scripting/Bindings/BindingTestSupport.h"
#include "Runtime/Scripting/Bindings/Rendering/RenderingBindings.h"
#include "Runtime/Shaders/Serialized/Shader.h"

namespace
{
    // The lookup name carries the parameter list, while RegisterGLBindings registers the same call
    // without one.
    constexpr const char* kBegin = "TarvoEngine.GL::BeginInternal(System.Int32)";

    // Stands in for the real device. The immediate calls are only stored, while the matrix calls
    // are logged by name and then passed to the base class, so its matrix getters still give real
    // values.
    class ImmediateCallDevice : public RecordingGfxDevice
    {
    public:
        struct Begin
        {
            GfxPrimitiveType type;
            uint32_t channels;
        };
        void ImmediateBegin(GfxPrimitiveType type, uint32_t channels) override { begins.push_back(Begin{ type, channels }); }
        void ImmediateColor(float r, float g, float b, float a) override { color = ColorRGBAf(r, g, b, a); }
        void ImmediateEnd() override { ++ends; }
        // The name is logged before the base class runs, so any matrix call the base makes in turn
        // lands after it in the list.
        void SetProjectionMatrix(const Matrix4x4f& matrix) override
        {
            matrixCalls.push_back("projection");
            RecordingGfxDevice::SetProjectionMatrix(matrix);
        }
        void SetViewMatrix(const Matrix4x4f& matrix) override
        {
            matrixCalls.push_back("view");
            RecordingGfxDevice::SetViewMatrix(matrix);
        }
        void UpdateViewProjectionMatrix() override
        {
            // This override also catches updates the base class makes on its own, which is how the
            // test sees the one that follows a view change.
            matrixCalls.push_back("view-projection");
            RecordingGfxDevice::UpdateViewProjectionMatrix();
        }

        std::vector<Begin> begins;
        std::vector<std::string> matrixCalls;
        // Starts at all zeros, a value the colour test never sends, so a call that failed to
        // arrive would show.
        ColorRGBAf color = ColorRGBAf(0, 0, 0, 0);
        int ends = 0;
    };

    // Installs the recording device as the global one and keeps the script pass state, which is
    // global too, from leaking into other tests.
    class GLBindingsTest : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            RegisterGLBindings();
            // Taken by value before a test writes to the state; TearDown puts this copy back.
            saved = GetScriptPassState();
            SetGfxDevice(&device);
        }
        void TearDown() override
        {
            // The global pointer refers to a member of this fixture, so it must be cleared before
            // the fixture is destroyed.
            SetGfxDevice(nullptr);
            GetScriptPassState() = saved;
        }

        ImmediateCallDevice device;
        ImmediatePassRecord saved;
    };

    TEST_F(GLBindingsTest, BeginGivesEachModesPrimitiveWithThePassMaskAndRaisesForTheOthers)
    {
        // Covers all eight entries of the binding's table, then 8 and -1, the first values outside
        // it on either side.
        const struct
        {
            int32_t mode;
            int32_t primitive; // -1: the mode raises
        } cases[] = { { 0, -1 }, { 1, kPrimitiveLines }, { 2, kPrimitiveLineStrip }, { 3, -1 }, { 4, kPrimitiveTriangles },
            { 5, kPrimitiveTriangleStrip }, { 6, -1 }, { 7, kPrimitiveQuads }, { 8, -1 }, { -1, -1 } };
        // A successful pass's channels, then the mask a failed SetPass leaves.
        for (const int32_t passMask : { 0x13, -1 })
        {
            GetScriptPassState().result = passMask;
            for (const auto& c : cases)
            {
                // Emptied for each case, so the size check counts the begins of this mode alone.
                device.begins.clear();
                const std::string raised = RaisedBy([&] { CallInternal<void(int32_t)>(kBegin, c.mode); });
                if (c.primitive < 0)
                {
                    EXPECT_EQ("TarvoEngine.TarvoException: Invalid mode for GL.Begin", raised) << c.mode;
                    EXPECT_TRUE(device.begins.empty()) << "the device is not touched: " << c.mode;
                    continue;
                }
                EXPECT_EQ("<none>", raised) << c.mode;
                ASSERT_EQ(1u, device.begins.size()) << c.mode;
                EXPECT_EQ(c.primitive, device.begins[0].type) << c.mode;
                // The mask must arrive bit for bit: 0x13 stays 0x13, and -1 arrives as 0xFFFFFFFF,
                // so a failed pass does not stop the begin.
                EXPECT_EQ(static_cast<uint32_t>(passMask), device.begins[0].channels) << c.mode;
            }
        }
    }

    TEST_F(GLBindingsTest, ColourAndEndReachTheDevice)
    {
        // Four different values, so two swapped components would fail the comparison.
        ColorRGBAf color(0.25f, 0.5f, 0.75f, 1.0f);
        CallInternal<void(ColorRGBAf*)>("TarvoEngine.GL::INTERNAL_CALL_Color(TarvoEngine.Color&)", &color);
        CallInternal<void()>("TarvoEngine.GL::End()");
        EXPECT_EQ(color, device.color);
        EXPECT_EQ(1, device.ends);
    }

    TEST_F(GLBindingsTest, ALoadedProjectionAlsoUpdatesTheViewProjection)
    {
        Matrix4x4f projection;
        projection.SetOrtho(0, 100, 0, 50, -1, 100);
        CallInternal<void(Matrix4x4f*)>("TarvoEngine.GL::INTERNAL_CALL_LoadProjectionMatrix(TarvoEngine.Matrix4x4&)", &projection);
        // The order matters as well as the calls: the combined matrix has to be refreshed after
        // the projection is stored.
        EXPECT_EQ((std::vector<std::string>{ "projection", "view-projection" }), device.matrixCalls);
        EXPECT_TRUE(CompareApproximately(projection, device.GetProjectionMatrix(), 0.0f));

        // The world matrix is given a value other than identity first; otherwise the reset checked
        // at the end could not be told from a matrix nobody touched. The log is then cleared, so
        // it holds only what the setter causes.
        device.SetWorldMatrix(projection);
        device.matrixCalls.clear();
        Matrix4x4f view;
        view.SetTranslate(Vector3f(1, 2, 3));
        CallInternal<void(Matrix4x4f*)>("TarvoEngine.GL::INTERNAL_set_modelview(TarvoEngine.Matrix4x4&)", &view);
        // The binding calls SetViewMatrix alone, so the second entry comes from inside the
        // device's own setter.
        EXPECT_EQ((std::vector<std::string>{ "view", "view-projection" }), device.matrixCalls);
        EXPECT_TRUE(CompareApproximately(view, device.GetViewMatrix(), 0.0f));
        Matrix4x4f identity;
        identity.SetIdentity();
        EXPECT_TRUE(CompareApproximately(identity, device.GetWorldMatrix(), 0.0f)) << "the model-view setter resets the world matrix";
    }
}
