/*
 * Builds serialized shader forms and program entries from GLSL held as string constants, and packs
 * them into stored shader records. The Build functions fill a SerializedShader with properties,
 * passes, render state and program variants, whose code is held inline when the blob index is
 * kNoProgramBlobIndex and is otherwise named by index. The Write functions build such a form, wrap
 * the same sources in program entries for an OpenGL ES 3 block and store both, so a variant's blob
 * index must equal its entry's position in that block. Helpers that set state or bind channels
 * index into existing passes, so they run after the pass is built.
 */
#include "tools/ShaderFixtureWriter/ShaderFixtures.h"
#include <cstring>
#include "Runtime/Shaders/PropertyNames/FastPropertyName.h"
#include "Runtime/Shaders/Serialized/SerializedShader.h"
#include "Runtime/Shaders/PropertySheets/ShaderTexture.h"
#include "Scripts/Kits/KitTexts.h"
#include "Scripts/UI/Masking/StencilProperties.h"

namespace
{
// A state value tied to a property name: the number is the default held in the form, and the name
// lets a property of that name supply the value instead. Plain SerializedShaderFloatValue objects
// are used where the state is fixed.
SerializedShaderFloatValue Named(float value, const char* property)
{
    SerializedShaderFloatValue result(value);
    result.name = Varnith::MakeFastPropertyName(property);
    return result;
}

void AddTag(SerializedTagMap& map, const char* name, const char* value)
{
    // Name and value are both stored as shader tag ids, not as text, so each goes through
    // GetShaderTagID before it enters the map.
    map.tags.emplace(Varnith::GetShaderTagID(core::string(name)), Varnith::GetShaderTagID(core::string(value)));
}

// Fills one variant with a fixed set of channels, keywords and parameters. The blob index and the
// first keyword are all that differ between calls, so the fixture's variants can be told apart by
// these two; FOG_LINEAR is enabled on each of them.
void FillSubProgram(SerializedSubProgram& program, uint32_t blobIndex, const char* keyword)
{
    program.m_BlobIndex = blobIndex;
    program.m_GpuProgramType = 23;
    program.m_ShaderHardwareTier = 1;
    program.m_Channels.Bind(0, 12);
    program.m_Channels.Bind(3, 14);
    program.m_Channels.Bind(7, -1);
    program.EnableKeyword(keyword);
    program.EnableKeyword("FOG_LINEAR");
    // "_Color" is added twice, here with 0, 0, 0, 4 and again after the constant buffer with 64,
    // 2, 1, 3. A lookup by name alone therefore has two candidates in this variant.
    program.AddVectorParam("_Color", 0, 0, 0, 4);
    program.AddMatrixParam("tarvo_ObjectToWorld", 16, 0, 0, 4);
    program.AddTextureParam("_MainTex", 0, 0, 2);
    program.AddTextureParam("_BumpMap", 1, -1, 2);
    program.AddBufferParam("_Lights", 2);
    program.AddUAVParam("_Output", 0, 5);
    program.AddConstantBufferBinding("TarvoPerDraw", 1);
    program.AddConstantBuffer("TarvoPerDraw", 100);
    // These two parameters follow AddConstantBuffer while the earlier ones precede it. Keep the
    // order of the calls: moving a parameter across that line changes the sequence in which the
    // program receives its buffer and parameters.
    program.AddMatrixParam("tarvo_WorldToObject", 0, 0, 0, 4);
    program.AddVectorParam("_Color", 64, 2, 1, 3);
}

// The fixture's full pass: it gives values to a spread of state fields, some named and some plain,
// and leaves the others at their defaults, so a stored form of it holds both kinds.
SerializedPass NormalPass()
{
    SerializedPass pass;
    pass.m_Type = kSerializedPassNormal;
    pass.m_State.m_Name = "FORWARD";
    // With separate blending on, the entries of single render targets differ: target 0 has a named
    // source factor and target 3 a colour mask of 7, while the targets between them keep their
    // defaults.
    pass.m_State.rtSeparateBlend = true;
    pass.m_State.rtBlend[0].srcBlend = Named(5.0f, "_SrcBlend");
    pass.m_State.rtBlend[3].colMask = SerializedShaderFloatValue(7.0f);
    pass.m_State.zTest = SerializedShaderFloatValue(4.0f);
    pass.m_State.zWrite = Named(1.0f, "_ZWrite");
    pass.m_State.culling = Named(2.0f, "");
    pass.m_State.stencilOpFront.comp = SerializedShaderFloatValue(8.0f);
    pass.m_State.fogColor.y = SerializedShaderFloatValue(0.5f);
    pass.m_State.fogColor.name = Varnith::MakeFastPropertyName("_FogColor");
    pass.m_State.fogMode = 2;
    pass.m_State.gpuProgramID = 41;
    pass.m_State.m_LOD = 200;
    pass.m_State.lighting = true;
    AddTag(pass.m_State.m_Tags, "LightMode", "ForwardBase");
    // The mask has a bit for each filled program slot: 6 is bit 1 plus bit 2, which matches
    // m_Programs[1] and m_Programs[2] below. A slot filled without its bit, or the reverse, would
    // make the two disagree.
    pass.m_ProgramMask = 6;
    pass.m_Programs[1].m_SubPrograms.resize(2);
    // Blob indices run on across the stages and do not restart: slot 1 takes blobs 0 and 1, slot 2
    // takes blob 2. Two variants share the keyword SHADOWS_SCREEN, but they sit in different
    // slots.
    FillSubProgram(pass.m_Programs[1].m_SubPrograms[0], 0, "SHADOWS_SCREEN");
    FillSubProgram(pass.m_Programs[1].m_SubPrograms[1], 1, "LIGHTMAP_ON");
    pass.m_Programs[2].m_SubPrograms.resize(1);
    FillSubProgram(pass.m_Programs[2].m_SubPrograms[0], 2, "SHADOWS_SCREEN");
    pass.m_HasInstancingVariant = true;
    return pass;
}

// Rows and columns are 4 for vectors as well as matrices, so isMatrix is what separates the two:
// "_Color" passes 0 and "_Matrix" passes 1, with the same dimensions.
ProgramEntryParameter Parameter(const char* name, uint32_t isMatrix, uint32_t index)
{
    ProgramEntryParameter param;
    param.name = name;
    param.rows = 4;
    param.columns = 4;
    param.isMatrix = isMatrix;
    param.index = index;
    return param;
}

ProgramEntryBinding Binding(const char* name, uint32_t kind, uint32_t a, uint32_t b)
{
    ProgramEntryBinding binding;
    binding.name = name;
    binding.kind = kind;
    binding.a = a;
    binding.b = b;
    return binding;
}
}

// Fills a form by hand with two subshaders and three kinds of pass: normal, use and grab. It
// appends to the property, dependency and pass lists without clearing them, so it expects a
// freshly made form.
void BuildFixtureShaderForm(SerializedShader& form)
{
    form.m_Name = "Fixture/Lit";
    form.m_CustomEditorName = "LitEditor";
    form.m_FallbackName = "Fixture/Unlit";
    form.m_DisableNoSubshadersMessage = true;
    form.m_Dependencies.push_back(SerializedShaderDependency{ core::string("BaseMap"), core::string("Fixture/Base") });

    SerializedProperty colour;
    colour.m_Name = "_Color";
    colour.m_Description = "Main Color";
    colour.m_Attributes.push_back(core::string("HDR"));
    colour.m_Type = 0;
    colour.m_Flags = 0x21;
    // Components 0 and 3 are set here; the two between them keep the values a new
    // SerializedProperty starts with.
    colour.m_DefValue[0] = 1.0f;
    colour.m_DefValue[3] = 0.5f;
    SerializedProperty texture;
    texture.m_Name = "_MainTex";
    texture.m_Type = 4;
    texture.m_DefTexture.m_DefaultName = "white";
    texture.m_DefTexture.m_TexDim = 2;
    form.m_PropInfo.m_Props.push_back(colour);
    form.m_PropInfo.m_Props.push_back(texture);

    // Both subshaders are created before the reference to the first is taken. Growing the list
    // afterwards could move its elements and leave that reference dangling.
    form.m_SubShaders.resize(2);
    SerializedSubShader& first = form.m_SubShaders[0];
    first.m_LOD = 300;
    AddTag(first.m_Tags, "Queue", "Geometry");
    AddTag(first.m_Tags, "RenderType", "Opaque");
    first.m_Passes.push_back(NormalPass());
    // A use pass borrows a pass from another shader, so it carries just a path, the shader name
    // followed by the pass name, and no state or programs of its own.
    SerializedPass use;
    use.m_Type = kSerializedPassUse;
    use.m_UseName = "Fixture/Base/SHADOWCASTER";
    first.m_Passes.push_back(use);

    SerializedPass grab;
    grab.m_Type = kSerializedPassGrab;
    grab.m_Name = "GRAB";
    grab.m_TextureName = "_GrabTexture";
    AddTag(grab.m_Tags, "LightMode", "Always");
    // The grab pass sits alone in the second subshader, whose level of detail, 100, is below the
    // first one's 300.
    form.m_SubShaders[1].m_Passes.push_back(grab);
    form.m_SubShaders[1].m_LOD = 100;
}

// A program entry with known contents and a code block of the size asked for. The size is the one
// input, so two calls with the same value give entries with the same fields and code; a size of 0
// gives an entry with no code bytes.
ProgramEntry MakeFixtureProgramEntry(uint32_t codeSize)
{
    ProgramEntry entry;
    entry.gpuProgramType = 23;
    entry.unreadWords[2] = 0xDEADBEEFu;
    entry.keywords.push_back(core::string("SHADOWS_SCREEN"));
    entry.keywords.push_back(core::string("FOG_LINEAR"));
    entry.code.resize_uninitialized(codeSize);
    // resize_uninitialized leaves the bytes unset, so the loop must write each of them. The
    // pattern repeats the alphabet: a size of 28 gives a to z and then a and b, which makes a
    // shifted or cut block easy to see.
    for (uint32_t i = 0; i < codeSize; ++i)
        entry.code[i] = uint8_t('a' + i % 26);
    entry.sourceMap = 0x10;
    entry.channels.push_back(ProgramEntryChannel{ 0, 12 });
    entry.channels.push_back(ProgramEntryChannel{ 2, 14 });
    // Two buffer groups: "$Globals" holds parameters outside a named buffer, and "TarvoPerDraw" is
    // a named one. The second has a binding of the same name below, while "$Globals" has none.
    ProgramEntryBufferGroup loose;
    loose.name = "$Globals";
    loose.size = 80;
    loose.parameters.push_back(Parameter("_Color", 0, 0));
    loose.parameters.push_back(Parameter("_Matrix", 1, 16));
    ProgramEntryBufferGroup buffer;
    buffer.name = "TarvoPerDraw";
    buffer.size = 128;
    buffer.parameters.push_back(Parameter("tarvo_ObjectToWorld", 1, 0));
    entry.bufferGroups.push_back(loose);
    entry.bufferGroups.push_back(buffer);
    // The bindings cover kinds 0 to 3 and also 7, and kind 0 appears twice with different a and b.
    // The order of the calls is the order in the list.
    entry.bindings.push_back(Binding("_MainTex", 0, 0, 772));
    entry.bindings.push_back(Binding("TarvoPerDraw", 1, 1, 0));
    entry.bindings.push_back(Binding("_Lights", 2, 2, 0));
    entry.bindings.push_back(Binding("_Output", 3, 0, 5));
    entry.bindings.push_back(Binding("_Skipped", 7, 9, 9));
    entry.bindings.push_back(Binding("_ShadowMap", 0, 3, 0xFFFFFF02u));
    return entry;
}

// One string holds both stages, each in its own #ifdef block with its own #version line, so the
// vertex and fragment variants of a pass can carry identical code. This vertex stage applies no
// matrix: positions must already be in clip space.
const char kSolidColorGlslSource[] =
    "#ifdef VERTEX\n#version 300 es\nin vec4 in_POSITION0;\nvoid main() { gl_Position = in_POSITION0; }\n#endif\n"
    "#ifdef FRAGMENT\n#version 300 es\nprecision highp float;\nuniform vec4 _Color;\nout vec4 o;\nvoid main() { o = _Color; }\n#endif\n";

// Also drawn in clip space. The texture coordinates come from the position, so no coordinate
// stream is needed: x = -1 gives 0, x = 0 gives 0.5 and x = 1 gives 1.
const char kMainTexGlslSource[] =
    "#ifdef VERTEX\n#version 300 es\nin vec4 in_POSITION0;\nout highp vec2 uv;\n"
    "void main() { gl_Position = in_POSITION0; uv = in_POSITION0.xy * 0.5 + 0.5; }\n#endif\n"
    "#ifdef FRAGMENT\n#version 300 es\nprecision highp float;\nuniform highp sampler2D _MainTex;\nin highp vec2 uv;\nout vec4 o;\n"
    "void main() { o = texture(_MainTex, uv); }\n#endif\n";

