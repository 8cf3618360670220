#pragma once
// A parsed shader form and program data that use every stored record kind:
// shared by the tests, the fuzz seeds and the benchmarks.
#include "tools/ShaderFixtureWriter/ShaderProgramDataWriter.h"

struct SerializedShader;
struct SerializedShaderState;

// Two subshaders: the first with a normal pass (vertex and fragment
// programs whose sub-programs hold every parameter kind, constant buffers,
// bindings, channels and keywords; constant and property-named state values)
// and a use pass, the second with a grab pass. Needs the property-name, tag
// and keyword tables.
void BuildFixtureShaderForm(SerializedShader& form);

// An entry with keywords, code, channels, a loose group and a constant
// buffer group, and one binding of every kind.
ProgramEntry MakeFixtureProgramEntry(uint32_t codeSize);

// One subshader with one normal pass named passName: vertex and fragment
// programs of one variant each, of programType, whose code (blob index
// blobIndex of the program data, or held in the record when it has none) is
// a combined GLSL source. The record is named name and declares
// "_Color" (colour, default colour) when colour is not null.
void BuildOnePassShaderForm(SerializedShader& form, const char* name, const char* passName, int32_t programType, uint32_t blobIndex,
    const float* colour);

// The entry of a combined GLSL source (vertex and fragment) of programType:
// the position bound to channel 12 and one loose uniform group "$Globals".
ProgramEntry MakeCombinedGlslProgramEntry(const char* source, int32_t programType);

// The combined GLSL source of a program that draws its position attribute
// unchanged in the colour of the "_Color" uniform.
extern const char kSolidColorGlslSource[];

// One pass named "P" of GLSL ES 3.0 (program type 4) that draws its position
// attribute unchanged, sampling "_MainTex" (a 2D texture property, default
// "white") where the position maps -1…1 onto 0…1.
void BuildMainTexShaderForm(SerializedShader& form, const char* name);

// One pass "P" of GLSL ES 3.0 that draws its position through the
// object-to-world and view-projection matrices in the colour of "_Color"
// (default white), both faces drawn, depth-tested (less or equal) and
// written.
void BuildTransformedColorShaderForm(SerializedShader& form, const char* name);

// The default sprite shader's work in one pass "P" of GLSL ES 3.0: position
// (x, y scaled by "_Flip") through the object-to-world and view-projection
// matrices; "_MainTex" at the first texture coordinates times the vertex
// colour times "_RendererColor" (default white; "_Flip" default (1, 1, 0, 0)).
// blobIndex as for the clear shader.
void BuildSpriteShaderForm(SerializedShader& form, const char* name, uint32_t blobIndex = kNoProgramBlobIndex);

// The clear shader's work: one subshader of eight passes "P" of GLSL ES 3.0
// drawing the position through the object-to-world and view-projection
// matrices in the vertex colour, always passing the depth test. Pass i
// writes colour when bit 0 of i is set and depth when bit 1 is. With
// kNoProgramBlobIndex the code is held in the form; else every pass's
// program is blob blobIndex of the record's program block.
void BuildClearShaderForm(SerializedShader& form, const char* name, uint32_t blobIndex = kNoProgramBlobIndex);

// The pixel camera overlay's shader, named by the kit's texts: one blended
// pass "P" of GLSL ES 3.0 that ignores depth and culls nothing, drawing its
// world-space position through the view-projection matrix in "_Color"
// (default (1, 1, 1, 0.5)); with the overlay keyword, only the lines one
// camera pixel wide ("_ScreenDensity" cells per pixel) where the art-pixel
// cells ("_Density" per unit) begin. With blobIndex kNoProgramBlobIndex the
// code is held in the record; otherwise each stage's variant without and
// with the keyword names the entries blobIndex and blobIndex + 1 of the
// program data.
void BuildPixelOverlayShaderForm(SerializedShader& form, uint32_t blobIndex);

// The overlay shader as a stored Shader record with its OpenGL ES 3 program
// block, for the sample data. False when the block cannot be made.
bool WritePixelOverlayShaderRecord(FixtureBytes& record);

