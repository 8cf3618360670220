// The canvas scaler: the screen against the reference by each match mode,
// the physical size at an unknown density, the setters' limits (also on
// stored values), world canvases, disabling, and a target display beyond
// the connected ones.
#include <cmath>
#include "Runtime/Mono/ScriptingWrappers.h"
#include "Runtime/Rendering/Camera/CameraTestSupport.h"
#include "Runtime/UI/Canvas.h"
#include "Scripts/UI/Core/UICoreTestSupport.h"
#include "Scripts/UI/Layout/CanvasScaler.h"

namespace UICoreTests
{
    namespace
    {
        // Runs the scaler on a fixed 1600 by 600 screen. Against the default 800 by 600 reference
        // the width ratio is 2 and the height ratio 1, so a mix-up of the axes or match modes
        // shows in the result.
        class CanvasScalerTest : public UICoreTest
        {
        protected:
            void SetUp() override
            {
                UICoreTest::SetUp();
                m_Screen.width = 1600;
                m_Screen.height = 600;
                // The screen manager is global, so the current one is kept for TearDown to put
                // back.
                m_PreviousScreen = GetScreenManagerPtr();
                SetScreenManager(&m_Screen);
                m_Canvas = MakeCanvas("Canvas");
                // An overlay canvas keeps Handle out of its world-space branch; the world test
                // overrides this.
                Native().SetStoredRenderMode(UI::kCanvasOverlay);
            }

            void TearDown() override
            {
                m_Canvas = nullptr;
                // m_Screen is a member of the fixture and is destroyed with it, so the global
                // pointer must not keep pointing there.
                SetScreenManager(m_PreviousScreen);
                UICoreTest::TearDown();
            }

            // Unwraps the script canvas to the engine object behind it, so that tests can set its
            // stored render mode and target display directly.
            UI::Canvas& Native() { return *static_cast<UI::Canvas*>(Scripting::GetWrapperNativePtr(ToScriptingObject(m_Canvas.Get().GetObject()))); }

            Ref<CanvasScaler> Scaler(ScaleMode mode)
            {
                Ref<CanvasScaler> scaler = m_Canvas.Get()->get_gameObject()->AddComponent<CanvasScaler>();
                scaler->set_uiScaleMode(mode);
                // Applies the mode at once instead of waiting for an Update. It relies on OnEnable
                // having run during AddComponent, since Handle returns while m_Canvas is null.
                scaler->Handle();
                return scaler;
            }

            TarvoFixedScreen m_Screen;
            ScreenManager* m_PreviousScreen = nullptr;
            // Static, so it outlives a single test; TearDown clears it for that reason.
            static inline StaticRef<TE::Canvas> m_Canvas;
        };

        TEST_F(CanvasScalerTest, TheScreenAgainstTheReferenceScalesByTheMatchMode)
        {
            const struct
            {
                ScreenMatchMode mode;
                float match;
                // Expected values from the ratios 2 and 1: a match of 0 takes the width's 2, a
                // match of 1 the height's 1, and 0.5 gives 2 to the power 0.5, about 1.414. Expand
                // takes the smaller ratio and Shrink the larger.
                float scale;
            } cases[] = { { ScreenMatchMode::MatchWidthOrHeight, 0, 2 },
                { ScreenMatchMode::MatchWidthOrHeight, 1, 1 },
                { ScreenMatchMode::MatchWidthOrHeight, 0.5f, std::sqrt(2.0f) },
                { ScreenMatchMode::Expand, 0, 1 },
                { ScreenMatchMode::Shrink, 0, 2 } };
            Ref<CanvasScaler> scaler = Scaler(ScaleMode::ScaleWithScreenSize);
            for (const auto& c : cases)
            {
                scaler->set_screenMatchMode(c.mode);
                scaler->set_matchWidthOrHeight(c.match);
                scaler->Handle();
                // The match mode goes through a logarithm and a power, so the result is compared
                // with a tolerance.
                EXPECT_NEAR(c.scale, m_Canvas.Get()->get_scaleFactor(), 1e-5f) << int32_t(c.mode) << " " << c.match;
            }
            // Display 1 is not connected: the screen's size still holds.
            Native().SetStoredTargetDisplay(1);
            scaler->set_screenMatchMode(ScreenMatchMode::Shrink);
            scaler->Handle();
            EXPECT_FLOAT_EQ(2, m_Canvas.Get()->get_scaleFactor());
        }