// The flip multiplies x and y before the object matrix, so a sprite mirrors about its own origin:
// with _Flip.x = -1 a vertex at x = 2 moves to -2. z and w pass through untouched, and the vertex
// colour is tinted by _RendererColor.
const char kSpriteGlslSource[] =
    "#ifdef VERTEX\n#version 300 es\nin vec4 in_POSITION0;\nin vec4 in_COLOR0;\nin vec2 in_TEXCOORD0;\n"
    "uniform mat4 tarvo_ObjectToWorld;\nuniform mat4 tarvo_MatrixVP;\nuniform vec4 _RendererColor;\nuniform vec4 _Flip;\n"
    "out lowp vec4 colour;\nout highp vec2 uv;\n"
    "void main() { gl_Position = tarvo_MatrixVP * (tarvo_ObjectToWorld * vec4(in_POSITION0.xy * _Flip.xy, in_POSITION0.zw));\n"
    "colour = in_COLOR0 * _RendererColor; uv = in_TEXCOORD0; }\n#endif\n"
    "#ifdef FRAGMENT\n#version 300 es\nprecision highp float;\nuniform highp sampler2D _MainTex;\nin lowp vec4 colour;\nin highp vec2 uv;\n"
    "out vec4 o;\nvoid main() { o = texture(_MainTex, uv) * colour; }\n#endif\n";

// The solid colour again, but with positions taken through the object matrix and then the
// camera's, so the mesh is placed in the world.
const char kTransformedColorGlslSource[] =
    "#ifdef VERTEX\n#version 300 es\nin vec4 in_POSITION0;\nuniform mat4 tarvo_ObjectToWorld;\nuniform mat4 tarvo_MatrixVP;\n"
    "void main() { gl_Position = tarvo_MatrixVP * (tarvo_ObjectToWorld * in_POSITION0); }\n#endif\n"
    "#ifdef FRAGMENT\n#version 300 es\nprecision highp float;\nuniform vec4 _Color;\nout vec4 o;\nvoid main() { o = _Color; }\n#endif\n";

// The output is the interpolated vertex colour alone. BuildClearShaderForm uses it, so a clear
// takes its colour from the vertices that are drawn and not from a property.
const char kVertexColorGlslSource[] =
    "#ifdef VERTEX\n#version 300 es\nin vec4 in_POSITION0;\nin vec4 in_COLOR0;\n"
    "uniform mat4 tarvo_ObjectToWorld;\nuniform mat4 tarvo_MatrixVP;\nout lowp vec4 colour;\n"
    "void main() { gl_Position = tarvo_MatrixVP * (tarvo_ObjectToWorld * in_POSITION0); colour = in_COLOR0; }\n#endif\n"
    "#ifdef FRAGMENT\n#version 300 es\nprecision highp float;\nin lowp vec4 colour;\nout vec4 o;\nvoid main() { o = colour; }\n#endif\n";

// Each vertex is projected twice, with this frame's object and camera matrices and with the
// previous ones, and the fragment outputs the difference after the divide by w. A point now at x =
// 0.5 that was at 0.25 writes 0.25. The divide is done per fragment because clip positions
// interpolate linearly and divided ones do not. The projection that sets gl_Position is kept apart
// from _NonJitteredVP, so jitter stays out of the result.
const char kMotionVectorObjectGlslSource[] =
    "#ifdef VERTEX\n#version 300 es\nin vec4 in_POSITION0;\n"
    "uniform mat4 tarvo_ObjectToWorld;\nuniform mat4 tarvo_MatrixVP;\nuniform mat4 _NonJitteredVP;\nuniform mat4 _PreviousVP;\nuniform mat4 _PreviousM;\n"
    "out highp vec4 now;\nout highp vec4 before;\n"
    "void main() { vec4 p = vec4(in_POSITION0.xyz, 1.0); vec4 w = tarvo_ObjectToWorld * p; gl_Position = tarvo_MatrixVP * w;\n"
    "now = _NonJitteredVP * w; before = _PreviousVP * (_PreviousM * p); }\n#endif\n"
    "#ifdef FRAGMENT\n#version 300 es\nprecision highp float;\nin highp vec4 now;\nin highp vec4 before;\nout vec4 o;\n"
    "void main() { o = vec4(now.xy / now.w - before.xy / before.w, 0.0, 1.0); }\n#endif\n";

// Motion from the camera alone. The normal stream carries a ray, which tarvo_CameraToWorld turns
// into a world point; that one point is projected with the current and the previous matrix. A
// camera that has not moved gives equal projections and writes 0.
const char kMotionVectorCameraGlslSource[] =
    "#ifdef VERTEX\n#version 300 es\nin vec4 in_POSITION0;\nin vec3 in_NORMAL0;\nuniform mat4 tarvo_MatrixVP;\nout highp vec3 ray;\n"
    "void main() { gl_Position = tarvo_MatrixVP * vec4(in_POSITION0.xyz, 1.0); ray = in_NORMAL0; }\n#endif\n"
    "#ifdef FRAGMENT\n#version 300 es\nprecision highp float;\nuniform mat4 tarvo_CameraToWorld;\nuniform mat4 _NonJitteredVP;\n"
    "uniform mat4 _PreviousVP;\nin highp vec3 ray;\nout vec4 o;\n"
    "void main() { vec4 w = tarvo_CameraToWorld * vec4(ray, 1.0); vec4 now = _NonJitteredVP * w; vec4 before = _PreviousVP * w;\n"
    "o = vec4(now.xy / now.w - before.xy / before.w, 0.0, 1.0); }\n#endif\n";

// The sprite program drawn instanced: matrix, colour and flips per
// instance from the draw-call block, from the base instance the draw sets.
// It reads no vertex colour: a sprite mesh has none, and the device adds
// no default stream for it.
const char kInstancedSpriteGlslSource[] =
    "#ifdef VERTEX\n#version 300 es\nin vec4 in_POSITION0;\nin vec2 in_TEXCOORD0;\n"
    "uniform mat4 tarvo_MatrixVP;\nuniform highp float tarvo_BaseInstanceID;\n"
    "layout(std140) uniform TarvoDrawCallInfo { mat4 tarvo_ObjectToWorldArray[16]; vec4 tarvo_SpriteRendererColorArray[16];"
    " vec4 tarvo_SpriteFlipArray[16]; };\n"
    "out lowp vec4 colour;\nout highp vec2 uv;\n"
    "void main() { int i = int(tarvo_BaseInstanceID) + gl_InstanceID;\n"
    "gl_Position = tarvo_MatrixVP * (tarvo_ObjectToWorldArray[i] * vec4(in_POSITION0.xy * tarvo_SpriteFlipArray[i].xy, in_POSITION0.zw));\n"
    "colour = tarvo_SpriteRendererColorArray[i]; uv = in_TEXCOORD0; }\n#endif\n"
    "#ifdef FRAGMENT\n#version 300 es\nprecision highp float;\nuniform highp sampler2D _MainTex;\nin lowp vec4 colour;\nin highp vec2 uv;\n"
    "out vec4 o;\nvoid main() { o = texture(_MainTex, uv) * colour; }\n#endif\n";

namespace
{
// Appends a normal pass with one variant in each of two stages to the first subshader. resize(1)
// keeps that subshader when it already exists, so calling this again on the same form adds another
// pass, as the motion vector and deferred shading forms do, and the last name given stays.
// Properties are not touched, so callers can add theirs before or after.
void BuildOnePassForm(SerializedShader& form, const char* name, const char* passName, int32_t programType, uint32_t blobIndex,
    const char* source)
{
    form.m_Name = name;
    form.m_SubShaders.resize(1);
    SerializedPass pass;
    pass.m_Type = kSerializedPassNormal;
    pass.m_State.m_Name = passName;
    pass.m_ProgramMask = (1u << 1) | (1u << 2);
    // Slots 1 and 2 are the two whose bits are set in the mask above. Both receive the same blob
    // index and the same source, since one combined string serves both stages.
    for (int stage = 1; stage <= 2; ++stage)
    {
        pass.m_Programs[stage].m_SubPrograms.resize(1);
        SerializedSubProgram& variant = pass.m_Programs[stage].m_SubPrograms[0];
        variant.m_BlobIndex = blobIndex;
        variant.m_GpuProgramType = static_cast<int8_t>(programType);
        variant.m_Channels.Bind(0, 12);
        // Inline code is stored only when no blob is named. With a real index the source argument
        // is ignored, and whoever writes the record must put the same source at that index of the
        // program block.
        if (blobIndex == kNoProgramBlobIndex)
        {
            // strlen leaves out the terminating zero, so the stored code is exactly the text and
            // its length comes from the array. The copy then fills all the bytes that
            // resize_uninitialized left unset.
            const size_t size = strlen(source);
            variant.m_ProgramCode.resize_uninitialized(size);
            memcpy(variant.m_ProgramCode.data(), source, size);
        }
    }
    form.m_SubShaders[0].m_Passes.push_back(pass);
}
}

// A solid-colour shader whose colour is optional. The colour pointer, when given, must refer to
// four floats.
void BuildOnePassShaderForm(SerializedShader& form, const char* name, const char* passName, int32_t programType, uint32_t blobIndex,
    const float* colour)
{
    // With a null colour the form has no "_Color" property and so no default for it, although the
    // source still reads a uniform of that name.
    if (colour != nullptr)
    {
        SerializedProperty property;
        property.m_Name = "_Color";
        property.m_Type = 0;
        for (int i = 0; i < 4; ++i)
            property.m_DefValue[i] = colour[i];
        form.m_PropInfo.m_Props.push_back(property);
    }
    BuildOnePassForm(form, name, passName, programType, blobIndex, kSolidColorGlslSource);
}

namespace
{
// "_MainTex", a 2D texture property whose default is "white".
// A 2D texture property with the default texture of that name.
void AddTextureProperty(SerializedShader& form, const char* name, const char* defaultName)
{
    // Properties are appended in call order and not checked for duplicates, so adding the same
    // name twice leaves two entries.
    SerializedProperty property;
    property.m_Name = name;
    property.m_Type = 4; // a texture property
    property.m_DefTexture.m_DefaultName = defaultName;
    property.m_DefTexture.m_TexDim = kTexDim2D;
    form.m_PropInfo.m_Props.push_back(property);
}

void AddWhiteMainTexProperty(SerializedShader& form) { AddTextureProperty(form, "_MainTex", "white"); }

// A vector (type 1) or float (type 2) property with its default.
void AddVectorProperty(SerializedShader& form, const char* name, int32_t type, const float (&defaults)[4])
{
    // All four defaults are copied even for a float property, where callers put the value first
    // and pad with zeros. Callers also pass type 0, for colours.
    SerializedProperty property;
    property.m_Name = name;
    property.m_Type = type;
    for (int k = 0; k < 4; ++k)
        property.m_DefValue[k] = defaults[k];
    form.m_PropInfo.m_Props.push_back(property);
}

// The first pass's programs also read the vertex colour and the first
// texture coordinates.
void BindColourAndTexCoordChannels(SerializedShader& form)
{
    // Works on the first variant of the first pass, so BuildOnePassForm must have run, and other
    // passes or variants are not changed. Variants copied from this one later inherit the
    // bindings, which is why the order matters for forms that add more.
    for (int stage = 1; stage <= 2; ++stage)
    {
        SerializedSubProgram& variant = form.m_SubShaders[0].m_Passes[0].m_Programs[stage].m_SubPrograms[0];
        variant.m_Channels.Bind(2, -1);
        variant.m_Channels.Bind(3, 14);
    }
}
}

// The source works in clip space, so this form needs no matrices. It always holds its code inline,
// so it can be used without a program block.
void BuildMainTexShaderForm(SerializedShader& form, const char* name)
{
    AddWhiteMainTexProperty(form);
    BuildOnePassForm(form, name, "P", 4, kNoProgramBlobIndex, kMainTexGlslSource);
}

void BuildTransformedColorShaderForm(SerializedShader& form, const char* name)
{
    // The default is opaque white, so an object drawn without a colour of its own still shows.
    SerializedProperty property;
    property.m_Name = "_Color";
    property.m_Type = 0;
    for (int i = 0; i < 4; ++i)
        property.m_DefValue[i] = 1.0f;
    form.m_PropInfo.m_Props.push_back(property);
    BuildOnePassForm(form, name, "P", 4, kNoProgramBlobIndex, kTransformedColorGlslSource);
    // BuildOnePassForm leaves the render state at its defaults, so depth test, depth write and
    // culling are set once the pass exists. The deferred G-buffer form starts from this one and
    // keeps these values.
    SerializedShaderState& state = form.m_SubShaders[0].m_Passes[0].m_State;
    state.culling = SerializedShaderFloatValue(0.0f);
    state.zTest = SerializedShaderFloatValue(4.0f);
    state.zWrite = SerializedShaderFloatValue(1.0f);
}

// The properties' defaults make the sprite program neutral: a white renderer colour and a flip of
// 1, 1 leave the vertex colour and position as they are. A flip of 0 would collapse the sprite to
// a line. Blending is not set here; callers that want it add it.
void BuildSpriteShaderForm(SerializedShader& form, const char* name, uint32_t blobIndex)
{
    AddWhiteMainTexProperty(form);
    AddVectorProperty(form, "_RendererColor", 1, { 1, 1, 1, 1 });
    AddVectorProperty(form, "_Flip", 1, { 1, 1, 0, 0 });
    BuildOnePassForm(form, name, "P", 4, blobIndex, kSpriteGlslSource);
    BindColourAndTexCoordChannels(form);
}