// The built-in shader that GUI textures and the splash screen draw with,
// "Hidden/Internal-GUITexture": one blended pass "P" of GLSL ES 3.0 that
// ignores depth and culls nothing, drawing its position through the
// object-to-world and view-projection matrices, "_MainTex" (default "white")
// at the first texture coordinates times twice the vertex colour. With
// kNoProgramBlobIndex the code is held in the form; else the program is blob
// blobIndex of the record's program block.
void BuildGUITextureShaderForm(SerializedShader& form, uint32_t blobIndex = kNoProgramBlobIndex);
// That shader as a stored Shader record with its OpenGL ES 3 program block,
// for the sample data. False when the block cannot be made.
bool WriteGUITextureShaderRecord(FixtureBytes& record);

// The immediate-mode GUI's three shaders, one pass "P" of GLSL ES 3.0 each
// that ignores depth and culls nothing, position through the object-to-world
// and view-projection matrices: the blit, "_MainTex" times the vertex colour,
// not blended; the clip, the same blended with its alpha times the alpha of
// "_GUIClipTexture" at the world position through
// "tarvo_GUIClipTextureMatrix"; the clip-text, the vertex colour with alpha
// times the font atlas's alpha ("_MainTex") times that clip alpha, blended.
enum class GUIShaderKind : int32_t
{
    kBlit,
    kClip,
    kClipText
};
const char* GUIShaderName(GUIShaderKind kind);
// blobIndex as for the GUI texture shader.
void BuildGUIShaderForm(GUIShaderKind kind, SerializedShader& form, uint32_t blobIndex = kNoProgramBlobIndex);
// As stored Shader records with their OpenGL ES 3 program blocks.
bool WriteGUIShaderRecord(GUIShaderKind kind, FixtureBytes& record);

// The built-in error shader, "Hidden/InternalErrorShader", that stands in
// for shaders the device cannot run: one pass "P" of GLSL ES 3.0 drawing its
// position through the object-to-world and view-projection matrices in
// magenta (1, 0, 1, 1). blobIndex as for the GUI texture shader.
void BuildErrorShaderForm(SerializedShader& form, uint32_t blobIndex = kNoProgramBlobIndex);
// The error shader, and the clear shader "Hidden/Internal-Clear" of
// BuildClearShaderForm, as stored Shader records with their OpenGL ES 3
// program blocks, for the sample data's built-in resources. False when a
// block cannot be made.
bool WriteErrorShaderRecord(FixtureBytes& record);
bool WriteClearShaderRecord(FixtureBytes& record);
// The sprite shader under name, blended over what is drawn (no depth test
// or write, no culling), and the copy shader that blits find by the name
// "Hidden/BlitCopy" (the sprite program, always passing the depth test,
// writing no depth, culling nothing), as stored records with their OpenGL ES
// 3 program blocks, for the sample data's built-in resources.
bool WriteDefaultSpriteShaderRecord(const char* name, FixtureBytes& record);
// The form of that sprite shader; blobIndex as for the clear shader.
void BuildDefaultSpriteShaderForm(SerializedShader& form, const char* name, uint32_t blobIndex = kNoProgramBlobIndex);
bool WriteBlitCopyShaderRecord(FixtureBytes& record);
// The lights' halos, GLSL ES 3.0: position through the object-to-world and
// view-projection matrices, the vertex colour times the alpha of the global
// "_HaloFalloff" at the first texture coordinates, added to what is there
// (no depth test or write, no culling).
bool WriteLightHaloShaderRecord(const char* name, FixtureBytes& record);
// A pass of GLSL ES 3.0 that shows what a vertex carries in its first
// texture coordinates (all four components) as its colour, position through
// the object-to-world and view-projection matrices, not blended, with no
// depth test or write and no culling: a particle's custom stream drawn as
// it is.
bool WriteTexCoordColourShaderRecord(const char* name, FixtureBytes& record);

