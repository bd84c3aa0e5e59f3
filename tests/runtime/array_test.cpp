// Arrays: shared empty bodies, element kinds and sizes, copies, ranges,
// string elements and marking.
#include <gtest/gtest.h>

#include "gc_test_util.h"
#include "runtime/runtime.h"

using namespace gctest;

namespace {

class ArrayTest : public CollectorTest {};

TEST_F(ArrayTest, ZeroLengthArraysShareOneStaticBodyPerType) {
    int alloced = gc_alloced_bytes;
    Array<int> a, b(0);
    Array<int> c(static_cast<const int*>(nullptr), 0);
    EXPECT_EQ(&Array<int>::nullRep, a.rep);
    EXPECT_EQ(a.rep, b.rep);
    EXPECT_EQ(a.rep, c.rep);
    EXPECT_EQ(0, a.Length());
    EXPECT_NE(static_cast<void*>(&Array<int>::nullRep), static_cast<void*>(&Array<float>::nullRep));
    EXPECT_EQ(alloced, gc_alloced_bytes);  // nothing allocated
}

TEST_F(ArrayTest, ElementWidthsAndInitialValues) {
    Array<bool> flags(512);
    Array<int> ints(512);
    Array<float> floats(3);
    Array<c_Node*> nodes(2);
    Array<String> texts(3);
    EXPECT_EQ(flags.Length(), ints.Length());
    EXPECT_EQ(512 * 1, flags.rep->gc_size() - (int)sizeof(Array<bool>::Rep));
    EXPECT_EQ(512 * 4, ints.rep->gc_size() - (int)sizeof(Array<int>::Rep));
    for (int i = 0; i < 512; ++i) {
        ASSERT_FALSE(flags[i]);
        ASSERT_EQ(0, ints[i]);
    }
    EXPECT_EQ(0.0f, floats[2]);
    EXPECT_EQ(nullptr, nodes[1]);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(&String::nullRep, texts[i].rep);
    EXPECT_EQ('u', list_of(ints.rep));  // a new body is white and listed
    EXPECT_TRUE(is_white(ints.rep));
}

TEST_F(ArrayTest, SmallBodiesUseTheSizeClasses) {
    // Up to 56 bytes including the header: 56 - sizeof(Rep) bools or
    // (56 - sizeof(Rep)) / 4 ints.
    const int room = 56 - (int)sizeof(Array<bool>::Rep);
    Array<bool> small_flags(room);
    Array<int> small_ints(room / 4);
    Array<int> large_ints(room / 4 + 1);
    EXPECT_EQ(56, small_flags.rep->gc_size());
    EXPECT_LE(small_ints.rep->gc_size(), 56);
    EXPECT_GT(large_ints.rep->gc_size(), 56);
}

TEST_F(ArrayTest, CopiesAndRanges) {
    const int src[] = {1, 2, 3, 4, 5};
    Array<int> a(src, 5);
    a[0] = 10;
    EXPECT_EQ(1, src[0]);
    Array<int> mid = a.Slice(1, 4);
    ASSERT_EQ(3, mid.Length());
    EXPECT_EQ(2, mid[0]);
    EXPECT_EQ(4, mid[2]);
    EXPECT_EQ(&Array<int>::nullRep, a.Slice(3, 3).rep);
    EXPECT_EQ(&Array<int>::nullRep, a.Slice(4, 2).rep);
    EXPECT_EQ(2, a.Slice(-2).Length());
    EXPECT_EQ(5, a.Slice(0, 100).Length());
    EXPECT_NE(a.rep, a.Slice(0).rep);  // a range is always a copy

    Array<int> same = a;  // handles share the body
    same[1] = 20;
    EXPECT_EQ(20, a[1]);
}

TEST_F(ArrayTest, StringElementsAreCopiedAndReleasedWithTheBody) {
    String s = String("he") + String("llo");
    ASSERT_EQ(1, s.rep->refs);
    {
        Array<String> texts(3);
        texts[1] = s;
        EXPECT_EQ(2, s.rep->refs);
        Array<String> copy(texts.Data(), 3);
        EXPECT_EQ(3, s.rep->refs);
        Array<String> parts = (s + String(",x")).Split(String(","));
        EXPECT_EQ(2, parts.Length());
    }
    // Handles going away release nothing: the bodies are the collector's.
    EXPECT_EQ(3, s.rep->refs);
    gc_force_sweep = true;
    gc_collect();
    EXPECT_EQ(1, s.rep->refs);
}

TEST_F(ArrayTest, ObjectArrayMarksWhiteElementsAtOnce) {
    Array<c_Node*> nodes(4);
    nodes[0] = new c_Node;
    nodes[3] = new c_Node;
    c_Node* already = new c_Node;
    nodes[1] = already;
    gc_mark_q(already);  // grey: left where it is
    int marked = gc_marked_objs;
    gc_mark_now(nodes);
    EXPECT_EQ('m', list_of(nodes[0]));
    EXPECT_EQ('m', list_of(nodes[3]));
    EXPECT_EQ('q', list_of(already));
    EXPECT_EQ(marked + 3, gc_marked_objs);
    // Marked in index order, at the tail of the marked list.
    EXPECT_EQ(nodes[3], gc_marked_list.prev);
    EXPECT_EQ(nodes[0], nodes[3]->prev);
}

TEST_F(ArrayTest, PlainArraysMarkNothing) {
    Array<int> ints(10);
    Array<String> texts(10);
    int marked = gc_marked_objs;
    gc_mark_now(ints);
    gc_mark_now(texts);
    EXPECT_EQ(marked + 2, gc_marked_objs);  // the two bodies only
}

}  // namespace