// Builds eight passes that share one program and differ only in state. A pass is chosen by its
// position, so the list must stay in the order of the flag values.
void BuildClearShaderForm(SerializedShader& form, const char* name, uint32_t blobIndex)
{
    BuildOnePassForm(form, name, "P", 4, blobIndex, kVertexColorGlslSource);
    SerializedPass& first = form.m_SubShaders[0].m_Passes[0];
    for (int stage = 1; stage <= 2; ++stage)
        first.m_Programs[stage].m_SubPrograms[0].m_Channels.Bind(2, -1);
    // The copy is needed because "first" refers into the list that the next line clears. After the
    // clear that reference must not be used.
    const SerializedPass pass = first;
    form.m_SubShaders[0].m_Passes.clear();
    // The loop value is both the pass index and its flags: bit 1 turns on all colour channels and
    // bit 2 depth writes. Pass 3 has mask 15 and writes depth; pass 2 has mask 0 and writes depth;
    // pass 1 writes colour alone.
    for (int flags = 0; flags < 8; ++flags)
    {
        SerializedPass clear = pass;
        clear.m_State.zTest = SerializedShaderFloatValue(8.0f);
        clear.m_State.zWrite = SerializedShaderFloatValue((flags & 2) != 0 ? 1.0f : 0.0f);
        clear.m_State.rtBlend[0].colMask = SerializedShaderFloatValue((flags & 1) != 0 ? 15.0f : 0.0f);
        form.m_SubShaders[0].m_Passes.push_back(clear);
    }
}

namespace
{
// Compiler platform of OpenGL ES 3 program blocks.
const uint32_t kGles3ProgramPlatform = 9;

// Both variants' combined sources: the same vertex program, and the flat
// or the grid fragment program.
#define TARVO_PIXEL_OVERLAY_VERTEX \
    "#ifdef VERTEX\n#version 300 es\nin vec4 in_POSITION0;\nuniform mat4 tarvo_MatrixVP;\nout highp vec2 world;\n" \
    "void main() { gl_Position = tarvo_MatrixVP * vec4(in_POSITION0.xyz, 1.0); world = in_POSITION0.xy; }\n#endif\n"
// The flat variant ignores the world position that the shared vertex stage passes on. Adjacent
// literals are joined while the macro is still defined, so the #undef below does not affect the
// finished strings.
const char kPixelOverlayFlatSource[] = TARVO_PIXEL_OVERLAY_VERTEX
    "#ifdef FRAGMENT\n#version 300 es\nprecision highp float;\nuniform vec4 _Color;\nout vec4 o;\nvoid main() { o = _Color; }\n#endif\n";
// The grid draws "_Color" in the first part of each cell and transparent black elsewhere. With
// _Density 2 a cell is half a unit wide, and with _ScreenDensity 0.1 the line covers a tenth of
// it: x = 0.52 gives fract(1.04) = 0.04, on the line, and x = 0.75 gives 0.5, off it unless y is
// on one.
const char kPixelOverlayGridSource[] = TARVO_PIXEL_OVERLAY_VERTEX
    "#ifdef FRAGMENT\n#version 300 es\nprecision highp float;\nuniform vec4 _Color;\nuniform float _Density;\nuniform float _ScreenDensity;\n"
    "in highp vec2 world;\nout vec4 o;\n"
    "void main() { vec2 cell = fract(world * _Density); o = (cell.x < _ScreenDensity || cell.y < _ScreenDensity) ? _Color : vec4(0.0); }\n#endif\n";
#undef TARVO_PIXEL_OVERLAY_VERTEX

// Sets up one variant by the same rule as BuildOnePassForm: the code is copied in only when no
// blob is named. It binds the position channel alone, so callers whose source reads more streams
// must bind them afterwards.
void FillOverlayProgram(SerializedSubProgram& variant, uint32_t blobIndex, const char* source)
{
    variant.m_BlobIndex = blobIndex;
    variant.m_GpuProgramType = 4;
    variant.m_Channels.Bind(0, 12);
    if (blobIndex == kNoProgramBlobIndex)
    {
        const size_t size = strlen(source);
        variant.m_ProgramCode.resize_uninitialized(size);
        memcpy(variant.m_ProgramCode.data(), source, size);
    }
}

// The marker for "no blob" has to pass through unchanged, since adding an offset would turn it
// into some other number that no longer means inline code. Otherwise first blob 3 with offset 1
// gives 4.
uint32_t BlobOrNone(uint32_t blobIndex, uint32_t offset)
{
    return blobIndex == kNoProgramBlobIndex ? kNoProgramBlobIndex : blobIndex + offset;
}
}

// The stored counterpart of an inline variant: the text of both stages without its terminating
// zero, the position channel, and an empty "$Globals" group. No keywords are set, so a caller that
// needs an entry told apart by keyword adds them to the result.
ProgramEntry MakeCombinedGlslProgramEntry(const char* source, int32_t programType)
{
    ProgramEntry entry;
    entry.gpuProgramType = static_cast<uint32_t>(programType);
    const size_t size = strlen(source);
    entry.code.resize_uninitialized(size);
    memcpy(entry.code.data(), source, size);
    entry.sourceMap = 1;
    entry.channels.push_back(ProgramEntryChannel{ 0, 12 });
    entry.bufferGroups.resize(1);
    entry.bufferGroups[0].name = "$Globals";
    return entry;
}

// Two variants per stage, flat and grid, in consecutive blobs. With kNoProgramBlobIndex both hold
// their code inline; with any other value the block must hold the flat program at blobIndex and
// the grid program right after it.
void BuildPixelOverlayShaderForm(SerializedShader& form, uint32_t blobIndex)
{
    form.m_Name = KitTexts::kOverlayShaderName;
    SerializedProperty color;
    color.m_Name = "_Color";
    color.m_Type = 0;
    const float defaults[4] = { 1, 1, 1, 0.5f };
    for (int i = 0; i < 4; ++i)
        color.m_DefValue[i] = defaults[i];
    form.m_PropInfo.m_Props.push_back(color);
    // Both densities default to 1. With those values the grid test compares a fraction below 1
    // with 1, so the grid variant fills the whole surface until a smaller screen density is set.
    for (const char* name : { KitTexts::kOverlayDensityProperty, KitTexts::kOverlayScreenDensityProperty })
    {
        SerializedProperty density;
        density.m_Name = name;
        density.m_Type = 2;
        density.m_DefValue[0] = 1;
        form.m_PropInfo.m_Props.push_back(density);
    }
    form.m_SubShaders.resize(1);
    SerializedPass pass;
    pass.m_Type = kSerializedPassNormal;
    pass.m_State.m_Name = "P";
    SetBlendedOverState(pass.m_State);
    pass.m_ProgramMask = (1u << 1) | (1u << 2);
    for (int stage = 1; stage <= 2; ++stage)
    {
        ShaderRecordList<SerializedSubProgram>& variants = pass.m_Programs[stage].m_SubPrograms;
        variants.resize(2);
        FillOverlayProgram(variants[0], BlobOrNone(blobIndex, 0), kPixelOverlayFlatSource);
        FillOverlayProgram(variants[1], BlobOrNone(blobIndex, 1), kPixelOverlayGridSource);
        // The keyword goes on the second variant only, so the flat one is the variant for no
        // keywords. Variants 0 and 1 must stay in step with the blob offsets above.
        variants[1].EnableKeyword(KitTexts::kOverlayKeyword);
    }
    form.m_SubShaders[0].m_Passes.push_back(pass);
}

// Returns false when the program block cannot be added, and in that case leaves the record as it
// was.
bool WritePixelOverlayShaderRecord(FixtureBytes& record)
{
    SerializedShader form;
    BuildPixelOverlayShaderForm(form, 0);
    ShaderRecordList<FixtureBytes> entries;
    // The order of the sources fixes the blob indices: flat becomes blob 0 and grid blob 1, as the
    // form built with first blob 0 expects. Swapping them would give each variant the other's
    // program.
    for (const char* source : { kPixelOverlayFlatSource, kPixelOverlayGridSource })
        entries.push_back(WriteProgramEntry(MakeCombinedGlslProgramEntry(source, 4)));
    ShaderProgramBlocks blocks;
    if (!AddProgramBlock(blocks, kGles3ProgramPlatform, WriteProgramData(entries)))
        return false;
    // The dependency list is empty, since these shaders refer to no other shader, but
    // WriteShaderRecord still takes one.
    dynamic_array<ShaderReference> dependencies(kMemTempAlloc);
    record = WriteShaderRecord(KitTexts::kOverlayShaderName, form, blocks, dependencies, true);
    return true;
}

namespace
{
const char kGUITextureShaderName[] = "Hidden/Internal-GUITexture";

// Vertex colours carry half the colour, so a grey of 0.5 leaves the
// texture as it is.
const char kGUITextureGlslSource[] =
    "#ifdef VERTEX\n#version 300 es\nin vec4 in_POSITION0;\nin vec4 in_COLOR0;\nin vec2 in_TEXCOORD0;\n"
    "uniform mat4 tarvo_ObjectToWorld;\nuniform mat4 tarvo_MatrixVP;\nout lowp vec4 colour;\nout highp vec2 uv;\n"
    "void main() { gl_Position = tarvo_MatrixVP * (tarvo_ObjectToWorld * in_POSITION0); colour = in_COLOR0; uv = in_TEXCOORD0; }\n#endif\n"
    "#ifdef FRAGMENT\n#version 300 es\nprecision highp float;\nuniform highp sampler2D _MainTex;\nin lowp vec4 colour;\nin highp vec2 uv;\n"
    "out vec4 o;\nvoid main() { o = 2.0 * texture(_MainTex, uv) * colour; }\n#endif\n";
}

// The pass must exist before the state and the channels are set, because both calls reach into
// Passes[0]. The program doubles the product of texture and colour, so vertex colours run to full
// brightness at 0.5.
void BuildGUITextureShaderForm(SerializedShader& form, uint32_t blobIndex)
{
    AddWhiteMainTexProperty(form);
    BuildOnePassForm(form, kGUITextureShaderName, "P", 4, blobIndex, kGUITextureGlslSource);
    SetBlendedOverState(form.m_SubShaders[0].m_Passes[0].m_State);
    BindColourAndTexCoordChannels(form);
}

namespace
{
// The form as a stored record whose every variant names blob 0 of its
// OpenGL ES 3 program block, the combined source.
bool WriteOneProgramShaderRecord(SerializedShader& form, const char* source, FixtureBytes& record)
{
    // One entry in the list makes the program blob 0, so each variant in the form must have been
    // built with blob index 0. The source must be the one the form was built for; nothing here
    // compares the two.
    ShaderRecordList<FixtureBytes> entries;
    entries.push_back(WriteProgramEntry(MakeCombinedGlslProgramEntry(source, 4)));
    ShaderProgramBlocks blocks;
    // On failure the function returns before the record is assigned, so the caller's bytes are
    // unchanged.
    if (!AddProgramBlock(blocks, kGles3ProgramPlatform, WriteProgramData(entries)))
        return false;
    dynamic_array<ShaderReference> dependencies(kMemTempAlloc);
    // The record's name is read from the form, so the form must be named first, which
    // BuildOnePassForm does.
    record = WriteShaderRecord(form.m_Name.c_str(), form, blocks, dependencies, true);
    return true;
}

const char kErrorShaderName[] = "Hidden/InternalErrorShader";
const char kClearShaderName[] = "Hidden/Internal-Clear";
const char kBlitCopyShaderName[] = "Hidden/BlitCopy";

// Magenta at full alpha, with no texture, property or vertex colour read, so the result does not
// depend on any material value.
const char kErrorGlslSource[] =
    "#ifdef VERTEX\n#version 300 es\nin vec4 in_POSITION0;\nuniform mat4 tarvo_ObjectToWorld;\nuniform mat4 tarvo_MatrixVP;\n"
    "void main() { gl_Position = tarvo_MatrixVP * (tarvo_ObjectToWorld * in_POSITION0); }\n#endif\n"
    "#ifdef FRAGMENT\n#version 300 es\nprecision highp float;\nout vec4 o;\nvoid main() { o = vec4(1.0, 0.0, 1.0, 1.0); }\n#endif\n";
}

bool WriteGUITextureShaderRecord(FixtureBytes& record)
{
    // The form names blob 0 and the same constant is then written as that blob. The source passed
    // to the build step and the one passed to the write step must change together; the
    // single-program writers below follow the same pattern.
    SerializedShader form;
    BuildGUITextureShaderForm(form, 0);
    return WriteOneProgramShaderRecord(form, kGUITextureGlslSource, record);
}

void BuildErrorShaderForm(SerializedShader& form, uint32_t blobIndex)
{
    BuildOnePassForm(form, kErrorShaderName, "P", 4, blobIndex, kErrorGlslSource);
}

bool WriteErrorShaderRecord(FixtureBytes& record)
{
    SerializedShader form;
    BuildErrorShaderForm(form, 0);
    return WriteOneProgramShaderRecord(form, kErrorGlslSource, record);
}

bool WriteClearShaderRecord(FixtureBytes& record)
{
    // All eight passes name blob 0, so one program entry is enough for the record however many
    // passes the form has.
    SerializedShader form;
    BuildClearShaderForm(form, kClearShaderName, 0);
    return WriteOneProgramShaderRecord(form, kVertexColorGlslSource, record);
}

