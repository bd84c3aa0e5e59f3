// Collector behaviour: barrier, cycles, sweep threshold, forced sweeps, size
// classes, the marking limit and lazy destruction.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "gc_test_util.h"
#include "runtime/runtime.h"

using namespace gctest;

namespace {

// A 4 KiB object (large: its block comes from the heap).
class c_Blob : public Object {
public:
    // Ids are recorded in the order the destructors run; the lazy-destruction test reads them to
    // check oldest-first order.
    static std::vector<int> destroyed_ids;
    int id;
    // Fills the object to exactly 4096 bytes, as the static_assert below checks.
    char data[4096 - sizeof(Object) - sizeof(int)];
    explicit c_Blob(int i) : id(i) {}
    ~c_Blob() override { destroyed_ids.push_back(id); }
};
std::vector<int> c_Blob::destroyed_ids;
static_assert(sizeof(c_Blob) == 4096, "a blob is 4 KiB");

// An object of exactly 56 bytes: the largest cached size class.
class c_Small56 : public Object {
public:
    // Pads the object to 56 bytes, which is index 7 (56 >> 3) in gc_cache.
    char pad[56 - sizeof(Object)];
    c_Small56() {}
};
static_assert(sizeof(c_Small56) == 56, "56-byte object");

// Ids are consecutive from first_id. The returned vector is not a root, so to the collector every
// blob is garbage from the moment it is made.
std::vector<c_Blob*> make_blobs(int n, int first_id = 0) {
    std::vector<c_Blob*> out;
    for (int i = 0; i < n; ++i) out.push_back(new c_Blob(first_id + i));
    return out;
}

class GcTest : public CollectorTest {
protected:
    // The destroyed-id vector is static and would otherwise carry ids over from the previous test.
    void SetUp() override {
        CollectorTest::SetUp();
        c_Blob::destroyed_ids.clear();
    }
};

// New objects join the unmarked list at its tail in allocation order, and gc_alloced_bytes grows
// by exactly sizeof for each.
TEST_F(GcTest, NewObjectIsWhiteAtTheTailOfTheUnmarkedList) {
    int before = gc_alloced_bytes;
    c_Node* a = new c_Node;
    c_Node* b = new c_Node;
    EXPECT_TRUE(is_white(a));
    EXPECT_EQ(b, gc_unmarked_list.prev);
    EXPECT_EQ(a, b->prev);
    EXPECT_EQ((int)sizeof(c_Node), a->gc_size());
    EXPECT_EQ(before + 2 * (int)sizeof(c_Node), gc_alloced_bytes);
}

// gc_init2 queues the root ('q') and the first step marks it ('m'). Storing a white object into
// the black root through gc_assign greys it. The plain store leaves the control white, so the
// forced sweep destroys it together with the plain garbage.
TEST_F(GcTest, ObjectStoredIntoBlackObjectDuringCycleSurvivesSweep) {
    g_root = new c_Node;
    gc_init2();
    EXPECT_EQ('q', list_of(g_root));
    gc_collect();  // marks the root; too little growth to sweep
    ASSERT_EQ('m', list_of(g_root));

    c_Node* fresh = new c_Node;
    EXPECT_EQ('u', list_of(fresh));
    gc_assign(g_root->m_a, fresh);
    EXPECT_EQ('q', list_of(fresh));
    EXPECT_FALSE(is_white(fresh));

    // Control: the same store without the barrier loses the object.
    c_Node* lost = new c_Node;
    g_root->m_b = lost;
    new c_Node;  // plain garbage

    gc_force_sweep = true;
    gc_collect();
    EXPECT_EQ(2, c_Node::destroyed);  // the control and the garbage
    // The field still points at the destroyed control object, so it is cleared before anything can
    // follow it.
    g_root->m_b = nullptr;
    EXPECT_EQ('u', list_of(fresh));
    EXPECT_TRUE(is_white(fresh));
    EXPECT_EQ('q', list_of(g_root));  // the next cycle's roots are queued
    EXPECT_EQ(fresh, g_root->m_a);
}

// Objects marked or greyed during an open cycle survive its sweep even when they are unreachable
// by then, and are reclaimed only by the next sweep. Swept blocks go to the free list ('f') with
// their bytes counted, but no destructor runs until gc_flush_free.
TEST_F(GcTest, UnreachableGreyAndBlackObjectsSurviveOneCycleThenAreReclaimed) {
    g_root = new c_Node;
    c_Node* black = new c_Node;
    gc_assign(g_root->m_a, black);
    gc_init2();
    gc_collect();
    ASSERT_EQ('m', list_of(black));

    c_Node* grey = new c_Node;
    gc_assign(g_root->m_b, grey);
    ASSERT_EQ('q', list_of(grey));

    // Both become unreachable while the cycle is open.
    gc_assign(g_root->m_a, (c_Node*)nullptr);
    gc_assign(g_root->m_b, nullptr);

    // 1100 * 4096 = 4505600 bytes, past 4 MiB (4194304), so the next step sweeps.
    std::vector<c_Blob*> garbage = make_blobs(1100);  // more than 4 MiB
    gc_collect();
    EXPECT_EQ(1100 * 4096, gc_free_bytes);
    EXPECT_EQ('f', list_of(garbage[0]));
    EXPECT_EQ('u', list_of(black));
    EXPECT_EQ('u', list_of(grey));
    EXPECT_EQ(0, c_Node::destroyed);

    make_blobs(1100, 5000);
    gc_collect();
    EXPECT_EQ('f', list_of(black));
    EXPECT_EQ('f', list_of(grey));
    EXPECT_EQ('q', list_of(g_root));  // queued again for the next cycle
    gc_flush_free(gc_free_bytes);
    EXPECT_EQ(2, c_Node::destroyed);
}

// 1000 blobs are 4096000 bytes, under 4194304, so twenty steps finish marking the root but never
// sweep. 30 more blobs (122880 bytes) pass the threshold. One step then moves every dead object to
// the free list, and gc_alloced_bytes drops to the live root only.
TEST_F(GcTest, UnderFourMiBTheCycleStaysOpenAndNothingIsReclaimed) {
    g_root = new c_Node;
    gc_init2();
    std::vector<c_Blob*> garbage = make_blobs(1000);  // 4096000 bytes
    for (int i = 0; i < 100; ++i) new c_Node;
    for (int step = 0; step < 20; ++step) gc_collect();

    EXPECT_EQ(0, gc_free_bytes);
    EXPECT_EQ(0, list_length(gc_free_list));
    EXPECT_EQ(0, c_Node::destroyed);
    EXPECT_EQ('u', list_of(garbage[999]));
    EXPECT_EQ('m', list_of(g_root));

    int dead_bytes = gc_alloced_bytes - g_root->gc_size();
    make_blobs(30, 1000);  // now past 4 MiB
    gc_collect();
    EXPECT_EQ(dead_bytes + 30 * 4096, gc_free_bytes);
    EXPECT_EQ(1000 + 100 + 30, list_length(gc_free_list));
    EXPECT_EQ(g_root->gc_size(), gc_alloced_bytes);
}

// A chain of 301 reachable nodes stands beside 700 dead nodes, 50 blobs and 80 dead arrays. A
// forced sweep destroys all the dead objects at once instead of listing them as free, and it
// clears gc_force_sweep. The 300 chain nodes return to the unmarked list, while the root is
// queued.
TEST_F(GcTest, ForcedSweepDestroysEveryDeadObjectAtOnce) {
    g_root = new c_Node;
    c_Node* tail = g_root;
    for (int i = 0; i < 300; ++i) {
        gc_assign(tail->m_a, new c_Node);
        tail = tail->m_a;
    }
    for (int i = 0; i < 700; ++i) new c_Node;
    make_blobs(50);
    for (int i = 0; i < 40; ++i) {
        Array<int> dead_ints(100);
        Array<String> dead_strings(3);
    }
    gc_init2();

    gc_force_sweep = true;
    gc_collect();
    EXPECT_FALSE(gc_force_sweep);
    EXPECT_EQ(700, c_Node::destroyed);
    EXPECT_EQ(50u, c_Blob::destroyed_ids.size());
    EXPECT_EQ(0, gc_free_bytes);
    EXPECT_EQ(0, list_length(gc_free_list));
    // 301 is the root plus the 300 nodes of the chain.
    EXPECT_EQ(301 * (int)sizeof(c_Node), gc_alloced_bytes);
    EXPECT_EQ(300, list_length(gc_unmarked_list));
    EXPECT_EQ('q', list_of(g_root));
}

// Plain stores are enough here because the cycle has not started and every object is white. The
// first step stops after 2500 marked objects; the forced sweep then finishes marking the rest of
// the chain, so only the single garbage node dies.
TEST_F(GcTest, ForcedSweepIgnoresTheStepLimit) {
    g_root = new c_Node;
    c_Node* tail = g_root;
    for (int i = 0; i < 6000; ++i) {
        tail->m_a = new c_Node;  // white into white before the first cycle
        tail = tail->m_a;
    }
    gc_init2();
    gc_collect();  // incremental: stops at the limit
    EXPECT_EQ(2500, gc_marked_objs);
    new c_Node;  // garbage
    gc_force_sweep = true;
    gc_collect();
    EXPECT_EQ(1, c_Node::destroyed);
    EXPECT_EQ(6000, list_length(gc_unmarked_list));
    EXPECT_EQ('q', list_of(g_root));
}

// The shared empty body has tag 3 and is never linked. Handing it to gc_assign, gc_mark_q or
// gc_mark_now counts no mark and queues nothing, for object, int and String arrays alike.
TEST_F(GcTest, SharedEmptyArrayBodiesAreNeverQueuedMarkedOrFreed) {
    Array<c_Node*>::Rep* empty = &Array<c_Node*>::nullRep;
    EXPECT_EQ(empty, Array<c_Node*>().rep);
    EXPECT_EQ(empty, Array<c_Node*>(0).rep);
    EXPECT_EQ(3, empty->tag);

    g_root = new c_Node;
    gc_init2();
    gc_collect();
    for (int round = 0; round < 3; ++round) {  // both values of gc_markbit
        int marked = gc_marked_objs;
        gc_assign(g_root->m_items, Array<c_Node*>());
        gc_mark_q(Array<c_Node*>(0));
        gc_mark_now(Array<c_Node*>());
        gc_mark_q(Array<int>());
        gc_mark_now(Array<String>());
        EXPECT_EQ(marked, gc_marked_objs);
        EXPECT_EQ(0, list_length(gc_queued_list));
        EXPECT_EQ(nullptr, empty->next);
        EXPECT_EQ(nullptr, empty->prev);
        EXPECT_EQ(3, empty->tag);
        EXPECT_EQ(3, Array<int>::nullRep.tag);
        EXPECT_EQ(3, Array<String>::nullRep.tag);
        EXPECT_EQ(0, list_of(empty));
        gc_force_sweep = true;
        gc_collect();
        gc_collect();
    }
    EXPECT_EQ(0, empty->length);
}

TEST_F(GcTest, SizesRoundUpToMultiplesOfEight) {
    // Sizes round up to a multiple of 8 and never below the header itself
    // (a 20-byte request takes 24 bytes where the header fits in 16).
    const int header = (int)sizeof(gc_object);
    // The first case's expectation depends on sizeof(gc_object), so it holds whatever the header
    // size is.
    struct Case {
        int request, expected;
    } cases[] = {{20, header > 24 ? header : 24}, {41, 48}, {56, 56}, {57, 64}, {60, 64}};
    for (const Case& c : cases) {
        int before = gc_alloced_bytes;
        gc_object* p = gc_object_alloc(c.request);
        // Constructs a header in the raw block, so the block can be listed and later destroyed
        // like any object.
        new (static_cast<void*>(p)) gc_object;  // keeps the header; destroyable
        EXPECT_EQ(c.expected, p->gc_size()) << "request " << c.request;
        // The low two tag bits of a fresh block equal gc_markbit.
        EXPECT_EQ(gc_markbit, p->tag & 3);
        EXPECT_EQ(p, gc_unmarked_list.prev);
        EXPECT_EQ(before + c.expected, gc_alloced_bytes);
    }
}

// The forced sweep pushes the dead 56-byte block onto the head of gc_cache[7], and the next
// 56-byte allocation pops that same block. The old head below is then the head again, so the class
// behaves last in, first out.
TEST_F(GcTest, DeadFiftySixByteBlockIsReusedFromItsSizeClass) {
    c_Small56* a = new c_Small56;
    gc_object* below = gc_cache[7];
    gc_force_sweep = true;
    gc_collect();
    ASSERT_EQ(static_cast<gc_object*>(a), gc_cache[7]);
    c_Small56* b = new c_Small56;
    EXPECT_EQ(static_cast<void*>(a), static_cast<void*>(b));
    EXPECT_EQ(below, gc_cache[7]);
    EXPECT_EQ('u', list_of(b));
}

// Builds a child first, may be stored into the root (which greys it), then
// throws when asked to.
class c_Throwing : public Object {
public:
    c_Node* m_child = nullptr;
    char pad[8];
    // The block address is written out first because the new-expression never returns a pointer
    // when the constructor throws. The barrier store greys the half-built object before the throw.
    c_Throwing(bool greyed, bool throws, void** storage) {
        *storage = static_cast<void*>(static_cast<gc_object*>(this));
        m_child = new c_Node;
        if (greyed) gc_assign(g_root->m_after, reinterpret_cast<c_Node*>(static_cast<Object*>(this)));
        if (throws) throw 7;
    }
};

TEST_F(GcTest, ConstructorThatThrowsGivesItsStorageBackAndLeavesTheListsWhole) {
    // Rounds up to a multiple of 8; shifting right by 3 then gives the gc_cache index of the size
    // class.
    const size_t size = (sizeof(c_Throwing) + 7) & ~size_t(7);
    ASSERT_LE(size, size_t(GC_CACHE_MAX));
    for (bool greyed : {false, true}) {
        SCOPED_TRACE(greyed ? "greyed by a barrier before the throw" : "still white");
        // Each pass starts from a fresh collector, because the previous pass leaves objects and
        // cache entries behind.
        reset_collector();
        gc_set_root_marker(mark_roots);
        c_Node::destroyed = 0;
        g_root = new c_Node;
        const int alloced = gc_alloced_bytes;
        const int unmarked = list_length(gc_unmarked_list);
        const int queued = list_length(gc_queued_list);
        void* storage = nullptr;
        bool caught = false;
        try {
            new c_Throwing(greyed, true, &storage);
        } catch (int) {
            caught = true;
        }
        ASSERT_TRUE(caught);
        ASSERT_NE(storage, nullptr);
        // m_after would point at storage that has been given back, so it is cleared.
        g_root->m_after = nullptr;
        gc_object* block = static_cast<gc_object*>(storage);
        EXPECT_EQ(0, list_of(block)) << "the storage is on no list";
        EXPECT_EQ(block, gc_cache[size >> 3]) << "and is the next block of its size";
        // Only the child it built stays, white, at the tail.
        EXPECT_EQ(alloced + (int)sizeof(c_Node), gc_alloced_bytes);
        EXPECT_EQ(unmarked + 1, list_length(gc_unmarked_list));
        EXPECT_EQ(queued, list_length(gc_queued_list));
        EXPECT_EQ(0, gc_free_bytes);
        int backwards = 0;
        // Counting along the prev links checks that the backward chain matches the forward count,
        // so the thrown-away block was unlinked in both directions.
        for (gc_object* o = gc_unmarked_list.prev; o != &gc_unmarked_list; o = o->prev) ++backwards;
        EXPECT_EQ(unmarked + 1, backwards);
        // The next object of that size gets the block, listed once.
        void* again = nullptr;
        c_Throwing* next = new c_Throwing(false, false, &again);
        EXPECT_EQ(storage, again);
        EXPECT_EQ('u', list_of(next));
        // Three more than before: the first child, the new object and its own child.
        EXPECT_EQ(unmarked + 3, list_length(gc_unmarked_list));
        // Everything dies cleanly: two children, the second object, the root.
        g_root = nullptr;
        // With the root gone everything is unreachable. Two forced cycles are needed because
        // objects queued as roots for a cycle survive that cycle's sweep. c_Node::destroyed counts
        // the root and the two children; the c_Throwing object is not a c_Node.
        for (int i = 0; i < 2; ++i) {
            gc_force_sweep = true;
            gc_collect();
        }
        EXPECT_EQ(0, gc_alloced_bytes);
        EXPECT_EQ(0, gc_free_bytes);
        EXPECT_EQ(3, c_Node::destroyed);
    }
}

// A 60-byte request rounds up to 64, past the largest cached class, so at the sweep the block goes
// back to the heap. No cache head changes, and no free bytes are left.
TEST_F(GcTest, SixtyByteRequestGoesToTheHeapAndBack) {
    gc_object* big = gc_object_alloc(60);
    new (static_cast<void*>(big)) gc_object;
    EXPECT_EQ(64, big->gc_size());
    gc_object* cache_before[8];
    for (int i = 0; i < 8; ++i) cache_before[i] = gc_cache[i];
    gc_force_sweep = true;
    gc_collect();
    EXPECT_EQ(0, gc_free_bytes);
    EXPECT_EQ(0, gc_alloced_bytes);
    for (int i = 0; i < 8; ++i) EXPECT_EQ(cache_before[i], gc_cache[i]) << "size class " << i;
}

// Marking holder marks its array body and all 3000 elements in one go. Those 3001 marks count
// toward the 2500 step limit, so the step stops with holder's m_after only queued. The next step
// marks it.
TEST_F(GcTest, StepLimitCountsArrayElementsMarkedAtOnce) {
    g_root = new c_Node;
    c_Node* holder = new c_Node;
    c_Node* other = new c_Node;
    c_Node* after = new c_Node;
    gc_assign(g_root->m_a, holder);
    gc_assign(g_root->m_b, other);
    gc_assign(holder->m_items, Array<c_Node*>(3000));
    for (int i = 0; i < 3000; ++i) gc_assign(holder->m_items[i], new c_Node);
    gc_assign(holder->m_after, after);
    gc_init2();
    gc_force_sweep = true;
    gc_collect();  // finish this cycle: everything white again, root queued
    ASSERT_EQ(0, gc_marked_objs);
    ASSERT_EQ('q', list_of(g_root));
    ASSERT_TRUE(is_white(holder->m_items[0]));

    gc_collect();
    // root, holder, other, the array body and its 3000 elements.
    EXPECT_EQ(4 + 3000, gc_marked_objs);
    EXPECT_EQ('q', list_of(after));
    EXPECT_EQ('m', list_of(holder->m_items[0]));
    EXPECT_EQ('m', list_of(holder->m_items[2999]));
    EXPECT_EQ('m', list_of(holder->m_items.rep));

    gc_collect();
    EXPECT_EQ('m', list_of(after));
    EXPECT_EQ(4 + 3000 + 1, gc_marked_objs);
}

// Once the cycle is running, storing an array into a field marks the array body and its white
// elements at once rather than queueing them: 2 more marks.
TEST_F(GcTest, ArrayStoredIntoFieldIsMarkedAtOnce) {
    g_root = new c_Node;
    gc_init2();
    gc_collect();
    int marked = gc_marked_objs;
    Array<c_Node*> items(2);
    items[0] = new c_Node;  // white element in a white body
    gc_assign(g_root->m_items, items);
    EXPECT_EQ('m', list_of(items.rep));
    EXPECT_EQ('m', list_of(items[0]));
    EXPECT_EQ(marked + 2, gc_marked_objs);
}

// gc_interface is a virtual base, so an interface pointer's address differs from its object's
// address.
class c_IThing : public virtual gc_interface {
public:
    virtual int p_Value() = 0;
};

class c_Thing : public c_Node, public virtual c_IThing {
public:
    c_Thing() {}
    int p_Value() override { return 7; }
};

// Elements reached through interface pointers are marked as their objects; the null element at
// index 1 adds nothing, hence 2 marks.
TEST_F(GcTest, InterfaceReferencesAreMarkedThroughTheirObject) {
    c_Thing* t1 = new c_Thing;
    c_Thing* t2 = new c_Thing;
    c_Thing* t3 = new c_Thing;
    Array<c_IThing*> things(3);
    things[0] = t1;
    things[2] = t2;
    int marked = gc_marked_objs;
    gc_mark_elements(things.Length(), things.Data());
    EXPECT_EQ('m', list_of(t1));
    EXPECT_EQ('m', list_of(t2));
    EXPECT_EQ(marked + 2, gc_marked_objs);

    c_IThing* iface = t3;
    EXPECT_NE(static_cast<void*>(iface), static_cast<void*>(t3));
    gc_mark_q(iface);
    EXPECT_EQ('q', list_of(t3));

    // An interface array body marks its elements when it is marked.
    c_Thing* t4 = new c_Thing;
    Array<c_IThing*> more(1);
    more[0] = t4;
    gc_mark_now(more);
    EXPECT_EQ('m', list_of(t4));
    EXPECT_EQ(7, more[0]->p_Value());
}

// The sweep only lists dead blocks. Each later allocation destroys dead objects from the oldest
// until their bytes cover its own size, so a 64-byte node still costs a whole blob.
// gc_flush_free(3 * 4096) then destroys blobs 2, 3 and 4.
TEST_F(GcTest, DestructionIsLazyOldestFirstAndPaidByAllocatedBytes) {
    g_root = new c_Node;
    gc_init2();
    make_blobs(1100);
    gc_collect();
    ASSERT_EQ(1100 * 4096, gc_free_bytes);
    EXPECT_TRUE(c_Blob::destroyed_ids.empty());  // the sweep runs no destructor

    new c_Blob(-1);
    ASSERT_EQ(1u, c_Blob::destroyed_ids.size());
    EXPECT_EQ(0, c_Blob::destroyed_ids[0]);
    EXPECT_EQ(1099 * 4096, gc_free_bytes);

    new c_Node;  // 64 bytes still cost one whole dead blob
    EXPECT_EQ(2u, c_Blob::destroyed_ids.size());
    EXPECT_EQ(1, c_Blob::destroyed_ids[1]);

    gc_flush_free(3 * 4096);
    EXPECT_EQ(5u, c_Blob::destroyed_ids.size());
    EXPECT_EQ(4, c_Blob::destroyed_ids[4]);
    EXPECT_EQ(1095 * 4096, gc_free_bytes);
}

// When gc_free_bytes is positive but the free list is empty, both an allocation and gc_flush_free
// print this line with the free-list address and the debt, then reset the debt to 0.
TEST_F(GcTest, ByteDebtWithoutDeadObjectsIsReportedAndForgotten) {
    char expected[96];
    std::snprintf(expected, sizeof expected, "ERROR:p=%p gc_free_bytes=%i\n",
                  static_cast<void*>(&gc_free_list), 96);

    gc_free_bytes = 96;
    testing::internal::CaptureStdout();
    c_Node* n = new c_Node;
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(expected, out);
    EXPECT_EQ(0, gc_free_bytes);
    EXPECT_EQ('u', list_of(n));

    gc_free_bytes = 96;
    testing::internal::CaptureStdout();
    gc_flush_free(10);
    out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(expected, out);
    EXPECT_EQ(0, gc_free_bytes);
}

// Records which marker ran and in what order.
std::vector<int> marker_calls;
void marker_one() { marker_calls.push_back(1); }
void marker_two() { marker_calls.push_back(2); }

// Adding a marker that is already registered, or nullptr, changes nothing, while
// gc_set_root_marker replaces the whole list. gc_init2 and the sweep both run the registered
// markers.
TEST_F(GcTest, RootMarkersRunInRegistrationOrder) {
    gc_set_root_marker(marker_one);
    gc_add_root_marker(marker_two);
    gc_add_root_marker(marker_one);  // already there
    gc_add_root_marker(nullptr);
    marker_calls.clear();
    gc_mark();
    EXPECT_EQ((std::vector<int>{1, 2}), marker_calls);

    gc_set_root_marker(marker_two);
    marker_calls.clear();
    gc_init2();
    EXPECT_EQ((std::vector<int>{2}), marker_calls);

    // The sweep queues the next cycle's roots through the same markers.
    marker_calls.clear();
    gc_force_sweep = true;
    gc_collect();
    EXPECT_EQ((std::vector<int>{2}), marker_calls);
}

// Equals compares identity. Compare returns the address difference of the two objects as an int,
// so it is 0 for the same object and swapping the arguments negates it.
TEST_F(GcTest, ObjectIdentityCompareAndDebugText) {
    Object* a = new Object;
    Object* b = new Object;
    EXPECT_TRUE(a->Equals(a));
    EXPECT_FALSE(a->Equals(b));
    EXPECT_EQ((int)((char*)a - (char*)b), a->Compare(b));
    EXPECT_EQ(-a->Compare(b), b->Compare(a));
    EXPECT_EQ(0, a->Compare(a));
    EXPECT_TRUE(a->debug() == String("+Object\n"));
}

#if ZORBEL_GC_CHECKS
// With no user-provided constructor, new c_NoCtor() zero-initialises the whole object, header
// included, before anything else runs. The checked build stops on that with the "without a header"
// message.
class c_NoCtor : public Object {
public:
    int m_x;
};

TEST(GcDeathTest, ValueInitialisingAClassWithoutConstructorIsCaught) {
    EXPECT_DEATH({ new c_NoCtor(); }, "without a header");
}
#endif

}  // namespace
