/*
 * Implements the string's storage and the text operations built on it. The storage is in one of
 * three states: inline (m_Data null), an owned block (m_Data set, m_Capacity not 0) or borrowed
 * outside characters (m_Data set, m_Capacity 0). Operations that write first bring the text into
 * inline or owned storage, then change it through mutable_chars and keep a NUL after the last
 * character. Reading and copying leave borrowed characters where they are, so these must outlive
 * each string that borrows them.
 */
#include "Runtime/Core/Strings/CoreString.h"
#include <cstring>
#include "Runtime/Core/Memory/Memory.h"

namespace core
{
namespace
{
const size_t kCoreStringAlignment = 16;

// Counts up to the first zero character, so s must not be null and anything behind an embedded
// zero is ignored.
template<class T>
size_t Length(const T* s)
{
    size_t n = 0;
    while (s[n] != T())
        ++n;
    return n;
}

template<class T>
void CopyChars(T* destination, const T* source, size_t n)
{
    // With n of 0 the source may be null, which memcpy does not allow. The two ranges must not
    // overlap; callers that shift text within one buffer use memmove.
    if (n != 0)
        memcpy(destination, source, n * sizeof(T));
}
} // namespace

// ---------------------------------------------------------------------------
// Storage

template<class T>
StringStorageDefault<T>::StringStorageDefault(MemoryLabel label)
    : m_Data(nullptr), m_Capacity(0), m_Size(0), m_Label(label)
{
    // The empty string needs its NUL from the start, since the inline characters are read
    // directly.
    m_Inline[0] = T();
}

template<class T>
StringStorageDefault<T>::~StringStorageDefault()
{
    free_block();
}

template<class T>
T* StringStorageDefault<T>::allocate_block(size_type c)
{
    // Capacities count characters without the NUL, hence c + 1.
    return static_cast<T*>(MallocWithLabel((c + 1) * sizeof(T), kCoreStringAlignment, m_Label, kAllocateOptionNone, __FILE__, __LINE__));
}

template<class T>
void StringStorageDefault<T>::free_block()
{
    if (is_owned_block())
        FreeWithLabel(m_Data, m_Label);
}

// Only resets the fields and frees nothing, so an owned block must be freed before the call, as
// clear does.
template<class T>
void StringStorageDefault<T>::become_inline()
{
    m_Data = nullptr;
    m_Capacity = 0;
    m_Size = 0;
    m_Inline[0] = T();
}

// Moves the text into storage for at least c characters, keeping the content. Inline and owned
// text never moves when c fits the inline capacity, and callers pass no c below an owned block's
// capacity, so a block is not shrunk here.
template<class T>
void StringStorageDefault<T>::reallocate(size_type c)
{
    if (m_Data == nullptr)
    {
        if (c <= kInlineCapacity)
            return;
        T* block = allocate_block(c);
        // The + 1 takes the NUL along.
        CopyChars(block, m_Inline, m_Size + 1);
        m_Data = block;
        m_Capacity = c;
    }
    else if (m_Capacity != 0)
    {
        if (c <= kInlineCapacity)
            return;
        m_Data = static_cast<T*>(ReallocWithLabel(m_Data, (c + 1) * sizeof(T), kCoreStringAlignment, m_Label, kAllocateOptionNone, __FILE__, __LINE__));
        m_Capacity = c;
    }
    else
    {
        // Borrowed: copy into storage of our own, the outside characters stay.
        const T* borrowed = m_Data;
        const size_type n = m_Size < c ? m_Size : c;
        T* target = m_Inline;
        if (c > kInlineCapacity)
            target = allocate_block(c);
        CopyChars(target, borrowed, n);
        // The borrowed characters need not end in a NUL, so only n of them are copied and the NUL
        // is written here.
        target[n] = T();
        if (target == m_Inline)
        {
            // m_Capacity is already 0 in the borrowed state, so clearing m_Data is enough to make
            // the string inline.
            m_Data = nullptr;
        }
        else
        {
            m_Data = target;
            m_Capacity = c;
        }
    }
}

template<class T>
void StringStorageDefault<T>::make_owned()
{
    // Asking for exactly m_Size keeps the whole text, inline if it fits there and otherwise in a
    // new block.
    if (is_borrowed())
        reallocate(m_Size);
}

template<class T>
void StringStorageDefault<T>::resize_with_new_storage(size_type n, bool geometric)
{
    const size_type effective = effective_capacity();
    // Geometric growth at least doubles: from a capacity of 40, a request for 41 gets 80 while one
    // for 100 gets 100. Without the flag the request is taken as it is.
    if (effective < n)
        reallocate(geometric && n < 2 * effective ? 2 * effective : n);
    else
        make_owned(); // so that the NUL never lands in borrowed characters
    // Set after the storage has moved, because reallocate copies by the old m_Size. Characters
    // between the old and the new size are left for the caller to fill.
    m_Size = n;
    mutable_chars()[n] = T();
}

template<class T>
void StringStorageDefault<T>::assign_storage(const T* s, size_type n)
{
    if (!is_borrowed() && points_into(s))
    {
        // Part of our own text: move it to the front in place. Only the
        // characters that exist from s on are taken.
        const size_type available = m_Size - static_cast<size_type>(s - c_str());
        const size_type count = n < available ? n : available;
        T* chars = mutable_chars();
        if (s != chars)
            memmove(chars, s, count * sizeof(T));
        chars[count] = T();
        m_Size = count;
        return;
    }
    // Borrowed characters (s may point into them) are never freed or written.
    if (is_borrowed() || effective_capacity() < n)
    {
        // The old text is about to be replaced, so it is dropped rather than carried over by a
        // reallocation. A block that is already large enough is kept and reused.
        free_block();
        m_Data = nullptr;
        m_Capacity = 0;
        if (n > kInlineCapacity)
        {
            m_Data = allocate_block(n);
            m_Capacity = n;
        }
    }
    T* chars = mutable_chars();
    CopyChars(chars, s, n);
    chars[n] = T();
    m_Size = n;
}

// Borrows s without copying. An owned block is freed first, so s must not lie in it. The
// const_cast only fits the field's type: m_Capacity of 0 marks the characters as not to be written
// or freed.
template<class T>
void StringStorageDefault<T>::assign_external(const T* s, size_type n)
{
    free_block();
    m_Data = const_cast<T*>(s);
    m_Capacity = 0;
    m_Size = n;
}

template<class T>
void StringStorageDefault<T>::reserve(size_type n)
{
    if (n >= effective_capacity())
        reallocate(n);
}

template<class T>
void StringStorageDefault<T>::clear()
{
    // Gives an owned block back, so the capacity is lost as well; borrowed characters are merely
    // let go.
    free_block();
    become_inline();
}

// ---------------------------------------------------------------------------
// String

template<class T, class Storage>
basic_string<T, Storage>::basic_string(const T* s, MemoryLabel label)
    : Storage(label)
{
    assign(s);
}

template<class T, class Storage>
basic_string<T, Storage>::basic_string(const T* s, size_type n, MemoryLabel label)
    : Storage(label)
{
    assign(s, n);
}

template<class T, class Storage>
basic_string<T, Storage>::basic_string(const T* first, const T* last, MemoryLabel label)
    : Storage(label)
{
    assign(first, last);
}

template<class T, class Storage>
basic_string<T, Storage>::basic_string(const basic_string& other)
    : Storage(other.get_memory_label())
{
    assign(other);
}

template<class T, class Storage>
basic_string<T, Storage>::basic_string(const basic_string& other, MemoryLabel label)
    : Storage(label)
{
    assign(other);
}

template<class T, class Storage>
basic_string<T, Storage>& basic_string<T, Storage>::assign(const basic_string& other)
{
    if (&other == this)
        return *this;
    // A copy of a borrowed string borrows the same characters and depends on their lifetime too;
    // other text is copied.
    if (other.is_borrowed())
        this->assign_external(other.c_str(), other.size());
    else
        this->assign_storage(other.c_str(), other.size());
    return *this;
}

template<class T, class Storage>
basic_string<T, Storage>& basic_string<T, Storage>::assign(const T* s, size_type n)
{
    this->assign_storage(s, n);
    return *this;
}

template<class T, class Storage>
basic_string<T, Storage>& basic_string<T, Storage>::assign(const T* s)
{
    return assign(s, Length(s));
}

template<class T, class Storage>
basic_string<T, Storage>& basic_string<T, Storage>::assign(const T* first, const T* last)
{
    return assign(first, static_cast<size_type>(last - first));
}

template<class T, class Storage>
basic_string<T, Storage>& basic_string<T, Storage>::append(const T* s, size_type n)
{
    if (n == 0)
        return *this;
    const size_type oldSize = this->size();
    const bool fromSelf = this->points_into(s);
    // Growing may move the characters and leave s dangling, so the offset is kept and s rebuilt
    // from it. For "abc" with s at 'b' and n = 2, offset 1 still finds "bc" after the move and the
    // result is "abcbc".
    const size_type offset = fromSelf ? static_cast<size_type>(s - this->c_str()) : 0;
    this->resize_storage(oldSize + n, true);
    T* chars = this->mutable_chars();
    if (fromSelf)
        s = chars + offset;
    CopyChars(chars + oldSize, s, n);
    return *this;
}

template<class T, class Storage>
basic_string<T, Storage>& basic_string<T, Storage>::append(const T* s)
{
    return append(s, Length(s));
}

// c comes by value, so it may be a character of this string even if the storage moves.
template<class T, class Storage>
void basic_string<T, Storage>::push_back(T c)
{
    const size_type oldSize = this->size();
    this->resize_storage(oldSize + 1, false);
    this->mutable_chars()[oldSize] = c;
}

template<class T, class Storage>
void basic_string<T, Storage>::resize(size_type n, T fill)
{
    const size_type oldSize = this->size();
    this->resize_storage(n, false);
    T* chars = this->mutable_chars();
    // Runs only when the string grows; a smaller n just cuts the text.
    for (size_type i = oldSize; i < n; ++i)
        chars[i] = fill;
}

template<class T, class Storage>
basic_string<T, Storage>& basic_string<T, Storage>::erase(size_type pos, size_type n)
{
    const size_type size = this->size();
    // A pos at or past the end gives 0, and count is capped at what follows pos, so an oversized n
    // erases to the end. Nothing to erase returns before borrowed text is copied.
    const size_type rest = pos < size ? size - pos : 0;
    const size_type count = n < rest ? n : rest;
    if (count == 0)
        return *this;
    this->make_owned();
    T* chars = this->mutable_chars();
    // For "abcdef", erase(1, 2) moves the 6 - 1 - 2 = 3 characters "def" to index 1 and the size
    // becomes 4. The NUL comes with the resize below.
    memmove(chars + pos, chars + pos + count, (size - pos - count) * sizeof(T));
    this->resize_storage(size - count, false);
    return *this;
}

template<class T, class Storage>
basic_string<T, Storage> basic_string<T, Storage>::substr(size_type pos, size_type n) const
{
    const size_type size = this->size();
    // A pos past the end gives an empty string. The result has its own copy of the characters,
    // even when this string is borrowed.
    if (pos > size)
        pos = size;
    const size_type rest = size - pos;
    return basic_string(this->c_str() + pos, n < rest ? n : rest, this->get_memory_label());
}

template<class T, class Storage>
typename basic_string<T, Storage>::iterator basic_string<T, Storage>::begin()
{
    // The iterator allows writing, so borrowed text is copied first; pointers taken from c_str
    // before that still show the outside characters.
    this->make_owned();
    return this->mutable_chars();
}

template<class T, class Storage>
typename basic_string<T, Storage>::size_type basic_string<T, Storage>::find(const T* s, size_type pos, size_type n) const
{
    if (n == 0)
        return pos;
    const size_type size = this->size();
    // pos is checked first so that size - pos cannot wrap. With size 5 and n = 2 the last start
    // tried is 3, which keeps memcmp inside the text.
    if (pos > size || n > size - pos)
        return npos;
    const T* chars = this->c_str();
    for (size_type i = pos; i <= size - n; ++i)
    {
        if (chars[i] == s[0] && memcmp(chars + i, s, n * sizeof(T)) == 0)
            return i;
    }
    return npos;
}

template<class T, class Storage>
typename basic_string<T, Storage>::size_type basic_string<T, Storage>::find(const T* s, size_type pos) const
{
    return find(s, pos, Length(s));
}

namespace
{
template<class T>
bool InSet(T c, const T* set, size_t setLength)
{
    for (size_t i = 0; i < setLength; ++i)
    {
        if (set[i] == c)
            return true;
    }
    return false;
}
} // namespace

template<class T, class Storage>
typename basic_string<T, Storage>::size_type basic_string<T, Storage>::find_first_not_of(const T* set, size_type pos) const
{
    const size_type size = this->size();
    if (pos >= size)
        return npos;
    // Measured once, so that InSet does not look for the set's end for each character.
    const size_type setLength = Length(set);
    const T* chars = this->c_str();
    for (size_type i = pos; i < size; ++i)
    {
        if (!InSet(chars[i], set, setLength))
            return i;
    }
    return npos;
}

template<class T, class Storage>
typename basic_string<T, Storage>::size_type basic_string<T, Storage>::find_last_not_of(const T* set, size_type pos) const
{
    const size_type size = this->size();
    if (size == 0)
        return npos;
    const size_type setLength = Length(set);
    const T* chars = this->c_str();
    // A pos past the end starts at the last character. The index is unsigned, so 0 is tested
    // inside the loop before it could wrap. For "ab  " and a set of one space it goes 3, 2, 1 and
    // returns 1.
    for (size_type i = pos < size - 1 ? pos : size - 1; ; --i)
    {
        if (!InSet(chars[i], set, setLength))
            return i;
        if (i == 0)
            return npos;
    }
}

template<class T, class Storage>
bool basic_string<T, Storage>::operator==(const basic_string& other) const
{
    // The size test comes first, so memcmp never reads past the shorter text.
    return this->size() == other.size() && memcmp(this->c_str(), other.c_str(), this->size() * sizeof(T)) == 0;
}

template<class T, class Storage>
bool basic_string<T, Storage>::operator==(const T* s) const
{
    // Length stops at the first zero, so a string with a zero character inside never equals a
    // plain C string.
    const size_type n = Length(s);
    return this->size() == n && memcmp(this->c_str(), s, n * sizeof(T)) == 0;
}

// ---------------------------------------------------------------------------
// Concatenation

string concatenate(const char* a, size_t aLength, const char* b, size_t bLength, MemoryLabel label)
{
    string result(label);
    // Reserving the sum lets both copies below go in without a second allocation; a sum within the
    // inline capacity needs none at all.
    result.reserve(aLength + bLength);
    result.assign(a, aLength);
    result.append(b, bLength);
    return result;
}

string operator+(const string& a, const string& b)
{
    // The result takes the left string's label, or that of the only string when the other side is
    // a C string.
    return concatenate(a.c_str(), a.size(), b.c_str(), b.size(), a.get_memory_label());
}

string operator+(const string& a, const char* b)
{
    return concatenate(a.c_str(), a.size(), b, strlen(b), a.get_memory_label());
}

string operator+(const char* a, const string& b)
{
    return concatenate(a, strlen(a), b.c_str(), b.size(), b.get_memory_label());
}

// The member bodies are visible only in this file, so other files can link just the types
// instantiated here; another character type needs its own pair of lines.
template class StringStorageDefault<char>;
template class basic_string<char, StringStorageDefault<char> >;
} // namespace core
