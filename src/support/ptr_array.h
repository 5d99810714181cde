#pragma once
// PtrArray: a growable array of object pointers; OwningPtrArray deletes its elements;
// PtrArrayIter is a wrapping cursor. A full array grows by its step or by its own size,
// whichever is more, so appending n elements copies O(n) slots in all.
//
// Invariants: 0 <= count() <= capacity; last == count() - 1 (-1 when empty). Capacity and
// indices are 32-bit, so lists of more than 32767 entries work. A cursor holds a slot
// address and becomes invalid when an append grows the array.

#include "support/out_of_memory.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

template <typename T> class PtrArray {
  public:
    // Allocates the slot array for `initial` slots; grows by at least `step` slots when full.
    PtrArray(int32_t initial, int32_t step)
        : items_(new T*[static_cast<size_t>(initial > 0 ? initial : 1)]),
          capacity_(initial > 0 ? initial : 1), growBy_(step > 0 ? step : 1) {}
    PtrArray(const PtrArray&) = delete;
    PtrArray& operator=(const PtrArray&) = delete;
    // Releases the slot array only, never the elements.
    virtual ~PtrArray() { delete[] items_; }

    // Stores p after the last element; a full array first grows to nextCapacity slots.
    void append(T* p) {
        if (last_ + 1 == capacity_) {
            const int32_t grownTo = nextCapacity(capacity_, growBy_);
            T** grown = new T*[static_cast<size_t>(grownTo)];
            std::memcpy(static_cast<void*>(grown), static_cast<void*>(items_),
                        sizeof(T*) * static_cast<size_t>(last_ + 1));
            delete[] items_;
            items_ = grown;
            capacity_ = grownTo;
        }
        items_[++last_] = p;
    }
    // The capacity a full array of `capacity` slots grows to: max(step, capacity) more, capped
    // at the largest 32-bit count; at that cap it fails as an allocation does
    // (failAsOutOfMemory), since no index could reach another slot.
    static int32_t nextCapacity(int32_t capacity, int32_t step) {
        if (capacity == INT32_MAX) {
            failAsOutOfMemory();
        }
        const int64_t wanted = int64_t(capacity) + (step > capacity ? step : capacity);
        return wanted > INT32_MAX ? INT32_MAX : static_cast<int32_t>(wanted);
    }
    // Address of slot i; no bounds check (callers stay within 0 to count() - 1).
    T** slotAt(int32_t i) { return items_ + i; }
    // Element i; no bounds check.
    T* operator[](int32_t i) const { return items_[i]; }
    int32_t count() const { return last_ + 1; }
    bool empty() const { return last_ < 0; }
    // The elements in slot order, for range-for; invalid once an append grows the array.
    T** begin() { return items_; }
    T** end() { return items_ + last_ + 1; }
    T* const* begin() const { return items_; }
    T* const* end() const { return items_ + last_ + 1; }

  protected:
    // Whether an owning array deletes its elements (always set as constructed).
    bool ownsItems() const { return ownsItems_ != 0; }
    // Empties the array without touching the elements.
    void forgetItems() { last_ = -1; }

  private:
    uint8_t ownsItems_ = 1;
    T** items_;
    int32_t capacity_;
    int32_t last_ = -1;
    int32_t growBy_;
};

template <typename T> class OwningPtrArray : public PtrArray<T> {
  public:
    using PtrArray<T>::PtrArray;
    // Deletes every non-null element in slot order when ownsItems is set.
    ~OwningPtrArray() override {
        if (this->ownsItems()) {
            for (T* item : *this) {
                delete item;
            }
        }
        this->forgetItems();
    }
};

template <typename T> class PtrArrayIter {
  public:
    explicit PtrArrayIter(PtrArray<T>& a) : slot(a.slotAt(0)), array(&a) {}

    T* current() const { return *slot; }
    // True while the cursor stands on an element (forward traversal).
    bool valid() const { return index < array->count(); }
    void advance() {
        ++index;
        ++slot;
    }
    // Moves forward, wrapping from the last element to the first.
    void next() {
        if (index < array->count() - 1) {
            advance();
        } else {
            index = 0;
            slot = array->slotAt(0);
        }
    }
    // Moves back, wrapping from the first element to the last.
    void prev() {
        if (index <= 0) {
            index = array->count() - 1;
            slot = array->slotAt(index < 0 ? 0 : index);
        } else {
            --index;
            --slot;
        }
    }

    T** slot;
    PtrArray<T>* array;
    int32_t index = 0;
};
