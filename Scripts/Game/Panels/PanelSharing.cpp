// The panel manager's sharing: the share text, the screenshot file under
// the persistent data path, and the native share entry points.
#include "Scripts/Game/Panels/PanelManager.h"

#include "Platform/ScriptRuntime/Corlib/Text/Strings.h"
#include "Platform/ScriptRuntime/InternalCalls/InternalCalls.h"
#include "Platform/ScriptRuntime/ScriptString.h"
#include "Scripts/Engine/Application/Application.h"
#include "Scripts/Engine/Logging/Debug.h"
#include "Scripts/Engine/Rendering/Texture.h"
#include "Scripts/Game/FrontEnd/Rating/RatingSettings.h"

namespace TarvoGame
{
    using namespace TarvoEngine;

    namespace
    {
        // Makes a new script string from UTF-8 text on each call.
        Ref<String> ShareText(const char* text) { return String::NewFromUTF8(text); }

        // A plain file name: not empty, no path separator and no "..", so
        // no scene data can name a file outside the data folder.
        bool IsPlainFileName(const Ref<String>& name)
        {
            // The null and empty check comes first, so the searches run only on a real string. Two
            // dots are refused anywhere in the name, so "a..b.png" falls back too.
            return !Strings::IsNullOrEmpty(name) && Strings::IndexOf(name, u'/') < 0 && Strings::IndexOf(name, u'\\') < 0 &&
                !Strings::Contains(name, ShareText(".."));
        }
    }

    // Joins folder, slash and name without checking the name, so callers must pass one that has
    // been accepted, as ScreenshotPath does.
    Ref<String> PanelManager::PathOf(const Ref<String>& name) { return Strings::Concat(Application::get_persistentDataPath(), ShareText("/"), name); }

    // A refused name does not stop the share: it is logged and the default name is used instead.
    // The name is tested on every call, so the warning repeats with each one.
    Ref<String> PanelManager::ScreenshotPath()
    {
        if (IsPlainFileName(screenshotFileName))
            return PathOf(screenshotFileName);
        const Ref<String> fallback = ShareText(GameTexts::kScreenshotFileName);
        Debug::LogWarning(Strings::Format(ShareText(GameTexts::kScreenshotFileNameRefusedFormat), screenshotFileName, fallback));
        return PathOf(fallback);
    }

    // Asks for existence first, so the log line appears only when there is a file to delete.
    void PanelManager::DeleteOldScreenshot(const Ref<String>& path)
    {
        static ICall<bool(Ref<String>)> s_Exists{ "TarvoGame.PanelManager::INTERNAL_FileExists(System.String)" };
        static ICall<bool(Ref<String>)> s_Delete{ "TarvoGame.PanelManager::INTERNAL_DeleteFile(System.String)" };
        if (!s_Exists(path))
            return;
        Debug::Log(Strings::Format(ShareText(GameTexts::kScreenshotFileDeletedFormat), path));
        s_Delete(path);
    }

    // Returns the same bytes it wrote, so the callers share them without reading the file back.
    // Null means there was nothing to share, and the error is already logged.
    Ref<Array<uint8_t>> PanelManager::WriteScreenshotFile()
    {
        static ICall<bool(Ref<String>, Ref<Array<uint8_t>>)> s_Write{ "TarvoGame.PanelManager::INTERNAL_WriteAllBytes(System.String,System.Byte[])" };
        const Ref<String> path = ScreenshotPath();
        // Runs before the capture is looked up, so a call that finds none leaves no older picture
        // under that path.
        DeleteOldScreenshot(path);
        const Ref<Texture2D> texture = GetScreenshotTexture();
        // No texture and a failed encoding both end as a null array, so one check below covers
        // them.
        Ref<Array<uint8_t>> png = Object::op_Implicit(texture) ? texture->EncodeToPNG() : Ref<Array<uint8_t>>();
        if (!png)
        {
            Debug::LogError(ShareText(GameTexts::kShareWithoutScreenshotError));
            return png;
        }
        s_Write(path, png);
        return png;
    }

    // The store links are used only when custom text is off, and must be set then.
    Ref<String> PanelManager::GetShareText() { return useCustomText ? customText : storeLinks->GetShareText(); }

    void PanelManager::OnShareButton()
    {
        if (shareWithText)
            ShareWithText(GetShareText());
        else
            ShareImage();
    }

    // With imageOnly set, the text is ignored.
    void PanelManager::ShareOn(const Ref<String>& text, bool imageOnly)
    {
        if (imageOnly)
            ShareImage();
        else
            ShareWithText(text);
    }

    void PanelManager::ShareWithTextButton() { ShareWithText(GetShareText()); }
    void PanelManager::ShareImageButton() { ShareImage(); }

    void PanelManager::ShareWithText(const Ref<String>& text)
    {
        // Returns before any file work, so the editor neither writes nor deletes a screenshot.
        if (Application::get_isEditor())
        {
            Debug::LogWarning(ShareText(GameTexts::kShareEditorNotice));
            Debug::LogWarning(Strings::Concat(ShareText(GameTexts::kShareEditorTextPrefix), text, ShareText(GameTexts::kShareEditorTextSuffix)));
            return;
        }
        static ICall<void(Ref<String>, Ref<Array<uint8_t>>, int32_t)> s_Share{ "TarvoGame.PanelManager::ZQShareImageWithText(System.String,System.Byte[],System.Int32)" };
        // A null text becomes an empty one, which is still shared. The length travels separately
        // from the bytes, and without PNG data the native call is skipped.
        if (const Ref<Array<uint8_t>> png = WriteScreenshotFile())
            s_Share(text ? text : ShareText(""), png, png->GetLength());
    }

    void PanelManager::ShareImage()
    {
        static ICall<void(Ref<Array<uint8_t>>, int32_t)> s_Share{ "TarvoGame.PanelManager::ZQShareImage(System.Byte[],System.Int32)" };
        if (const Ref<Array<uint8_t>> png = WriteScreenshotFile())
            s_Share(png, png->GetLength());
    }
}
