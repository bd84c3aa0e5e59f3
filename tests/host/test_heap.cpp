// When the host gives the heap's free memory back: once, at the end of the
// first quiet spell of updates after loading.
#include <gtest/gtest.h>

#include "host/heap.h"

namespace {

// Updates until any release armed by an earlier test has happened.
void Settle() {
    for (int i = 0; i < bb_heap_kQuietUpdates; ++i) bb_heap_AfterUpdate();
}

// Releases seen over `updates` updates.
int Releases(int updates) {
    int n = 0;
    for (int i = 0; i < updates; ++i) n += bb_heap_AfterUpdate() ? 1 : 0;
    return n;
}

}  // namespace

TEST(HeapRelease, ComesOnceAtTheEndOfTheFirstQuietSpellAfterALoad) {
    ASSERT_EQ(bb_heap_kQuietUpdates, 30);
    Settle();
    EXPECT_EQ(Releases(100), 0) << "nothing loaded, nothing to give back";

    // Loading: one file per update, with a step that loads nothing.
    for (int step = 0; step < 10; ++step) {
        if (step != 5) bb_heap_NoteLoad();
        EXPECT_FALSE(bb_heap_AfterUpdate()) << "step " << step;
    }
    // After the last load: 29 quiet updates keep the memory, the 30th
    // releases it, and the following ones have nothing more to do.
    EXPECT_EQ(Releases(28), 0);  // 29 with the last step's own update
    EXPECT_TRUE(bb_heap_AfterUpdate());
    EXPECT_EQ(Releases(100), 0);
}

TEST(HeapRelease, ALoadInsideTheQuietSpellStartsItAgain) {
    Settle();
    bb_heap_NoteLoad();
    EXPECT_EQ(Releases(20), 0);
    bb_heap_NoteLoad();
    EXPECT_EQ(Releases(29), 0);
    EXPECT_TRUE(bb_heap_AfterUpdate());
}