// The lit sprite: the sprite program lit per light, GLSL ES 3.0, blended
// over what is drawn. A FORWARDBASE pass multiplies by the ambient
// harmonics' constant and linear bands, the main light and (VERTEXLIGHT_ON)
// four vertex lights; a FORWARDADD pass adds one light's colour in
// proportion to the sprite's alpha: POINT attenuated by "_LightTexture0" at
// the squared light coordinate of "tarvo_WorldToLight", SPOT by its cookie
// and "_LightTextureB0", DIRECTIONAL by its direction.
bool WriteLitSpriteShaderRecord(const char* name, FixtureBytes& record);
// Its form; with inlineSources every variant's code is held in the form
// (for a shader made in the process), else it names its program blob.
void BuildLitSpriteShaderForm(SerializedShader& form, const char* name, bool inlineSources);

// The default material's shader, "Standard": one FORWARDBASE pass of GLSL
// ES 3.0, opaque, depth-tested (less or equal) and written, back faces
// culled, drawing "_MainTex" (default "white") at the first texture
// coordinates times "_Color" (default white), lit per vertex by the ambient
// harmonics' constant and linear bands and the main light on its normal.
extern const char kStandardShaderName[];
bool WriteStandardShaderRecord(FixtureBytes& record);

// A skybox: one pass of GLSL ES 3.0 drawing "_Tint" at the far plane (depth
// tested, no depth write, no culling), whatever the projection.
bool WriteSkyTintShaderRecord(const char* name, FixtureBytes& record);

// The canvas's default shaders, "UI/Default" and, with etc1, "UI/DefaultETC1":
// one blended pass "P" of GLSL ES 3.0 that culls nothing, writes no depth
// and depth-tests by the global "tarvo_GUIZTestMode" (less or equal by
// default), in the transparent queue, drawing the vertex colour times ("_MainTex" + "_TextureSampleAdd");
// the ETC1 form takes the alpha from "_AlphaTex". With "_UseClipRect" 1 what
// lies outside "_ClipRect" (min x, min y, max x, max y of the vertices' own
// positions) is transparent. The stencil reference, operation, comparison,
// read and write masks and the colour write mask come from the properties
// the UI masks set (StencilProperties.h); with the alpha-clip property 1 a
// fully transparent fragment is discarded. blobIndex as for the clear
// shader; the record carries its OpenGL ES 3 program block.
extern const char kUIDefaultShaderName[];
extern const char kUIDefaultETC1ShaderName[];
void BuildUIDefaultShaderForm(SerializedShader& form, bool etc1, uint32_t blobIndex = kNoProgramBlobIndex);
bool WriteUIDefaultShaderRecord(bool etc1, FixtureBytes& record);

// The built-in font's shader, "Tarvo/Font": one blended pass "P" of GLSL ES
// 3.0 that writes no depth and culls nothing, drawing its position through
// the object-to-world and view-projection matrices in the vertex colour
// whose alpha is multiplied by the alpha of "_MainTex" (default "white") at
// the first texture coordinates. blobIndex as for the clear shader.
extern const char kFontShaderName[];
void BuildFontShaderForm(SerializedShader& form, uint32_t blobIndex = kNoProgramBlobIndex);
bool WriteFontShaderRecord(FixtureBytes& record);

// The built-in motion-vector shader's work in three passes of GLSL ES 3.0,
// none depth-tested: pass 0 ("MOTIONVECTORS") draws an object through
// tarvo_ObjectToWorld and writes its screen-space motion, _NonJitteredVP ×
// world position minus _PreviousVP × _PreviousM × position (both divided by
// w), into red and green; passes 1 and 2 write the camera's motion of the
// world point at each pixel's view ray (the normal, in the camera's
// forward-z frame, taken to the world by tarvo_CameraToWorld).
void BuildMotionVectorShaderForm(SerializedShader& form, const char* name);

// Beside each stage's first variant of the first pass, a copy with keyword
// enabled whose code, held in the record, is source.
void AddKeywordVariant(SerializedShader& form, const char* keyword, const char* source);

