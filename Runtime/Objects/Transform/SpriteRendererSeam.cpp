/*
 * Holds one process-wide query pointer that starts null; setting it deletes nothing.
 */
#include "Runtime/Objects/Transform/SpriteRendererSeam.h"

static SpriteRendererQuery* s_SpriteRendererQuery = nullptr;

SpriteRendererQuery* GetSpriteRendererQuery()
{
    return s_SpriteRendererQuery;
}

void SetSpriteRendererQuery(SpriteRendererQuery* query)
{
    s_SpriteRendererQuery = query;
}
