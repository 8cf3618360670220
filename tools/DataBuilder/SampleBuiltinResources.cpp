// "tarvo default resources": the objects the player's built-in resource
// table names, at the table's file IDs: the engine logo (its texture and its
// sprite, our own drawing), the soft spot "Soft.psd" (ours too), the error
// shader, the clear shader, the default skin and its textures; and, at file IDs of their own, what other
// files reference: the sprite shader with the default sprite material, the
// blits' copy shader, the canvas's two default shaders, the lights' halo
// shader, the immediate-mode GUI's three shaders and the default material's
// shader "Standard"; the plane primitive's
// mesh "New-Plane.fbx" (the heatwave's plane) and the quad's "Quad.fbx"
// (the minimap fog's brush), the cube's "Cube.fbx" (the statistics benchmark's grid). The built-in font
// "Arial.ttf" (its font, material and texture) is a dynamic font over
// Liberation Sans Regular from the system's package.
#include "tools/DataBuilder/DataBuilderParts.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <vector>
#include "Runtime/Rendering/Settings/GraphicsSettings.h"
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Math/Color.h"
#include "Runtime/Core/Strings/StringUtilities.h"
#include "Runtime/GfxDevice/Image/TextureFormat.h"
#include "Runtime/Graphics/Mesh/Mesh.h"
#include "Runtime/Rendering/Sprites/Sprite.h"
#include "Runtime/Graphics/Texture2D/Texture2D.h"
#include "Runtime/Lighting/Settings/RenderSettings.h"
#include "Runtime/Rendering/Camera/Camera.h"
#include "Runtime/Objects/Types/ClassTable.h"
#include "Runtime/Shaders/Materials/Material.h"
#include "Runtime/Shaders/PropertyNames/FastPropertyName.h"
#include "Runtime/Shaders/ScriptMapper/ScriptMapper.h"
#include "Runtime/Shaders/PropertyNames/FastPropertyName.h"
#include "Runtime/Shaders/Serialized/Shader.h"
#include "Runtime/TextRendering/Font.h"
#include "tools/DataBuilder/GameLevelVisuals.h"
#include "tools/SerializedFileWriter/SerializedFileWriter.h"

// Builds the built-in objects in memory, writes them under fixed file IDs into one serialized
// file, and lets other files point at them by those IDs. AddSampleBuiltinResourcesFile gathers the
// objects in a SampleBuiltinResources, stopping at the first step that fails, and
// WriteBuiltinResources turns them into bytes. On the referring side, MakeSampleBuiltinReferences
// makes objects that lend an instance ID, AddBuiltinReferencesAsForeignObjects ties those IDs to
// file IDs, and AddSampleBuiltinResourceReferences puts them into the managers. Both sides ask
// CanMakeSampleBuiltinResources first, so that neither runs without the other, and both take their
// IDs from the same constants.
const char kSampleBuiltinResourcesFileName[] = "tarvo default resources";
// Red, green, blue, alpha, in the order DrawEngineLogo hands them to ColorRGBA32.
const uint8_t kSampleEngineLogoColor[4] = { 40, 160, 220, 255 };
// A file ID is used twice: where the object is written and where another file refers to it.
// Changing one therefore means rebuilding the files that refer to it, and a new ID must differ
// from the others in this file.
const int64_t kSampleSpriteShaderFileID = 10760;
const int64_t kSampleSpriteMaterialFileID = 10761;
const int64_t kSampleBlitCopyShaderFileID = 10762;
const int64_t kSampleLightHaloShaderFileID = 10763;
const int64_t kSampleLitSpriteShaderFileID = 10764;
const int64_t kSampleSkyShaderFileID = 10765;
const int64_t kSampleSkyboxMaterialFileID = 10766;
const int64_t kSampleStandardShaderFileID = 10767;
const int64_t kSampleSoftSpotFileID = 10001;
const char kSampleSpriteShaderName[] = "Tarvo/Sprite";
const char kSampleBlitCopyShaderName[] = "Hidden/BlitCopy";
const char kSampleLitSpriteShaderName[] = "Tarvo/LitSprite";
const char kSampleSkyShaderName[] = "Tarvo/SkyTint";
// Indexed like kUIShaderNames and the writers in MakeUIShaders: the default shader first, the ETC1
// one second. The three arrays must keep the same order, or a name would lead to the other shader.
const int64_t kSampleUIShaderFileIDs[2] = { 10770, 10771 };
// Indexed by the value of GUIShaderKind, 0 to 2.
const int64_t kSampleGUIShaderFileIDs[3] = { 10780, 10781, 10782 };

