/*
 * Start builds a quad in the rect's local space, hands it to the CanvasRenderer and logs its world
 * corners. Update later shifts the rect once without touching the mesh. The quad's size is
 * therefore fixed at Start, while its place follows the transform.
 */
#include "Tests/PlayerTestBuild/CanvasQuadProbe.h"

#include <string>
#include "Platform/ScriptRuntime/Metadata/ScriptRegistration.h"
#include "Platform/ScriptRuntime/ScriptArray.h"
#include "Scripts/Engine/Mesh/Mesh.h"
#include "Scripts/Engine/RectTransform.h"
#include "Scripts/Engine/Rendering/Texture.h"
#include "Scripts/Engine/Time/Time.h"
#include "Scripts/Engine/UI/Canvas.h"
#include "Scripts/Engine/UI/CanvasRenderer.h"

namespace PlayerTests
{
namespace TE = TarvoEngine;

namespace
{
// Another texture that draws like the white one.
Ref<TE::Texture2D> OwnWhiteTexture()
{
    // A new object on each call, so two probes with ownTexture set do not share a texture.
    Ref<TE::Texture2D> texture = New<TE::Texture2D>(1, 1);
    texture->SetPixel(0, 0, TE::Color(1, 1, 1, 1));
    texture->Apply();
    return texture;
}
}

void CanvasQuadProbe::Start()
{
    // The cast gives null for a plain transform. Without a rect or a renderer, Start draws nothing
    // and logs nothing.
    Ref<TE::RectTransform> rect = As<TE::RectTransform>(get_transform());
    Ref<TE::CanvasRenderer> renderer = GetComponent<TE::CanvasRenderer>();
    if (rect == nullptr || renderer == nullptr)
        return;
    const TE::Rect area = rect->get_rect();
    // The edges are relative to the rect's own origin: with x at -50 and a width of 100, x0 is -50
    // and x1 is 50.
    const float x0 = area.get_x(), y0 = area.get_y(), x1 = area.get_x() + area.get_width(), y1 = area.get_y() + area.get_height();
    Ref<Array<TE::Vector3>> vertices = Array<TE::Vector3>::New(4);
    (*vertices)[0] = TE::Vector3(x0, y0, 0);
    (*vertices)[1] = TE::Vector3(x0, y1, 0);
    (*vertices)[2] = TE::Vector3(x1, y1, 0);
    (*vertices)[3] = TE::Vector3(x1, y0, 0);
    // Listed in the same corner order as the vertices: lower left, upper left, upper right, lower
    // right.
    Ref<Array<TE::Vector2>> uv = Array<TE::Vector2>::New(4);
    (*uv)[0] = TE::Vector2(0, 0);
    (*uv)[1] = TE::Vector2(0, 1);
    (*uv)[2] = TE::Vector2(1, 1);
    (*uv)[3] = TE::Vector2(1, 0);
    Ref<Array<int32_t>> triangles = Array<int32_t>::New(6);
    // Two triangles share the diagonal from corner 0 to corner 2, and both run clockwise with y
    // up, so they face the same way.
    const int32_t order[6] = { 0, 1, 2, 2, 3, 0 };
    for (int32_t i = 0; i < 6; ++i)
        (*triangles)[i] = order[i];
    Ref<TE::Mesh> mesh = New<TE::Mesh>();
    mesh->set_vertices(vertices);
    mesh->set_uv(uv);
    mesh->set_triangles(triangles);
    renderer->SetMesh(mesh);
    // One material slot is made first, as SetMaterial then fills slot 0.
    renderer->set_materialCount(1);
    renderer->SetMaterial(TE::Canvas::GetDefaultCanvasMaterial(), 0);
    renderer->SetColor(color);
    renderer->SetTexture(ownTexture ? OwnWhiteTexture() : TE::Texture2D::get_whiteTexture());

    Ref<Array<TE::Vector3>> corners = Array<TE::Vector3>::New(4);
    rect->GetCornersInWorldSpace(corners);
    LogLine("quad " + std::to_string(TE::Time::get_frameCount()) + " " + ScriptStringToUTF8(get_name()).c_str() + " " + Number((*corners)[0].x) + " " +
        Number((*corners)[0].y) + " " + Number((*corners)[2].x) + " " + Number((*corners)[2].y));
}

void CanvasQuadProbe::Update()
{
    // The test is for equality, so a probe that first updates after this frame never moves.
    if (TE::Time::get_frameCount() != moveAtFrame)
        return;
    Ref<TE::RectTransform> rect = As<TE::RectTransform>(get_transform());
    if (rect == nullptr)
        return;
    // The offset is added to the present position, and y stays as it was.
    rect->set_anchoredPosition(rect->get_anchoredPosition() + TE::Vector2(moveBy, 0));
    LogLine("quad moved " + std::to_string(moveAtFrame) + " " + ScriptStringToUTF8(get_name()).c_str());
}

void RegisterCanvasQuadProbe(ScriptRegistration& r)
{
    r.Class<CanvasQuadProbe>(kNamespace, "CanvasQuadProbe")
        .MessageMethods()
        .TARVO_FIELD(CanvasQuadProbe, color, kFieldPublic)
        .TARVO_FIELD(CanvasQuadProbe, ownTexture, kFieldPublic)
        .TARVO_FIELD(CanvasQuadProbe, moveAtFrame, kFieldPublic)
        .TARVO_FIELD(CanvasQuadProbe, moveBy, kFieldPublic);
}
}
