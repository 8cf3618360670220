/*
 * Acts on the screenshot panel at set frame numbers and follows the captures that result. Start
 * subscribes OnScreenshotTaken to the panel manager; each capture it receives moves the one before
 * into replacedCapture, and a later Update reports whether that one was destroyed. The frame
 * stored in replacedFrame links the two, with 0 meaning that no check is due.
 */
#include "Tests/PlayerTestBuild/ScreenshotProbe.h"

#include <string>
#include "Platform/ScriptRuntime/Corlib/Delegates/DelegateOf.h"
#include "Platform/ScriptRuntime/Metadata/ScriptRegistration.h"
#include "Scripts/Engine/Rendering/Texture.h"
#include "Scripts/Engine/Time/Time.h"
#include "Scripts/Game/Panels/PanelInvoker.h"
#include "Scripts/Game/Panels/PanelManager.h"

namespace PlayerTests
{
void ScreenshotProbe::Start()
{
    TarvoGame::PanelManager::add_ScreenshotTaken(TarvoGame::PanelManager::CaptureCallback::Bind<&ScreenshotProbe::OnScreenshotTaken>(RefTo(this)));
}

void ScreenshotProbe::OnScreenshotTaken(Ref<TarvoEngine::Texture2D> texture)
{
    const int32_t frame = TarvoEngine::Time::get_frameCount();
    LogLine("screenshot probe: taken at frame " + std::to_string(frame) + " size " + std::to_string(texture->get_width()) + "x" +
        std::to_string(texture->get_height()));
    // The old capture must be moved before lastCapture is overwritten. With captures at frames 30
    // and 90, the first leaves replacedFrame at 0 and the second sets it to 90, so the check comes
    // in the Update of frame 91.
    replacedCapture = lastCapture;
    replacedFrame = lastCapture ? frame : 0;
    lastCapture = texture;
}

void ScreenshotProbe::Update()
{
    using TarvoGame::PanelManager;
    const int32_t frame = TarvoEngine::Time::get_frameCount();
    // Destroyed objects go at the end of the frame that destroyed them.
    if (replacedFrame != 0 && frame > replacedFrame)
    {
        // The reference itself is still set here; op_Implicit tells whether the engine object
        // behind it still lives.
        LogLine(TarvoEngine::Object::op_Implicit(replacedCapture) ? "screenshot probe: the replaced capture is alive" : "screenshot probe: the replaced capture is destroyed");
        replacedFrame = 0;
    }
    // At most one act runs in a frame: if two settings name the same frame, the earlier branch
    // wins. Frames without an act return before the log line.
    if (frame == openFrame)
        TarvoGame::PanelInvoker::FindNamed()->InvokeFirst();
    else if (frame == expandFrame || frame == shareFrame)
        PanelManager::OnPreviewClicked();
    else if (frame == retakeFrame)
        PanelManager::TakeScreenshot();
    else
        return;
    // The mode is read after the act, so it shows what the act led to.
    LogLine("screenshot probe: acted at " + std::to_string(frame) + " in mode " + std::to_string(PanelManager::GetMode()));
}

void RegisterScreenshotProbe(ScriptRegistration& r)
{
    r.Class<ScreenshotProbe>(kNamespace, "ScreenshotProbe")
        .TARVO_FIELD(ScreenshotProbe, openFrame, kFieldPublic)
        .TARVO_FIELD(ScreenshotProbe, expandFrame, kFieldPublic)
        .TARVO_FIELD(ScreenshotProbe, shareFrame, kFieldPublic)
        .TARVO_FIELD(ScreenshotProbe, retakeFrame, kFieldPublic)
        .TARVO_FIELD(ScreenshotProbe, lastCapture, kFieldPrivate | kFieldNotSerialized)
        .TARVO_FIELD(ScreenshotProbe, replacedCapture, kFieldPrivate | kFieldNotSerialized)
        .TARVO_FIELD(ScreenshotProbe, replacedFrame, kFieldPrivate | kFieldNotSerialized)
        .MessageMethods()
        .TARVO_METHOD(ScreenshotProbe, OnScreenshotTaken);
}
}