// The plain sprite form plus alpha blending. The blend call comes second because it edits the pass
// that the first call creates.
void BuildDefaultSpriteShaderForm(SerializedShader& form, const char* name, uint32_t blobIndex)
{
    BuildSpriteShaderForm(form, name, blobIndex);
    SetBlendedOverState(form.m_SubShaders[0].m_Passes[0].m_State);
}

bool WriteDefaultSpriteShaderRecord(const char* name, FixtureBytes& record)
{
    SerializedShader form;
    BuildDefaultSpriteShaderForm(form, name, 0);
    return WriteOneProgramShaderRecord(form, kSpriteGlslSource, record);
}

// Uses the sprite program with its neutral defaults as a copy. Unlike the default sprite it leaves
// the blend factors at the form's defaults and sets just depth and culling.
bool WriteBlitCopyShaderRecord(FixtureBytes& record)
{
    SerializedShader form;
    BuildSpriteShaderForm(form, kBlitCopyShaderName, 0);
    SerializedShaderState& state = form.m_SubShaders[0].m_Passes[0].m_State;
    state.zTest = SerializedShaderFloatValue(8.0f);
    state.zWrite = SerializedShaderFloatValue(0.0f);
    state.culling = SerializedShaderFloatValue(0.0f);
    return WriteOneProgramShaderRecord(form, kSpriteGlslSource, record);
}

namespace
{
// Vertex colour times the main texture plus the sample add; the ETC1 form
// takes the alpha from the alpha texture, the minimap's fog keeps "_Color"
// where the record is black and lets the map show, faintly tinted by the
// record, where it holds the reveal colour. With _UseClipRect 1 a fragment
// outside _ClipRect (min x, min y, max x, max y, in the vertices' own space)
// is transparent.
#define TARVO_UI_GLSL(DECLARATIONS, COMBINE) \
    "#ifdef VERTEX\n#version 300 es\nin vec4 in_POSITION0;\nin vec4 in_COLOR0;\nin vec2 in_TEXCOORD0;\n" \
    "uniform mat4 tarvo_ObjectToWorld;\nuniform mat4 tarvo_MatrixVP;\nout lowp vec4 colour;\nout highp vec2 uv;\nout highp vec2 local;\n" \
    "void main() { gl_Position = tarvo_MatrixVP * (tarvo_ObjectToWorld * in_POSITION0); colour = in_COLOR0; uv = in_TEXCOORD0; " \
    "local = in_POSITION0.xy; }\n#endif\n" \
    "#ifdef FRAGMENT\n#version 300 es\nprecision highp float;\nuniform highp sampler2D _MainTex;\n" DECLARATIONS \
    "uniform vec4 _TextureSampleAdd;\nuniform vec4 _ClipRect;\nuniform float _UseClipRect;\nuniform float _UIAlphaClip;\n" \
    "in lowp vec4 colour;\nin highp vec2 uv;\nin highp vec2 local;\nout vec4 o;\n" \
    "void main() { vec4 t = texture(_MainTex, uv); " COMBINE \
    "if (_UseClipRect == 1.0) { vec2 inside = step(_ClipRect.xy, local) * step(local, _ClipRect.zw); o.a *= inside.x * inside.y; } " \
    "if (_UIAlphaClip == 1.0 && o.a < 0.001) discard; }\n#endif\n"
// The trailing space matters for readability only, but the statement must end in a semicolon,
// because the clip and alpha tests follow it in the same main function and read o.
#define TARVO_UI_DEFAULT_COMBINE "o = (t + _TextureSampleAdd) * colour; "

const char kUIDefaultGlslSource[] = TARVO_UI_GLSL("", TARVO_UI_DEFAULT_COMBINE);
// The alpha texture's red channel replaces t.a before the shared combine step runs, so the sample
// add and the vertex colour apply to the replaced alpha too.
const char kUIDefaultETC1GlslSource[] = TARVO_UI_GLSL("uniform highp sampler2D _AlphaTex;\n", "t.a = texture(_AlphaTex, uv).r; " TARVO_UI_DEFAULT_COMBINE);
// "seen" is the brightest of the three channels. A black texel gives 0, so the output is _Color
// with its full alpha; a white one gives 1, so the output is white at a fifth of _Color's alpha.
// At 0.5 the alpha factor is 0.6. The vertex colour multiplies the result.
const char kMinimapFogGlslSource[] = TARVO_UI_GLSL("uniform lowp vec4 _Color;\n",
    "float seen = max(t.r, max(t.g, t.b)); o = vec4(mix(_Color.rgb, t.rgb, seen), _Color.a * mix(1.0, 0.2, seen)) * colour; ");
#undef TARVO_UI_DEFAULT_COMBINE
#undef TARVO_UI_GLSL

// "_MainTex" times "_Color", through the object's and the camera's
// matrices, the texture read at the vertex's coordinates as uv gives them.
#define TARVO_TINTED_TEXTURE_GLSL(uniforms, uv)                                                                                                        \
    "#ifdef VERTEX\n#version 300 es\nin vec4 in_POSITION0;\nin vec2 in_TEXCOORD0;\n"                                                                    \
    "uniform mat4 tarvo_ObjectToWorld;\nuniform mat4 tarvo_MatrixVP;\n" uniforms "out highp vec2 uv;\n"                                               \
    "void main() { gl_Position = tarvo_MatrixVP * (tarvo_ObjectToWorld * in_POSITION0); uv = " uv "; }\n#endif\n"                                    \
    "#ifdef FRAGMENT\n#version 300 es\nprecision highp float;\nuniform highp sampler2D _MainTex;\nuniform lowp vec4 _Color;\n"                      \
    "in highp vec2 uv;\nout vec4 o;\nvoid main() { o = texture(_MainTex, uv) * _Color; }\n#endif\n"
// The minimap's brush reads the texture as it is; the tinted texture at its
// scale and offset.
const char kMinimapBrushGlslSource[] = TARVO_TINTED_TEXTURE_GLSL("", "in_TEXCOORD0");
// The scale is applied before the offset: with _MainTex_ST of 2, 2, 0.5, 0 a coordinate of 0.25,
// 0.25 becomes 1.0, 0.5.
const char kTintedTextureGlslSource[] = TARVO_TINTED_TEXTURE_GLSL("uniform vec4 _MainTex_ST;\n", "in_TEXCOORD0 * _MainTex_ST.xy + _MainTex_ST.zw");
#undef TARVO_TINTED_TEXTURE_GLSL

// Either form: "_MainTex" (default "white") and "_Color" (default white),
// read at the first texture coordinates, blended over what is there.
void BuildTintedTextureForm(SerializedShader& form, const char* name, uint32_t blobIndex, const char* source)
{
    AddWhiteMainTexProperty(form);
    AddVectorProperty(form, "_Color", 0, { 1, 1, 1, 1 });
    BuildOnePassForm(form, name, "P", 4, blobIndex, source);
    // Binds the coordinate stream but not the colour stream, since the tinted source takes its
    // colour from "_Color" and reads no in_COLOR0. That is why BindColourAndTexCoordChannels is
    // not used here.
    for (int stage = 1; stage <= 2; ++stage)
        form.m_SubShaders[0].m_Passes[0].m_Programs[stage].m_SubPrograms[0].m_Channels.Bind(3, 14);
    SetBlendedOverState(form.m_SubShaders[0].m_Passes[0].m_State);
}
}

const char kUIDefaultShaderName[] = "UI/Default";
const char kUIDefaultETC1ShaderName[] = "UI/DefaultETC1";

namespace
{
// The canvas's form over the source: properties (after those the caller
// added), stencil and blend state, queue.
void BuildUIShaderForm(SerializedShader& form, const char* name, uint32_t blobIndex, const char* source)
{
    // The defaults turn each extra off: nothing is added to the sample, and clipping is disabled
    // by _UseClipRect 0, with a rectangle wide enough to hold the canvas should it be turned on
    // alone.
    AddVectorProperty(form, "_TextureSampleAdd", 1, { 0, 0, 0, 0 });
    AddVectorProperty(form, "_ClipRect", 1, { -32767, -32767, 32767, 32767 });
    AddVectorProperty(form, "_UseClipRect", 2, { 0, 0, 0, 0 });
    // The masks' stencil and colour-write state: no stencil, all colours.
    AddVectorProperty(form, StencilProperties::kStencilRef, 2, { 0, 0, 0, 0 });
    AddVectorProperty(form, StencilProperties::kStencilPass, 2, { 0, 0, 0, 0 });
    // These defaults repeat the numbers in the Named calls further down, such as 8 for the compare
    // function, 255 for both masks and 15 for colour writes. Change the two together, or the
    // property and the state's own value disagree.
    AddVectorProperty(form, StencilProperties::kStencilCompare, 2, { 8, 0, 0, 0 });
    AddVectorProperty(form, StencilProperties::kStencilReadMask, 2, { 255, 0, 0, 0 });
    AddVectorProperty(form, StencilProperties::kStencilWriteMask, 2, { 255, 0, 0, 0 });
    AddVectorProperty(form, StencilProperties::kColorWriteMask, 2, { 15, 0, 0, 0 });
    AddVectorProperty(form, StencilProperties::kAlphaClip, 2, { 0, 0, 0, 0 });
    BuildOnePassForm(form, name, "P", 4, blobIndex, source);
    SerializedShaderState& state = form.m_SubShaders[0].m_Passes[0].m_State;
    // Sets a complete blended state first; the lines below then replace parts of it. In the other
    // order the plain depth test from SetBlendedOverState would overwrite the named one and the
    // global mode would have no effect.
    SetBlendedOverState(state);
    state.stencilRef = Named(0.0f, StencilProperties::kStencilRef);
    state.stencilReadMask = Named(255.0f, StencilProperties::kStencilReadMask);
    state.stencilWriteMask = Named(255.0f, StencilProperties::kStencilWriteMask);
    state.stencilOp.pass = Named(0.0f, StencilProperties::kStencilPass);
    state.stencilOp.comp = Named(8.0f, StencilProperties::kStencilCompare);
    // Named after the blend state is set, so a mask can switch off colour writes by setting the
    // property to 0 and still draw into the stencil.
    state.rtBlend[0].colMask = Named(15.0f, StencilProperties::kColorWriteMask);
    // Less or equal unless the global GUI depth-test mode says otherwise.
    state.zTest = Named(4.0f, "tarvo_GUIZTestMode");
    BindColourAndTexCoordChannels(form);
    // Drawn among the transparent records.
    AddTag(form.m_SubShaders[0].m_Tags, "Queue", "Transparent");
}
}

// The texture properties go in before BuildUIShaderForm appends the shared ones, so "_MainTex" is
// the first property in both forms.
void BuildUIDefaultShaderForm(SerializedShader& form, bool etc1, uint32_t blobIndex)
{
    AddWhiteMainTexProperty(form);
    if (etc1)
    {
        // Adds a second white texture property and renames it through back(), which is the one
        // just appended. White has a red value of 1, so with no alpha texture set the alpha stays
        // 1.
        AddWhiteMainTexProperty(form);
        form.m_PropInfo.m_Props.back().m_Name = "_AlphaTex";
    }
    BuildUIShaderForm(form, etc1 ? kUIDefaultETC1ShaderName : kUIDefaultShaderName, blobIndex, etc1 ? kUIDefaultETC1GlslSource : kUIDefaultGlslSource);
}

bool WriteUIDefaultShaderRecord(bool etc1, FixtureBytes& record)
{
    // The same flag picks the form and the stored source. If the two differed, the ETC1 form would
    // have an "_AlphaTex" property that its program never reads, or the reverse.
    SerializedShader form;
    BuildUIDefaultShaderForm(form, etc1, 0);
    return WriteOneProgramShaderRecord(form, etc1 ? kUIDefaultETC1GlslSource : kUIDefaultGlslSource, record);
}

namespace
{
// The vertex colour with its alpha times the glyph texture's alpha.
const char kFontGlslSource[] =
    "#ifdef VERTEX\n#version 300 es\nin vec4 in_POSITION0;\nin vec4 in_COLOR0;\nin vec2 in_TEXCOORD0;\n"
    "uniform mat4 tarvo_ObjectToWorld;\nuniform mat4 tarvo_MatrixVP;\nout lowp vec4 colour;\nout highp vec2 uv;\n"
    "void main() { gl_Position = tarvo_MatrixVP * (tarvo_ObjectToWorld * in_POSITION0); colour = in_COLOR0; uv = in_TEXCOORD0; }\n#endif\n"
    "#ifdef FRAGMENT\n#version 300 es\nprecision highp float;\nuniform highp sampler2D _MainTex;\n"
    "in lowp vec4 colour;\nin highp vec2 uv;\nout vec4 o;\n"
    "void main() { o = vec4(colour.rgb, colour.a * texture(_MainTex, uv).a); }\n#endif\n";
}

const char kFontShaderName[] = "Tarvo/Font";

// The glyph texture supplies alpha alone and the colour comes from the vertices, so one
// white-defaulted texture property is all the form declares. The Queue tag goes on the subshader,
// not on the pass.
void BuildFontShaderForm(SerializedShader& form, uint32_t blobIndex)
{
    AddWhiteMainTexProperty(form);
    BuildOnePassForm(form, kFontShaderName, "P", 4, blobIndex, kFontGlslSource);
    SerializedShaderState& state = form.m_SubShaders[0].m_Passes[0].m_State;
    SetBlendedOverState(state);
    state.zWrite = SerializedShaderFloatValue(0.0f);
    state.culling = SerializedShaderFloatValue(0.0f);
    BindColourAndTexCoordChannels(form);
    AddTag(form.m_SubShaders[0].m_Tags, "Queue", "Transparent");
}

