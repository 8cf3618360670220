#pragma once
// FreeType faces of fonts: the per-font face cache, finding a face for a
// name, a style and a character (the font's own faces, its fallback fonts,
// the installed fonts, the fallback name list), and the process-wide record
// of installed font files. Main thread only.
#include <map>
#include <vector>
#include "Runtime/Core/Strings/CoreString.h"
#include "Runtime/Objects/BaseClasses/PPtr.h"

typedef struct FT_FaceRec_* FT_Face;

namespace TextRendering
{
    class Font;

    struct FontFaceKey
    {
        core::string name;
        int32_t style = 0;   // 1 bold, 2 italic

        friend bool operator<(const FontFaceKey& a, const FontFaceKey& b)
        {
            if (a.name != b.name)
                return a.name < b.name;
            return uint32_t(a.style) < uint32_t(b.style);
        }
    };

    // A font's faces by key; an entry may hold no face (an installed font
    // that did not open), which later lookups answer with none. Destroying
    // the cache closes every face.
    class FontFaceCache
    {
    public:
        FontFaceCache() = default;
        ~FontFaceCache() { Clear(); }
        FontFaceCache(const FontFaceCache&) = delete;
        FontFaceCache& operator=(const FontFaceCache&) = delete;

        bool Empty() const { return m_Faces.empty(); }
        // True with the entry's face (maybe null) when the key is present.
        bool Find(const FontFaceKey& key, FT_Face& face) const;
        // Stores face under key unless the key is present (then the face is
        // closed); returns the stored entry's face.
        FT_Face Insert(const FontFaceKey& key, FT_Face face);
        void Clear();

    private:
        std::map<FontFaceKey, FT_Face> m_Faces;
    };

    typedef std::vector<PPtr<Font> > FallbackFontList;
    typedef std::vector<core::string> FontNameList;

    // The font's cache, then each live fallback font's own cache, then the
    // installed fonts.
    FT_Face FindFontFace(FontFaceCache& cache, const FontFaceKey& key, const FallbackFontList& fallbacks);
    // FindFontFace's face when it has a glyph for code; else the same for
    // the plain style; else none.
    FT_Face FindFaceWithGlyph(FontFaceCache& cache, const FontFaceKey& key, const FallbackFontList& fallbacks, uint32_t code);
    // Each name, retried without " Bold" and " Italic" folded into the
    // style; then the fallback name list.
    FT_Face FindFaceForCharacter(FontFaceCache& cache, const FontNameList& names, const FallbackFontList& fallbacks, int32_t style, uint32_t code);
    // A face of an installed font for key, opened into cache; none when no
    // installed font answers it.
    FT_Face OpenSystemFontFace(FontFaceCache& cache, const FontFaceKey& key);

    // The process-wide record of installed fonts (keys asked, files
    // scanned); the Font class cleanup destroys it.
    void DestroySystemFontCaches();
    // How many keys were asked of the installed-font lookup (tests).
    int32_t GetSystemFontLookupCount();

    // The fallback names: nine common families, the platform's list, and
    // "LastResort"; filled on first use.
    void CreateFallbackFontNameList();
    void DestroyFallbackFontNameList();
    const FontNameList& GetFallbackFontNames();
}