namespace
{
// What one build of the file needs between making and writing. The pointers are plain ones to
// objects made or kept through a SampleObjects, which must outlive this struct's use. A pointer
// stays null until its step has succeeded.
struct SampleBuiltinResources
{
    Shader* errorShader = nullptr;
    // A shader is kept as a pair: the object, and the record that holds its contents.
    // AddShaderRecord takes both, so the record has to stay filled until the file is written.
    FixtureBytes errorShaderRecord{ kMemTempAlloc };
    Shader* clearShader = nullptr;
    FixtureBytes clearShaderRecord{ kMemTempAlloc };
    Texture2D* engineLogoTexture = nullptr;
    Sprite* engineLogoSprite = nullptr;
    Shader* spriteShader = nullptr;
    FixtureBytes spriteShaderRecord{ kMemTempAlloc };
    Material* spriteMaterial = nullptr;
    Shader* blitCopyShader = nullptr;
    FixtureBytes blitCopyShaderRecord{ kMemTempAlloc };
    // "UI/Default", then "UI/DefaultETC1".
    Shader* uiShaders[2] = {};
    FixtureBytes uiShaderRecords[2] = { FixtureBytes(kMemTempAlloc), FixtureBytes(kMemTempAlloc) };
    Shader* lightHaloShader = nullptr;
    FixtureBytes lightHaloShaderRecord{ kMemTempAlloc };
    Shader* litSpriteShader = nullptr;
    FixtureBytes litSpriteShaderRecord{ kMemTempAlloc };
    // Made before the skin, since MakeSampleGameSkin takes these textures and the font.
    Texture2D* gameSkin[kSampleGameSkinTextureCount] = {};
    SampleGameSkin skin;
    Shader* guiShaders[3] = {};
    FixtureBytes guiShaderRecords[3] = { FixtureBytes(kMemTempAlloc), FixtureBytes(kMemTempAlloc), FixtureBytes(kMemTempAlloc) };
    Shader* skyShader = nullptr;
    FixtureBytes skyShaderRecord{ kMemTempAlloc };
    Shader* standardShader = nullptr;
    FixtureBytes standardShaderRecord{ kMemTempAlloc };
    Material* skyboxMaterial = nullptr;
    Texture2D* softSpot = nullptr;
    Material* fontMaterial = nullptr;
    Shader* fontShader = nullptr;
    FixtureBytes fontShaderRecord{ kMemTempAlloc };
    TextRendering::Font* font = nullptr;
    Texture2D* fontTexture = nullptr;
    // The three meshes may still be null when the file is written: without a mesh factory they are
    // skipped and the build goes on.
    Mesh* planeMesh = nullptr;
    Mesh* quadMesh = nullptr;
    Mesh* cubeMesh = nullptr;
};

const char* const kUIShaderNames[2] = { kUIDefaultShaderName, kUIDefaultETC1ShaderName };

const int64_t kErrorShaderFileID = 17;
const int64_t kClearShaderFileID = 68;
const int64_t kEngineLogoTextureFileID = 10403;
const int64_t kEngineLogoSpriteFileID = 10404;
const char kEngineLogoName[] = "TarvoSplash-cube";
const char kSpriteMaterialName[] = "Tarvo-Sprite";
const char kLightHaloShaderName[] = "Hidden/Internal-Halo";
const char kSoftSpotName[] = "Soft.psd";
// Even, so no pixel centre lies exactly in the middle; the four pixels round it are the brightest.
const int32_t kSoftSpotSide = 32;
const int64_t kBuiltinFontMaterialFileID = 10100;
const int64_t kBuiltinFontShaderFileID = 10101;
const int64_t kBuiltinFontFileID = 10102;
const int64_t kBuiltinFontTextureFileID = 10103;
const char kBuiltinFontFamily[] = "Arial";
// Read on the machine that builds the data. If it cannot be opened, MakeBuiltinFont fails and the
// whole resources file with it.
const char kBuiltinFontFile[] = "/usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf";
const int32_t kBuiltinFontSize = 16;
const int32_t kBuiltinFontTextureSide = 256;
// Sprites draw among the transparent records, in sorting order.
const int32_t kSpriteRenderQueue = 3000;

const int64_t kBuiltinPlaneFileID = 10209;
// Half of the plane's ten units.
const float kBuiltinPlaneHalfSide = 5.0f;
const int64_t kBuiltinQuadFileID = 10210;
const int64_t kBuiltinCubeFileID = 10202;

// A primitive's mesh of square faces, each of four corners (in the order
// bottom-left, bottom-right, top-left, top-right of its texture), all of its
// normal, its texture once over it; left out where meshes cannot be made.
bool MakeBuiltinMesh(SampleObjects& objects, const char* name, const Vector3f* corners, const Vector3f* faceNormals, int faces, Mesh*& made)
{
    // Success with the caller's pointer left null; WriteBuiltinResources tests for that before it
    // adds the mesh.
    if (TypeRecords::Mesh.factory == nullptr)
        return true;
    Mesh* mesh = objects.Make<Mesh>(TypeRecords::Mesh);
    if (mesh == nullptr)
        return false;
    mesh->AwakeAfterLoad(kDefaultAwakeFromLoad);
    mesh->SetName(name);
    // Faces share no vertices, because a corner where three cube faces meet needs three normals
    // and three texture coordinates. The cube so has 24 vertices, not 8. The caller must pass four
    // corners and one normal for each face.
    const int vertices = 4 * faces;
    std::vector<Vector3f> normals;
    std::vector<float> uvs;
    std::vector<uint16_t> triangles;
    // Four u, v pairs in the corner order: (0,0), (1,0), (0,1), (1,1).
    const float faceUVs[8] = { 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 1.0f, 1.0f, 1.0f };
    // Bottom-left, top-left, bottom-right, then bottom-right, top-left, top-right: both triangles
    // run clockwise as seen from the side the normal points to. Swapping two indices of a triangle
    // would turn it to face the other way.
    const uint16_t faceTriangles[6] = { 0, 2, 1, 1, 2, 3 };
    for (int face = 0; face < faces; ++face)
    {
        normals.insert(normals.end(), 4, faceNormals[face]);
        uvs.insert(uvs.end(), std::begin(faceUVs), std::end(faceUVs));
        // Shifts the pattern to the face's own four vertices: face 1 gives 4, 6, 5, 5, 6, 7. The
        // cube ends at index 23; sixteen-bit indices would hold up to 16384 faces.
        for (uint16_t corner : faceTriangles)
            triangles.push_back(uint16_t(4 * face + corner));
    }
    mesh->SetVertices(corners, vertices);
    mesh->SetNormals(normals.data(), vertices);
    // Two floats to a vertex, which matches the eight floats added for a face above.
    mesh->SetUVs(0, uvs.data(), 2, vertices);
    mesh->SetSubMeshCount(1, false);
    if (!mesh->SetIndices(triangles.data(), int(triangles.size()), 0, kPrimitiveTriangles))
        return false;
    // Set last, so a failure leaves the caller's pointer as it was.
    made = mesh;
    return true;
}

// The cube primitive's six faces, one unit wide round the origin: each
// face's right and up axes, seen from outside, cross to the inward normal.
void MakeCubeFaces(Vector3f (&corners)[24], Vector3f (&normals)[6])
{
    const Vector3f x(1.0f, 0.0f, 0.0f), y(0.0f, 1.0f, 0.0f), z(0.0f, 0.0f, 1.0f);
    // Each row is a face's outward normal, its right axis and its up axis. In the first row the
    // normal is -z, and x cross y gives z, the inward direction. A row that broke this rule would
    // have its triangles wound the wrong way and its face seen from inside the cube.
    const Vector3f axes[6][3] = { { -z, x, y }, { z, -x, y }, { x, z, y }, { -x, -z, y }, { y, x, z }, { -y, x, -z } };
    for (int face = 0; face < 6; ++face)
    {
        // Halving the axes puts the faces half a unit from the origin. The first face has its
        // centre at (0, 0, -0.5), its bottom-left corner at (-0.5, -0.5, -0.5) and its top-right
        // one at (0.5, 0.5, -0.5).
        const Vector3f centre = axes[face][0] * 0.5f, right = axes[face][1] * 0.5f, top = axes[face][2] * 0.5f;
        normals[face] = axes[face][0];
        // The order of these four is the one that MakeBuiltinMesh's texture coordinates and
        // triangles count on.
        corners[4 * face + 0] = centre - right - top;
        corners[4 * face + 1] = centre + right - top;
        corners[4 * face + 2] = centre - right + top;
        corners[4 * face + 3] = centre + right + top;
    }
}

// The plane primitive's mesh: ten units square in x and z round the
// origin, facing up; the quad's: one unit square in x and y, facing the
// camera that looks along z (the minimap fog's brush).
bool MakeBuiltinPrimitives(SampleObjects& objects, SampleBuiltinResources& resources)
{
    const float h = kBuiltinPlaneHalfSide;
    // Seen from above, x runs to the right and z upwards, which gives the same corner order as the
    // quad's and so the same winding.
    const Vector3f plane[4] = { Vector3f(-h, 0.0f, -h), Vector3f(h, 0.0f, -h), Vector3f(-h, 0.0f, h), Vector3f(h, 0.0f, h) };
    const Vector3f quad[4] = { Vector3f(-0.5f, -0.5f, 0.0f), Vector3f(0.5f, -0.5f, 0.0f), Vector3f(-0.5f, 0.5f, 0.0f), Vector3f(0.5f, 0.5f, 0.0f) };
    // The quad's normal points along -z, back at a camera that looks along z, as does the normal
    // of the cube's first face.
    const Vector3f up(0.0f, 1.0f, 0.0f), towardsCamera(0.0f, 0.0f, -1.0f);
    Vector3f cube[24], cubeNormals[6];
    MakeCubeFaces(cube, cubeNormals);
    // Stops at the first mesh that fails. Where meshes cannot be made, the three calls succeed
    // without making one.
    return MakeBuiltinMesh(objects, "New-Plane", plane, &up, 1, resources.planeMesh) && MakeBuiltinMesh(objects, "Quad", quad, &towardsCamera, 1, resources.quadMesh)
        && MakeBuiltinMesh(objects, "Cube", cube, cubeNormals, 6, resources.cubeMesh);
}

// The logo's picture: a disc in the logo colour ringed in white, on a
// transparent ground, so the centre is one solid colour and the corners
// show what lies under the logo.
std::vector<ColorRGBA32> DrawEngineLogo()
{
    const int32_t side = kSampleEngineLogoSide;
    const float centre = float(side) * 0.5f;
    // Leaves four pixels clear between the disc and the picture's border, and the next line takes
    // four more for the white ring. With a side of 128 the outer radius would be 60 and the inner
    // 56. The coloured disc needs a side above 16.
    const float outer = centre - 4.0f;
    const float inner = outer - 4.0f;
    // Starts out transparent, so the loop need not touch pixels outside the ring.
    std::vector<ColorRGBA32> pixels(size_t(side) * size_t(side), ColorRGBA32(0, 0, 0, 0));
    const ColorRGBA32 fill(kSampleEngineLogoColor[0], kSampleEngineLogoColor[1], kSampleEngineLogoColor[2], kSampleEngineLogoColor[3]);
    for (int32_t y = 0; y < side; ++y)
        for (int32_t x = 0; x < side; ++x)
        {
            // Measured from the pixel's centre, half a pixel in, which keeps the disc symmetric
            // about the middle of the picture.
            const float dx = float(x) + 0.5f - centre, dy = float(y) + 0.5f - centre;
            const float distance2 = dx * dx + dy * dy;
            // The inner circle has to be tested first: its pixels would pass the outer test too
            // and turn white. Comparing squared distances saves a square root for each pixel.
            if (distance2 <= inner * inner)
                pixels[size_t(y) * size_t(side) + size_t(x)] = fill;
            else if (distance2 <= outer * outer)
                pixels[size_t(y) * size_t(side) + size_t(x)] = ColorRGBA32(255, 255, 255, 255);
        }
    return pixels;
}

// The texture is finished before the sprite, which is initialised from it. Both pointers are
// stored at the end, so a failure on the way leaves resources without either.
bool MakeEngineLogo(SampleObjects& objects, SampleBuiltinResources& resources)
{
    Texture2D* texture = objects.Make<Texture2D>(TypeRecords::Texture2D);
    if (texture == nullptr)
        return false;
    texture->SetName(kEngineLogoName);
    const int32_t side = kSampleEngineLogoSide;
    if (!texture->InitTexture(side, side, kTexFormatRGBA32, 0, 1, -1, nullptr))
    {
        ErrorString("Sample data: the engine logo's texture could not be made.");
        return false;
    }
    texture->SetIsReadable(true);
    const std::vector<ColorRGBA32> pixels = DrawEngineLogo();
    texture->SetPixels32(0, pixels.data(), int32_t(pixels.size()));
    Sprite* sprite = objects.Make<Sprite>(TypeRecords::Sprite);
    if (sprite == nullptr)
        return false;
    sprite->SetName(kEngineLogoName);
    // The rectangle covers the whole texture and the mesh is a full rectangle, so the transparent
    // corners belong to the sprite as well.
    sprite->Initialize(texture, Rectf(0.0f, 0.0f, float(side), float(side)), Vector2f(0.5f, 0.5f), 0, kSpriteMeshTypeFullRect,
        Vector4f(0.0f, 0.0f, 0.0f, 0.0f), 100.0f);
    resources.engineLogoTexture = texture;
    resources.engineLogoSprite = sprite;
    return true;
}

// The soft spot: white, its alpha falling from 1 in the middle to 0 at the
// square's border, smoothly, so a cookie or halo drawn with it has no edge.
bool MakeSoftSpot(SampleObjects& objects, SampleBuiltinResources& resources)
{
    Texture2D* texture = objects.Make<Texture2D>(TypeRecords::Texture2D);
    if (texture == nullptr)
        return false;
    texture->SetName(kSoftSpotName);
    if (!texture->InitTexture(kSoftSpotSide, kSoftSpotSide, kTexFormatRGBA32, 0, 1, -1, nullptr))
    {
        ErrorString("Sample data: the soft spot's texture could not be made.");
        return false;
    }
    const float half = float(kSoftSpotSide) * 0.5f;
    std::vector<ColorRGBA32> pixels(size_t(kSoftSpotSide) * size_t(kSoftSpotSide));
    for (int32_t y = 0; y < kSoftSpotSide; ++y)
        for (int32_t x = 0; x < kSoftSpotSide; ++x)
        {
            // The distance from the middle along each axis, as a share of half the side: 0.03125
            // for the pixels next to the middle, 0.96875 for those at the border.
            const float dx = std::fabs(float(x) + 0.5f - half) / half, dy = std::fabs(float(y) + 0.5f - half) / half;
            // Taking the larger of the two distances makes the lines of equal alpha squares, not
            // circles, so the fall-off reaches the whole border evenly.
            const float inside = 1.0f - std::max(dx, dy);
            // The square makes the alpha flatten out towards the border, and the added half rounds
            // to the nearest byte. Along a middle row, pixel 0 gets 0, pixel 8 gets 72 and pixel
            // 15 gets 239, the highest value in the picture.
            pixels[size_t(y) * size_t(kSoftSpotSide) + size_t(x)] = ColorRGBA32(255, 255, 255, uint8_t(inside * inside * 255.0f + 0.5f));
        }
    texture->SetPixels32(0, pixels.data(), int32_t(pixels.size()));
    resources.softSpot = texture;
    return true;
}

// The record is written as it is; the object gives it an instance ID and
// its class's tree.
Shader* MakeShader(SampleObjects& objects, bool (*write)(FixtureBytes&), FixtureBytes& record, const char* what)
{
    // The record belongs to the caller and is filled before the object is made. A null result
    // means that either the writing or the making failed; only the first logs a message here. The
    // text in what serves that message and does not name the shader.
    if (!write(record))
    {
        ErrorString(FormatString("Sample data: the %s could not be written.", what).c_str());
        return nullptr;
    }
    return objects.Make<Shader>(TypeRecords::Shader);
}

// This and the next three writers bind a shader's name, so that their signature fits the function
// pointer MakeShader takes.
bool WriteSpriteShaderRecord(FixtureBytes& record)
{
    return WriteDefaultSpriteShaderRecord(kSampleSpriteShaderName, record);
}

bool WriteHaloShaderRecord(FixtureBytes& record)
{
    return WriteLightHaloShaderRecord(kLightHaloShaderName, record);
}

bool WriteLitSpriteRecord(FixtureBytes& record)
{
    return WriteLitSpriteShaderRecord(kSampleLitSpriteShaderName, record);
}

bool WriteSkyRecord(FixtureBytes& record)
{
    return WriteSkyTintShaderRecord(kSampleSkyShaderName, record);
}

// The skybox the render settings name: the game's background colour, so the
// level looks as before while the cameras draw the sky.
bool MakeSkyResources(SampleObjects& objects, SampleBuiltinResources& resources)
{
    resources.skyShader = MakeShader(objects, &WriteSkyRecord, resources.skyShaderRecord, "sky shader");
    if (resources.skyShader == nullptr)
        return false;
    resources.skyShader->SetName(kSampleSkyShaderName);
    // The material comes from CreateMaterial and not from objects.Make, so it is handed to Keep to
    // join the other objects of this build. It needs its shader first.
    resources.skyboxMaterial = static_cast<Material*>(objects.Keep(Material::CreateMaterial(resources.skyShader, 0)));
    if (resources.skyboxMaterial == nullptr)
        return false;
    resources.skyboxMaterial->SetName("Tarvo-Sky");
    // The colour goes straight into the stored properties, under the name the sky shader reads.
    // Dividing by 255 brings the bytes to the range 0 to 1; a byte of 51 would become 0.2.
    resources.skyboxMaterial->GetWritableSavedProperties().m_Colors[Varnith::MakeFastPropertyName("_Tint")] =
        ColorRGBAf(kGameClearColor[0] / 255.0f, kGameClearColor[1] / 255.0f, kGameClearColor[2] / 255.0f, kGameClearColor[3] / 255.0f);
    return true;
}

// The sprite shader, its default material and the copy shader.
bool MakeSpriteResources(SampleObjects& objects, SampleBuiltinResources& resources)
{
    resources.spriteShader = MakeShader(objects, &WriteSpriteShaderRecord, resources.spriteShaderRecord, "sprite shader");
    resources.blitCopyShader = MakeShader(objects, &WriteBlitCopyShaderRecord, resources.blitCopyShaderRecord, "blit copy shader");
    resources.lightHaloShader = MakeShader(objects, &WriteHaloShaderRecord, resources.lightHaloShaderRecord, "halo shader");
    resources.litSpriteShader = MakeShader(objects, &WriteLitSpriteRecord, resources.litSpriteShaderRecord, "lit sprite shader");
    resources.standardShader = MakeShader(objects, &WriteStandardShaderRecord, resources.standardShaderRecord, "standard shader");
    // Checked after all five were tried, so one run reports every record that could not be
    // written.
    if (resources.spriteShader == nullptr || resources.blitCopyShader == nullptr || resources.lightHaloShader == nullptr || resources.litSpriteShader == nullptr
        || resources.standardShader == nullptr)
        return false;
    resources.spriteShader->SetName(kSampleSpriteShaderName);
    resources.blitCopyShader->SetName(kSampleBlitCopyShaderName);
    resources.lightHaloShader->SetName(kLightHaloShaderName);
    resources.litSpriteShader->SetName(kSampleLitSpriteShaderName);
    resources.standardShader->SetName(kStandardShaderName);
    resources.spriteMaterial = static_cast<Material*>(objects.Keep(Material::CreateMaterial(resources.spriteShader, 0)));
    if (resources.spriteMaterial == nullptr)
        return false;
    resources.spriteMaterial->SetName(kSpriteMaterialName);
    // Set on the material itself, so sprites drawn with it take this queue whatever their shader
    // asks for.
    resources.spriteMaterial->SetCustomRenderQueue(kSpriteRenderQueue);
    return true;
}

// The flag picks the variant: false for the plain shader, true for the ETC1 one.
bool WriteUIDefaultRecord(FixtureBytes& record) { return WriteUIDefaultShaderRecord(false, record); }
bool WriteUIDefaultETC1Record(FixtureBytes& record) { return WriteUIDefaultShaderRecord(true, record); }

bool MakeUIShaders(SampleObjects& objects, SampleBuiltinResources& resources)
{
    bool (*const writers[2])(FixtureBytes&) = { &WriteUIDefaultRecord, &WriteUIDefaultETC1Record };
    for (int i = 0; i < 2; ++i)
    {
        // The shader's name also serves as its description in MakeShader's error message.
        resources.uiShaders[i] = MakeShader(objects, writers[i], resources.uiShaderRecords[i], kUIShaderNames[i]);
        if (resources.uiShaders[i] == nullptr)
            return false;
        resources.uiShaders[i]->SetName(kUIShaderNames[i]);
    }
    return true;
}

// Repeats MakeShader's steps by hand, because the record writer needs the shader's kind as well
// and does not fit that function pointer.
bool MakeGUIShaders(SampleObjects& objects, SampleBuiltinResources& resources)
{
    for (int i = 0; i < 3; ++i)
    {
        // The loop index is the kind, the slot in resources and later the index into
        // kSampleGUIShaderFileIDs, so the kinds' values must stay 0, 1 and 2.
        const GUIShaderKind kind = static_cast<GUIShaderKind>(i);
        if (!WriteGUIShaderRecord(kind, resources.guiShaderRecords[i]))
        {
            ErrorString(FormatString("Sample data: the shader %s could not be written.", GUIShaderName(kind)).c_str());
            return false;
        }
        if ((resources.guiShaders[i] = objects.Make<Shader>(TypeRecords::Shader)) == nullptr)
            return false;
        resources.guiShaders[i]->SetName(GUIShaderName(kind));
    }
    return true;
}

// Appends the whole font file to data. False means the file is absent, empty or broke off while
// being read; in the last case data may hold a part of it, which the caller must not use.
bool ReadBuiltinFontData(dynamic_array<char>& data)
{
    FILE* file = fopen(kBuiltinFontFile, "rb");
    if (file == nullptr)
        return false;
    char buffer[65536];
    size_t read = 0;
    // Reads up to 65536 bytes at a time: a file of 150000 bytes comes in as 65536, 65536 and
    // 18928. A result of 0 means the end of the file or an error, which the ferror test after the
    // loop tells apart.
    while ((read = fread(buffer, 1, sizeof(buffer), file)) != 0)
    {
        const size_t at = data.size();
        // The new bytes hold no defined value until the copy on the next line fills them.
        data.resize_uninitialized(at + read);
        memcpy(data.data() + at, buffer, read);
    }
    // Must be asked before fclose, after which the stream may no longer be used.
    const bool complete = ferror(file) == 0;
    fclose(file);
    return complete && !data.empty();
}

// The dynamic font, its glyph texture (alpha, empty until glyphs are
// requested) and the material that draws it on the font shader.
bool MakeBuiltinFont(SampleObjects& objects, SampleBuiltinResources& resources)
{
    resources.fontShader = MakeShader(objects, &WriteFontShaderRecord, resources.fontShaderRecord, "font shader");
    resources.font = objects.Make<TextRendering::Font>(TypeRecords::Font);
    resources.fontTexture = objects.Make<Texture2D>(TypeRecords::Texture2D);
    if (resources.fontShader == nullptr || resources.font == nullptr || resources.fontTexture == nullptr)
        return false;
    resources.fontShader->SetName(kFontShaderName);
    TextRendering::Font& font = *resources.font;
    font.SetName(kBuiltinFontFamily);
    font.m_FontSize = kBuiltinFontSize;
    TextRendering::FontImpl& impl = font.GetImpl();
    impl.m_ConvertCase = TextRendering::kDynamicFontCase;
    impl.m_FontNames.push_back(core::string(kBuiltinFontFamily));
    // The font file's bytes become part of the font object, so they travel in the resources file.
    if (!ReadBuiltinFontData(impl.m_FontData))
    {
        ErrorString(FormatString("Sample data: the built-in font's file %s could not be read.", kBuiltinFontFile).c_str());
        return false;
    }
    Texture2D& texture = *resources.fontTexture;
    texture.SetName("Font Texture");
    if (!texture.InitTexture(kBuiltinFontTextureSide, kBuiltinFontTextureSide, kTexFormatAlpha8, 0, 1, -1, nullptr))
    {
        ErrorString("Sample data: the built-in font's texture could not be made.");
        return false;
    }
    resources.fontMaterial = static_cast<Material*>(objects.Keep(Material::CreateMaterial(resources.fontShader, 0)));
    if (resources.fontMaterial == nullptr)
        return false;
    resources.fontMaterial->SetName("Font Material");
    // The shader is read only by the player, so the material holds no
    // property of it yet: the glyph texture goes straight into the stored
    // properties (without it the font shader samples its white default and
    // every glyph draws as a solid box).
    resources.fontMaterial->GetWritableSavedProperties().m_TexEnvs[Varnith::MakeFastPropertyName("_MainTex")].m_Texture = texture.GetInstanceID();
    // Ties the three together: the font names its glyph texture and its material, and the material
    // names the same texture. WriteBuiltinResources adds all three to the same file.
    font.m_Texture = PPtr<Texture>(&texture);
    font.m_DefaultMaterial = PPtr<Material>(resources.fontMaterial);
    return true;
}

// As the engine's files name it, in lower case.
SerializedFileWriterExternal BuiltinResourcesFile()
{
    SerializedFileWriterExternal file;
    // Both the general references and those of the render settings get their path here, so they
    // lead to the same file. Its last part must match kSampleBuiltinResourcesFileName.
    file.pathName = "library/tarvo default resources";
    return file;
}

// Expects every pointer but the meshes to be set, since most are dereferenced without a test; the
// chain in AddSampleBuiltinResourcesFile sees to that. Shaders go in as their prepared records,
// the other objects through the writer.
bool WriteBuiltinResources(const SampleBuiltinResources& resources, dynamic_array<uint8_t>& bytes)
{
    SerializedFileWriter writer;
    AddShaderRecord(writer, kErrorShaderFileID, resources.errorShader, resources.errorShaderRecord);
    AddShaderRecord(writer, kClearShaderFileID, resources.clearShader, resources.clearShaderRecord);
    writer.AddObject(*resources.engineLogoTexture, kEngineLogoTextureFileID);
    writer.AddObject(*resources.engineLogoSprite, kEngineLogoSpriteFileID);
    AddShaderRecord(writer, kSampleSpriteShaderFileID, resources.spriteShader, resources.spriteShaderRecord);
    writer.AddObject(*resources.spriteMaterial, kSampleSpriteMaterialFileID);
    AddShaderRecord(writer, kSampleBlitCopyShaderFileID, resources.blitCopyShader, resources.blitCopyShaderRecord);
    for (int i = 0; i < 2; ++i)
        AddShaderRecord(writer, kSampleUIShaderFileIDs[i], resources.uiShaders[i], resources.uiShaderRecords[i]);
    AddShaderRecord(writer, kSampleLightHaloShaderFileID, resources.lightHaloShader, resources.lightHaloShaderRecord);
    for (int i = 0; i < 3; ++i)
        AddShaderRecord(writer, kSampleGUIShaderFileIDs[i], resources.guiShaders[i], resources.guiShaderRecords[i]);
    AddSampleGameSkinTextures(writer, resources.gameSkin);
    AddShaderRecord(writer, kSampleLitSpriteShaderFileID, resources.litSpriteShader, resources.litSpriteShaderRecord);
    writer.AddObject(*resources.softSpot, kSampleSoftSpotFileID);
    writer.AddObject(*resources.fontMaterial, kBuiltinFontMaterialFileID);
    AddShaderRecord(writer, kBuiltinFontShaderFileID, resources.fontShader, resources.fontShaderRecord);
    writer.AddObject(*resources.font, kBuiltinFontFileID);
    writer.AddObject(*resources.fontTexture, kBuiltinFontTextureFileID);
    AddShaderRecord(writer, kSampleSkyShaderFileID, resources.skyShader, resources.skyShaderRecord);
    writer.AddObject(*resources.skyboxMaterial, kSampleSkyboxMaterialFileID);
    AddShaderRecord(writer, kSampleStandardShaderFileID, resources.standardShader, resources.standardShaderRecord);
    AddSampleGameSkin(writer, resources.skin);
    // Null when the mesh type has no factory; the file is then valid without the primitives.
    if (resources.planeMesh != nullptr)
        writer.AddObject(*resources.planeMesh, kBuiltinPlaneFileID);
    if (resources.quadMesh != nullptr)
        writer.AddObject(*resources.quadMesh, kBuiltinQuadFileID);
    if (resources.cubeMesh != nullptr)
        writer.AddObject(*resources.cubeMesh, kBuiltinCubeFileID);
    return WriteSampleFile(writer, bytes);
}
}

