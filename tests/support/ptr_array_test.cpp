#include "support/dyn_string.h"
#include "support/ptr_array.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(PtrArray, GrowsByTheStepThenByItsOwnSize) {
    // Capacity after each append that finds the array full: a fixed step would make reading
    // a long list quadratic.
    int v[20] = {};
    PtrArray<int> arr(1, 8);
    std::vector<int32_t> capacities;
    for (int& x : v) {
        arr.append(&x);
        capacities.push_back(arr.capacity);
    }
    EXPECT_EQ(capacities[0], 1);
    EXPECT_EQ(capacities[1], 9);
    EXPECT_EQ(capacities[9], 18);
    EXPECT_EQ(capacities[18], 36);
    EXPECT_EQ(arr.last, 19);
    for (int i = 0; i < 20; ++i) {
        EXPECT_EQ(arr.at(i), &v[i]);
    }
}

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
    it.prev();
    EXPECT_EQ(*it.current(), 2);
    it.next();
    EXPECT_EQ(*it.current(), 0);
    it.next();
    it.next();
    it.next();
    EXPECT_EQ(*it.current(), 0);
    int visited = 0;
    for (PtrArrayIter<int> f(arr); f.valid(); f.advance()) {
        EXPECT_EQ(*f.current(), visited++);
    }
    EXPECT_EQ(visited, 3);
}

} // namespace
