/*
 * Checks that the runtime headers build and work together: a collected class holding an object
 * field and an int array, filled through gc_assign, plus string concatenation.
 */
#include <gtest/gtest.h>
#include "runtime/runtime.h"

class c_Node : public Object {
public:
    c_Node* m_left = nullptr;
    Array<int> m_vals;
    c_Node() {}
    void mark() override { Object::mark(); gc_mark_q(m_left); gc_mark_q(m_vals); }
};

TEST(RuntimeSmoke, HeadersCompile) {
    c_Node* n = new c_Node;
    gc_assign(n->m_vals, Array<int>(4));
    gc_assign(n->m_left, new c_Node);
    EXPECT_EQ(4, n->m_vals.Length());
    EXPECT_TRUE(String("ab") + String("c") == String(u"abc"));
}
