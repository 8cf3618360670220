#pragma once
// The collections' sort: a stable merge sort. Ties keep their order, and a
// comparison that is no strict weak order (NaN, an inconsistent comparer)
// yields some permutation, never a read or write outside the range: every
// loop is bounded by counts, not by the comparison's answers. Each merge
// writes into the scratch and copies back only when it completed, so a
// comparison that raises leaves the items a permutation of what they were.
#include <cstdint>

namespace MergeSort
{
    constexpr int32_t kInsertionRun = 16;

    // Sorts items[begin, end) by insertion; less(a, b) is "a sorts before b".
    template<class T, class Less>
    void InsertionSort(T* items, int32_t begin, int32_t end, Less& less)
    {
        for (int32_t i = begin + 1; i < end; ++i)
        {
            int32_t j = i;
            while (j > begin && less(items[i], items[j - 1]))
                --j;
            if (j == i)
                continue;
            T moving = items[i];
            for (int32_t k = i; k > j; --k)
                items[k] = items[k - 1];
            items[j] = moving;
        }
    }

    // Merges the sorted runs items[begin, middle) and items[middle, end)
    // through scratch[begin, end); the left run wins ties.
    template<class T, class Less>
    void Merge(T* items, T* scratch, int32_t begin, int32_t middle, int32_t end, Less& less)
    {
        int32_t left = begin, right = middle, out = begin;
        while (left < middle && right < end)
            scratch[out++] = less(items[right], items[left]) ? items[right++] : items[left++];
        while (left < middle)
            scratch[out++] = items[left++];
        while (right < end)
            scratch[out++] = items[right++];
        for (int32_t i = begin; i < end; ++i)
            items[i] = scratch[i];
    }

    // Sorts items[0, count) with scratch room for count items; compare(a, b)
    // returns negative, zero or positive.
    template<class T, class Compare>
    void Sort(T* items, T* scratch, int32_t count, Compare&& compare)
    {
        auto less = [&compare](const T& a, const T& b) { return compare(a, b) < 0; };
        for (int32_t begin = 0; begin < count; begin += kInsertionRun)
        {
            InsertionSort(items, begin, count - begin <= kInsertionRun ? count : begin + kInsertionRun, less);
            if (count - begin <= kInsertionRun)
                break;
        }
        // 64-bit steps: doubling a width near the largest count must not wrap.
        for (int64_t width = kInsertionRun; width < count; width *= 2)
            for (int64_t begin = 0; begin < count - width; begin += 2 * width)
            {
                const int64_t end = count - begin - width < width ? count : begin + 2 * width;
                Merge(items, scratch, static_cast<int32_t>(begin), static_cast<int32_t>(begin + width), static_cast<int32_t>(end), less);
            }
    }
}
