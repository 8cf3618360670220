/*
 * Fills GraphicsCaps and its GlesCaps part for an OpenGL or OpenGL ES context. InitGlesCaps first
 * settles the level in use, then reads the driver strings, derives limits and feature flags from
 * the level and the extensions, logs the driver, and ends with texture swizzling, MSAA and texture
 * formats. The helpers pass results to each other through the caps structure, so a field must be
 * written before a later step reads it. GetGlesCaps hands out the GlesCaps of the latest
 * initialisation, and the Supports functions answer single questions from a function table, a
 * level and the clamp flag.
 */
#include "Runtime/GfxDevice/opengles/GlesCapsInit.h"
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include "Platform/Host/DeviceInfo.h"
#include "Runtime/Core/Logging/Console.h"
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Utilities/CommandLine.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/VertexDeclaration.h"
#include "Runtime/GfxDevice/opengles/GLEnums.h"
#include "Runtime/GfxDevice/opengles/GLFunctionTable.h"

namespace
{
// Not owned: it points into the GraphicsCaps given to the latest InitGlesCaps, so that object has
// to outlive every use of the pointer. Null until the first initialisation.
const GlesCaps* s_GlesCaps = nullptr;

// Levels are one ordered scale: 1 is ES 2.0, 2 to 4 are ES 3.x, and 5 and up are desktop GL, where
// 5 stands for 3.0 to 3.2, 6 for 3.3 and 7 plus the minor version for 4.x. Comparisons such as
// level >= 7 therefore mean desktop GL 4.0 or later.
bool IsES3(int32_t level) { return level >= 2 && level <= 4; }
bool IsDesktop(int32_t level) { return level >= 5; }

// Extension queries of one initialisation: raw asks the context, Ext also
// answers false when the caps are clamped to the core features.
struct Extensions
{
    const GLFunctionTable& gl;
    // Copied from GlesCaps::forceClamped when the object is built, so that flag has to be set
    // first.
    bool forced;

