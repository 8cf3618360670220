/*
 * Loads light data into the device's built-in shader parameters, the light texture and the shader
 * keywords for forward rendering. There are three separate routes: a base pass with a main light
 * plus per-vertex lights, an additive pass for one light, and a vertex-lit pass that passes its
 * lights in view space. The base and additive routes share the helpers that choose the keyword,
 * build the world-to-light matrix and set colour and cookie. All of them find their parameters
 * through one table of indices, looked up by name once. A final helper turns a light's screen
 * bounds into a pixel rectangle.
 */
#include "Runtime/Lighting/Forward/ForwardLightSetup.h"
#include <algorithm>
#include <cmath>
#include <cstdio>
#include "Runtime/GfxDevice/BuiltinShaderParamNames.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/BuiltinTextures/BuiltinTextures.h"
#include "Runtime/Graphics/Texture2D/Texture2D.h"
#include "Runtime/Lighting/Forward/ForwardLighting.h"
#include "Runtime/Lighting/Settings/RenderSettings.h"
#include "Runtime/Shaders/PropertyNames/FastPropertyName.h"

namespace
{
// Indices of the built-in parameters and keywords. The single vectors start at -1, the value
// SetVector skips, so a parameter without an index costs nothing at the call sites.
struct ForwardLightBuiltins
{
    ForwardLightBuiltins()
    {
        FindBuiltinVectorParam("_WorldSpaceLightPos0", &worldSpaceLightPos);
        FindBuiltinVectorParam("_LightColor0", &lightColor);
        FindBuiltinVectorParam("tarvo_4LightPosX0", &fourLightPos[0]);
        FindBuiltinVectorParam("tarvo_4LightPosY0", &fourLightPos[1]);
        FindBuiltinVectorParam("tarvo_4LightPosZ0", &fourLightPos[2]);
        FindBuiltinVectorParam("tarvo_4LightAtten0", &fourLightAtten);
        FindBuiltinVectorParam("tarvo_VertexLightParams", &vertexLightParams);
        char name[32];
        for (int32_t i = 0; i < kMaxVertexLitLights; ++i)
        {
            std::snprintf(name, sizeof(name), "tarvo_LightColor%d", i);
            FindBuiltinVectorParam(name, &colors[i]);
            std::snprintf(name, sizeof(name), "tarvo_LightPosition%d", i);
            FindBuiltinVectorParam(name, &positions[i]);
            std::snprintf(name, sizeof(name), "tarvo_SpotDirection%d", i);
            FindBuiltinVectorParam(name, &spotDirections[i]);
            std::snprintf(name, sizeof(name), "tarvo_LightAtten%d", i);
            FindBuiltinVectorParam(name, &attenuations[i]);
        }
        FindBuiltinMatrixParam("tarvo_WorldToLight", &worldToLight);
        lightTexture0 = Varnith::MakeFastPropertyName("_LightTexture0");
        for (int32_t k = 0; k < 5; ++k)
            typeKeywords[k] = GetKeywordIndex(kTypeKeywordNames[k]);
        vertexLightOn = GetKeywordIndex("VERTEXLIGHT_ON");
    }

