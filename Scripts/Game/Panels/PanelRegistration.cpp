/*
 * Describes the panel scripts to the script registry: for each class its name, its fields with
 * their flags, and the methods listed for it. RegisterGamePanels is the entry point; it registers
 * the invoker and the openers itself, then passes the same registry and namespace to two helpers.
 * One covers the manager with its state, screenshot holder and preview, the other the buttons, the
 * labels and the capture starters. Each registration is one chain that starts at Class, so every
 * entry in it belongs to the class named at its head. Nothing is kept here between calls.
 */
#include "Scripts/Game/Panels/PanelRegistration.h"

#include "Platform/ScriptRuntime/Corlib/Collections/CollectionInterfaces.h"
#include "Platform/ScriptRuntime/Metadata/ScriptRegistration.h"
#include "Scripts/Engine/Audio/AudioSource.h"
#include "Scripts/Engine/Rendering/Texture.h"
#include "Scripts/UI/Core/Graphic.h"
#include "Scripts/Game/Panels/PanelControls.h"
#include "Scripts/Game/Panels/PanelInvoker.h"
#include "Scripts/Game/Panels/PanelManager.h"
#include "Scripts/Game/Panels/PanelState.h"
#include "Scripts/Game/Panels/PanelTargets.h"
#include "Scripts/Game/Panels/PreviewPanel.h"
#include "Scripts/Game/FrontEnd/Rating/RatingSettings.h"
#include "Scripts/UI/Controls/Button.h"
#include "Scripts/UI/Graphics/Image.h"
#include "Scripts/UI/Graphics/Text.h"

namespace TarvoGame
{
    namespace
    {
        // For fields that are set from outside the script, such as links to other objects and
        // options.
        constexpr uint32_t kPanelSetting = kFieldPublic;
        // For what a running object works out for itself. The extra flag keeps such a field out of
        // saved data, so a recorded position or a busy mark from one run cannot come back in the
        // next.
        constexpr uint32_t kPanelRunTime = kFieldPrivate | kFieldNotSerialized;