// The sprite shader with an instanced variant ("INSTANCING_ON") of both
// stages: matrix, "_RendererColor" and "_Flip" per instance from the draw-call
// block (16 instances per batch), the vertex colour not read.
void BuildInstancedSpriteShaderForm(SerializedShader& form, const char* name);

// A pass drawn over what is there in the order it is given: no depth test
// or write, no culling, colour and alpha blended by the source alpha.
void SetBlendedOverState(SerializedShaderState& state);

// The lens flares' work in one pass "P" of GLSL ES 3.0 with no depth test
// or write and no culling: position through the object-to-world and
// view-projection matrices, the global "_FlareTexture" at the first texture
// coordinates times the vertex colour.
void BuildFlareShaderForm(SerializedShader& form, const char* name);

// Deferred shading fixtures, GLSL ES 3.0. The G-buffer shader: one pass
// ("DEFERRED") drawing its position through the object-to-world and
// view-projection matrices, depth-tested (less or equal) and written, both
// faces, writing "_Color" (default white) to target 0 and the constants
// (0.25, 0.5, 0.75, 1), (0.5, 0.5, 1, 1) and (0, 0, 0, 0) to targets 1-3.
void BuildDeferredGBufferShaderForm(SerializedShader& form, const char* name);
// The deferred shading shader: pass 0 ("Light") over the view-ray quad (its
// 0..1 position as the screen coordinate) writes _CameraGBufferTexture0 times
// _LightColor, replacing what is there; pass 1 ("Final") copies _LightBuffer
// at the first texture coordinates. Neither tests or writes depth or culls.
void BuildDeferredShadingShaderForm(SerializedShader& form, const char* name);

// The explosions' particle shaders, GLSL ES 3.0 just before the transparent
// queue (3000 - 50, so sprites draw over them):
// "_MainTex" at its scale and offset ("_MainTex_ST") times twice the vertex
// colour and "_TintColor" (default grey at half alpha), blended by the
// source alpha, and with additive added to what is there. The heat
// distortion: a grab pass into "_GrabTexture", then the plane drawing the
// grabbed screen with its lookup moved by the x and y of "_DistortionMap"
// (a normal map, default "bump") times "_Distortion" texels. As stored
// records with their OpenGL ES 3 program blocks, for the sample data.
bool WriteParticleShaderRecord(const char* name, bool additive, FixtureBytes& record);
bool WriteHeatDistortionShaderRecord(const char* name, FixtureBytes& record);

// The minimap's fog, as the canvas's default shader (stencil, clipping,
// blending, queue) but drawing "_Color" (default black) where "_MainTex"
// is black and, where it holds a colour c of brightness m (its largest
// channel), mix("_Color", c, m) at "_Color"'s alpha times mix(1, 0.2, m):
// the map shows, tinted, where it is revealed. The minimap's brush: one
// pass of GLSL ES 3.0 drawing "_MainTex" (default "white") times "_Color"
// (default white) through the object-to-world and view-projection
// matrices, blended over what is there. blobIndex as for the clear shader;
// the records carry their OpenGL ES 3 program blocks.
void BuildMinimapFogShaderForm(SerializedShader& form, const char* name, uint32_t blobIndex = kNoProgramBlobIndex);
bool WriteMinimapFogShaderRecord(const char* name, FixtureBytes& record);
void BuildMinimapBrushShaderForm(SerializedShader& form, const char* name, uint32_t blobIndex = kNoProgramBlobIndex);
bool WriteMinimapBrushShaderRecord(const char* name, FixtureBytes& record);
// A texture on a mesh, GLSL ES 3.0: the brush's pass, but "_MainTex" read
// at its scale and offset ("_MainTex_ST"), so a material's texture offset
// moves the picture and "_Color" tints and fades it; no vertex colour is
// read. As a stored record with its OpenGL ES 3 program block.
bool WriteTintedTextureShaderRecord(const char* name, FixtureBytes& record);
