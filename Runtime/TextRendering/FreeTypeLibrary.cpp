/*
 * Creates and closes FreeType libraries whose memory comes from the engine allocator. FreeType
 * keeps a pointer to the memory record it is given, so each record is allocated apart, listed
 * beside its library and freed only after that library has closed. InitializeFreeType and
 * CleanupFreeType apply this pair of steps to the shared library. Cleanup releases the conversion
 * bitmap first, because its pixels are freed through the library's allocator.
 */
#include "Runtime/TextRendering/FreeTypeLibrary.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_BITMAP_H
#include FT_MODULE_H
#include <utility>
#include <vector>
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Memory/Memory.h"

namespace TextRendering
{
    namespace
    {
        const size_t kFreeTypeAlignment = 16;

        void* FreeTypeAllocate(FT_Memory, long size)
        {
            return MallocWithLabel(size_t(size), kFreeTypeAlignment, kMemFont);
        }

        void FreeTypeFree(FT_Memory, void* block)
        {
            FreeWithLabel(block, kMemFont);
        }

        void* FreeTypeReallocate(FT_Memory, long, long newSize, void* block)
        {
            return ReallocWithLabel(block, size_t(newSize), kFreeTypeAlignment, kMemFont);
        }

        // Each library's memory record, freed when the library closes.
        std::vector<std::pair<FT_Library, FT_Memory> > s_MemoryRecords;

        FT_Library s_Library = nullptr;
        bool s_LibrarySetUp = false;
        FT_Bitmap s_ConversionBitmap;
        bool s_ConversionBitmapInitialized = false;
    }

    int32_t InitFreeTypeWithMemory(FT_Library& library, const FT_MemoryRec_& memory)
    {
        FT_Memory record = static_cast<FT_Memory>(MallocWithLabel(sizeof(FT_MemoryRec_), kFreeTypeAlignment, kMemFont, kAllocateOptionMayFail));
        if (record == nullptr)
        {
            ErrorString("FT_Init_FreeType: cannot allocate memory manager");
            return FT_Err_Out_Of_Memory;
        }
        *record = memory;
        FT_Library created = nullptr;
        // A failed creation has not been listed yet, so the record is freed here and the caller's
        // library stays as it was.
        const FT_Error error = FT_New_Library(record, &created);
        if (error != 0)
        {
            FreeWithLabel(record, kMemFont);
            return error;
        }
        // FT_New_Library registers no modules, unlike FT_Init_FreeType; without this call there
        // would be no font drivers or renderers.
        FT_Add_Default_Modules(created);
        s_MemoryRecords.emplace_back(created, record);
        library = created;
        return 0;
    }

    int32_t DoneFreeTypeWithMemory(FT_Library library)
    {
        if (library == nullptr)
            return 0;
        // Closing frees the library's blocks through the record's callbacks, so the record must
        // outlive this call. Afterwards the pointer serves only as a key for the search.
        FT_Done_Library(library);
        for (size_t i = 0; i < s_MemoryRecords.size(); ++i)
        {
            if (s_MemoryRecords[i].first != library)
                continue;
            FreeWithLabel(s_MemoryRecords[i].second, kMemFont);
            s_MemoryRecords.erase(s_MemoryRecords.begin() + ptrdiff_t(i));
            break;
        }
        return 0;
    }

    void InitializeFreeType()
    {
        FT_MemoryRec_ memory;
        memory.user = nullptr;
        memory.alloc = &FreeTypeAllocate;
        memory.free = &FreeTypeFree;
        memory.realloc = &FreeTypeReallocate;
        s_Library = nullptr;
        if (InitFreeTypeWithMemory(s_Library, memory) != 0)
            ErrorString("Could not initialize FreeType");
        // Set after a failure too: cleanup then passes a null library, which
        // DoneFreeTypeWithMemory ignores.
        s_LibrarySetUp = true;
    }

    void CleanupFreeType()
    {
        if (s_ConversionBitmapInitialized)
        {
            FT_Bitmap_Done(s_Library, &s_ConversionBitmap);
            s_ConversionBitmapInitialized = false;
        }
        if (s_LibrarySetUp)
        {
            DoneFreeTypeWithMemory(s_Library);
            s_Library = nullptr;
            s_LibrarySetUp = false;
        }
    }

    FT_Library GetFreeTypeLibrary()
    {
        return s_Library;
    }

    FT_Bitmap_* GetFreeTypeConversionBitmap()
    {
        if (!s_ConversionBitmapInitialized)
        {
            // FT_Bitmap_Init makes an empty bitmap, which FreeType's conversion can then size.
            // Cleanup resets the flag, so a later use starts from an empty bitmap again.
            FT_Bitmap_Init(&s_ConversionBitmap);
            s_ConversionBitmapInitialized = true;
        }
        return &s_ConversionBitmap;
    }
}