// Makes one object for each built-in object that other files refer to. They carry none of the real
// contents: what counts is their instance ID, which is later tied to the real object's file ID. On
// failure some pointers may be set and others not, so the references must then not be used.
bool MakeSampleBuiltinReferences(SampleObjects& objects, SampleBuiltinReferences& references)
{
    // Clears what an earlier call left, so that null pointers reliably mean that there are no
    // built-in resources.
    references = SampleBuiltinReferences();
    if (!CanMakeSampleBuiltinResources())
        return true;
    references.spriteShader = objects.Make<Shader>(TypeRecords::Shader);
    references.blitCopyShader = objects.Make<Shader>(TypeRecords::Shader);
    references.lightHaloShader = objects.Make<Shader>(TypeRecords::Shader);
    references.litSpriteShader = objects.Make<Shader>(TypeRecords::Shader);
    references.standardShader = objects.Make<Shader>(TypeRecords::Shader);
    references.softSpot = objects.Make<Texture2D>(TypeRecords::Texture2D);
    if (references.spriteShader == nullptr || references.blitCopyShader == nullptr || references.lightHaloShader == nullptr || references.litSpriteShader == nullptr
        || references.standardShader == nullptr || references.softSpot == nullptr)
        return false;
    // Bound by reference to a pointer, so the assignment in the condition fills the array's own
    // slot.
    for (Shader*& shader : references.uiShaders)
        if ((shader = objects.Make<Shader>(TypeRecords::Shader)) == nullptr)
            return false;
    for (Shader*& shader : references.guiShaders)
        if ((shader = objects.Make<Shader>(TypeRecords::Shader)) == nullptr)
            return false;
    references.spriteMaterial = static_cast<Material*>(objects.Keep(Material::CreateMaterial(references.spriteShader, 0)));
    // Created on the sprite shader, although the real font material uses the font shader. This
    // does no harm, as the foreign reference takes nothing from it but its instance ID.
    references.fontMaterial = static_cast<Material*>(objects.Keep(Material::CreateMaterial(references.spriteShader, 0)));
    references.font = objects.Make<TextRendering::Font>(TypeRecords::Font);
    return references.spriteMaterial != nullptr && references.fontMaterial != nullptr && references.font != nullptr;
}

