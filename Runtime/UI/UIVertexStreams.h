#pragma once
// The three internal calls that convert between a script list of UIVertex
// and the separate stream lists (positions, colours, two texture
// coordinates, normals, tangents, indices). Every list is checked before
// anything is written: a null list, a list of another element type or an
// index outside any stream raises ArgumentException naming it.
#include "Runtime/Mono/ScriptingObjects.h"

namespace UI
{
    // Writes element k of each stream from verts[k].
    void SplitUIVertexStreams(ScriptObject* verts, ScriptObject* positions, ScriptObject* colors, ScriptObject* uv0S, ScriptObject* uv1S,
        ScriptObject* normals, ScriptObject* tangents);
    // indices = 0, 1, ..., size of verts - 1.
    void SplitIndicesStream(ScriptObject* verts, ScriptObject* indices);
    // verts[k] = the streams' elements at indices[k]; uv2 and uv3 are zero.
    void CreateUIVertexStream(ScriptObject* verts, ScriptObject* positions, ScriptObject* colors, ScriptObject* uv0S, ScriptObject* uv1S,
        ScriptObject* normals, ScriptObject* tangents, ScriptObject* indices);
}