        // Registers what makes up the screenshot panel itself. The namespace is handed in so that
        // every class here is filed under the same one as those of the caller.
        void RegisterScreenshotPanel(ScriptRegistration& r, const char* ns)
        {
            // The state is pure data: it has neither message methods nor listed methods. All three
            // fields count as settings, the mode included, although the manager writes the mode
            // while running.
            r.Class<PanelState>(ns, "PanelState")
                .TARVO_FIELD(PanelState, firstFlag, kPanelSetting)
                .TARVO_FIELD(PanelState, autoShowPreview, kPanelSetting)
                .TARVO_FIELD(PanelState, mode, kPanelSetting);
            r.Class<ScreenshotHolder>(ns, "ScreenshotHolder").TARVO_FIELD(ScreenshotHolder, texture, kPanelSetting).MessageMethods();
            // Only the image link is a setting. The three recorded values are filled in while
            // running, when the layout is remembered, and are what a collapse returns to.
            r.Class<PreviewPanel>(ns, "PreviewPanel")
                .TARVO_FIELD(PreviewPanel, previewImage, kPanelSetting)
                .TARVO_FIELD(PreviewPanel, recordedPosition, kPanelRunTime)
                .TARVO_FIELD(PreviewPanel, recordedRotation, kPanelRunTime)
                .TARVO_FIELD(PreviewPanel, recordedSize, kPanelRunTime)
                .MessageMethods();
            // Busy, screenshotObject, audioSource, recordedPosition and capture are the run-time
            // fields; the rest are settings, so a new field has to be put on the right side. The
            // method entries include the steps that end a tween, the button handlers, and the four
            // events as add and remove pairs. An event accessor added without its partner would
            // break that pairing. Of the sharing code only the three button handlers are listed,
            // not the helpers that build the path or write the file.
            r.Class<PanelManager>(ns, "PanelManager")
                .TARVO_FIELD(PanelManager, shareWithText, kPanelSetting)
                .TARVO_FIELD(PanelManager, storeLinks, kPanelSetting)
                .TARVO_FIELD(PanelManager, useCustomText, kPanelSetting)
                .TARVO_FIELD(PanelManager, customText, kPanelSetting)
                .TARVO_FIELD(PanelManager, state, kPanelSetting)
                .TARVO_FIELD(PanelManager, hiddenDuringCapture, kPanelSetting)
                .TARVO_FIELD(PanelManager, shownDuringCapture, kPanelSetting)
                .TARVO_FIELD(PanelManager, busy, kPanelRunTime)
                .TARVO_FIELD(PanelManager, fullScreenCapture, kPanelSetting)
                .TARVO_FIELD(PanelManager, screenshotObject, kPanelRunTime)
                .TARVO_FIELD(PanelManager, interactionBehaviour, kPanelSetting)
                .TARVO_FIELD(PanelManager, backdrop, kPanelSetting)
                .TARVO_FIELD(PanelManager, captureSound, kPanelSetting)
                .TARVO_FIELD(PanelManager, audioSource, kPanelRunTime)
                .TARVO_FIELD(PanelManager, previewPanel, kPanelSetting)
                .TARVO_FIELD(PanelManager, flash, kPanelSetting)
                .TARVO_FIELD(PanelManager, recordedPosition, kPanelRunTime)
                .TARVO_FIELD(PanelManager, screenshotFileName, kPanelSetting)
                .TARVO_FIELD(PanelManager, capture, kPanelRunTime)
                .MessageMethods()
                .TARVO_METHOD(PanelManager, ShowScreenshotPreviewOn)
                .TARVO_METHOD(PanelManager, HidePreviewOn)
                .TARVO_METHOD(PanelManager, OnPreviewClickedOn)
                .TARVO_METHOD(PanelManager, CollapsePreviewOn)
                .TARVO_METHOD(PanelManager, ShowBackdrop)
                .TARVO_METHOD(PanelManager, HidePanelOn)
                .TARVO_METHOD(PanelManager, SetMode)
                .TARVO_METHOD(PanelManager, MarkBusy)
                .TARVO_METHOD(PanelManager, EndShow)
                .TARVO_METHOD(PanelManager, EndHide)
                .TARVO_METHOD(PanelManager, EndFlash)
                .TARVO_METHOD(PanelManager, EndExpand)
                .TARVO_METHOD(PanelManager, EndCollapse)
                .TARVO_METHOD(PanelManager, EndBackdrop)
                .TARVO_METHOD(PanelManager, TakeScreenshotOn)
                .TARVO_METHOD(PanelManager, CaptureScreen)
                .TARVO_METHOD(PanelManager, OnCaptureFlashDone)
                .TARVO_METHOD(PanelManager, OnShareButton)
                .TARVO_METHOD(PanelManager, ShareWithTextButton)
                .TARVO_METHOD(PanelManager, ShareImageButton)
                .TARVO_METHOD(PanelManager, add_ScreenshotTaken)
                .TARVO_METHOD(PanelManager, remove_ScreenshotTaken)
                .TARVO_METHOD(PanelManager, add_PreviewHidden)
                .TARVO_METHOD(PanelManager, remove_PreviewHidden)
                .TARVO_METHOD(PanelManager, add_PreviewShown)
                .TARVO_METHOD(PanelManager, remove_PreviewShown)
                .TARVO_METHOD(PanelManager, add_PreviewExpanded)
                .TARVO_METHOD(PanelManager, remove_PreviewExpanded);
        }