bool WriteFontShaderRecord(FixtureBytes& record)
{
    SerializedShader form;
    BuildFontShaderForm(form, 0);
    return WriteOneProgramShaderRecord(form, kFontGlslSource, record);
}

namespace
{
// The falloff's alpha scales all four components of the vertex colour. That suits additive
// blending: where the falloff reaches 0 the output is 0 and nothing is added to the target.
const char kLightHaloGlslSource[] =
    "#ifdef VERTEX\n#version 300 es\nin vec4 in_POSITION0;\nin vec4 in_COLOR0;\nin vec2 in_TEXCOORD0;\n"
    "uniform mat4 tarvo_ObjectToWorld;\nuniform mat4 tarvo_MatrixVP;\nout lowp vec4 colour;\nout highp vec2 uv;\n"
    "void main() { gl_Position = tarvo_MatrixVP * (tarvo_ObjectToWorld * in_POSITION0); colour = in_COLOR0; uv = in_TEXCOORD0; }\n#endif\n"
    "#ifdef FRAGMENT\n#version 300 es\nprecision highp float;\nuniform highp sampler2D _HaloFalloff;\nin lowp vec4 colour;\nin highp vec2 uv;\n"
    "out vec4 o;\nvoid main() { o = texture(_HaloFalloff, uv).a * colour; }\n#endif\n";
}

bool WriteLightHaloShaderRecord(const char* name, FixtureBytes& record)
{
    SerializedShader form;
    // The form declares no property for "_HaloFalloff", so it holds no default texture for that
    // name. The blob index is 0 because the record written below holds a single program.
    BuildOnePassForm(form, name, "P", 4, 0, kLightHaloGlslSource);
    BindColourAndTexCoordChannels(form);
    SerializedShaderState& state = form.m_SubShaders[0].m_Passes[0].m_State;
    state.zTest = SerializedShaderFloatValue(8.0f);
    state.zWrite = SerializedShaderFloatValue(0.0f);
    state.culling = SerializedShaderFloatValue(0.0f);
    // One, One: halos add light.
    state.rtBlend[0].srcBlend = SerializedShaderFloatValue(1.0f);
    // Source and destination both count in full, so overlapping halos sum: 0.3 over 0.5 gives 0.8.
    // The separate alpha factors are left as the form starts them.
    state.rtBlend[0].destBlend = SerializedShaderFloatValue(1.0f);
    return WriteOneProgramShaderRecord(form, kLightHaloGlslSource, record);
}

namespace
{
// Passes the first texture coordinates through as a colour, all four components and in highp, so
// values are not rounded to the low precision the other sources use for vertex colours.
const char kTexCoordColourGlslSource[] =
    "#ifdef VERTEX\n#version 300 es\nin vec4 in_POSITION0;\nin vec4 in_TEXCOORD0;\n"
    "uniform mat4 tarvo_ObjectToWorld;\nuniform mat4 tarvo_MatrixVP;\nout highp vec4 colour;\n"
    "void main() { gl_Position = tarvo_MatrixVP * (tarvo_ObjectToWorld * in_POSITION0); colour = in_TEXCOORD0; }\n#endif\n"
    "#ifdef FRAGMENT\n#version 300 es\nprecision highp float;\nin highp vec4 colour;\nout vec4 o;\nvoid main() { o = colour; }\n#endif\n";
}

bool WriteTexCoordColourShaderRecord(const char* name, FixtureBytes& record)
{
    SerializedShader form;
    BuildOnePassForm(form, name, "P", 4, 0, kTexCoordColourGlslSource);
    // The coordinate stream is bound by itself because this source reads no vertex colour. Without
    // it in_TEXCOORD0 would have no stream declared for it, and that is what the shader outputs.
    for (int stage = 1; stage <= 2; ++stage)
        form.m_SubShaders[0].m_Passes[0].m_Programs[stage].m_SubPrograms[0].m_Channels.Bind(3, 14);
    SerializedShaderState& state = form.m_SubShaders[0].m_Passes[0].m_State;
    state.zTest = SerializedShaderFloatValue(8.0f);
    state.zWrite = SerializedShaderFloatValue(0.0f);
    state.culling = SerializedShaderFloatValue(0.0f);
    return WriteOneProgramShaderRecord(form, kTexCoordColourGlslSource, record);
}

void BuildMotionVectorShaderForm(SerializedShader& form, const char* name)
{
    // Three calls append three passes to the one subshader, in this order: 0 for objects, 1 and 2
    // for the camera. Passes 1 and 2 share a source and differ by name.
    BuildOnePassForm(form, name, "Object", 4, kNoProgramBlobIndex, kMotionVectorObjectGlslSource);
    BuildOnePassForm(form, name, "CameraDepth", 4, kNoProgramBlobIndex, kMotionVectorCameraGlslSource);
    BuildOnePassForm(form, name, "OwnDepth", 4, kNoProgramBlobIndex, kMotionVectorCameraGlslSource);
    // State is set after all three passes are in place, since each append may move the earlier
    // ones. The reference in the loop is therefore taken fresh for each pass.
    for (size_t i = 0; i < form.m_SubShaders[0].m_Passes.size(); ++i)
    {
        SerializedPass& pass = form.m_SubShaders[0].m_Passes[i];
        pass.m_State.zTest = SerializedShaderFloatValue(8.0f);
        pass.m_State.zWrite = SerializedShaderFloatValue(0.0f);
        pass.m_State.culling = SerializedShaderFloatValue(0.0f);
        // The two camera passes read their ray from the normal stream, so they need that channel
        // as well. The object pass reads positions only and is skipped.
        if (i > 0)
            for (int stage = 1; stage <= 2; ++stage)
                pass.m_Programs[stage].m_SubPrograms[0].m_Channels.Bind(1, -1);
    }
    // Only the object pass carries the light mode tag; the camera passes have none and are told
    // apart by index or name.
    AddTag(form.m_SubShaders[0].m_Passes[0].m_State.m_Tags, "LIGHTMODE", "MOTIONVECTORS");
}

// Adds a second variant to each stage of the first pass, holding its code inline. At least one
// variant must already exist, since the new one starts as its copy and takes over its blob index,
// program type, channels and keywords.
void AddKeywordVariant(SerializedShader& form, const char* keyword, const char* source)
{
    SerializedPass& pass = form.m_SubShaders[0].m_Passes[0];
    const size_t size = strlen(source);
    for (int stage = 1; stage <= 2; ++stage)
    {
        auto& variants = pass.m_Programs[stage].m_SubPrograms;
        // A copy, not a reference: the push_back below may reallocate the list, and the first
        // variant must keep its own code and keywords.
        SerializedSubProgram variant = variants[0];
        variant.EnableKeyword(keyword);
        variant.m_ProgramCode.resize_uninitialized(size);
        memcpy(variant.m_ProgramCode.data(), source, size);
        variants.push_back(variant);
    }
}

void BuildInstancedSpriteShaderForm(SerializedShader& form, const char* name)
{
    // The plain variant has to be complete first, channels included, because AddKeywordVariant
    // copies it.
    BuildSpriteShaderForm(form, name);
    form.m_SubShaders[0].m_Passes[0].m_HasInstancingVariant = true;
    // The instanced source indexes arrays of 16 with the base instance plus gl_InstanceID, so a
    // draw must keep that sum below 16: base 12 leaves room for four instances.
    AddKeywordVariant(form, "INSTANCING_ON", kInstancedSpriteGlslSource);
}

// Turns off depth test, depth writes and culling and sets alpha blending on target 0. It
// overwrites those fields, so callers that want another value, such as a named depth test or
// additive factors, assign it after this call. Colour mask and stencil are not touched. A source
// alpha of 0.25 gives a quarter of the new colour plus three quarters of what is there.
void SetBlendedOverState(SerializedShaderState& state)
{
    state.zTest = SerializedShaderFloatValue(8.0f);
    state.zWrite = SerializedShaderFloatValue(0.0f);
    state.culling = SerializedShaderFloatValue(0.0f);
    // Source alpha over one minus source alpha, for colour and alpha alike.
    for (SerializedShaderFloatValue* factor : { &state.rtBlend[0].srcBlend, &state.rtBlend[0].srcBlendAlpha })
        *factor = SerializedShaderFloatValue(5.0f);
    for (SerializedShaderFloatValue* factor : { &state.rtBlend[0].destBlend, &state.rtBlend[0].destBlendAlpha })
        *factor = SerializedShaderFloatValue(10.0f);
}

namespace
{
// Same vertex stage as the GUI texture, but the product is not doubled, so a white vertex colour
// leaves the flare texture as it is.
const char kFlareGlslSource[] =
    "#ifdef VERTEX\n#version 300 es\nin vec4 in_POSITION0;\nin vec4 in_COLOR0;\nin vec2 in_TEXCOORD0;\n"
    "uniform mat4 tarvo_ObjectToWorld;\nuniform mat4 tarvo_MatrixVP;\nout lowp vec4 colour;\nout highp vec2 uv;\n"
    "void main() { gl_Position = tarvo_MatrixVP * (tarvo_ObjectToWorld * in_POSITION0); colour = in_COLOR0; uv = in_TEXCOORD0; }\n#endif\n"
    "#ifdef FRAGMENT\n#version 300 es\nprecision highp float;\nuniform highp sampler2D _FlareTexture;\nin lowp vec4 colour;\nin highp vec2 uv;\n"
    "out vec4 o;\nvoid main() { o = texture(_FlareTexture, uv) * colour; }\n#endif\n";
}

void BuildFlareShaderForm(SerializedShader& form, const char* name)
{
    // Holds its code inline and declares no property for "_FlareTexture". The blend factors are
    // left at the form's defaults; the lines below set only depth and culling.
    BuildOnePassForm(form, name, "P", 4, kNoProgramBlobIndex, kFlareGlslSource);
    BindColourAndTexCoordChannels(form);
    SerializedShaderState& state = form.m_SubShaders[0].m_Passes[0].m_State;
    state.zTest = SerializedShaderFloatValue(8.0f);
    state.zWrite = SerializedShaderFloatValue(0.0f);
    state.culling = SerializedShaderFloatValue(0.0f);
}

namespace
{
// Writes four targets at once. The first follows "_Color" and the rest are constants, so the
// contents of each target can be predicted exactly: the second always holds 0.25, 0.5, 0.75, 1.
const char kDeferredGBufferGlslSource[] =
    "#ifdef VERTEX\n#version 300 es\nin vec4 in_POSITION0;\nuniform mat4 tarvo_ObjectToWorld;\nuniform mat4 tarvo_MatrixVP;\n"
    "void main() { gl_Position = tarvo_MatrixVP * (tarvo_ObjectToWorld * in_POSITION0); }\n#endif\n"
    "#ifdef FRAGMENT\n#version 300 es\nprecision highp float;\nuniform vec4 _Color;\n"
    "layout(location = 0) out vec4 o0;\nlayout(location = 1) out vec4 o1;\nlayout(location = 2) out vec4 o2;\nlayout(location = 3) out vec4 o3;\n"
    "void main() { o0 = _Color; o1 = vec4(0.25, 0.5, 0.75, 1.0); o2 = vec4(0.5, 0.5, 1.0, 1.0); o3 = vec4(0.0); }\n#endif\n";

// Reads the first G-buffer target at the vertex's own x and y, so the mesh must span 0 to 1 in
// object space to cover the whole texture. The light's colour scales the result.
const char kDeferredLightGlslSource[] =
    "#ifdef VERTEX\n#version 300 es\nin vec4 in_POSITION0;\nuniform mat4 tarvo_ObjectToWorld;\nuniform mat4 tarvo_MatrixVP;\nout highp vec2 uv;\n"
    "void main() { gl_Position = tarvo_MatrixVP * (tarvo_ObjectToWorld * in_POSITION0); uv = in_POSITION0.xy; }\n#endif\n"
    "#ifdef FRAGMENT\n#version 300 es\nprecision highp float;\nuniform highp sampler2D _CameraGBufferTexture0;\nuniform vec4 _LightColor;\n"
    "in highp vec2 uv;\nout vec4 o;\nvoid main() { o = texture(_CameraGBufferTexture0, uv) * _LightColor; }\n#endif\n";

// Copies the light buffer using the mesh's texture coordinates, unlike the light source above,
// which takes them from the position. The form must therefore bind the coordinate stream for this
// pass.
const char kDeferredFinalGlslSource[] =
    "#ifdef VERTEX\n#version 300 es\nin vec4 in_POSITION0;\nin vec2 in_TEXCOORD0;\nuniform mat4 tarvo_ObjectToWorld;\nuniform mat4 tarvo_MatrixVP;\n"
    "out highp vec2 uv;\nvoid main() { gl_Position = tarvo_MatrixVP * (tarvo_ObjectToWorld * in_POSITION0); uv = in_TEXCOORD0; }\n#endif\n"
    "#ifdef FRAGMENT\n#version 300 es\nprecision highp float;\nuniform highp sampler2D _LightBuffer;\nin highp vec2 uv;\nout vec4 o;\n"
    "void main() { o = texture(_LightBuffer, uv); }\n#endif\n";

// The depth and culling part of SetBlendedOverState without its blend factors, so the deferred
// passes keep the form's default blending.
void SetUntestedState(SerializedShaderState& state)
{
    state.zTest = SerializedShaderFloatValue(8.0f);
    state.zWrite = SerializedShaderFloatValue(0.0f);
    state.culling = SerializedShaderFloatValue(0.0f);
}
}