        TEST_F(CanvasScalerTest, APhysicalSizeAtAnUnknownDensityUsesTheFallback)
        {
            Scaler(ScaleMode::ConstantPhysicalSize);
            // The default unit is points, 72 to the inch, and the fallback density is 96. The
            // pixels per unit below follow from the defaults as 100 * 72 / 96 = 75.
            EXPECT_FLOAT_EQ(96.0f / 72.0f, m_Canvas.Get()->get_scaleFactor());
            EXPECT_FLOAT_EQ(75, m_Canvas.Get()->get_referencePixelsPerUnit());
        }

        TEST_F(CanvasScalerTest, TheSettersAndLoadedValuesKeepTheirLimits)
        {
            Ref<CanvasScaler> scaler = Scaler(ScaleMode::ConstantPixelSize);
            scaler->set_scaleFactor(0);
            scaler->set_defaultSpriteDPI(0.5f);
            // Both components lie closer to zero than the limit: 0 moves to the positive side and
            // -0.000001 keeps its sign.
            scaler->set_referenceResolution(TE::Vector2(0, -0.000001f));
            EXPECT_FLOAT_EQ(0.01f, scaler->get_scaleFactor());
            EXPECT_FLOAT_EQ(1, scaler->get_defaultSpriteDPI());
            EXPECT_FLOAT_EQ(0.00001f, scaler->get_referenceResolution().x);
            EXPECT_FLOAT_EQ(-0.00001f, scaler->get_referenceResolution().y);

            // As stored data would hold them.
            scaler->m_ScaleFactor = 0;
            scaler->m_DefaultSpriteDPI = 0;
            scaler->m_ReferenceResolution = TE::Vector2(0, 600);
            scaler->OnAfterDeserialize();
            EXPECT_FLOAT_EQ(0.01f, scaler->m_ScaleFactor);
            EXPECT_FLOAT_EQ(1, scaler->m_DefaultSpriteDPI);
            EXPECT_FLOAT_EQ(0.00001f, scaler->m_ReferenceResolution.x);
            scaler->set_uiScaleMode(ScaleMode::ScaleWithScreenSize);
            scaler->Handle();
            // The width ratio is now 1600 / 0.00001, about 1.6e8, which is huge but fits a float;
            // dividing by the raw 0 would have given infinity.
            EXPECT_TRUE(std::isfinite(m_Canvas.Get()->get_scaleFactor()));
        }

        TEST_F(CanvasScalerTest, AWorldCanvasGetsTheDynamicDensityAndDisablingRestoresTheCanvas)
        {
            // Set before the scaler exists, so its first Handle already takes the world branch.
            // ScaleWithScreenSize is chosen to show that the mode is then ignored.
            Native().SetStoredRenderMode(UI::kCanvasWorld);
            Ref<CanvasScaler> scaler = Scaler(ScaleMode::ScaleWithScreenSize);
            scaler->set_dynamicPixelsPerUnit(3);
            scaler->set_referencePixelsPerUnit(50);
            // The two setters above only store their values; this call carries them to the canvas.
            scaler->Handle();
            EXPECT_FLOAT_EQ(3, m_Canvas.Get()->get_scaleFactor());
            EXPECT_FLOAT_EQ(50, m_Canvas.Get()->get_referencePixelsPerUnit());
            // Disabling runs OnDisable, which writes 1 and 100 because the last values sent were 3
            // and 50.
            scaler->set_enabled(false);
            EXPECT_FLOAT_EQ(1, m_Canvas.Get()->get_scaleFactor());
            EXPECT_FLOAT_EQ(100, m_Canvas.Get()->get_referencePixelsPerUnit());
        }
    }
}