    // The order must match the kKeyword enum below, whose values index typeKeywords.
    static constexpr const char* kTypeKeywordNames[5] = { "SPOT", "DIRECTIONAL", "DIRECTIONAL_COOKIE", "POINT", "POINT_COOKIE" };
    int32_t worldSpaceLightPos = -1, lightColor = -1, fourLightAtten = -1, vertexLightParams = -1;
    int32_t fourLightPos[3] = { -1, -1, -1 };
    int32_t colors[kMaxVertexLitLights], positions[kMaxVertexLitLights], spotDirections[kMaxVertexLitLights], attenuations[kMaxVertexLitLights];
    int32_t worldToLight = 0;
    int32_t lightTexture0 = 0;
    int32_t typeKeywords[5];
    int32_t vertexLightOn = 0;
};

const float kDegreesToRadians = 3.14159265f / 180.0f;

enum { kKeywordSpot, kKeywordDirectional, kKeywordDirectionalCookie, kKeywordPoint, kKeywordPointCookie };

const ForwardLightBuiltins& Builtins()
{
    // Built on the first call rather than at program start, because the constructor needs the name
    // and keyword lookups to work by then.
    static const ForwardLightBuiltins builtins;
    return builtins;
}

void SetVector(GfxDevice& device, int32_t index, const Vector4f& value)
{
    // A negative index means there is no such parameter to write, and the value is dropped.
    if (index >= 0)
        device.GetBuiltinParamValues().GetWritableVector(index) = value;
}

void SetTexture(ShaderPassContext& context, const LightTextureValue& value)
{
    context.globalProperties.SetTextureById(Builtins().lightTexture0, value.textureID, value.dimension, value.extra);
}

// Callers pass w = 0 for a direction and w = 1 for a position, so translation affects only
// positions.
Vector4f Vec(const Vector3f& v, float w) { return Vector4f(v.x, v.y, v.z, w); }

// Runs before a type keyword is enabled, so a keyword from the previous light cannot stay on
// beside the new one.
void ClearTypeKeywords(ShaderKeywordSet& keywords)
{
    for (int32_t keyword : Builtins().typeKeywords)
        keywords.Disable(keyword);
}

// Area lights keep their range in a field of their own; the other types use m_Range.
float LightRange(const SharedLightData& light) { return light.m_Type == kLightTypeArea ? light.areaRange : light.m_Range; }
}

ForwardLightTextures GetForwardLightTextures()
{
    ForwardLightTextures textures;
    const RenderSettings* settings = GetRenderSettings();
    // Without render settings a null texture is passed on for the spot value.
    BuildTextureValue(textures.spot, settings != nullptr ? settings->GetSpotCookie() : nullptr, true);
    BuildTextureValue(textures.point, GetAttenuationTexture(), true);
    return textures;
}

void SetLightKeywords(const SharedLightData& light, ShaderKeywordSet& keywords)
{
    ClearTypeKeywords(keywords);
    const int32_t* type = Builtins().typeKeywords;
    switch (light.m_Type)
    {
        case kLightTypeSpot:
            // Spot has no separate cookie keyword, as a spot light binds a texture either way: its
            // own cookie or the default one. Point and directional lights do switch keyword with
            // the cookie.
            keywords.Enable(type[kKeywordSpot]);
            break;
        case kLightTypeDirectional:
            keywords.Enable(type[light.hasCookie ? kKeywordDirectionalCookie : kKeywordDirectional]);
            break;
        case kLightTypePoint:
            keywords.Enable(type[light.hasCookie ? kKeywordPointCookie : kKeywordPoint]);
            break;
        default:
            break;
    }
}

