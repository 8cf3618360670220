#pragma once
// The process's FreeType library on the engine allocator (label "Font"),
// and the shared bitmap glyphs of other pixel modes are converted into.
// Set up by the Font class initialisation, closed by its cleanup; main
// thread only.
#include <cstdint>

typedef struct FT_LibraryRec_* FT_Library;
struct FT_MemoryRec_;
struct FT_Bitmap_;

namespace TextRendering
{
    // 0 on success, else FreeType's error (7 when the memory record cannot
    // be had); library is set only on success.
    int32_t InitFreeTypeWithMemory(FT_Library& library, const FT_MemoryRec_& memory);
    // Closes the library and frees its memory record; always 0.
    int32_t DoneFreeTypeWithMemory(FT_Library library);

    void InitializeFreeType();
    void CleanupFreeType();
    // Null when the library could not be created.
    FT_Library GetFreeTypeLibrary();
    // The conversion bitmap, initialised on first use.
    FT_Bitmap_* GetFreeTypeConversionBitmap();
}
