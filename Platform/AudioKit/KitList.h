#pragma once
// A doubly linked list whose links live in the elements (one link member
// per list an element can be in): adding and removing never allocates, and
// elements keep the order they were added in.

namespace AudioKit
{
    template<class T>
    struct KitLink
    {
        T* next = nullptr;
        T* prev = nullptr;
        bool linked = false;
    };

    template<class T, KitLink<T> T::*Link>
    class KitList
    {
    public:
        bool IsEmpty() const { return m_First == nullptr; }
        int Count() const { return m_Count; }
        T* First() const { return m_First; }
        T* Last() const { return m_Last; }
        static T* Next(const T* item) { return (item->*Link).next; }
        static T* Prev(const T* item) { return (item->*Link).prev; }
        static bool IsLinked(const T* item) { return (item->*Link).linked; }

        // Null outside [0, Count()).
        T* At(int index) const
        {
            if (index < 0 || index >= m_Count)
                return nullptr;
            T* item = m_First;
            while (index-- > 0)
                item = Next(item);
            return item;
        }

        void PushBack(T* item) { InsertBefore(item, nullptr); }

        // Before `before`, or at the end when it is null.
        void InsertBefore(T* item, T* before)
        {
            KitLink<T>& link = item->*Link;
            link.next = before;
            link.prev = before == nullptr ? m_Last : (before->*Link).prev;
            link.linked = true;
            (link.prev == nullptr ? m_First : (link.prev->*Link).next) = item;
            (before == nullptr ? m_Last : (before->*Link).prev) = item;
            ++m_Count;
        }

        void Remove(T* item)
        {
            KitLink<T>& link = item->*Link;
            if (!link.linked)
                return;
            (link.prev == nullptr ? m_First : (link.prev->*Link).next) = link.next;
            (link.next == nullptr ? m_Last : (link.next->*Link).prev) = link.prev;
            link = KitLink<T>();
            --m_Count;
        }

    private:
        T* m_First = nullptr;
        T* m_Last = nullptr;
        int m_Count = 0;
    };
}