void BuildDeferredGBufferShaderForm(SerializedShader& form, const char* name)
{
    // The transformed-colour pass, writing four targets.
    BuildTransformedColorShaderForm(form, name);
    SerializedPass& pass = form.m_SubShaders[0].m_Passes[0];
    pass.m_State.m_Name = "GBuffer";
    const size_t size = strlen(kDeferredGBufferGlslSource);
    // Replaces the inline code in both stages. This works because the transformed-colour form is
    // built without a blob index, so its code is held inline; the properties, channels and depth
    // state of that form stay.
    for (int stage = 1; stage <= 2; ++stage)
    {
        auto& code = pass.m_Programs[stage].m_SubPrograms[0].m_ProgramCode;
        code.resize_uninitialized(size);
        memcpy(code.data(), kDeferredGBufferGlslSource, size);
    }
    AddTag(pass.m_State.m_Tags, "LIGHTMODE", "DEFERRED");
}

void BuildDeferredShadingShaderForm(SerializedShader& form, const char* name)
{
    BuildOnePassForm(form, name, "Light", 4, kNoProgramBlobIndex, kDeferredLightGlslSource);
    BuildOnePassForm(form, name, "Final", 4, kNoProgramBlobIndex, kDeferredFinalGlslSource);
    // Runs over the passes after both are appended, so light and final get the same state.
    for (SerializedPass& pass : form.m_SubShaders[0].m_Passes)
        SetUntestedState(pass.m_State);
    // Pass 1 is the final pass, the one whose source reads in_TEXCOORD0. The light pass needs
    // positions only, so the index depends on the order of the two build calls above.
    for (int stage = 1; stage <= 2; ++stage)
        form.m_SubShaders[0].m_Passes[1].m_Programs[stage].m_SubPrograms[0].m_Channels.Bind(3, 14);
}

namespace
{
// The lit sprite's vertex stage: the sprite's position, colour and
// coordinates, and its world position for the lights.
#define TARVO_LIT_SPRITE_VERTEX_HEAD \
    "#ifdef VERTEX\n#version 300 es\nin vec4 in_POSITION0;\nin vec4 in_COLOR0;\nin vec2 in_TEXCOORD0;\n" \
    "uniform mat4 tarvo_ObjectToWorld;\nuniform mat4 tarvo_MatrixVP;\nuniform vec4 _RendererColor;\nuniform vec4 _Flip;\n" \
    "out lowp vec4 colour;\nout highp vec2 uv;\n"
// Opens main without closing it, so each user must add its own statements and the closing brace.
// It leaves w, the world position, and n, the normal facing the camera along negative z, for those
// statements to use.
#define TARVO_LIT_SPRITE_VERTEX_START \
    "void main() { vec4 w = tarvo_ObjectToWorld * vec4(in_POSITION0.xy * _Flip.xy, in_POSITION0.zw); gl_Position = tarvo_MatrixVP * w;\n" \
    "colour = in_COLOR0 * _RendererColor; uv = in_TEXCOORD0; vec3 n = vec3(0.0, 0.0, -1.0);\n"
#define TARVO_LIT_SPRITE_FRAGMENT_HEAD \
    "#ifdef FRAGMENT\n#version 300 es\nprecision highp float;\nuniform highp sampler2D _MainTex;\nin lowp vec4 colour;\nin highp vec2 uv;\nout vec4 o;\n"

// What a shadow receiver samples: a depth map through tarvo_WorldToShadow0
// (compared here: the device has no depth-compare samplers), four taps at
// the shadow offsets for soft shadows, or a point light's cube of distances.
// Shadowed texels keep 1 - strength of the light.
#define TARVO_SHADOW_DEPTH_SAMPLING \
    "uniform highp sampler2D _ShadowMapTexture;\nuniform mat4 tarvo_WorldToShadow0;\nuniform vec4 _LightShadowData;\n" \
    "uniform vec4 _ShadowOffsets0;\nuniform vec4 _ShadowOffsets1;\nuniform vec4 _ShadowOffsets2;\nuniform vec4 _ShadowOffsets3;\n" \
    "float shadowTap(vec3 c, vec2 offset) { return texture(_ShadowMapTexture, c.xy + offset).r < c.z - 0.002 ? _LightShadowData.x : 1.0; }\n" \
    "float shadow(vec4 w) { vec4 s = tarvo_WorldToShadow0 * w; vec3 c = s.xyz / s.w;\n" \
    "#ifdef SHADOWS_SOFT\n return 0.25 * (shadowTap(c, _ShadowOffsets0.xy) + shadowTap(c, _ShadowOffsets1.xy) + shadowTap(c, _ShadowOffsets2.xy)" \
    " + shadowTap(c, _ShadowOffsets3.xy));\n#else\n return shadowTap(c, vec2(0.0));\n#endif\n}\n"
// The stored distance is compared with the fragment's distance from the light, both scaled by
// _LightPositionRange.w. Scaling by 0.98 leaves a margin against a surface shadowing itself: at z
// = 0.5 a stored 0.495 is still lit, because 0.495 is not below 0.49, and 0.48 is in shadow.
#define TARVO_SHADOW_CUBE_SAMPLING \
    "uniform highp samplerCube _ShadowMapTexture;\nuniform vec4 _LightPositionRange;\nuniform vec4 _LightShadowData;\n" \
    "float shadow(vec4 w) { vec3 v = w.xyz - _LightPositionRange.xyz; float z = length(v) * _LightPositionRange.w;\n" \
    " return texture(_ShadowMapTexture, v).r < z * 0.98 ? _LightShadowData.x : 1.0; }\n"
// Defines the same shadow function with a constant 1, so the pass bodies can call it in every
// variant. In the base pass the term direct * (1 - shadow) then becomes 0.
#define TARVO_NO_SHADOW_SAMPLING "float shadow(vec4 w) { return 1.0; }\n"

// The base pass: the ambient harmonics' constant and linear bands and the
// main light on a sprite facing the camera, with VERTEXLIGHT_ON four vertex
// lights by distance, and the main light's shadow where it casts one.
#define TARVO_LIT_SPRITE_BASE(VERTEX_LIGHT_UNIFORMS, VERTEX_LIGHTS, SHADOW_SAMPLING) \
    TARVO_LIT_SPRITE_VERTEX_HEAD \
    "uniform vec4 tarvo_SHAr;\nuniform vec4 tarvo_SHAg;\nuniform vec4 tarvo_SHAb;\nuniform vec4 _WorldSpaceLightPos0;\nuniform vec4 _LightColor0;\n" \
    VERTEX_LIGHT_UNIFORMS "out highp vec3 light;\nout highp vec3 direct;\nout highp vec4 world;\n" TARVO_LIT_SPRITE_VERTEX_START \
    "vec4 n1 = vec4(n, 1.0); direct = _LightColor0.rgb * max(0.0, dot(n, _WorldSpaceLightPos0.xyz)); world = w;\n" \
    "light = vec3(dot(tarvo_SHAr, n1), dot(tarvo_SHAg, n1), dot(tarvo_SHAb, n1)) + direct;\n" VERTEX_LIGHTS "}\n#endif\n" \
    TARVO_LIT_SPRITE_FRAGMENT_HEAD "in highp vec3 light;\nin highp vec3 direct;\nin highp vec4 world;\n" SHADOW_SAMPLING \
    "void main() { o = texture(_MainTex, uv) * colour; o.rgb *= light - direct * (1.0 - shadow(world)); }\n#endif\n"

#define TARVO_VERTEX_LIGHT_UNIFORMS \
    "uniform vec4 tarvo_4LightPosX0;\nuniform vec4 tarvo_4LightPosY0;\nuniform vec4 tarvo_4LightPosZ0;\nuniform vec4 tarvo_4LightAtten0;\n" \
    "uniform vec4 tarvo_LightColor0;\nuniform vec4 tarvo_LightColor1;\nuniform vec4 tarvo_LightColor2;\nuniform vec4 tarvo_LightColor3;\n"
// Four lights are worked out at once, one per vector component. The weight falls with squared
// distance: at distance 2 with attenuation 0.25 it is 1 / (1 + 4 * 0.25) = 0.5. The lines use w
// from the vertex start and add to light, which must be set before them; direct is left alone, so
// the main light's shadow does not darken these lights.
#define TARVO_VERTEX_LIGHTS \
    "vec4 dx = tarvo_4LightPosX0 - w.x; vec4 dy = tarvo_4LightPosY0 - w.y; vec4 dz = tarvo_4LightPosZ0 - w.z;\n" \
    "vec4 a = 1.0 / (1.0 + (dx * dx + dy * dy + dz * dz) * tarvo_4LightAtten0);\n" \
    "light += tarvo_LightColor0.rgb * a.x + tarvo_LightColor1.rgb * a.y + tarvo_LightColor2.rgb * a.z + tarvo_LightColor3.rgb * a.w;\n"

const char kLitSpriteBaseSource[] = TARVO_LIT_SPRITE_BASE("", "", TARVO_NO_SHADOW_SAMPLING);
const char kLitSpriteBaseVertexLightsSource[] = TARVO_LIT_SPRITE_BASE(TARVO_VERTEX_LIGHT_UNIFORMS, TARVO_VERTEX_LIGHTS, TARVO_NO_SHADOW_SAMPLING);
const char kLitSpriteBaseShadowsSource[] = TARVO_LIT_SPRITE_BASE("", "", TARVO_SHADOW_DEPTH_SAMPLING);
// The define goes in front of the sampling code and ends in a newline, since a preprocessor line
// must stand alone. It makes the #ifdef there choose the average of four taps: with two of the
// four shadowed and a kept share of 0.4 the result is 0.7.
const char kLitSpriteBaseSoftShadowsSource[] = TARVO_LIT_SPRITE_BASE("", "", "#define SHADOWS_SOFT 1\n" TARVO_SHADOW_DEPTH_SAMPLING);

// The additional-light pass: the light's colour on the sprite, added in
// proportion to its alpha, attenuated by the light's kind and its shadow.
// The attenuation texture holds its value in red, or in alpha where the
// device has no 16-bit red format.
#define TARVO_LIT_SPRITE_ADD(FRAGMENT_UNIFORMS, FACTOR, SHADOW_SAMPLING) \
    TARVO_LIT_SPRITE_VERTEX_HEAD "uniform mat4 tarvo_WorldToLight;\nout highp vec4 lightCoord;\nout highp vec4 world;\n" TARVO_LIT_SPRITE_VERTEX_START \
    "lightCoord = tarvo_WorldToLight * w; world = w; }\n#endif\n" TARVO_LIT_SPRITE_FRAGMENT_HEAD \
    "in highp vec4 lightCoord;\nin highp vec4 world;\nuniform vec4 _LightColor0;\nuniform vec4 _WorldSpaceLightPos0;\n" FRAGMENT_UNIFORMS SHADOW_SAMPLING \
    "float attenuation(vec4 q) { return q.a < 1.0 ? q.a : q.r; }\n" \
    "void main() { vec4 t = texture(_MainTex, uv) * colour; float f = (" FACTOR ") * shadow(world);\n" \
    "o = vec4(t.rgb * _LightColor0.rgb * (f * t.a), 0.0); }\n#endif\n"

#define TARVO_POINT_UNIFORMS "uniform highp sampler2D _LightTexture0;\n"
// The texture is looked up by squared distance in light space, which saves a square root: halfway
// to a range scaled to 1, the coordinate is 0.25.
#define TARVO_POINT_FACTOR "attenuation(texture(_LightTexture0, vec2(dot(lightCoord.xyz, lightCoord.xyz), 0.5)))"
#define TARVO_SPOT_UNIFORMS "uniform highp sampler2D _LightTexture0;\nuniform highp sampler2D _LightTextureB0;\n"
// The z test drops fragments behind the light, where dividing by w would otherwise project a
// mirrored cone. In front, the first texture gives the cone's shape at the projected position and
// the second the falloff with distance.
#define TARVO_SPOT_FACTOR \
    "(lightCoord.z > 0.0 ? 1.0 : 0.0) * texture(_LightTexture0, lightCoord.xy / lightCoord.w + 0.5).a" \
    " * attenuation(texture(_LightTextureB0, vec2(dot(lightCoord.xyz, lightCoord.xyz), 0.5)))"
// The dot product of the light direction with the fixed normal 0, 0, -1, written out. A light
// pointing along the sprite's plane gives 0, and one from behind is clamped to 0 and not
// subtracted.
#define TARVO_DIRECTIONAL_FACTOR "max(0.0, -_WorldSpaceLightPos0.z)"

const char kLitSpritePointSource[] = TARVO_LIT_SPRITE_ADD(TARVO_POINT_UNIFORMS, TARVO_POINT_FACTOR, TARVO_NO_SHADOW_SAMPLING);
const char kLitSpriteSpotSource[] = TARVO_LIT_SPRITE_ADD(TARVO_SPOT_UNIFORMS, TARVO_SPOT_FACTOR, TARVO_NO_SHADOW_SAMPLING);
const char kLitSpriteDirectionalSource[] = TARVO_LIT_SPRITE_ADD("", TARVO_DIRECTIONAL_FACTOR, TARVO_NO_SHADOW_SAMPLING);
// A point light shadows in all directions, so its variant samples a cube of distances; the spot
// and directional ones below use the depth map.
const char kLitSpritePointShadowsSource[] = TARVO_LIT_SPRITE_ADD(TARVO_POINT_UNIFORMS, TARVO_POINT_FACTOR, TARVO_SHADOW_CUBE_SAMPLING);
const char kLitSpriteSpotShadowsSource[] = TARVO_LIT_SPRITE_ADD(TARVO_SPOT_UNIFORMS, TARVO_SPOT_FACTOR, TARVO_SHADOW_DEPTH_SAMPLING);
const char kLitSpriteDirectionalShadowsSource[] = TARVO_LIT_SPRITE_ADD("", TARVO_DIRECTIONAL_FACTOR, TARVO_SHADOW_DEPTH_SAMPLING);

// The shadow-caster pass: the sprite's depth from the light (pushed back by
// the light's bias), or for a point light's cube its distance from the
// light over the range.
#define TARVO_LIT_SPRITE_CASTER(FRAGMENT) \
    TARVO_LIT_SPRITE_VERTEX_HEAD "uniform vec4 tarvo_LightShadowBias;\nout highp vec4 world;\n" TARVO_LIT_SPRITE_VERTEX_START \
    "world = w; gl_Position.z += clamp(tarvo_LightShadowBias.x / gl_Position.w, 0.0, 1.0); }\n#endif\n" TARVO_LIT_SPRITE_FRAGMENT_HEAD \
    "in highp vec4 world;\nuniform vec4 _LightPositionRange;\nvoid main() { " FRAGMENT " }\n#endif\n"

// Depth is the result that counts here, so the colour written is constant zero.
const char kLitSpriteCasterSource[] = TARVO_LIT_SPRITE_CASTER("o = vec4(0.0);");
// Writes distance over range, the same quantity the cube sampling code computes for a receiver.
// Both sides must keep using _LightPositionRange in the same way or the comparison loses its
// meaning.
const char kLitSpriteCubeCasterSource[] = TARVO_LIT_SPRITE_CASTER("o = vec4(length(world.xyz - _LightPositionRange.xyz) * _LightPositionRange.w);");

#undef TARVO_DIRECTIONAL_FACTOR
#undef TARVO_SPOT_FACTOR
#undef TARVO_SPOT_UNIFORMS
#undef TARVO_POINT_FACTOR
#undef TARVO_POINT_UNIFORMS
#undef TARVO_VERTEX_LIGHTS
#undef TARVO_VERTEX_LIGHT_UNIFORMS
#undef TARVO_NO_SHADOW_SAMPLING
#undef TARVO_SHADOW_CUBE_SAMPLING
#undef TARVO_SHADOW_DEPTH_SAMPLING

// The variants in blob order, each with its keywords; the device picks a
// variant by the keywords of its program entry.
struct LitSpriteVariant
{
    const char* source;
    // An initializer_list does not own its elements. The keyword arrays live as long as the table
    // because the table is a namespace-scope constant; a variant built as a temporary and copied
    // elsewhere would be left pointing at dead arrays.
    std::initializer_list<const char*> keywords;
};
// A row's position is its blob index, and the constants below split the rows by pass: 0 to 3 base,
// 4 to 9 added lights, 10 and 11 casters. Inserting a row shifts all later ones, so the first and
// count values must change with it. Some keyword sets occur in two passes, as SHADOWS_DEPTH does
// in the base and caster rows.
const LitSpriteVariant kLitSpriteVariants[] = { { kLitSpriteBaseSource, {} }, { kLitSpriteBaseVertexLightsSource, { "VERTEXLIGHT_ON" } },
    { kLitSpriteBaseShadowsSource, { "SHADOWS_DEPTH" } }, { kLitSpriteBaseSoftShadowsSource, { "SHADOWS_DEPTH", "SHADOWS_SOFT" } },
    { kLitSpritePointSource, { "POINT" } }, { kLitSpriteSpotSource, { "SPOT" } }, { kLitSpriteDirectionalSource, { "DIRECTIONAL" } },
    { kLitSpritePointShadowsSource, { "POINT", "SHADOWS_CUBE" } }, { kLitSpriteSpotShadowsSource, { "SPOT", "SHADOWS_DEPTH" } },
    { kLitSpriteDirectionalShadowsSource, { "DIRECTIONAL", "SHADOWS_DEPTH" } }, { kLitSpriteCasterSource, { "SHADOWS_DEPTH" } },
    { kLitSpriteCubeCasterSource, { "SHADOWS_CUBE" } } };
// Each pass's variants: first blob and count.
enum { kLitSpriteBaseFirst = 0, kLitSpriteBaseCount = 4, kLitSpriteAddFirst = 4, kLitSpriteAddCount = 6, kLitSpriteCasterFirst = 10, kLitSpriteCasterCount = 2 };

// A pass of the lit sprite with one variant per blob from first on, each
// under its keywords; with inlineSources the code is held in the form.
SerializedPass MakeLitSpritePass(const char* lightMode, uint32_t first, uint32_t count, bool inlineSources)
{
    SerializedPass pass;
    pass.m_Type = kSerializedPassNormal;
    // The light mode serves as both the pass name and its tag value.
    pass.m_State.m_Name = lightMode;
    pass.m_ProgramMask = (1u << 1) | (1u << 2);
    AddTag(pass.m_State.m_Tags, "LIGHTMODE", lightMode);
    // Both stages get the same variants in the same order. The range from first must stay within
    // the table, since the rows are indexed without a check.
    for (int stage = 1; stage <= 2; ++stage)
        for (uint32_t blob = first; blob < first + count; ++blob)
        {
            SerializedSubProgram variant;
            // FillOverlayProgram binds only the position, so the vertex colour and coordinate
            // channels are added below. The sentinel index makes it store the row's source in the
            // form; a real index makes it ignore the source.
            FillOverlayProgram(variant, inlineSources ? kNoProgramBlobIndex : blob, kLitSpriteVariants[blob].source);
            variant.m_Channels.Bind(2, -1);
            variant.m_Channels.Bind(3, 14);
            for (const char* keyword : kLitSpriteVariants[blob].keywords)
                variant.EnableKeyword(keyword);
            pass.m_Programs[stage].m_SubPrograms.push_back(variant);
        }
    return pass;
}
}

