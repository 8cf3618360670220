#pragma once
// The engine's own byte string. Short texts (up to 15 characters) live in an
// inline buffer and never touch the heap; longer ones live in a block under
// the string's memory label. A string may also borrow characters it does not
// own (assign_external) and takes its own copy on its first modification.
#include <cstddef>
#include <cstdint>
#include <type_traits>
#include "Runtime/Core/Strings/ByteDifference.h"
#include "Runtime/Core/Memory/MemoryLabels.h"

namespace core
{
// The three storage states and the reallocation rules shared by every
// operation that changes a string's length.
//   inline:   data null, up to kInlineCapacity characters in the inline buffer
//   owned:    data is a heap block of capacity + 1 characters
//   borrowed: data points at outside characters, capacity 0
template<class T>
class StringStorageDefault
{
public:
    typedef T value_type;
    typedef size_t size_type;
    static constexpr size_type kInlineBytes = 16;
    static constexpr size_type kInlineCapacity = kInlineBytes / sizeof(T) - 1;

    explicit StringStorageDefault(MemoryLabel label = kMemString);
    ~StringStorageDefault();

    const T* c_str() const { return m_Data != nullptr ? m_Data : m_Inline; }
    const T* data() const { return c_str(); }
    size_type size() const { return m_Size; }
    size_type length() const { return m_Size; }
    bool empty() const { return m_Size == 0; }
    MemoryLabel get_memory_label() const { return m_Label; }

    // 15 while inline, the block's capacity when owned, 0 when borrowed.
    size_type capacity() const { return m_Data == nullptr ? kInlineCapacity : m_Capacity; }
    bool is_borrowed() const { return m_Data != nullptr && m_Capacity == 0; }

    // Presents n outside characters without copying them; their owner keeps
    // them alive while this string refers to them.
    void assign_external(const T* s, size_type n);
    void reserve(size_type n);
    void clear();

protected:
    StringStorageDefault(const StringStorageDefault&) = delete;
    StringStorageDefault& operator=(const StringStorageDefault&) = delete;

    bool is_owned_block() const { return m_Data != nullptr && m_Capacity != 0; }
    // Inline 15, borrowed its size, owned its capacity.
    size_type effective_capacity() const
    {
        return m_Data == nullptr ? kInlineCapacity : (m_Capacity != 0 ? m_Capacity : m_Size);
    }
    T* mutable_chars() { return m_Data != nullptr ? m_Data : m_Inline; }
    bool points_into(const T* s) const { return s >= c_str() && s < c_str() + m_Size; }

    void reallocate(size_type c);
    void resize_storage(size_type n, bool geometric)
    {
        if (n <= effective_capacity() && !is_borrowed())
        {
            m_Size = n;
            mutable_chars()[n] = T();
        }
        else
        {
            resize_with_new_storage(n, geometric);
        }
    }
    void assign_storage(const T* s, size_type n);
    void make_owned();

private:
    void resize_with_new_storage(size_type n, bool geometric);
    T* allocate_block(size_type c);
    void free_block();
    void become_inline();

    T* m_Data;
    union
    {
        uint64_t m_Capacity;
        T m_Inline[kInlineBytes / sizeof(T)];
    };
    uint64_t m_Size;
    MemoryLabel m_Label;
};

template<class T, class Storage = StringStorageDefault<T> >
class basic_string : public Storage
{
public:
    typedef T value_type;
    typedef size_t size_type;
    typedef T* iterator;
    typedef const T* const_iterator;
    static constexpr size_type npos = static_cast<size_type>(-1);

    basic_string() : Storage(kMemString) {}
    explicit basic_string(MemoryLabel label) : Storage(label) {}
    basic_string(const T* s, MemoryLabel label = kMemString);
    basic_string(const T* s, size_type n, MemoryLabel label = kMemString);
    basic_string(const T* first, const T* last, MemoryLabel label);
    basic_string(const basic_string& other);
    basic_string(const basic_string& other, MemoryLabel label);

    // Assignment keeps this string's label.
    basic_string& operator=(const basic_string& other) { return assign(other); }
    basic_string& operator=(const T* s) { return assign(s); }

    basic_string& assign(const basic_string& other);
    basic_string& assign(const T* s, size_type n);
    basic_string& assign(const T* s);
    // As assign(first, last - first): a block that holds the range is
    // reused, else one block of exactly the range's length is taken.
    basic_string& assign(const T* first, const T* last);

    basic_string& append(const T* s, size_type n);
    basic_string& append(const T* s);
    basic_string& append(const basic_string& other) { return append(other.c_str(), other.size()); }
    basic_string& operator+=(const basic_string& other) { return append(other); }
    basic_string& operator+=(const T* s) { return append(s); }
    basic_string& operator+=(T c) { push_back(c); return *this; }
    void push_back(T c);

    // New characters are left unset unless a fill character is given. Only
    // the geometric form grows ahead (to twice the effective capacity).
    void resize(size_type n, bool geometric = false) { this->resize_storage(n, geometric); }
    void resize(size_type n, T fill);

    basic_string& erase(size_type pos = 0, size_type n = npos);
    basic_string substr(size_type pos = 0, size_type n = npos) const;

    // Mutable access first turns borrowed characters into an owned copy.
    iterator begin();
    iterator end() { return begin() + this->size(); }
    T* data() { return begin(); }
    T& operator[](size_type i) { return begin()[i]; }
    const_iterator begin() const { return this->c_str(); }
    const_iterator end() const { return this->c_str() + this->size(); }
    const T* data() const { return this->c_str(); }
    const T& operator[](size_type i) const { return this->c_str()[i]; }

    size_type find(const T* s, size_type pos, size_type n) const;
    size_type find(const T* s, size_type pos = 0) const;
    size_type find(const basic_string& s, size_type pos = 0) const { return find(s.c_str(), pos, s.size()); }
    size_type find(T c, size_type pos = 0) const { return find(&c, pos, 1); }
    size_type find_first_not_of(const T* set, size_type pos = 0) const;
    size_type find_last_not_of(const T* set, size_type pos = npos) const;

    // Difference of the first differing unsigned bytes, else of the sizes.
    int compare(const basic_string& other) const
    {
        const size_type n = this->size() < other.size() ? this->size() : other.size();
        const T* a = this->c_str();
        const T* b = other.c_str();
        const size_type i = FirstDifferingByte(a, b, n * sizeof(T)) / sizeof(T);
        if (i < n)
            return static_cast<int>(static_cast<std::make_unsigned_t<T>>(a[i])) - static_cast<int>(static_cast<std::make_unsigned_t<T>>(b[i]));
        return static_cast<int>(this->size() - other.size());
    }
    bool operator==(const basic_string& other) const;
    bool operator==(const T* s) const;
    bool operator<(const basic_string& other) const { return compare(other) < 0; }
};

typedef basic_string<char, StringStorageDefault<char> > string;

// A new string under label holding a then b, its length reserved once.
string concatenate(const char* a, size_t aLength, const char* b, size_t bLength, MemoryLabel label);

// The result takes the label of the string operand (the left one when both
// are strings) and reserves the total length once.
string operator+(const string& a, const string& b);
string operator+(const string& a, const char* b);
string operator+(const char* a, const string& b);

extern template class StringStorageDefault<char>;
extern template class basic_string<char, StringStorageDefault<char> >;
} // namespace core
