#pragma once
// PtrArray: a growable array of object pointers; OwningPtrArray deletes its elements;
// PtrArrayIter is a wrapping cursor. A full array grows by its step or by its own size,
// whichever is more, so appending n elements copies O(n) slots in all.
//
// Invariants: 0 <= count() <= capacity; last == count() - 1 (-1 when empty). Capacity and
// indices are 32-bit, so lists of more than 32767 entries work. A cursor holds a slot
// address and becomes invalid when an append grows the array.

#include <cstddef>
#include <cstdint>
#include <cstring>

template <typename T> class PtrArray {
  public:
    // Allocates the slot array for `initial` slots; grows by at least `step` slots when full.
    PtrArray(int32_t initial, int32_t step)
        : items(new T*[static_cast<size_t>(initial > 0 ? initial : 1)]),
          capacity(initial > 0 ? initial : 1), growBy(step > 0 ? step : 1) {}
    PtrArray(const PtrArray&) = delete;
    PtrArray& operator=(const PtrArray&) = delete;
    // Releases the slot array only, never the elements.
    virtual ~PtrArray() { delete[] items; }

    // Stores p after the last element; a full array grows by max(step, capacity) slots
    // (capped at the largest 32-bit capacity).
    void append(T* p) {
        if (last + 1 == capacity) {
            const int64_t step = growBy > capacity ? growBy : capacity;
            const int64_t wanted = int64_t(capacity) + step;
            const int32_t grownTo = wanted > INT32_MAX ? INT32_MAX : static_cast<int32_t>(wanted);
            T** grown = new T*[static_cast<size_t>(grownTo)];
            std::memcpy(static_cast<void*>(grown), static_cast<void*>(items),
                        sizeof(T*) * static_cast<size_t>(last + 1));
            delete[] items;
            items = grown;
            capacity = grownTo;
        }
        items[++last] = p;
    }
    // Address of slot i; no bounds check (callers stay within 0 to last).
    T** slotAt(int32_t i) { return items + i; }
    T* at(int32_t i) const { return items[i]; }
    int32_t count() const { return last + 1; }
    bool empty() const { return last < 0; }

    uint8_t ownsItems = 1;
    T** items;
    int32_t capacity;
    int32_t last = -1;
    int32_t growBy;
};

template <typename T> class OwningPtrArray : public PtrArray<T> {
  public:
    using PtrArray<T>::PtrArray;
    // Deletes every non-null element in slot order when ownsItems is set.
    ~OwningPtrArray() override {
        if (this->ownsItems) {
            for (int32_t i = 0; i <= this->last; ++i) {
                delete this->items[i];
            }
        }
        this->last = -1;
    }
};

template <typename T> class PtrArrayIter {
  public:
    explicit PtrArrayIter(PtrArray<T>& a) : slot(a.items), array(&a) {}

    T* current() const { return *slot; }
    // True while the cursor stands on an element (forward traversal).
    bool valid() const { return index <= array->last; }
    void advance() {
        ++index;
        ++slot;
    }
    // Moves forward, wrapping from the last element to the first.
    void next() {
        if (index < array->last) {
            advance();
        } else {
            index = 0;
            slot = array->items;
        }
    }
    // Moves back, wrapping from the first element to the last.
    void prev() {
        if (index <= 0) {
            index = array->last;
            slot = array->items + (index < 0 ? 0 : index);
        } else {
            --index;
            --slot;
        }
    }

    T** slot;
    PtrArray<T>* array;
    int32_t index = 0;
};
