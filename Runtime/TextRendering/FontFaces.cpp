/*
 * Resolves a family name, a style and a character to an open FreeType face. FindFaceForCharacter
 * walks the candidate names, FindFaceWithGlyph drops to the plain style when a glyph is lacking,
 * and FindFontFace goes from the cached faces to the installed fonts. For those,
 * OpenSystemFontFace takes the file's location from a process-wide record and opens the face into
 * the asking font's cache, which then owns it. The record keeps misses as well as hits, so a
 * repeated key costs no new system lookup. The record and the fallback name list are unlocked
 * globals, made on first use.
 */
#include "Runtime/TextRendering/FontFaces.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include <set>
#include "Platform/Fonts/SystemFonts.h"
#include "Platform/Host/FallbackFontNames.h"
#include "Runtime/Core/Memory/Memory.h"
#include "Runtime/TextRendering/Font.h"
#include "Runtime/TextRendering/FreeTypeLibrary.h"

namespace TextRendering
{
    namespace
    {
        // faceIndex selects the face within a file that holds several.
        struct SystemFontLocation
        {
            core::string path;   // empty: no installed font answers the key
            int32_t faceIndex = 0;
        };

        // files holds every answer so far, scannedFiles keeps a file from being scanned twice, and
        // lookups counts only the queries that reached the system.
        struct SystemFontCaches
        {
            std::map<FontFaceKey, SystemFontLocation> files;
            std::set<core::string> scannedFiles;
            int32_t lookups = 0;
        };

        SystemFontCaches* s_SystemFonts = nullptr;
        FontNameList* s_FallbackFontNames = nullptr;

        // Gives the same bits as FontFaceKey::style: a bold italic face yields 1 | 2 = 3 and so
        // answers a request for style 3.
        int32_t StyleOfFace(FT_Face face)
        {
            return ((face->style_flags & FT_STYLE_FLAG_BOLD) != 0 ? 1 : 0) | ((face->style_flags & FT_STYLE_FLAG_ITALIC) != 0 ? 2 : 0);
        }

        // Enters every scalable face of the file under its family and
        // style; the first face of a key wins.
        void ScanFontFile(SystemFontCaches& caches, const core::string& path)
        {
            FT_Library library = GetFreeTypeLibrary();
            if (library == nullptr)
                return;
            // The real count is known only once a face has opened. Face 0 raises the limit, so a
            // file with 4 faces runs i from 0 to 3; if face 0 does not open, the scan ends there.
            long faceCount = 1;
            for (long i = 0; i < faceCount; ++i)
            {
                FT_Face face = nullptr;
                if (FT_New_Face(library, path.c_str(), i, &face) != 0)
                    continue;
                faceCount = face->num_faces;
                if (face->family_name != nullptr && (face->face_flags & FT_FACE_FLAG_SCALABLE) != 0)
                {
                    const FontFaceKey key{ core::string(face->family_name), StyleOfFace(face) };
                    caches.files.emplace(key, SystemFontLocation{ path, int32_t(i) });
                }
                // Only the location is recorded; OpenSystemFontFace opens the face again for the
                // font that wants it.
                FT_Done_Face(face);
            }
        }

        // An empty location counts as a known answer, so LocateSystemFont returns it next time
        // without asking the system.
        const SystemFontLocation& EnterMiss(SystemFontCaches& caches, const FontFaceKey& key)
        {
            return caches.files[key] = SystemFontLocation();
        }

        // The asked key takes the location of the matched family's key.
        const SystemFontLocation& Alias(SystemFontCaches& caches, const FontFaceKey& key, const SystemFontInfo& info)
        {
            // The style is that of the matched font, not of the request: if bold "Arial" is
            // answered by a plain "Liberation Sans", the entry sought is "Liberation Sans" with
            // style 0.
            const FontFaceKey family{ info.familyName, (info.bold ? 1 : 0) + (info.italic ? 2 : 0) };
            const auto found = caches.files.find(family);
            if (found != caches.files.end())
                return caches.files[key] = found->second;
            EnterMiss(caches, family);
            return EnterMiss(caches, key);
        }

        // The reference points into a std::map, so it stays valid while further entries are added,
        // until the record is destroyed.
        const SystemFontLocation& LocateSystemFont(SystemFontCaches& caches, const FontFaceKey& key)
        {
            const auto known = caches.files.find(key);
            if (known != caches.files.end())
                return known->second;
            ++caches.lookups;
            const SystemFontInfo info = LookupSystemFont(key.name.c_str(), (key.style & 1) != 0, (key.style & 2) != 0);
            if (info.path.empty())
                return EnterMiss(caches, key);
            // ScanFontFile enters faces under their own family names, so a key asked under another
            // name needs an alias to be found.
            const bool sameName = key.name == info.familyName;
            // insert reports true only for a path not seen before, which limits each file to one
            // scan.
            if (caches.scannedFiles.insert(info.path).second)
            {
                ScanFontFile(caches, info.path);
                if (!sameName)
                    return Alias(caches, key, info);
                const auto scanned = caches.files.find(key);
                return scanned != caches.files.end() ? scanned->second : EnterMiss(caches, key);
            }
            // The file was scanned earlier; had it held this very key, the search at the top would
            // have returned it.
            return sameName ? EnterMiss(caches, key) : Alias(caches, key, info);
        }
    }

    bool FontFaceCache::Find(const FontFaceKey& key, FT_Face& face) const
    {
        const auto found = m_Faces.find(key);
        if (found == m_Faces.end())
            return false;
        face = found->second;
        return true;
    }