// Tells the writer that these instance IDs stand for objects in the resources file. A reference to
// spriteMaterial, for example, is then written as file ID 10761 of that file.
void AddBuiltinReferencesAsForeignObjects(SerializedFileWriter& writer, const SampleBuiltinReferences& references)
{
    // After a successful MakeSampleBuiltinReferences this one pointer speaks for the rest: they
    // are either all set or all null.
    if (references.spriteMaterial == nullptr)
        return;
    const SerializedFileWriterExternal file = BuiltinResourcesFile();
    writer.AddForeignObject(references.spriteShader->GetInstanceID(), file, kSampleSpriteShaderFileID);
    writer.AddForeignObject(references.spriteMaterial->GetInstanceID(), file, kSampleSpriteMaterialFileID);
    writer.AddForeignObject(references.blitCopyShader->GetInstanceID(), file, kSampleBlitCopyShaderFileID);
    for (int i = 0; i < 2; ++i)
        writer.AddForeignObject(references.uiShaders[i]->GetInstanceID(), file, kSampleUIShaderFileIDs[i]);
    writer.AddForeignObject(references.lightHaloShader->GetInstanceID(), file, kSampleLightHaloShaderFileID);
    for (int i = 0; i < 3; ++i)
        writer.AddForeignObject(references.guiShaders[i]->GetInstanceID(), file, kSampleGUIShaderFileIDs[i]);
    writer.AddForeignObject(references.litSpriteShader->GetInstanceID(), file, kSampleLitSpriteShaderFileID);
    writer.AddForeignObject(references.standardShader->GetInstanceID(), file, kSampleStandardShaderFileID);
    writer.AddForeignObject(references.softSpot->GetInstanceID(), file, kSampleSoftSpotFileID);
    writer.AddForeignObject(references.fontMaterial->GetInstanceID(), file, kBuiltinFontMaterialFileID);
    writer.AddForeignObject(references.font->GetInstanceID(), file, kBuiltinFontFileID);
}

