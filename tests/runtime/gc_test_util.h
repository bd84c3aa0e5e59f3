// Shared helpers for the collector and array tests.
#pragma once

#include <gtest/gtest.h>

#include "runtime/runtime.h"

namespace gctest {

// A collected class with two object fields and an array field.
class c_Node : public Object {
public:
    static int destroyed;
    c_Node* m_a = nullptr;
    c_Node* m_b = nullptr;
    Array<c_Node*> m_items;
    c_Node* m_after = nullptr;

    c_Node() {}
    ~c_Node() override { ++destroyed; }
    void mark() override {
        Object::mark();
        gc_mark_q(m_a);
        gc_mark_q(m_b);
        gc_mark_q(m_items);
        gc_mark_q(m_after);
    }
};

// The program's single object global in these tests.
extern c_Node* g_root;
void mark_roots();

// Which collector list holds p: 'u'nmarked, 'q'ueued, 'm'arked, 'f'ree, or
// 0 for none.
char list_of(const gc_object* p);
int list_length(const gc_object& head);
bool is_white(const gc_object* p);

// Brings the collector to a clean state: no roots registered, every object
// of earlier tests destroyed, every count 0, no cycle open.
void reset_collector();

class CollectorTest : public ::testing::Test {
protected:
    void SetUp() override {
        reset_collector();
        c_Node::destroyed = 0;
        g_root = nullptr;
        gc_set_root_marker(mark_roots);
    }
    void TearDown() override {
        g_root = nullptr;
        reset_collector();
    }
};

}  // namespace gctest