    bool Raw(const char* name) const { return gl.QueryExtension(name); }
    bool Ext(const char* name) const { return !forced && gl.QueryExtension(name); }
    // True at the first name the context reports. It goes through Ext, so a clamped initialisation
    // gets false for any list.
    bool Any(std::initializer_list<const char*> names) const
    {
        for (const char* name : names)
        {
            if (Ext(name))
                return true;
        }
        return false;
    }
};

// Writes the context version into gles and returns the lower of the requested level and the level
// that version supports. The request also picks the API: up to 4 the version is read as ES, above
// that as desktop GL.
int32_t DetectLevel(const GLFunctionTable& gl, GlesCaps& gles, int32_t requested)
{
    // GL_MAJOR_VERSION is no valid query on an ES 2.0 context, so for this request the version is
    // filled in without asking.
    if (requested == 1)
    {
        gles.majorVersion = 2;
        gles.minorVersion = 0;
        return 1;
    }
    gles.majorVersion = gl.GetInteger(GL_MAJOR_VERSION);
    gles.minorVersion = gl.GetInteger(GL_MINOR_VERSION);
    int32_t detected;
    // 12 acts as no limit, which leaves the request as it is. With request 4, a 3.0 context gives
    // min(4, 2) = 2, while a 3.1 context gives min(4, 12) = 4. On the desktop side, request 12 on
    // a 4.3 context gives min(12, 7 + 3) = 10, and on a 3.3 context it gives 6.
    if (requested <= 4)
        detected = gles.majorVersion == 2 ? 1 : (gles.majorVersion == 3 && gles.minorVersion == 0) ? 2 : 12;
    else
        detected = gles.majorVersion == 4 ? 7 + gles.minorVersion : gles.majorVersion == 3 ? (gles.minorVersion < 3 ? 5 : 6) : 12;
    return std::min(requested, detected);
}

int32_t ShaderLevelOf(int32_t level)
{
    // Indexed by level. The values do not rise steadily: level 4 has 50 while desktop level 5 goes
    // back to 40, so shader levels cannot be compared in place of levels.
    static const int32_t kLevels[13] = { 0, 30, 40, 50, 50, 40, 40, 40, 41, 41, 50, 50, 50 };
    return level >= 0 && level <= 12 ? kLevels[level] : 0;
}

// The version string in at most four blank-separated words, the last
// taking the rest.
void ReadVersionString(GraphicsCaps& caps)
{
    // "OpenGL ES 3.2 build 7" splits into "OpenGL", "ES", "3.2" and "build 7", which gives major
    // version 3 and driver version "build 7". Runs of blanks before a word are skipped, and an
    // empty string leaves count at 0.
    const core::string& version = caps.versionString;
    core::string words[4];
    int32_t count = 0;
    const char* cursor = version.c_str();
    while (*cursor != '\0' && count < 4)
    {
        while (*cursor == ' ')
            ++cursor;
        if (*cursor == '\0')
            break;
        const char* end = cursor;
        if (count < 3)
            while (*end != '\0' && *end != ' ')
                ++end;
        else
            end += strlen(end);
        words[count++] = core::string(cursor, static_cast<size_t>(end - cursor));
        cursor = end;
    }
    // For any other form of string, and for a missing fourth word, the defaults that InitGlesCaps
    // stored beforehand stay in place.
    if (count > 2 && words[0] == "OpenGL" && words[1] == "ES")
    {
        // strtol stops at the dot, so "3.2" yields 3.
        caps.gles.majorVersionFromString = static_cast<int32_t>(strtol(words[2].c_str(), nullptr, 10));
        if (count == 4)
            caps.driverVersionString = words[3];
    }
    // Guarantees the "OpenGL " prefix: "4.5.0 core" becomes "OpenGL 4.5.0 core", and a string that
    // already starts with that word is kept unchanged.
    caps.fixedVersionString = count > 0 && words[0] == "OpenGL" ? version : core::string("OpenGL ") + version;
}

// Sets the GPU family flags by case-sensitive substring search in the renderer string; Vivante
// alone is looked up in the vendor string. Later steps read these flags, for instance to drop ETC2
// on AMD or 2D array textures on Vivante, so this has to run before them.
void DetectFamily(GraphicsCaps& caps, int32_t level)
{
    GlesCaps& gles = caps.gles;
    const char* renderer = caps.rendererString.c_str();
    const auto has = [renderer](const char* text) { return strstr(renderer, text) != nullptr; };
    gles.isVideoCore = has("VideoCore");
    gles.isPowerVR = has("PowerVR");
    gles.isMali = has("Mali");
    gles.isAdreno = has("Adreno");
    gles.isTegra = has("Tegra");
    gles.isIntel = has("Intel");
    gles.isNvidia = has("NVIDIA");
    gles.isAmd = has("AMD") || has("ATI");
    gles.isVivante = strstr(caps.vendorString.c_str(), "Vivante") != nullptr;
    gles.isLegacyEs2Gpu = false;
    if (level == 1)
    {
        // Entries match anywhere in the renderer string, so a shortened name covers a series:
        // "Adreno (TM) 2" also matches "Adreno (TM) 225".
        static const char* const kLegacy[] = { "Mali-200", "Mali-300", "Mali-400", "Mali-450", "Mali-470", "PowerVR SGX",
            "Adreno (TM) 2", "Tegra 3", "Tegra 4", "Vivante GC1000", "VideoCore IV", "Bluestacks" };
        for (const char* name : kLegacy)
        {
            if (has(name))
            {
                gles.isLegacyEs2Gpu = true;
                break;
            }
        }
    }
    // Every GPU of this platform's devices is treated as the tile-based family.
    gles.isPowerVR = true;
}

void LogDriver(const GLFunctionTable& gl, const GraphicsCaps& caps)
{
    PrintToConsole("Renderer: %s\n", caps.rendererString.c_str());
    PrintToConsole("Vendor:   %s\n", caps.vendorString.c_str());
    PrintToConsole("Version:  %s\n", caps.versionString.c_str());
    PrintToConsole("GLES:     %d\n", caps.gles.majorVersionFromString);
    const core::string extensions = gl.GetExtensionsString();
    if (extensions.empty())
    {
        PrintToConsole("glGetString(GL_EXTENSIONS) - failure\n");
        return;
    }
    // Lines of at most 1023 characters, each broken before a blank so that
    // no name is split; only a name longer than a line is cut.
    const size_t kLine = 1023;
    // A view avoids copying the text for each line. It points into extensions, which lives until
    // the function returns.
    const std::string_view names(extensions.c_str(), extensions.size());
    for (size_t start = 0; start < names.size();)
    {
        size_t end = names.size();
        if (end - start > kLine)
        {
            // The remainder is longer than kLine here, so start + kLine is a valid index. A blank
            // exactly there still gives a full line of 1023 characters.
            const size_t blank = names.rfind(' ', start + kLine);
            // The next line begins with the blank this one stopped at. Without the test blank >
            // start, a long name after that blank would find the same blank again, end would equal
            // start and the loop would never finish.
            end = blank != std::string_view::npos && blank > start ? blank : start + kLine;
        }
        // The view has no terminator at the end of a piece, so the length goes in as the
        // precision.
        PrintToConsole("%.*s\n", static_cast<int>(end - start), names.data() + start);
        start = end;
    }
}

// Returns 0, 1 or 2, which InitTextureFormats uses: format 14 needs a value other than 0, format 9
// needs 2. The level decides from 2 up, and only below that do extensions count.
uint32_t SwizzleMode(const Extensions& e, const GraphicsCaps& caps, int32_t level)
{
    const char* renderer = caps.rendererString.c_str();
    // Tested before the level, so these renderers get 0 even at level 6 and above. The match is by
    // prefix: "Radeon HD 4" also covers "Radeon HD 4800".
    if (strstr(renderer, "Radeon HD 2") || strstr(renderer, "Radeon HD 3") || strstr(renderer, "Radeon HD 4"))
        return 0;
    if (IsES3(level) || level >= 6)
        return 2;
    if (level == 5)
        return 1;
    if (e.forced)
        return 0;
    if (e.Any({ "GL_ARB_texture_swizzle", "GL_EXT_texture_swizzle" }))
        return 2;
    if (e.Any({ "GL_APPLE_texture_format_BGRA8888", "GL_EXT_texture_format_BGRA8888", "GL_IMG_texture_format_BGRA8888" }))
        return 1;
    return 0;
}

// Lists the program kinds for a level, starting with the one the whole API family shares. Level 10
// gives 6, 7, 8, level 7 gives just 6, and level 4 gives 4, 3, 2.
void AddProgramKinds(GlesCaps& gles, int32_t level)
{
    // Kinds beyond kMaxGpuProgramKinds are dropped, which keeps the writes inside the array.
    const auto add = [&gles](uint32_t kind) {
        if (gles.gpuProgramKindCount < kMaxGpuProgramKinds)
            gles.gpuProgramKinds[gles.gpuProgramKindCount++] = kind;
    };
    // The count is also the write position, so it starts from zero to let a repeated
    // initialisation replace the list and not extend it.
    gles.gpuProgramKindCount = 0;
    if (IsDesktop(level))
    {
        add(6);
        if (level >= 8)
            add(7);
        if (level >= 10)
            add(8);
    }
    else if (level == 1)
        add(5);
    else if (IsES3(level))
    {
        add(4);
        if (level >= 3)
            add(3);
        if (level == 4)
            add(2);
    }
}

// Decides whether multisampled targets exist and how many samples they may have. The flags set
// first are provisional, because the sample count reported by the context can still withdraw them.
void InitMsaa(const GLFunctionTable& gl, const Extensions& e, GraphicsCaps& caps, int32_t level)
{
    GlesCaps& gles = caps.gles;
    caps.hasMultisampledRenderToTexture = SupportsMultisampledRenderToTexture(gl, level, e.forced);
    if (gles.msaaDisabledByOs)
    {
        LogMessage("MSAA support is disabled on High Sierra for this GPU", 0, "", 0, kLogModeWarning | kLogModeNoStackTrace, 0, 0, nullptr);
        caps.hasMsaaRenderTargets = false;
    }
    else if (level >= 2)
        caps.hasMsaaRenderTargets = true;
    else
        caps.hasMsaaRenderTargets = caps.hasMultisampledRenderToTexture || e.Ext("GL_ARB_framebuffer_object")
            || e.Raw("GL_APPLE_framebuffer_multisample") || (e.Raw("GL_NV_framebuffer_multisample") && e.Raw("GL_NV_framebuffer_blit"));
    // One sample means no multisampling, and this stays the answer whenever neither path is
    // available or the context reports zero samples.
    gles.maxAASamples = 1;
    if (caps.hasMsaaRenderTargets || caps.hasMultisampledRenderToTexture)
    {
        // The IMG extension has its own enum for the sample limit, so the query depends on which
        // extension is present.
        const int32_t samples = gl.GetInteger(e.Raw("GL_IMG_multisampled_render_to_texture") ? GL_MAX_SAMPLES_IMG : GL_MAX_SAMPLES);
        // A limit of zero overrides the level and the extensions: both flags are cleared so that
        // no caller tries to create a multisampled target.
        if (samples == 0)
        {
            caps.hasMsaaRenderTargets = false;
            caps.hasMultisampledRenderToTexture = false;
        }
        else
            gles.maxAASamples = samples;
    }
}

// Fills the per-format support tables from the level, the extensions and earlier results. It
// relies on gles.isAmd, gles.textureSwizzleMode and caps.hasCompute being final.
void InitTextureFormats(const GLFunctionTable& gl, const Extensions& e, GraphicsCaps& caps, int32_t level)
{
    GlesCaps& gles = caps.gles;
    const bool desktop = IsDesktop(level);
    const bool es3 = IsES3(level);
    const bool halfTextures = desktop || es3 || e.Any({ "GL_OES_texture_half_float", "GL_ARB_texture_float" });
    const bool floatTextures = desktop || es3 || e.Any({ "GL_OES_texture_float", "GL_ARB_texture_float" });
    const bool rg = SupportsRGTextures(gl, level, e.forced);
    const bool norm16 = desktop || e.Ext("GL_EXT_texture_norm16");
    const bool s3tc = desktop || e.Any({ "GL_EXT_texture_compression_s3tc", "WEBGL_compressed_texture_s3tc", "WEBKIT_WEBGL_compressed_texture_s3tc" });
    const bool bptc = level >= 9 || e.Ext("GL_ARB_texture_compression_bptc");
    const bool rgtc = desktop || e.Any({ "GL_ARB_texture_compression_rgtc", "GL_EXT_texture_compression_rgtc" });
    const bool pvrtc = e.Any({ "GL_IMG_texture_compression_pvrtc", "WEBGL_compressed_texture_pvrtc" });
    const bool etc2 = !gles.isAmd && (level >= 10 || es3 || e.Any({ "GL_ARB_ES3_compatibility", "WEBGL_compressed_texture_es3" }));
    // ETC2 decoders also read ETC1 data, so ETC2 support is enough here. On AMD, where etc2 is
    // off, the ETC1 extensions can still turn this on.
    const bool etc1 = etc2 || e.Any({ "GL_OES_compressed_ETC1_RGB8_texture", "WEBGL_compressed_texture_etc1" });
    const bool atc = e.Any({ "GL_AMD_compressed_ATC_texture", "GL_ATI_texture_compression_atitc", "WEBGL_compressed_texture_atc" });
    // Asked raw, because level 4 keeps ASTC even when the caps are clamped; the next line applies
    // the clamp to the other levels.
    const bool astcExtension = e.Raw("GL_KHR_texture_compression_astc_ldr") || e.Raw("WEBGL_compressed_texture_astc_ldr");
    const bool astc = astcExtension && (!e.forced || level == 4);

    uint8_t* supported = caps.supportsTextureFormat;
    // Formats that no list below names, such as 5 and 6, stay unsupported through this fill.
    std::fill(supported, supported + kTextureFormatCount, 0);
    // Each call overwrites the entries it names, so a format belongs in one list only; a second
    // mention would replace the first result.
    const auto set = [supported](std::initializer_list<int> formats, bool value) {
        for (int format : formats)
            supported[format] = value ? 1 : 0;
    };
    set({ 1, 3, 4, 7, 13, 21 }, true);
    set({ 8 }, desktop);
    set({ 9 }, gles.textureSwizzleMode == 2 && norm16);
    set({ 10, 11, 12 }, s3tc);
    set({ 14 }, gles.textureSwizzleMode != 0);
    set({ 15, 16 }, halfTextures && rg);
    set({ 17 }, halfTextures);
    set({ 18, 19 }, floatTextures && rg);
    set({ 20 }, floatTextures);
    set({ 22 }, level != 1);
    set({ 24, 25 }, bptc);
    set({ 26, 27 }, rgtc);
    set({ 30, 31, 32, 33 }, pvrtc);
    set({ 34 }, etc1);
    set({ 35, 36 }, atc);
    set({ 41, 42, 43, 44, 45, 46, 47 }, etc2);
    for (int format = 48; format <= 59; ++format)
        supported[format] = astc ? 1 : 0;

    std::fill(caps.supportsRandomWriteFormat, caps.supportsRandomWriteFormat + kRenderTextureFormatCount, 0);
    // Without compute the whole random write table stays zero. With it, ES gets the six formats of
    // the first list and desktop GL six more.
    if (caps.hasCompute)
    {
        for (int format : { 0, 2, 11, 14, 17, 19 })
            caps.supportsRandomWriteFormat[format] = 1;
        if (desktop)
            for (int format : { 8, 12, 13, 15, 16, 18 })
                caps.supportsRandomWriteFormat[format] = 1;
    }
}
}