// Handles graphics settings and script mappers, and leaves a manager of another type as it is. The
// instance IDs stored here get their file IDs from AddBuiltinReferencesAsForeignObjects, so the
// same references must be given to both.
void AddSampleBuiltinResourceReferences(Object& manager, const SampleBuiltinReferences& references)
{
    if (references.spriteMaterial == nullptr)
        return;
    if (GraphicsSettings* settings = dynamic_cast<GraphicsSettings*>(&manager))
    {
        settings->m_SpritesDefaultMaterial = MaterialReference(references.spriteMaterial->GetInstanceID());
        settings->m_LightHalo.m_Shader = ShaderPPtr(references.lightHaloShader->GetInstanceID());
        // Cameras render forward, so the lit sprite's light passes draw.
        for (TierGraphicsSettings* tier : { &settings->m_TierSettings_Tier1, &settings->m_TierSettings_Tier2, &settings->m_TierSettings_Tier3 })
            tier->renderingPath = kRenderPathForward;
    }
    if (ScriptMapper* mapper = dynamic_cast<ScriptMapper*>(&manager))
    {
        // The mapper gets seven shaders by name: the blit copy, the standard one, two for the
        // canvas and three for the GUI. The names are those the shaders are given when they are
        // made.
        mapper->m_Shaders.m_ObjectToName.emplace(ShaderReference{ references.blitCopyShader->GetInstanceID() },
            core::string(kSampleBlitCopyShaderName));
        mapper->m_Shaders.m_ObjectToName.emplace(ShaderReference{ references.standardShader->GetInstanceID() }, core::string(kStandardShaderName));
        for (int i = 0; i < 2; ++i)
            mapper->m_Shaders.m_ObjectToName.emplace(ShaderReference{ references.uiShaders[i]->GetInstanceID() }, core::string(kUIShaderNames[i]));
        for (int i = 0; i < 3; ++i)
            mapper->m_Shaders.m_ObjectToName.emplace(ShaderReference{ references.guiShaders[i]->GetInstanceID() },
                core::string(GUIShaderName(static_cast<GUIShaderKind>(i))));
        // Has to come after the last insertion, as the lookup from name to shader is built from
        // the entries above.
        mapper->m_Shaders.RebuildNameToObject();
    }
}

