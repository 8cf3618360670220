#pragma once
// The level's end-of-level panel and screenshot panel, on a canvas of their
// own over the HUD. The panel invoker (on "PanelInvoker") opens the hidden
// end panel when the level is won or lost (first target), closes it through
// the panel's close button (second) and opens the preview (third). The end
// panel, once shown, captures the screen without itself and previews the
// capture (its capture-and-preview starter); its buttons take another
// screenshot, open and hide the preview, and a label names the preview's
// mode. The preview sits at the panel's right: a click expands it over a
// dark backdrop, a click on the backdrop collapses it, a click on the
// expanded preview shares it. A white flash covers the screen as a capture
// is taken, with the pickup's tones. Tools and tests only.
#include "tools/DataBuilder/ScriptedData.h"

extern const char kGameLevelEndPanelName[];
extern const char kGameScreenshotPanelName[];
extern const char kGameScreenshotPreviewName[];
extern const char kGameScreenshotBackdropName[];
extern const char kGameScreenshotFlashName[];
extern const char kGameScreenshotTakeName[];
extern const char kGameScreenshotOpenName[];
extern const char kGameScreenshotHideName[];
extern const char kGameScreenshotModeName[];
extern const char kGameLevelEndCloseName[];
// How long the level's won sequence lasts: long enough for the end
// panel's capture to be previewed before the next scene loads.
constexpr float kGameWinSequenceSeconds = 2.0f;

void AddGameLevelScreenshotPanel(ScriptedLevel& level);