    FT_Face FontFaceCache::Insert(const FontFaceKey& key, FT_Face face)
    {
        // emplace leaves an existing entry as it is, and the face passed in is then closed.
        // Callers must go on with the returned face, not with their own pointer.
        const auto inserted = m_Faces.emplace(key, face);
        if (!inserted.second && face != nullptr)
            FT_Done_Face(face);
        return inserted.first->second;
    }

    void FontFaceCache::Clear()
    {
        for (const auto& entry : m_Faces)
        {
            if (entry.second != nullptr)
                FT_Done_Face(entry.second);
        }
        m_Faces.clear();
    }

    FT_Face FindFontFace(FontFaceCache& cache, const FontFaceKey& key, const FallbackFontList& fallbacks)
    {
        FT_Face face = nullptr;
        // An entry without a face ends the search as well: the result is null and neither the
        // fallbacks nor the installed fonts are tried.
        if (cache.Find(key, face))
            return face;
        for (const PPtr<Font>& reference : fallbacks)
        {
            Font* fallback = reference;
            // Only the fallback's cache is read and nothing is opened into it; a face found there
            // stays owned by that fallback font and is closed with its cache.
            if (fallback != nullptr && fallback->GetImpl().m_FaceCache.Find(key, face))
                return face;
        }
        return OpenSystemFontFace(cache, key);
    }

    FT_Face FindFaceWithGlyph(FontFaceCache& cache, const FontFaceKey& key, const FallbackFontList& fallbacks, uint32_t code)
    {
        FT_Face face = FindFontFace(cache, key, fallbacks);
        // FT_Get_Char_Index returns 0 for a character the face does not map.
        if (face != nullptr && FT_Get_Char_Index(face, code) != 0)
            return face;
        // The request was already for the plain style, so there is nothing simpler to try.
        if (key.style == 0)
            return nullptr;
        face = FindFontFace(cache, FontFaceKey{ key.name, 0 }, fallbacks);
        return face != nullptr && FT_Get_Char_Index(face, code) != 0 ? face : nullptr;
    }

    FT_Face FindFaceForCharacter(FontFaceCache& cache, const FontNameList& names, const FallbackFontList& fallbacks, int32_t style, uint32_t code)
    {
        for (const core::string& name : names)
        {
            if (FT_Face face = FindFaceWithGlyph(cache, FontFaceKey{ name, style }, fallbacks, code))
                return face;
            // "Family Bold Italic" names the family with a style.
            FontFaceKey styled{ name, style };
            // "Liberation Sans Italic Bold" with style 0 loses " Bold" (5 characters, style 1),
            // then " Italic" (7 characters, style 3), and is looked up as "Liberation Sans" with
            // style 3. The order of the two words does not matter.
            const size_t bold = styled.name.find(" Bold");
            if (bold != core::string::npos)
            {
                styled.name.erase(bold, 5);
                styled.style |= 1;
            }
            const size_t italic = styled.name.find(" Italic");
            if (italic != core::string::npos)
            {
                styled.name.erase(italic, 7);
                styled.style |= 2;
            }
            if (FT_Face face = FindFaceWithGlyph(cache, styled, fallbacks, code))
                return face;
        }
        // Reached only when none of the font's own names has the glyph. These names are used as
        // they stand, without taking style words out of them.
        for (const core::string& name : GetFallbackFontNames())
        {
            if (FT_Face face = FindFaceWithGlyph(cache, FontFaceKey{ name, style }, fallbacks, code))
                return face;
        }
        return nullptr;
    }

    FT_Face OpenSystemFontFace(FontFaceCache& cache, const FontFaceKey& key)
    {
        if (s_SystemFonts == nullptr)
            s_SystemFonts = NewWithLabel<SystemFontCaches>(kMemFont);
        const SystemFontLocation location = LocateSystemFont(*s_SystemFonts, key);
        if (location.path.empty())
            return nullptr;
        FT_Face face = nullptr;
        FT_Library library = GetFreeTypeLibrary();
        if (library == nullptr || FT_New_Face(library, location.path.c_str(), location.faceIndex, &face) != 0)
            face = nullptr;
        // A failed open is stored as a null face, so the next request for this key stops at the
        // cache instead of trying the file again.
        return cache.Insert(key, face);
    }

    void DestroySystemFontCaches()
    {
        DeleteWithLabel(s_SystemFonts, kMemFont);
        s_SystemFonts = nullptr;
    }

    int32_t GetSystemFontLookupCount()
    {
        return s_SystemFonts != nullptr ? s_SystemFonts->lookups : 0;
    }

    void CreateFallbackFontNameList()
    {
        if (s_FallbackFontNames == nullptr)
            s_FallbackFontNames = NewWithLabel<FontNameList>(kMemFont);
    }

    void DestroyFallbackFontNameList()
    {
        DeleteWithLabel(s_FallbackFontNames, kMemFont);
        s_FallbackFontNames = nullptr;
    }

    // The reference is valid until DestroyFallbackFontNameList; a later call builds a new list.
    const FontNameList& GetFallbackFontNames()
    {
        CreateFallbackFontNameList();
        FontNameList& names = *s_FallbackFontNames;
        // Emptiness, not the pointer, tells whether the names are still to be filled in, since
        // CreateFallbackFontNameList makes an empty list.
        if (!names.empty())
            return names;
        for (const char* name : { "Arial", "Arial Unicode MS", "Helvetica Neue", "Microsoft Sans Serif", "Microsoft YaHei", "Gulim", "Malgun Gothic",
                 "MS Gothic", "Nirmala UI" })
            names.push_back(core::string(name));
        // A null pointer ends the platform's array.
        for (const char* const* platform = GetPlatformFallbackFontNames(); *platform != nullptr; ++platform)
            names.push_back(core::string(*platform));
        names.push_back(core::string("LastResort"));
        return names;
    }
}