        // Registers the components around the panel. They reach the manager through clicks or its
        // events and hold no panel state of their own.
        void RegisterScreenshotControls(ScriptRegistration& r, const char* ns)
        {
            // Besides its click it has handlers for two of the manager's events, a taken
            // screenshot and an expanded preview. The button reference is a run-time field, so it
            // is not stored with the scene.
            r.Class<TakeScreenshotButton>(ns, "TakeScreenshotButton")
                .TARVO_FIELD(TakeScreenshotButton, addClickListener, kPanelSetting)
                .TARVO_FIELD(TakeScreenshotButton, button, kPanelRunTime)
                .MessageMethods()
                .TARVO_METHOD(TakeScreenshotButton, OnClick)
                .TARVO_METHOD(TakeScreenshotButton, OnScreenshotTaken)
                .TARVO_METHOD(TakeScreenshotButton, OnPreviewExpanded);
            r.Class<ClosePreviewButton>(ns, "ClosePreviewButton")
                .TARVO_FIELD(ClosePreviewButton, addClickListener, kPanelSetting)
                .TARVO_FIELD(ClosePreviewButton, button, kPanelRunTime)
                .MessageMethods()
                .TARVO_METHOD(ClosePreviewButton, OnClick);
            // One handler for each of the three modes' events, with SetModeName beside them. The
            // label is a run-time field and there is no setting at all.
            r.Class<PanelModeLabel>(ns, "PanelModeLabel")
                .TARVO_FIELD(PanelModeLabel, label, kPanelRunTime)
                .MessageMethods()
                .TARVO_METHOD(PanelModeLabel, OnPreviewHidden)
                .TARVO_METHOD(PanelModeLabel, OnPreviewShown)
                .TARVO_METHOD(PanelModeLabel, OnPreviewExpanded)
                .TARVO_METHOD(PanelModeLabel, SetModeName);
            // The one component here without message methods: it does nothing until SetText is
            // called.
            r.Class<TextSetter>(ns, "TextSetter").TARVO_METHOD(TextSetter, SetText);
            // Has the same shape as the other two buttons, but its option is named registerClick,
            // not addClickListener. The name given here must match the member, so the two are not
            // interchangeable.
            r.Class<PreviewButton>(ns, "PreviewButton")
                .TARVO_FIELD(PreviewButton, registerClick, kPanelSetting)
                .TARVO_FIELD(PreviewButton, button, kPanelRunTime)
                .MessageMethods()
                .TARVO_METHOD(PreviewButton, OnClick);
            // Start and OnDestroy, which the sharing tests call on this class, have no method
            // entry of their own; OnCaptured is the handler that does.
            r.Class<CaptureAndShare>(ns, "CaptureAndShare").MessageMethods().TARVO_METHOD(CaptureAndShare, OnCaptured);
            r.Class<CaptureAndPreview>(ns, "CaptureAndPreview").MessageMethods().TARVO_METHOD(CaptureAndPreview, OnCaptured);
        }
    }

    // The only function here that is visible outside; the helpers live in an unnamed namespace and
    // can be reached only through it.
    void RegisterGamePanels(ScriptRegistration& r)
    {
        const char* ns = GameTexts::kGameNamespace;
        // All four fields are public settings, so the targets and the choice to invoke the first
        // one on start come from outside. InvokeFirstThenSecond is listed as a method in its own
        // right next to the three single ones.
        r.Class<PanelInvoker>(ns, "PanelInvoker")
            .TARVO_FIELD(PanelInvoker, invokeFirstOnStart, kFieldPublic)
            .TARVO_FIELD(PanelInvoker, firstTarget, kFieldPublic)
            .TARVO_FIELD(PanelInvoker, secondTarget, kFieldPublic)
            .TARVO_FIELD(PanelInvoker, thirdTarget, kFieldPublic)
            .MessageMethods()
            .TARVO_METHOD(PanelInvoker, InvokeFirst)
            .TARVO_METHOD(PanelInvoker, InvokeSecond)
            .TARVO_METHOD(PanelInvoker, InvokeThird)
            .TARVO_METHOD(PanelInvoker, InvokeFirstThenSecond);
        // The three openers share one shape: message methods, no fields, and a method called Open.
        // What opening means differs by class, so the class has to be the right one, not just the
        // method name.
        r.Class<PanelShow>(ns, "PanelShow").MessageMethods().TARVO_METHOD(PanelShow, Open);
        r.Class<PanelHide>(ns, "PanelHide").MessageMethods().TARVO_METHOD(PanelHide, Open);
        r.Class<PreviewOpener>(ns, "PreviewOpener").MessageMethods().TARVO_METHOD(PreviewOpener, Open);
        // Both helpers get the same namespace pointer as the classes above, so the whole panel set
        // ends up under one name.
        RegisterScreenshotPanel(r, ns);
        RegisterScreenshotControls(r, ns);
    }
}
