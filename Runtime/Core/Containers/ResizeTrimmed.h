#pragma once
// resize_trimmed: resizes a standard vector so that its size and capacity are
// both exactly n, for vectors that keep their exact size for a long time
// (serialized arrays).
#include <cstddef>
#include <vector>

template<class T, class Allocator>
void resize_trimmed(std::vector<T, Allocator>& vector, size_t n)
{
    const size_t size = vector.size();
    if (n == size)
        return;
    if (n > size && n == vector.capacity())
    {
        vector.resize(n);
        return;
    }
    std::vector<T, Allocator> trimmed(vector.get_allocator());
    trimmed.reserve(n);
    trimmed.assign(vector.begin(), vector.begin() + (n < size ? n : size));
    trimmed.resize(n);
    vector.swap(trimmed);
}