// Builds three passes in the order base, add, caster. It fills the form itself and does not go
// through BuildOnePassForm, because that gives a pass one variant per stage and these need
// several.
void BuildLitSpriteShaderForm(SerializedShader& form, const char* name, bool inlineSources)
{
    form.m_Name = name;
    AddWhiteMainTexProperty(form);
    AddVectorProperty(form, "_RendererColor", 1, { 1, 1, 1, 1 });
    AddVectorProperty(form, "_Flip", 1, { 1, 1, 0, 0 });
    form.m_SubShaders.resize(1);
    SerializedPass base = MakeLitSpritePass("FORWARDBASE", kLitSpriteBaseFirst, kLitSpriteBaseCount, inlineSources);
    SetBlendedOverState(base.m_State);
    SerializedPass add = MakeLitSpritePass("FORWARDADD", kLitSpriteAddFirst, kLitSpriteAddCount, inlineSources);
    SetBlendedOverState(add.m_State);
    // One, One: each light adds its share.
    add.m_State.rtBlend[0].srcBlend = SerializedShaderFloatValue(1.0f);
    add.m_State.rtBlend[0].destBlend = SerializedShaderFloatValue(1.0f);
    // For alpha the source counts for nothing and the target in full, so the added lights leave
    // the alpha written by the base pass unchanged. The overrides must follow SetBlendedOverState,
    // which sets these same factors.
    add.m_State.rtBlend[0].srcBlendAlpha = SerializedShaderFloatValue(0.0f);
    add.m_State.rtBlend[0].destBlendAlpha = SerializedShaderFloatValue(1.0f);
    // Casters write depth (and a cube's distances) whatever faces the light.
    SerializedPass caster = MakeLitSpritePass("SHADOWCASTER", kLitSpriteCasterFirst, kLitSpriteCasterCount, inlineSources);
    caster.m_State.culling = SerializedShaderFloatValue(0.0f);
    // The caster does not use the blended state: it needs the depth test and depth writes on,
    // which that state turns off.
    caster.m_State.zTest = SerializedShaderFloatValue(4.0f);
    caster.m_State.zWrite = SerializedShaderFloatValue(1.0f);
    form.m_SubShaders[0].m_Passes.push_back(base);
    form.m_SubShaders[0].m_Passes.push_back(add);
    form.m_SubShaders[0].m_Passes.push_back(caster);
}

bool WriteLitSpriteShaderRecord(const char* name, FixtureBytes& record)
{
    SerializedShader form;
    // False makes the variants name blobs, so the entries below must follow the table's order
    // exactly; looping over the same table ensures it.
    BuildLitSpriteShaderForm(form, name, false);
    ShaderRecordList<FixtureBytes> entries;
    for (const LitSpriteVariant& variant : kLitSpriteVariants)
    {
        ProgramEntry entry = MakeCombinedGlslProgramEntry(variant.source, 4);
        // The entry gets the keywords of its row, the same ones MakeLitSpritePass enables on the
        // form's variant, so the form and the program block describe each blob alike.
        for (const char* keyword : variant.keywords)
            entry.keywords.push_back(keyword);
        entries.push_back(WriteProgramEntry(entry));
    }
    ShaderProgramBlocks blocks;
    if (!AddProgramBlock(blocks, kGles3ProgramPlatform, WriteProgramData(entries)))
        return false;
    dynamic_array<ShaderReference> dependencies(kMemTempAlloc);
    record = WriteShaderRecord(name, form, blocks, dependencies, true);
    return true;
}

const char kStandardShaderName[] = "Standard";

namespace
{
// The light reaches the vertex on its normal in the world (primitives are
// not scaled unevenly): the ambient bands and the main light's share.
const char kStandardGlslSource[] =
    "#ifdef VERTEX\n#version 300 es\nin vec4 in_POSITION0;\nin vec3 in_NORMAL0;\nin vec2 in_TEXCOORD0;\n"
    "uniform mat4 tarvo_ObjectToWorld;\nuniform mat4 tarvo_MatrixVP;\n"
    "uniform vec4 tarvo_SHAr;\nuniform vec4 tarvo_SHAg;\nuniform vec4 tarvo_SHAb;\nuniform vec4 _WorldSpaceLightPos0;\nuniform vec4 _LightColor0;\n"
    "out highp vec2 uv;\nout highp vec3 light;\n"
    "void main() { gl_Position = tarvo_MatrixVP * (tarvo_ObjectToWorld * in_POSITION0); uv = in_TEXCOORD0;\n"
    "vec3 n = normalize(mat3(tarvo_ObjectToWorld) * in_NORMAL0); vec4 n1 = vec4(n, 1.0);\n"
    "light = vec3(dot(tarvo_SHAr, n1), dot(tarvo_SHAg, n1), dot(tarvo_SHAb, n1)) + _LightColor0.rgb * max(0.0, dot(n, _WorldSpaceLightPos0.xyz)); }\n#endif\n"
    "#ifdef FRAGMENT\n#version 300 es\nprecision highp float;\nuniform highp sampler2D _MainTex;\nuniform vec4 _Color;\n"
    "in highp vec2 uv;\nin highp vec3 light;\nout vec4 o;\n"
    "void main() { o = texture(_MainTex, uv) * _Color; o.rgb *= light; }\n#endif\n";
}

// Unlike the sprite records this one is drawn as a solid: it tests and writes depth and leaves the
// blend factors at the form's defaults.
bool WriteStandardShaderRecord(FixtureBytes& record)
{
    SerializedShader form;
    AddWhiteMainTexProperty(form);
    AddVectorProperty(form, "_Color", 0, { 1, 1, 1, 1 });
    BuildOnePassForm(form, kStandardShaderName, "FORWARDBASE", 4, 0, kStandardGlslSource);
    SerializedPass& pass = form.m_SubShaders[0].m_Passes[0];
    // BuildOnePassForm uses "FORWARDBASE" only as the pass name. The light mode tag has to be
    // added separately.
    AddTag(pass.m_State.m_Tags, "LIGHTMODE", "FORWARDBASE");
    for (int stage = 1; stage <= 2; ++stage)
    {
        // The lighting source reads normals and texture coordinates but no vertex colour, so
        // channels 1 and 3 are bound next to the position that BuildOnePassForm binds.
        pass.m_Programs[stage].m_SubPrograms[0].m_Channels.Bind(1, -1);
        pass.m_Programs[stage].m_SubPrograms[0].m_Channels.Bind(3, 14);
    }
    pass.m_State.culling = SerializedShaderFloatValue(2.0f);
    pass.m_State.zTest = SerializedShaderFloatValue(4.0f);
    pass.m_State.zWrite = SerializedShaderFloatValue(1.0f);
    return WriteOneProgramShaderRecord(form, kStandardGlslSource, record);
}