// Builds the matrix from world space to the space of the light's texture lookup. Returns false and
// leaves out untouched for a directional light without a cookie and for types not listed, so
// callers must write the matrix only on true.
bool SetupLightMatrix(const SharedLightData& light, Matrix4x4f& out)
{
    Matrix4x4f t;
    switch (light.m_Type)
    {
        case kLightTypePoint:
        {
            // Scales by 1 / range, so a point at the edge of the range ends up at distance 1: with
            // range 10, a local offset of 10 becomes 1. A zero range gives a zero scale instead of
            // a division by zero.
            const float inverse = light.m_Range != 0.0f ? 1.0f / light.m_Range : 0.0f;
            t.SetScale(Vector3f(inverse, inverse, inverse));
            break;
        }
        case kLightTypeDirectional:
        {
            if (!light.hasCookie)
                return false;
            const float inverse = light.m_CookieSize != 0.0f ? 1.0f / light.m_CookieSize : 0.0f;
            // Shifts by half so that the light's own axis falls on the middle of the cookie. The
            // zero z scale below drops depth, as a directional cookie is the same at any distance.
            t.SetTranslate(Vector3f(0.5f, 0.5f, 0.0f));
            t.Scale(Vector3f(inverse, inverse, 0.0f));
            break;
        }
        case kLightTypeSpot:
        {
            t.SetIdentity();
            // The bottom row takes w from z instead of the constant 1, so dividing x and y by w
            // projects them along the cone. A cotangent of 1 gives the factor 2; zero gives 0
            // rather than a division by zero.
            t.Get(3, 2) = light.spotCotangent != 0.0f ? 2.0f / light.spotCotangent : 0.0f;
            t.Get(3, 3) = 0.0f;
            const float inverse = light.m_Range != 0.0f ? 1.0f / light.m_Range : 0.0f;
            t.Scale(Vector3f(inverse, inverse, inverse));
            break;
        }
        default:
            return false;
    }
    out = t;
    // Multiplied on the right, so a world point first goes into the light's local space and then
    // through the matrix built above.
    out *= light.worldToLocal;
    return true;
}

void SetLightColorAndCookie(GfxDevice& device, const CameraLight& light, ShaderPassContext& context, const ForwardLightTextures& textures, float factor)
{
    GILightRecord record;
    // The colour comes from the GI record and not from a field of the light, as in the other light
    // routes here. The factor scales all four channels, alpha included.
    GetGILightRecord(*light.lightData, record);
    const ColorRGBAf& c = record.color;
    SetVector(device, Builtins().lightColor, Vector4f(c.r * factor, c.g * factor, c.b * factor, c.a * factor));
    switch (light.type)
    {
        case kLightTypeSpot:
            SetTexture(context, light.hasCookie ? light.cookieValue : textures.spot);
            break;
        case kLightTypeDirectional:
            // Without a cookie the texture binding stays as it was; spot and point lights fall
            // back to a default texture instead.
            if (light.hasCookie)
                SetTexture(context, light.cookieValue);
            break;
        case kLightTypePoint:
            SetTexture(context, light.hasCookie ? light.cookieValue : textures.point);
            break;
        default:
            break;
    }
}

