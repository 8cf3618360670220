/*
 * Owns a polygon's paths as separately allocated arrays and keeps their number and contents in
 * step. Both SetPath, for the first path, and GenerateDefault create paths through SetPathCount,
 * and the destructor frees them by setting the count to 0. Allocation can fail, so callers inside
 * the class check the list again before they index it.
 */
#include "Runtime/Core/Geometry/Polygon2D.h"
#include <algorithm>
#include "Runtime/Core/Logging/LogAssert.h"

Polygon2D::Polygon2D(MemoryLabel label)
    : m_Paths(label)
{
}

Polygon2D::~Polygon2D()
{
    SetPathCount(0);
}

void Polygon2D::SetPathCount(size_t count)
{
    const MemoryLabel label = m_Paths.get_memory_label();
    while (m_Paths.size() > count)
    {
        DeleteWithLabel(m_Paths.back(), label);
        m_Paths.pop_back();
    }
    // Room for all the pointers is reserved before any path is made, so a failure here leaves no
    // path without an owner.
    if (!m_Paths.reserve(count))
        return;
    while (m_Paths.size() < count)
    {
        Path* path = NewWithLabel<Path>(label, label);
        if (path == nullptr)
            return;
        m_Paths.push_back(path);
    }
}

void Polygon2D::SetPath(int index, const Vector2f* points, size_t count)
{
    if (index == 0 && m_Paths.empty())
        SetPathCount(1);
    if (index < 0 || static_cast<size_t>(index) >= m_Paths.size())
    {
        ErrorString("Failed setting path. Index is out of bounds.");
        return;
    }
    Path& path = *m_Paths[index];
    // The old points go first, so if the reserve below fails the path is left empty rather than
    // with its former shape.
    path.clear_dealloc();
    if (!path.reserve(count))
        return;
    path.resize_uninitialized(count);
    std::copy(points, points + count, path.data());
}

void Polygon2D::GenerateDefault()
{
    SetPathCount(1);
    if (m_Paths.empty())
        return;
    // Path 0 may hold an earlier shape; the default is the square alone.
    Path& path = *m_Paths[0];
    path.clear();
    path.push_back(Vector2f(-1.0f, -1.0f));
    path.push_back(Vector2f(1.0f, -1.0f));
    path.push_back(Vector2f(1.0f, 1.0f));
    path.push_back(Vector2f(-1.0f, 1.0f));
}
