#pragma once
// The system's own list of fonts to try for a character the asked fonts
// lack: 18 names, the East Asian four first in the order of the preferred
// language (GetCJKFontOrder), then the script-specific families.

// Null-terminated; built once and kept for the process.
const char* const* GetPlatformFallbackFontNames();