// Null before the first InitGlesCaps. The pointer is published at the start of initialisation, so
// a call made during it sees fields that are not filled in yet.
const GlesCaps* GetGlesCaps()
{
    return s_GlesCaps;
}

bool SupportsRGTextures(const GLFunctionTable& gl, int32_t level, bool forced)
{
    return level != 1 || (!forced && gl.QueryExtension("GL_EXT_texture_rg"));
}

bool SupportsMultisampledRenderToTexture(const GLFunctionTable& gl, int32_t, bool forced)
{
    return !forced && (gl.QueryExtension("GL_EXT_multisampled_render_to_texture") || gl.QueryExtension("GL_IMG_multisampled_render_to_texture"));
}

// Levels 2 to 4 and 9 up have immutable texture storage without asking for an extension. The
// others need one, and a clamped context is refused before any query.
bool SupportsTextureStorage(const GLFunctionTable& gl, int32_t level, bool forced, int32_t majorVersionFromString)
{
    if (level >= 9 || IsES3(level))
        return true;
    if (forced)
        return false;
    if (gl.QueryExtension("GL_ARB_texture_storage"))
        return true;
    if (!gl.QueryExtension("GL_EXT_texture_storage"))
        return false;
    // Level 1 with the EXT extension but without the max level extension depends on the driver's
    // own version string: "OpenGL ES 3.0" gives 3 and true, "OpenGL ES 2.0" gives 2 and false. The
    // level in use can be lower than what the driver names there.
    if (level == 1 && !gl.QueryExtension("GL_APPLE_texture_max_level"))
        return majorVersionFromString > 2;
    return true;
}