// The one gate for making the file and for referring to it. If the two sides tested different
// types, a scene could name a file that was not built. Meshes are left out of the test because the
// file can do without them.
bool CanMakeSampleBuiltinResources()
{
    return TypeRecords::Shader.factory != nullptr && TypeRecords::Texture2D.factory != nullptr && TypeRecords::Sprite.factory != nullptr
        && TypeRecords::Material.factory != nullptr && TypeRecords::Font.factory != nullptr;
}

bool AddSampleBuiltinResourcesFile(SampleDataFiles& files)
{
    // A build without these types is no failure: it goes on without the file.
    if (!CanMakeSampleBuiltinResources())
        return true;
    // Lives until the function returns, so the pointers in resources hold while the file is
    // written.
    SampleObjects objects;
    SampleBuiltinResources resources;
    resources.errorShader = MakeShader(objects, &WriteErrorShaderRecord, resources.errorShaderRecord, "error shader");
    resources.clearShader = MakeShader(objects, &WriteClearShaderRecord, resources.clearShaderRecord, "clear shader");
    SampleDataFile file;
    // The order matters, as the steps run from left to right. The skin needs its textures and the
    // font, and the writing needs everything before it. The bytes are produced while
    // AddSampleFile's arguments are evaluated, so it is called even when the writing fails and
    // learns of that through its flag.
    return resources.errorShader != nullptr && resources.clearShader != nullptr && MakeEngineLogo(objects, resources) && MakeSoftSpot(objects, resources)
        && MakeSpriteResources(objects, resources) && MakeSkyResources(objects, resources) && MakeUIShaders(objects, resources) && MakeGUIShaders(objects, resources)
        && MakeSampleGameSkinTextures(objects, resources.gameSkin) && MakeBuiltinFont(objects, resources)
        && MakeSampleGameSkin(objects, resources.gameSkin, *resources.font, resources.skin) && MakeBuiltinPrimitives(objects, resources)
        && AddSampleFile(files, kSampleBuiltinResourcesFileName, WriteBuiltinResources(resources, file.bytes), file);
}