namespace
{
// Sets z to 0.99999 of w, so after the divide every vertex lands at 0.99999 whatever its real
// distance, just inside the far plane at 1. Exactly 1 or a little over could be clipped by
// rounding.
const char kSkyTintGlslSource[] =
    "#ifdef VERTEX\n#version 300 es\nin vec4 in_POSITION0;\nuniform mat4 tarvo_ObjectToWorld;\nuniform mat4 tarvo_MatrixVP;\n"
    "void main() { vec4 p = tarvo_MatrixVP * (tarvo_ObjectToWorld * in_POSITION0); gl_Position = vec4(p.xy, p.w * 0.99999, p.w); }\n#endif\n"
    "#ifdef FRAGMENT\n#version 300 es\nprecision highp float;\nuniform vec4 _Tint;\nout vec4 o;\nvoid main() { o = _Tint; }\n#endif\n";
}

bool WriteSkyTintShaderRecord(const char* name, FixtureBytes& record)
{
    SerializedShader form;
    AddVectorProperty(form, "_Tint", 0, { 1, 1, 1, 1 });
    BuildOnePassForm(form, name, "P", 4, 0, kSkyTintGlslSource);
    SerializedShaderState& state = form.m_SubShaders[0].m_Passes[0].m_State;
    state.culling = SerializedShaderFloatValue(0.0f);
    // With this test the sky shows where the depth buffer still holds its far value and stays
    // hidden behind anything nearer. Depth writes are off, so later draws are not tested against
    // it.
    state.zTest = SerializedShaderFloatValue(4.0f);
    state.zWrite = SerializedShaderFloatValue(0.0f);
    return WriteOneProgramShaderRecord(form, kSkyTintGlslSource, record);
}

namespace
{
// The three GUI shaders share their vertex stage; the clipped ones also pass
// the world position through the GUI clip-texture matrix.
#define TARVO_GUI_SOURCE(vertexClip, clipSet, fragmentClip, fragment)                                                                                   \
    "#ifdef VERTEX\n#version 300 es\nin vec4 in_POSITION0;\nin vec4 in_COLOR0;\nin vec2 in_TEXCOORD0;\n"                                               \
    "uniform mat4 tarvo_ObjectToWorld;\nuniform mat4 tarvo_MatrixVP;\nuniform mat4 tarvo_GUIClipTextureMatrix;\n"                                      \
    "out lowp vec4 colour;\nout highp vec2 uv;\n" vertexClip                                                                                           \
    "void main() { vec4 world = tarvo_ObjectToWorld * in_POSITION0; gl_Position = tarvo_MatrixVP * world; colour = in_COLOR0;"                        \
    " uv = in_TEXCOORD0;" clipSet " }\n#endif\n"                                                                                                       \
    "#ifdef FRAGMENT\n#version 300 es\nprecision highp float;\nuniform highp sampler2D _MainTex;\nuniform highp sampler2D _GUIClipTexture;\n"       \
    "in lowp vec4 colour;\nin highp vec2 uv;\n" fragmentClip "out vec4 o;\nvoid main() { " fragment " }\n#endif\n"
// Fills in the clip parts of the shared source: the output, the statement that sets it and the
// matching input. All three must name clipUV with the same type, or the two stages fail to link.
#define TARVO_GUI_CLIPPED(fragment)                                                                                                                     \
    TARVO_GUI_SOURCE("out highp vec2 clipUV;\n", " clipUV = (tarvo_GUIClipTextureMatrix * world).xy;", "in highp vec2 clipUV;\n", fragment)

// Indexed by GUIShaderKind, as is the source table below. The rows of both must stay in the order
// of the enum's values.
const char* const kGUIShaderNames[3] = { "Hidden/Internal-GUITextureBlit", "Hidden/Internal-GUITextureClip", "Hidden/Internal-GUITextureClipText" };
// The blit ignores the clip texture. The clipped row multiplies its alpha by the clip texture's,
// and the text row also takes its colour from the vertices and uses only the main texture's alpha.
const char* const kGUIShaderSources[3] = {
    TARVO_GUI_SOURCE("", "", "", "o = texture(_MainTex, uv) * colour;"),
    TARVO_GUI_CLIPPED("o = texture(_MainTex, uv) * colour; o.a *= texture(_GUIClipTexture, clipUV).a;"),
    TARVO_GUI_CLIPPED("o = colour; o.a *= texture(_MainTex, uv).a * texture(_GUIClipTexture, clipUV).a;"),
};
#undef TARVO_GUI_CLIPPED
#undef TARVO_GUI_SOURCE
}

const char* GUIShaderName(GUIShaderKind kind)
{
    // The kind is used as an index with no range check, so it must be one of the three that have a
    // row.
    return kGUIShaderNames[static_cast<int32_t>(kind)];
}

void BuildGUIShaderForm(GUIShaderKind kind, SerializedShader& form, uint32_t blobIndex)
{
    const int32_t index = static_cast<int32_t>(kind);
    AddWhiteMainTexProperty(form);
    BuildOnePassForm(form, kGUIShaderNames[index], "P", 4, blobIndex, kGUIShaderSources[index]);
    SerializedShaderState& state = form.m_SubShaders[0].m_Passes[0].m_State;
    // Blending is set for all three kinds and then reset for the blit, so the depth and culling
    // settings made by this call still hold for the blit as well.
    SetBlendedOverState(state);
    // The blit replaces what is there.
    if (kind == GUIShaderKind::kBlit)
        state.rtBlend[0] = SerializedShaderRTBlendState();
    BindColourAndTexCoordChannels(form);
}

bool WriteGUIShaderRecord(GUIShaderKind kind, FixtureBytes& record)
{
    SerializedShader form;
    BuildGUIShaderForm(kind, form, 0);
    // The source comes from the same row that BuildGUIShaderForm uses, so the stored program and
    // the form belong to the same kind.
    return WriteOneProgramShaderRecord(form, kGUIShaderSources[static_cast<int32_t>(kind)], record);
}

namespace
{
// A particle: "_MainTex" at its scale and offset, times twice the vertex
// colour and "_TintColor".
const char kParticleGlslSource[] =
    "#ifdef VERTEX\n#version 300 es\nin vec4 in_POSITION0;\nin vec4 in_COLOR0;\nin vec2 in_TEXCOORD0;\n"
    "uniform mat4 tarvo_ObjectToWorld;\nuniform mat4 tarvo_MatrixVP;\nuniform vec4 _MainTex_ST;\nout lowp vec4 colour;\nout highp vec2 uv;\n"
    "void main() { gl_Position = tarvo_MatrixVP * (tarvo_ObjectToWorld * in_POSITION0); colour = in_COLOR0; uv = in_TEXCOORD0 * _MainTex_ST.xy + _MainTex_ST.zw; }\n"
    "#endif\n"
    "#ifdef FRAGMENT\n#version 300 es\nprecision highp float;\nuniform highp sampler2D _MainTex;\nuniform lowp vec4 _TintColor;\n"
    "in lowp vec4 colour;\nin highp vec2 uv;\nout vec4 o;\nvoid main() { o = 2.0 * colour * _TintColor * texture(_MainTex, uv); }\n#endif\n";

// The screen behind the plane, its lookup bent by the normal map's x and y
// ("_DistortionMap" at the plane's coordinates) times "_Distortion" texels.
const char kHeatDistortionGlslSource[] =
    "#ifdef VERTEX\n#version 300 es\nin vec4 in_POSITION0;\nin vec2 in_TEXCOORD0;\n"
    "uniform mat4 tarvo_ObjectToWorld;\nuniform mat4 tarvo_MatrixVP;\nout highp vec4 screen;\nout highp vec2 uv;\n"
    "void main() { gl_Position = tarvo_MatrixVP * (tarvo_ObjectToWorld * in_POSITION0); screen = gl_Position; uv = in_TEXCOORD0; }\n#endif\n"
    "#ifdef FRAGMENT\n#version 300 es\nprecision highp float;\nuniform highp sampler2D _GrabTexture;\nuniform highp sampler2D _DistortionMap;\n"
    "uniform highp vec4 _GrabTexture_TexelSize;\nuniform highp float _Distortion;\nin highp vec4 screen;\nin highp vec2 uv;\nout vec4 o;\n"
    "void main() { vec2 bend = (texture(_DistortionMap, uv).xy * 2.0 - 1.0) * _Distortion * _GrabTexture_TexelSize.xy;\n"
    "  o = texture(_GrabTexture, screen.xy / screen.w * 0.5 + 0.5 + bend); }\n#endif\n";

}

// The tint defaults to 0.5 in each component, which cancels the doubling in the source: 2 * 1 *
// 0.5 * 1 = 1 for a white vertex and texel.
bool WriteParticleShaderRecord(const char* name, bool additive, FixtureBytes& record)
{
    SerializedShader form;
    // A colour property (type 0).
    AddVectorProperty(form, "_TintColor", 0, { 0.5f, 0.5f, 0.5f, 0.5f });
    AddWhiteMainTexProperty(form);
    BuildOnePassForm(form, name, "P", 4, 0, kParticleGlslSource);
    BindColourAndTexCoordChannels(form);
    SerializedShaderState& state = form.m_SubShaders[0].m_Passes[0].m_State;
    SetBlendedOverState(state);
    // Only the colour's destination factor changes, so the target is kept in full and the source
    // is still weighted by its alpha. The alpha factors stay as SetBlendedOverState left them.
    if (additive)
        state.rtBlend[0].destBlend = SerializedShaderFloatValue(1.0f);
    // Before the sprites, which stand in front of their explosions.
    AddTag(form.m_SubShaders[0].m_Tags, "Queue", "Transparent-50");
    return WriteOneProgramShaderRecord(form, kParticleGlslSource, record);
}

bool WriteHeatDistortionShaderRecord(const char* name, FixtureBytes& record)
{
    SerializedShader form;
    AddTextureProperty(form, "_DistortionMap", "bump");
    // The strength counts in texels of the grabbed texture. A normal map value of 0.5 gives no
    // bend, and 1.0 gives (1.0 * 2 - 1) * 10 = 10 texels.
    AddVectorProperty(form, "_Distortion", 2, { 10.0f, 0.0f, 0.0f, 0.0f });
    BuildOnePassForm(form, name, "P", 4, 0, kHeatDistortionGlslSource);
    // Channels and state are set while the drawn pass is still Passes[0]. After the grab pass is
    // put in front, the same index would mean the wrong pass.
    for (int stage = 1; stage <= 2; ++stage)
        form.m_SubShaders[0].m_Passes[0].m_Programs[stage].m_SubPrograms[0].m_Channels.Bind(3, 14);
    SerializedShaderState& state = form.m_SubShaders[0].m_Passes[0].m_State;
    state.zWrite = SerializedShaderFloatValue(0.0f);
    state.culling = SerializedShaderFloatValue(0.0f);
    // Copied out because the list is cleared and rebuilt below. The grab pass has to come first:
    // it fills "_GrabTexture", which the drawn pass samples.
    const SerializedPass drawn = form.m_SubShaders[0].m_Passes[0];
    SerializedPass grab;
    grab.m_Type = kSerializedPassGrab;
    grab.m_TextureName = "_GrabTexture";
    form.m_SubShaders[0].m_Passes.clear();
    form.m_SubShaders[0].m_Passes.push_back(grab);
    form.m_SubShaders[0].m_Passes.push_back(drawn);
    AddTag(form.m_SubShaders[0].m_Tags, "Queue", "Transparent");
    return WriteOneProgramShaderRecord(form, kHeatDistortionGlslSource, record);
}

void BuildMinimapFogShaderForm(SerializedShader& form, const char* name, uint32_t blobIndex)
{
    // The fog's own properties are added before BuildUIShaderForm appends the canvas ones. The
    // default colour is opaque black, so an unseen area is fully covered unless another colour is
    // set.
    AddWhiteMainTexProperty(form);
    AddVectorProperty(form, "_Color", 0, { 0, 0, 0, 1 });
    BuildUIShaderForm(form, name, blobIndex, kMinimapFogGlslSource);
}

bool WriteMinimapFogShaderRecord(const char* name, FixtureBytes& record)
{
    // Shares the canvas state, so the fog also obeys the stencil, clip rectangle and colour mask
    // properties.
    SerializedShader form;
    BuildMinimapFogShaderForm(form, name, 0);
    return WriteOneProgramShaderRecord(form, kMinimapFogGlslSource, record);
}

void BuildMinimapBrushShaderForm(SerializedShader& form, const char* name, uint32_t blobIndex)
{
    // The record keeps no depth worth testing: the camera never clears it.
    BuildTintedTextureForm(form, name, blobIndex, kMinimapBrushGlslSource);
}

bool WriteMinimapBrushShaderRecord(const char* name, FixtureBytes& record)
{
    SerializedShader form;
    BuildMinimapBrushShaderForm(form, name, 0);
    return WriteOneProgramShaderRecord(form, kMinimapBrushGlslSource, record);
}

bool WriteTintedTextureShaderRecord(const char* name, FixtureBytes& record)
{
    SerializedShader form;
    // Passes blob index 0, and the same source goes to the writer below. The form declares no
    // "_MainTex_ST" property; the scale and offset have to be supplied under that name at draw
    // time.
    BuildTintedTextureForm(form, name, 0, kTintedTextureGlslSource);
    return WriteOneProgramShaderRecord(form, kTintedTextureGlslSource, record);
}
