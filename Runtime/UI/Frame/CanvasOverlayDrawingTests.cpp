// The overlay set-up per display: only a display with an Overlay root gets
// the stencil clear and the UI depth-test mode, once for all its roots.
#include "Runtime/Core/Callbacks/PlayerLoopCallbacks.h"
#include "Runtime/Shaders/Passes/ShaderPassContext.h"
#include "Runtime/Shaders/PropertyNames/FastPropertyName.h"
#include "Runtime/Shaders/PropertySheets/ShaderPropertySheet.h"
#include "Runtime/UI/Batching/CanvasBatchTestSupport.h"
#include "Runtime/UI/UITestSupport.h"

namespace CanvasOverlayDrawingTests
{
    class CanvasOverlayDrawingTest : public UITest
    {
    protected:
        // m_Device is constructed before this body runs and destroyed after the destructor's body,
        // so the global context lives entirely within the device's lifetime.
        CanvasOverlayDrawingTest() { ShaderPassContext::CreateGlobal(); }
        ~CanvasOverlayDrawingTest() override { ShaderPassContext::DestroyGlobal(); }

        float DepthTestMode() const
        {
            Varnith::FastPropertyName name;
            name.Init("tarvo_GUIZTestMode");
            const ShaderPropertySheet* sheet = GetGlobalShaderPropertySheet();
            const int32_t offset = sheet->FindFloatOffset(name.index);
            // -1 stands for a property that was never written, which tells "no set-up yet" apart
            // from a mode that was set.
            return offset < 0 ? -1.0f : sheet->GetFloat(offset);
        }

        ScopedCanvasMappingDevice m_Device;
    };

    TEST_F(CanvasOverlayDrawingTest, OnlyADisplayWithAnOverlayRootIsSetUpOnceForAllItsRoots)
    {
        AddCanvas("World", UI::kCanvasWorld);
        UI::Canvas& elsewhere = AddCanvas("Elsewhere", UI::kCanvasOverlay);
        // Display 1 makes this root fail the display test for display 0, while the World canvas
        // fails the render mode test.
        elsewhere.SetStoredTargetDisplay(1);
        UI::CanvasManager& manager = *UI::GetCanvasManager();
        manager.RenderOverlays(0);
        EXPECT_EQ(0, m_Device.device.CountCalls("Clear")) << "no Overlay root on display 0";
        EXPECT_EQ(-1.0f, DepthTestMode());

        AddCanvas("First", UI::kCanvasOverlay);
        AddCanvas("Second", UI::kCanvasOverlay, nullptr, 2);
        manager.RenderOverlays(0);
        // Two matching roots still give one clear, because the set-up belongs to the display and
        // not to the canvas.
        EXPECT_EQ(1, m_Device.device.CountCalls("Clear"));
        EXPECT_EQ(8.0f, DepthTestMode());
        // The overlay step must already be installed without any call from this test.
        EXPECT_NE(nullptr, GetPlayerLoopCallbacks().renderDisplayOverlayCanvases);
    }
}