bool SupportsMultipleRenderTargets(const GLFunctionTable& gl, int32_t level, bool forced)
{
    return level != 1 || (!forced && (gl.QueryExtension("GL_EXT_draw_buffers") || gl.QueryExtension("GL_NV_draw_buffers")));
}

bool SupportsDisjointTimerQuery(const GLFunctionTable& gl, int32_t, bool forced)
{
    return !forced && gl.QueryExtension("GL_EXT_disjoint_timer_query");
}

// The level is both input and output: it comes in as the request and leaves as the level in use,
// never higher than requested. The context has to be current, as nearly every step queries it.
void InitGlesCaps(GLFunctionTable& gl, GraphicsCaps& caps, int32_t& level)
{
    GlesCaps& gles = caps.gles;
    s_GlesCaps = &gles;

    // 1. The level actually used.
    level = DetectLevel(gl, gles, level);
    gles.level = level;
    gl.SetLevel(level); // extension queries follow the level in use
    const bool desktop = IsDesktop(level);
    const bool es3 = IsES3(level);
    const bool es = level >= 1 && level <= 4;

    // 2.-4. Strings and family.
    caps.shaderLevel = ShaderLevelOf(level);
    // The strings come before ReadVersionString and DetectFamily, which parse them out of caps.
    caps.vendorString = gl.GetDriverString(0);
    caps.rendererString = gl.GetDriverString(1);
    caps.versionString = gl.GetDriverString(2);
    gles.forceClamped = HasCommandLineArgument("force-clamped");
    // This and the zero below are defaults that ReadVersionString replaces only when the version
    // string has the matching words, so they must be set before the call.
    caps.driverVersionString = "n/a";
    gles.majorVersionFromString = 0;
    ReadVersionString(caps);
    DetectFamily(caps, level);
    const Extensions e = { gl, gles.forceClamped };
    const bool forced = gles.forceClamped;

    // 5. Limits and flags.
    gles.maxVertexAttributes = std::min(gl.GetInteger(GL_MAX_VERTEX_ATTRIBS), 15);
    // The device serves every channel a mesh lacks from its default vertex
    // buffers (white colours, zero coordinates, the default normal and
    // tangent), so a program reading one never reads the disabled
    // attribute's (0, 0, 0, 1).
    caps.supportedVertexChannels = (1u << kVertexChannelCount) - 1u;
    gles.hasVertexTextures = gl.GetInteger(GL_MAX_VERTEX_TEXTURE_IMAGE_UNITS) > 0 ? 1 : 0;
    gles.hasUniformBuffers = desktop || es3 || e.Ext("GL_ARB_uniform_buffer_object");
    // The query is made only where uniform buffers exist, since the enum is unknown to other
    // contexts. The limit is capped, so 84 reported bindings become 64.
    gles.maxUniformBufferBindings = gles.hasUniformBuffers ? std::min(gl.GetInteger(GL_MAX_UNIFORM_BUFFER_BINDINGS), 64) : 0;
    gles.maxUniformBlockSize = gles.hasUniformBuffers ? gl.GetInteger(GL_MAX_UNIFORM_BLOCK_SIZE) : 0;
    if (level == 1)
        gles.maxTransformFeedbackBuffers = 0;
    else if (level >= 7 || e.Ext("GL_ARB_transform_feedback3"))
        gles.maxTransformFeedbackBuffers = std::min(gl.GetInteger(GL_MAX_TRANSFORM_FEEDBACK_BUFFERS_DESKTOP), 4);
    else
        gles.maxTransformFeedbackBuffers = 1;
    // Levels 5 to 9 have compute only if all three extensions are present, because shaders also
    // need image access and storage buffers to deliver results.
    caps.hasCompute = level >= 10 || level == 3 || level == 4
        || (e.Ext("GL_ARB_compute_shader") && e.Ext("GL_ARB_shader_image_load_store") && e.Ext("GL_ARB_shader_storage_buffer_object"));
    gles.maxStorageBufferBindings = caps.hasCompute ? std::min(gl.GetInteger(GL_MAX_SHADER_STORAGE_BUFFER_BINDINGS), 24) : 0;
    gles.maxAtomicCounterBufferBindings = caps.hasCompute ? std::min(gl.GetInteger(GL_MAX_ATOMIC_COUNTER_BUFFER_BINDINGS), 8) : 0;
    // ES 2.0 reports this limit in four-component vectors, later versions in components. 128
    // vectors become 512 components, so the field has one unit on every level.
    gles.maxVertexUniformComponents = level == 1 ? gl.GetInteger(GL_MAX_VERTEX_UNIFORM_VECTORS) * 4 : gl.GetInteger(GL_MAX_VERTEX_UNIFORM_COMPONENTS);
    AddProgramKinds(gles, level);
    // Only an ES context whose framebuffer has exactly 5, 6 and 5 bits gets 4; every other
    // combination gets 0.
    gles.defaultRenderTargetFormat = es && gl.GetInteger(GL_RED_BITS) == 5 && gl.GetInteger(GL_GREEN_BITS) == 6 && gl.GetInteger(GL_BLUE_BITS) == 5 ? 4 : 0;
    gles.bufferUploadTarget = desktop || es3 || e.Ext("GL_ARB_copy_buffer") ? 2 : 1;
    gles.adrenoDefineWorkaround = gles.isAdreno;
    // Every GPU this platform ships is tile based: don't-care loads become
    // bind-time clears rather than tile loads.
    gles.tileBasedGpu = true;
    gles.hasTextureSrgbDecode = e.Ext("GL_EXT_texture_sRGB_decode");
    gles.srgbWriteControl = false;
    gles.hasEs3Compatibility = desktop && e.Ext("GL_ARB_ES3_compatibility");
    gles.hasEs31Compatibility = desktop && e.Ext("GL_ARB_ES3_1_compatibility");
    const bool geometryExtension = e.Raw("GL_ARB_geometry_shader4") || e.Raw("GL_OES_geometry_shader") || e.Raw("GL_EXT_geometry_shader");
    // The extension is asked raw so that level 4 keeps geometry shaders under clamping. Desktop
    // levels have them without the extension.
    gles.hasGeometryShaders = desktop || ((level == 4 || !forced) && geometryExtension);
    const bool tessellationExtension = e.Raw("GL_ARB_tessellation_shader") || e.Raw("GL_OES_tessellation_shader") || e.Raw("GL_EXT_tessellation_shader");
    gles.hasTessellationShaders = level >= 7 || ((level == 4 || !forced) && tessellationExtension);
    gles.hasDebugLabels = e.Ext("GL_EXT_debug_label");
    gles.hasKhrDebug = level >= 10 || (es && e.Ext("GL_KHR_debug"));
    // At level 1 the NV blit counts only together with the NV read buffer extension. These are raw
    // queries, so the branch before them has to catch the clamped case.
    if (desktop)
        gles.hasBlitFramebuffer = true;
    else if (es3 || forced)
        gles.hasBlitFramebuffer = es3;
    else
        gles.hasBlitFramebuffer = (e.Raw("GL_NV_framebuffer_blit") && e.Raw("GL_NV_read_buffer")) || e.Raw("GL_ARB_framebuffer_blit");
    gles.hasMsaaResolve = gles.hasBlitFramebuffer || e.Ext("GL_APPLE_framebuffer_multisample");
    gles.drawFramebufferTarget = gles.hasMsaaResolve && gles.isVivante ? GL_DRAW_FRAMEBUFFER : GL_FRAMEBUFFER;
    gles.hasBlitScaled = e.Ext("GL_EXT_framebuffer_multisample_blit_scaled");
    gles.hasInvalidateFramebuffer = level >= 10 || es3 || e.Ext("GL_ARB_invalidate_subdata") || e.Ext("GL_EXT_discard_framebuffer");
    gles.hasMultipleRenderTargets = SupportsMultipleRenderTargets(gl, level, forced);
    gles.desktopDepthWorkaround = desktop && (!e.Ext("GL_ARB_ES2_compatibility") || gles.isIntel || gles.isAmd);
    gles.hasDepth24 = level != 1 || e.Ext("GL_OES_depth24");
    gles.hasTextureStorage = SupportsTextureStorage(gl, level, forced, gles.majorVersionFromString);
    gles.hasTextureBuffers = level >= 10 || ((level == 3 || level == 4) && e.Ext("GL_EXT_texture_buffer"));
    gles.isEs = es;
    gles.aboveEs2 = level != 1;
    gles.isDesktop = desktop;
    gles.hasCopyImage = level >= 10 || level == 4 || e.Any({ "GL_ARB_copy_image", "GL_OES_copy_image", "GL_EXT_copy_image" });
    gles.hasDirectStateAccess = level == 12 || e.Any({ "GL_EXT_direct_state_access", "GL_ARB_direct_state_access" });
    gles.enableSeamlessCubemaps = desktop || HasCommandLineArgument("force-desktop-glcontext");
    gles.hasEs2TextureStorage = level == 1 && SupportsTextureStorage(gl, 1, forced, gles.majorVersionFromString);
    gles.hasSamplerObjects = level >= 6 || es3 || e.Ext("GL_ARB_sampler_objects");
    gles.hasMapBuffer = desktop || (!forced && e.Any({ "GL_OES_mapbuffer", "GL_ARB_vertex_buffer_object" }));
    gles.hasMapBufferRange = desktop || es3 || e.Any({ "GL_EXT_map_buffer_range", "GL_ARB_map_buffer_range" });
    gles.hasCopyBuffer = desktop || es3 || e.Ext("GL_ARB_copy_buffer");
    gles.hasLevel31Features = level >= 3;
    gles.hasDrawIndirect = level >= 7 || level == 3 || level == 4 || e.Ext("GL_ARB_draw_indirect");
    gles.hasBaseVertex = desktop || e.Any({ "GL_EXT_draw_elements_base_vertex", "GL_OES_draw_elements_base_vertex", "GL_ARB_draw_elements_base_vertex" });
    gles.hasPackedDepthStencil = level >= 2 || e.Any({ "GL_OES_packed_depth_stencil", "GL_EXT_packed_depth_stencil" });
    gles.hasMultiview = es3 && e.Ext("GL_OVR_multiview");
    gles.hasClipDistances = desktop || e.Ext("GL_EXT_clip_cull_distance");
    gles.maxClipDistances = gles.hasClipDistances ? gl.GetInteger(GL_MAX_CLIP_DISTANCES_DESKTOP) : 0;
    // Fragment highp is optional in ES 2.0. A shader compiler without it reports zero range and
    // zero precision, so any other value means support. If the entry point is missing, level 1
    // falls to the else branch and gets false.
    if (level == 1 && gl.glGetShaderPrecisionFormat != nullptr)
    {
        GLint range[2] = { 0, 0 };
        GLint precision = 0;
        gl.glGetShaderPrecisionFormat(GL_FRAGMENT_SHADER, GL_HIGH_FLOAT, range, &precision);
        gles.hasFragmentHighp = precision != 0 || range[0] != 0 || range[1] != 0;
    }
    else
        gles.hasFragmentHighp = level != 1;
    gles.hasShaderTextureLod = level != 1 || e.Ext("GL_EXT_shader_texture_lod");
    gles.brokenCubeLodExt = false;
    gles.s3tcWithoutImmutableStorage = false;
    gles.etcWithoutImmutableStorage = gles.isVivante;
    gles.hasTextureMaxLevel = level != 1 || e.Ext("GL_APPLE_texture_max_level");
    gles.adrenoNoDepthCubemap = level == 1 && gles.isAdreno && !e.Ext("GL_OES_depth_texture_cube_map");
    gles.msaaDisabledByOs = false;
    gles.bindBuffersToOwnTarget = gles.isMali;
    gles.hasEs2Compatibility = level >= 8 || es || (level >= 5 && e.Ext("GL_ARB_ES2_compatibility"));
    gles.hasDisjointTimerQuery = SupportsDisjointTimerQuery(gl, level, forced);
    gles.hasColorReadFormatQuery = es || (level >= 8 && !gles.isIntel) || (level >= 5 && e.Ext("GL_ARB_ES2_compatibility") && !gles.isIntel);
    gles.hasInternalFormatQuery = level >= 10 || e.Ext("GL_ARB_internalformat_query2");
    gles.hasNvDepthNonlinear = e.Ext("GL_NV_depth_nonlinear");
    gles.hasNvCoverageSample = e.Ext("GL_NV_coverage_sample");
    gles.hasFboRenderMipmap = level != 1 || e.Ext("GL_OES_fbo_render_mipmap");
    gles.hasFenceSyncs = level >= 2;
    gles.useVertexArrayObjects = gles.hasLevel31Features;
    gles.hasTransformFeedback = gles.maxTransformFeedbackBuffers > 0;

    // The common part.
    caps.gfxMemoryMB = static_cast<float>(GetGraphicsMemoryMB());
    caps.deviceClassIndex = GetDeviceGeneration() > 17 ? 1 : 0;
    caps.maxTextureUnits = std::min(gl.GetInteger(GL_MAX_COMBINED_TEXTURE_IMAGE_UNITS), 32);
    caps.maxTextureImageUnits = caps.maxTextureUnits;
    caps.maxTextureSize = gl.GetInteger(GL_MAX_TEXTURE_SIZE);
    caps.maxCubeMapSize = gl.GetInteger(GL_MAX_CUBE_MAP_TEXTURE_SIZE);
    caps.maxRenderBufferSize = gl.GetInteger(GL_MAX_RENDERBUFFER_SIZE);
    // A render texture may be paired with a renderbuffer of the same size, so the smaller limit
    // applies: 8192 and 4096 give 4096.
    caps.maxRenderTextureSize = std::min(caps.maxTextureSize, caps.maxRenderBufferSize);
    caps.has3DTextures = level != 1 || e.Ext("GL_OES_texture_3D");
    caps.has2DArrayTextures = level >= 2 && !gles.isVivante;
    caps.has3DAndArrayTextures = caps.has3DTextures && caps.has2DArrayTextures;
    caps.hasCubeArrayTextures = level >= 7 || e.Ext("GL_ARB_texture_cube_map_array");
    caps.maxTextureArrayLayers = caps.has2DArrayTextures ? gl.GetInteger(GL_MAX_ARRAY_TEXTURE_LAYERS) : 1;
    // 1 means no anisotropic filtering, and the flag on the next line is derived from it.
    caps.maxAnisotropy = e.Any({ "GL_EXT_texture_filter_anisotropic", "WEBKIT_EXT_texture_filter_anisotropic" }) ? gl.GetInteger(GL_MAX_TEXTURE_MAX_ANISOTROPY_EXT) : 1;
    caps.hasAnisotropy = caps.maxAnisotropy > 1;
    // The clamp keeps at least one target even if the context reports 0, and no more than eight,
    // so 16 becomes 8.
    caps.maxRenderTargets = gles.hasMultipleRenderTargets ? std::clamp(gl.GetInteger(GL_MAX_COLOR_ATTACHMENTS), 1, 8) : 1;
    // Uses the storage buffer limit already capped at 24 above, so that field has to be set before
    // this line.
    caps.maxRandomWriteTargets = caps.hasCompute ? std::min(gles.maxStorageBufferBindings, gl.GetInteger(GL_MAX_IMAGE_UNITS)) : 0;
    // Instancing depends on uniform buffers at every level. ES 3.x needs nothing more, level 1
    // also needs an instancing extension, and desktop GL has it from level 8 on.
    if (es3)
        caps.hasInstancing = gles.hasUniformBuffers;
    else if (level == 1)
        caps.hasInstancing = e.Any({ "GL_NV_draw_instanced", "GL_EXT_draw_instanced", "GL_ARB_draw_instanced", "ANGLE_instanced_arrays" }) && gles.hasUniformBuffers;
    else
        caps.hasInstancing = level >= 8 && gles.hasUniformBuffers;
    caps.npotSupport = desktop || es3 || e.Any({ "GL_OES_texture_npot", "GL_ARB_texture_non_power_of_two" }) ? 2 : 1;
    caps.npotRenderTextureSupport = caps.npotSupport;
    caps.hasSparseTextures = e.Any({ "GL_ARB_sparse_texture", "GL_EXT_sparse_texture" });
    caps.hasHalfFloatFiltering = level != 1 || e.Any({ "GL_OES_texture_half_float_linear", "GL_ARB_texture_float" });
    caps.hasFloatFiltering = desktop || e.Any({ "GL_OES_texture_float_linear", "GL_ARB_texture_float" });
    caps.hasDepthTextures = level != 1 || e.Any({ "GL_OES_depth_texture", "GL_GOOGLE_depth_texture", "WEBGL_depth_texture", "GL_WEBGL_depth_texture", "GL_ARB_depth_texture" });
    caps.hasStencilInDepthTexture = caps.hasDepthTextures && gles.hasPackedDepthStencil;
    // Reads adrenoNoDepthCubemap, which was set earlier: Adreno at level 1 without depth cube maps
    // gets no shadow maps at all.
    caps.hasShadowMaps = caps.hasDepthTextures && gles.hasPackedDepthStencil && !gles.adrenoNoDepthCubemap;
    caps.hasNativeShadowCompare = e.Ext("GL_EXT_shadow_samplers");
    caps.hasNativeShadowSampler = caps.hasNativeShadowCompare;
    caps.hasSrgb = desktop || es3 || (e.Ext("GL_EXT_sRGB") && e.Ext("GL_EXT_pvrtc_sRGB"));
    caps.hasStereo = desktop && gl.GetInteger(GL_STEREO_DESKTOP) == 1;
    caps.hasHalfVertexFormat = desktop || es3 || e.Ext("GL_OES_vertex_half_float");
    caps.hasBlendMinMax = level != 1 || e.Ext("GL_EXT_blend_minmax");
    // Both are core from OpenGL ES 2.0 on; the GL back end draws no logical
    // operations.
    caps.hasSeparateAlphaBlend = true;
    caps.hasBlendSubtract = true;
    caps.hasPerTargetBlend = level >= 7 || (level >= 5 && e.Ext("GL_ARB_draw_buffers_blend"));
    const bool advancedBlend = e.Raw("GL_KHR_blend_equation_advanced") || e.Raw("GL_NV_blend_equation_advanced");
    // The raw result is kept at level 4 under clamping. The coherent variant goes through Any, so
    // clamping turns it off at every level.
    caps.hasAdvancedBlend = advancedBlend && (!forced || level == 4);
    caps.hasAdvancedBlendCoherent = e.Any({ "GL_KHR_blend_equation_advanced_coherent", "GL_NV_blend_equation_advanced_coherent" });
    caps.hasTimerQuery = level >= 6 || e.Any({ "GL_ARB_timer_query", "GL_NV_timer_query" }) || gles.hasDisjointTimerQuery;
    caps.hasMultiviewMsaa = es3 && e.Ext("GL_OVR_multiview_multisampled_render_to_texture");
    caps.copyTextureSupport = gles.hasCopyImage ? 31 : 0;

    // 6. The driver on the console.
    LogDriver(gl, caps);
    // 7.-11.
    gles.textureSwizzleMode = SwizzleMode(e, caps, level);
    InitMsaa(gl, e, caps, level);
    // Has to come last: the swizzle mode set just above decides formats 9 and 14, and hasCompute
    // decides the random write table.
    InitTextureFormats(gl, e, caps, level);
}
