// Randomised mutation of an object graph between collection steps: no
// reachable object may ever be destroyed, and once the program stops
// mutating, two forced cycles destroy exactly the unreachable ones.
#include <gtest/gtest.h>

#include <random>
#include <set>
#include <vector>

#include "gc_test_util.h"
#include "runtime/runtime.h"

using namespace gctest;

namespace {

std::set<const void*> g_alive;

class c_Vertex : public Object {
public:
    c_Vertex* m_edges[3] = {nullptr, nullptr, nullptr};
    Array<c_Vertex*> m_list;
    char m_payload[24];  // bodies of several sizes: some cached, some not

    c_Vertex() { g_alive.insert(this); }
    ~c_Vertex() override { g_alive.erase(this); }
    void mark() override {
        Object::mark();
        for (c_Vertex* e : m_edges) gc_mark_q(e);
        gc_mark_q(m_list);
    }
};

Array<c_Vertex*> g_vertex_roots;
void mark_vertex_roots() { gc_mark_q(g_vertex_roots); }

void reachable(std::set<const void*>& seen, c_Vertex* v) {
    if (!v || !seen.insert(v).second) return;
    for (c_Vertex* e : v->m_edges) reachable(seen, e);
    for (int i = 0; i < v->m_list.Length(); ++i) reachable(seen, v->m_list[i]);
}

std::set<const void*> reachable_from_roots() {
    std::set<const void*> seen;
    for (int i = 0; i < g_vertex_roots.Length(); ++i) reachable(seen, g_vertex_roots[i]);
    return seen;
}

class GcRandomTest : public CollectorTest {
protected:
    void TearDown() override {
        g_vertex_roots = Array<c_Vertex*>();
        CollectorTest::TearDown();
    }
};

TEST_F(GcRandomTest, ReachableObjectsSurviveEveryStep) {
    std::mt19937 rng(12345);
    auto pick = [&](int n) { return (int)(rng() % (unsigned)n); };
    gc_set_root_marker(mark_vertex_roots);
    g_vertex_roots = Array<c_Vertex*>(8);
    gc_init2();

    // Objects reachable from a local during the "event" (no step runs
    // while they are only local).
    std::vector<c_Vertex*> locals;
    for (int event = 0; event < 3000; ++event) {
        std::set<const void*> known = reachable_from_roots();
        std::vector<c_Vertex*> pool(locals.begin(), locals.end());
        for (const void* p : known) pool.push_back(static_cast<c_Vertex*>(const_cast<void*>(p)));
        int ops = 1 + pick(40);
        for (int k = 0; k < ops; ++k) {
            int op = pick(10);
            c_Vertex* target = pool.empty() ? nullptr : pool[pick((int)pool.size())];
            c_Vertex* value = (pool.empty() || pick(4) == 0) ? nullptr : pool[pick((int)pool.size())];
            if (op < 3) {
                c_Vertex* v = new c_Vertex;
                pool.push_back(v);
                locals.push_back(v);
            } else if (op < 6 && target) {
                gc_assign(target->m_edges[pick(3)], value);
            } else if (op < 7 && target) {
                Array<c_Vertex*> list(pick(5));
                for (int i = 0; i < list.Length(); ++i) {
                    if (!pool.empty()) gc_assign(list[i], pool[pick((int)pool.size())]);
                }
                gc_assign(target->m_list, list);
            } else if (op < 8 && target && target->m_list.Length() > 0) {
                gc_assign(target->m_list[pick(target->m_list.Length())], value);
            } else {
                gc_assign(g_vertex_roots[pick(8)], value);
            }
        }
        // Garbage to drive the cycles: large enough to pass 4 MiB now and
        // then.
        for (int g = 0; g < 60; ++g) new c_Vertex;
        if (event % 200 == 0) gc_force_sweep = true;

        // The event ends: locals are gone, one step runs.
        locals.clear();
        gc_collect();

        for (const void* p : reachable_from_roots()) {
            ASSERT_TRUE(g_alive.count(p)) << "reachable object destroyed after event " << event;
        }
    }

    // Without mutation, two full cycles leave exactly the reachable objects.
    for (int i = 0; i < 2; ++i) {
        gc_force_sweep = true;
        gc_collect();
    }
    std::set<const void*> live = reachable_from_roots();
    EXPECT_EQ(live.size(), g_alive.size());
    for (const void* p : live) EXPECT_TRUE(g_alive.count(p));
}

}  // namespace
