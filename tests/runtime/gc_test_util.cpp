/*
 * Shared helpers for the collector tests: a destruction counter, the single root global and the
 * marker that reports it, lookups of which collector list holds an object, and a reset that
 * empties the collector so each test starts from zero.
 */
#include "gc_test_util.h"

namespace gctest {

int c_Node::destroyed = 0;
c_Node* g_root = nullptr;

// Registered by CollectorTest::SetUp as the root marker, so g_root is passed to gc_mark_q during
// every cycle.
void mark_roots() { gc_mark_q(g_root); }

// Searches the four circular lists in a fixed order. Each head is a sentinel that the walk never
// tests, so a list head itself yields 0.
char list_of(const gc_object* p) {
    struct {
        const gc_object* head;
        char name;
    } lists[] = {{&gc_unmarked_list, 'u'}, {&gc_queued_list, 'q'}, {&gc_marked_list, 'm'}, {&gc_free_list, 'f'}};
    for (auto& l : lists) {
        // Walks from head->next until it comes back to the head, so an empty list is skipped.
        for (const gc_object* o = l.head->next; o != l.head; o = o->next) {
            if (o == p) return l.name;
        }
    }
    return 0;
}

int list_length(const gc_object& head) {
    int n = 0;
    for (const gc_object* o = head.next; o != &head; o = o->next) ++n;
    return n;
}

bool is_white(const gc_object* p) { return (p->tag & 3) == gc_markbit; }

void reset_collector() {
    // The marker is cleared first so the forced cycles reach nothing through g_root.
    gc_set_root_marker(nullptr);
    // The first forced cycle finishes whatever was queued; the second finds
    // nothing reachable and destroys the rest.
    for (int i = 0; i < 2; ++i) {
        gc_force_sweep = true;
        gc_collect();
    }
    ASSERT_EQ(0, gc_alloced_bytes);
    ASSERT_EQ(0, gc_free_bytes);
    ASSERT_EQ(0, list_length(gc_unmarked_list));
    ASSERT_EQ(0, list_length(gc_queued_list));
    ASSERT_EQ(0, list_length(gc_marked_list));
    ASSERT_EQ(0, list_length(gc_free_list));
}

}  // namespace gctest
