// Out-of-range element access stops the program with a clear message in
// debug and sanitizer builds. (This file is always compiled with assertions
// on; the element types are private to it so that no other file shares
// these instantiations.)
#include <gtest/gtest.h>

#include "runtime/runtime.h"

namespace {

struct Cell {
    int value;
};

class c_Private : public Object {
public:
    c_Private() {}
};

TEST(ArrayBoundsDeathTest, IndexOutsideTheArrayIsCaught) {
    static_assert(ZORBEL_ARRAY_CHECKS, "this file is built with checks");
    Array<Cell> cells(4);
    cells[3].value = 1;  // the last element is fine
    EXPECT_EQ(1, cells[3].value);
    EXPECT_DEATH(cells[4].value = 2, "Array index out of range: index 4, length 4");
    EXPECT_DEATH(cells[-1].value = 2, "Array index out of range: index -1, length 4");
    Array<c_Private*> empty;
    EXPECT_DEATH((void)empty[0], "Array index out of range: index 0, length 0");
}

}  // namespace