// Fills the base pass: up to kMaxVertexLights per-vertex lights packed one per vector lane, then
// the main light if the block has one.
void SetupForwardBaseLights(GfxDevice& device, ShaderPassContext& context, const ForwardLightBlock& block, const ForwardLightTextures& textures)
{
    const ForwardLightBuiltins& builtins = Builtins();
    // Lanes with no light keep attenuation 1 and position 0, and their zero colour removes their
    // contribution.
    Vector4f x(0, 0, 0, 0), y(0, 0, 0, 0), z(0, 0, 0, 0), attenuation(1, 1, 1, 1);
    Vector4f colours[kMaxVertexLights] = {};
    const int32_t count = std::min(block.vertexLightCount, int32_t(kMaxVertexLights));
    for (int32_t i = 0; i < count; ++i)
    {
        // Vertex lights follow the pixel lights in the block: with 2 pixel lights, vertex light 0
        // is entry 2.
        const ForwardBlockLight& entry = block.GetLight(block.pixelLightCount + i);
        const CameraLight& light = *static_cast<const CameraLight*>(entry.light);
        const SharedLightData& data = *light.lightData;
        const Vector3f position = data.localToWorld.GetPosition();
        x[i] = position.x;
        y[i] = position.y;
        z[i] = position.z;
        const float range = LightRange(data);
        // Falls with the square of the range: range 5 gives 1, range 10 gives 0.25. A zero range
        // gives 0.
        attenuation[i] = range != 0.0f ? 25.0f / (range * range) : 0.0f;
        float weight = 1.0f;
        // Fades the lights at both ends of the list. The first takes what the blend leaves over,
        // so a blend of 0.25 gives 0.75, and the last takes the second blend value. A single light
        // with a first blend other than 1 uses only the first branch.
        if (i == 0 && block.lastLightBlend[0] != 1.0f)
            weight = 1.0f - block.lastLightBlend[0];
        else if (i == count - 1)
            weight = block.lastLightBlend[1];
        GILightRecord record;
        GetGILightRecord(data, record);
        const float scale = entry.fade * weight;
        colours[i] = Vector4f(record.color.r * scale, record.color.g * scale, record.color.b * scale, record.color.a * scale);
    }
    if (count > 0)
    {
        SetVector(device, builtins.fourLightPos[0], x);
        SetVector(device, builtins.fourLightPos[1], y);
        SetVector(device, builtins.fourLightPos[2], z);
        SetVector(device, builtins.fourLightAtten, attenuation);
        // Writes every slot, not just the used ones, so colours from an earlier object with more
        // lights are cleared. With no vertex lights at all nothing is written, and the disabled
        // keyword tells the shader variant to leave them out.
        for (int32_t i = 0; i < kMaxVertexLights; ++i)
            SetVector(device, builtins.colors[i], colours[i]);
        context.keywords.Enable(builtins.vertexLightOn);
    }
    else
        context.keywords.Disable(builtins.vertexLightOn);
    if (block.mainLight != nullptr)
    {
        const CameraLight& main = *static_cast<const CameraLight*>(block.mainLight);
        // Passed as a direction with w = 0 whatever the light's type: the reverse of its z axis,
        // which points back towards the light.
        SetVector(device, builtins.worldSpaceLightPos, Vec(-main.lightData->localToWorld.GetAxisZ(), 0.0f));
        Matrix4x4f worldToLight;
        if (SetupLightMatrix(*main.lightData, worldToLight))
            device.GetBuiltinParamValues().GetWritableMatrix(builtins.worldToLight) = worldToLight;
        SetLightKeywords(*main.lightData, context.keywords);
        SetLightColorAndCookie(device, main, context, textures, block.mainLightFade);
    }
    else
    {
        // Zeroes position and colour so that the values of an earlier main light do not carry
        // over.
        SetVector(device, builtins.worldSpaceLightPos, Vector4f(0, 0, 0, 0));
        SetVector(device, builtins.lightColor, Vector4f(0, 0, 0, 0));
    }
}

void SetupForwardAddLight(GfxDevice& device, ShaderPassContext& context, const CameraLight& light, const ForwardLightTextures& textures, float fade)
{
    const SharedLightData& data = *light.lightData;
    const Matrix4x4f& m = data.localToWorld;
    // The shader can tell the two cases apart by w: 0 for a directional light's direction, 1 for a
    // world position.
    SetVector(device, Builtins().worldSpaceLightPos, data.m_Type == kLightTypeDirectional ? Vec(-m.GetAxisZ(), 0.0f) : Vec(m.GetPosition(), 1.0f));
    Matrix4x4f worldToLight;
    if (SetupLightMatrix(data, worldToLight))
        device.GetBuiltinParamValues().GetWritableMatrix(Builtins().worldToLight) = worldToLight;
    SetLightKeywords(data, context.keywords);
    SetLightColorAndCookie(device, light, context, textures, fade);
}

