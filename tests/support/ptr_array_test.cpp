/*
 * Checks how the pointer arrays grow, keep their order and are walked by index, range and
 * iterator. Calling nextCapacity directly reaches the limits near INT32_MAX without allocating
 * arrays of that size.
 */
#include "support/dyn_string.h"
#include "support/ptr_array.h"

#include <gtest/gtest.h>

#include <climits>
#include <new>
#include <vector>

namespace {

TEST(PtrArray, GrowsByTheStepThenByItsOwnSizeUpToTheLargestIndex) {
    // A fixed step would make reading a long list quadratic.
    struct Case {
        int32_t capacity;
        int32_t step;
        int32_t grown;
    };
    // Growth adds the larger of step and capacity: 1 + 8 = 9, then 9 + 9 = 18. INT32_MAX / 2 + 1
    // is 1073741824, and twice that is one more than INT32_MAX.
    const Case cases[] = {
        {1, 8, 9},
        {9, 8, 18},
        {18, 8, 36},
        {INT32_MAX / 2 + 1, 8, INT32_MAX}, // capped: doubling would pass the largest count
        {INT32_MAX - 3, 8, INT32_MAX},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PtrArray<int>::nextCapacity(c.capacity, c.step), c.grown) << c.capacity;
    }
    // Full at the largest count: no index reaches another slot, so it fails as memory does.
    EXPECT_THROW(PtrArray<int>::nextCapacity(INT32_MAX, 8), std::bad_alloc);
}

TEST(PtrArray, KeepsItsElementsInOrderAcrossGrowth) {
    int v[20] = {};
    PtrArray<int> arr(1, 8);
    for (int& x : v) {
        arr.append(&x);
    }
    ASSERT_EQ(arr.count(), 20);
    std::vector<int*> seen(arr.begin(), arr.end());
    for (int i = 0; i < 20; ++i) {
        EXPECT_EQ(arr[i], &v[i]);
        EXPECT_EQ(seen[static_cast<size_t>(i)], &v[i]);
    }
    PtrArray<int> none(1, 8);
    EXPECT_EQ(none.begin(), none.end());
}

// A signed 16-bit count or index would overflow after 32767.
TEST(PtrArray, HoldsMoreThan32767Entries) {
    OwningPtrArray<DynString> arr(1, 8);
    for (int i = 0; i < 40000; ++i) {
        arr.append(new DynString("x"));
    }
    EXPECT_EQ(arr.count(), 40000);
}

TEST(PtrArrayIter, WrapsBothWays) {
    int v[3] = {0, 1, 2};
    PtrArray<int> arr(4, 4);
    for (int& x : v) {
        arr.append(&x);
    }
    PtrArrayIter<int> it(arr);
    // The iterator starts at the first element, so prev() wraps to the last; later, three next()
    // calls from element 0 make one full round.
    it.prev();
    EXPECT_EQ(*it.current(), 2);
    it.next();
    EXPECT_EQ(*it.current(), 0);
    it.next();
    it.next();
    it.next();
    EXPECT_EQ(*it.current(), 0);
    int visited = 0;
    // Unlike next(), advance() does not wrap, so valid() turns false after the third element and
    // ends the loop.
    for (PtrArrayIter<int> f(arr); f.valid(); f.advance()) {
        EXPECT_EQ(*f.current(), visited++);
    }
    EXPECT_EQ(visited, 3);
}

} // namespace