// Writes a scene's render settings under localID. Without the type the scene simply gets none, and
// the result is still true.
bool AddSampleRenderSettings(SampleObjects& objects, SerializedFileWriter& writer, int64_t localID, const ColorRGBAf& ambient)
{
    if (TypeRecords::RenderSettings.factory == nullptr)
        return true;
    RenderSettings* settings = objects.Make<RenderSettings>(TypeRecords::RenderSettings);
    if (settings == nullptr)
        return false;
    settings->m_AmbientMode = kAmbientFlat;
    // The sky, equator and ground colours are the same, so the ambient light does not vary with
    // direction.
    settings->m_AmbientSkyColor = ambient;
    settings->m_AmbientEquatorColor = ambient;
    settings->m_AmbientGroundColor = ambient;
    settings->m_AmbientIntensity = 1.0f;
    settings->m_Fog = false;
    settings->m_HaloStrength = 0.5f;
    // Otherwise the spot cookie and the skybox stay unset, as there is no file to refer to.
    if (CanMakeSampleBuiltinResources())
    {
        // Made for its instance ID alone; the pixels are those MakeSoftSpot draws into the
        // resources file.
        Texture2D* softSpot = objects.Make<Texture2D>(TypeRecords::Texture2D);
        if (softSpot == nullptr)
            return false;
        writer.AddForeignObject(softSpot->GetInstanceID(), BuiltinResourcesFile(), kSampleSoftSpotFileID);
        settings->m_SpotCookie = PPtr<Texture2D>(softSpot);
        // Made bare, with no shader or tint, because the reference leads to the material that
        // MakeSkyResources sets up.
        Material* sky = objects.Make<Material>(TypeRecords::Material);
        if (sky == nullptr)
            return false;
        writer.AddForeignObject(sky->GetInstanceID(), BuiltinResourcesFile(), kSampleSkyboxMaterialFileID);
        settings->m_SkyboxMaterial = PPtr<Material>(sky);
    }
    // Added last, when the fields are final and the writer has been told where the cookie and the
    // skybox live.
    writer.AddObject(*settings, localID);
    return true;
}