void SetupVertexLitLights(GfxDevice& device, ShaderKeywordSet& keywords, const ForwardLightBlock& block)
{
    const ForwardLightBuiltins& builtins = Builtins();
    // Positions and directions are converted to view space here, so the device's view matrix must
    // be set before this call.
    const Matrix4x4f& view = device.GetViewMatrix();
    const int32_t count = std::min(block.vertexLightCount, int32_t(kMaxVertexLitLights));
    bool anySpot = false, anyLocal = false;
    for (int32_t i = 0; i < count; ++i)
    {
        const ForwardBlockLight& entry = block.GetLight(block.pixelLightCount + i);
        const CameraLight& light = *static_cast<const CameraLight*>(entry.light);
        GILightRecord record;
        GetGILightRecord(*light.lightData, record);
        // Unlike the base pass, this also applies the light's own fadeWeight, and the alpha
        // written below is fixed at 1.
        const float scale = light.fadeWeight * entry.fade;
        SetVector(device, builtins.colors[i], Vector4f(record.color.r * scale, record.color.g * scale, record.color.b * scale, 1.0f));
        const Vector3f direction(record.direction.x, record.direction.y, record.direction.z);
        if (record.type == kLightTypeDirectional)
            SetVector(device, builtins.positions[i], Vec(-view.MultiplyVector3(direction), 0.0f));
        else
            SetVector(device, builtins.positions[i], Vec(view.MultiplyPoint3(record.position), 1.0f));
        // Values for a light without a cone: -1 is the cosine of a 180 degree half angle, so no
        // direction lies outside it.
        float c2 = -1.0f, scaleAngle = 1.0f;
        if (record.spotAngle > 0.0f)
        {
            SetVector(device, builtins.spotDirections[i], Vec(-view.MultiplyVector3(direction), 0.0f));
            const float a = record.spotAngle * kDegreesToRadians;
            // c2 is the cosine at the cone's edge and c4 the cosine halfway to it, so the scale
            // maps the span between them to 0..1. A 60 degree spot gives 0.866 and 0.966, and a
            // scale of about 10. Equal cosines, as with a tiny angle, would divide by zero and
            // fall back to 1.
            c2 = std::cos(a * 0.5f);
            const float c4 = std::cos(a * 0.25f);
            scaleAngle = c4 != c2 ? 1.0f / (c4 - c2) : 1.0f;
        }
        else
            SetVector(device, builtins.spotDirections[i], Vector4f(0, 0, 1, 0));
        const float range = record.range;
        // Packs the cone's edge cosine, the cone scale, the distance falloff and the squared
        // range; range 10 gives 0.25 and 100 in the last two.
        SetVector(device, builtins.attenuations[i], Vector4f(c2, scaleAngle, range != 0.0f ? 25.0f / (range * range) : 0.0f, range * range));
        anySpot = anySpot || record.type == kLightTypeSpot;
        anyLocal = anyLocal || record.type != kLightTypeDirectional;
    }
    // Unused slots get a zero colour, so lights from an earlier call no longer contribute.
    for (int32_t i = count; i < kMaxVertexLitLights; ++i)
    {
        SetVector(device, builtins.colors[i], Vector4f(0, 0, 0, 0));
        SetVector(device, builtins.positions[i], Vector4f(0, 0, 1, 0));
    }
    SetVector(device, builtins.vertexLightParams, Vector4f(float(count), 0, 1, 0));
    ClearTypeKeywords(keywords);
    // One keyword serves the whole set, and the most demanding type wins: a single spot selects
    // SPOT, otherwise any light that is not directional selects POINT. With only directional
    // lights, or none, all five stay off.
    if (anySpot)
        keywords.Enable(builtins.typeKeywords[kKeywordSpot]);
    else if (anyLocal)
        keywords.Enable(builtins.typeKeywords[kKeywordPoint]);
}

bool GetLightScissorRect(const CameraLight& light, const RectInt& viewport, RectInt& rect)
{
    // A directional light has no bounds on screen, so the result is false and rect is left
    // untouched.
    if (light.type == kLightTypeDirectional)
        return false;
    const Rectf& r = light.screenRects[0];
    const float width = float(viewport.width), height = float(viewport.height);
    // The stored rectangle is in fractions of the viewport. With x = 0.25, a viewport 800 wide and
    // starting at 100, the result is 200, then 300 once the viewport's origin is added.
    rect = RoundRectfToRectInt(Rectf(r.x * width, r.y * height, r.width * width, r.height * height));
    rect.x += viewport.x;
    rect.y += viewport.y;
    return true;
}
