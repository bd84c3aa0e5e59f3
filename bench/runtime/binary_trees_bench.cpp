// Binary trees: the classic allocation workload. One long-lived tree stays
// reachable from a root while many complete binary trees of small nodes are
// built, walked and dropped. The same workload runs with the runtime's
// collector (one collection step after each tree, as the host runs one after
// each event), with plain new/delete, with the Boehm collector and with a
// bare free list; the summary prints the time per node, the ratios, the
// collection step times and the peak memory of each.
#include <benchmark/benchmark.h>

#include <gc.h>
#include <malloc.h>

#include <algorithm>
#include <ctime>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "runtime/runtime.h"

namespace {

// Times are the thread's CPU time: the machine is shared with builds, and
// wall time would charge their preemptions to whichever allocator ran.
double cpu_seconds() {
    // The calling thread's CPU time, in seconds.
    timespec ts;
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return (double)ts.tv_sec + (double)ts.tv_nsec * 1e-9;
}
double wall_seconds() {
    timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return (double)ts.tv_sec + (double)ts.tv_nsec * 1e-9;
}

// The smallest short-lived trees; depths step by two, from this value up to the maximum.
const int kMinDepth = 4;

// ---- peak memory of the process (Linux) ----

long read_status_kb(const char* key) {
    // Finds the first line whose prefix matches key and parses after key plus one character (the
    // colon). atol skips the spaces and stops at " kB", so "VmRSS:   12345 kB" gives 12345. A
    // missing key gives -1.
    std::ifstream f("/proc/self/status");
    std::string line;
    size_t n = std::strlen(key);
    while (std::getline(f, line)) {
        if (line.compare(0, n, key) == 0) return std::atol(line.c_str() + n + 1);
    }
    return -1;
}

// Returns the resident size in KiB after resetting the peak counter.
long reset_peak_rss() {
    // Trimming hands free heap pages back to the system before the baseline is read. Writing "5"
    // to clear_refs resets the process's peak RSS (VmHWM), so the later VmHWM read reflects this
    // run only.
    malloc_trim(0);
    std::ofstream("/proc/self/clear_refs") << "5";
    return read_status_kb("VmRSS");
}

struct Result {
    double seconds = 0;
    long long nodes = 0;
    long peak_rss_growth_kb = 0;
    // Each runner fills this from a different source; print_summary labels each one as 'held'.
    long long peak_heap_bytes = 0;  // the allocator's own accounting
    std::vector<double> steps_us;   // collection steps, CPU time (runtime collector)
    std::vector<double> steps_wall_us;
    // One entry per steps_us entry, taken from the growth count before the step ran.
    std::vector<char> steps_full;     // the step ran in full mode (64 MiB grown)
    long long boehm_collections = 0;
};

// Keyed "name/depth", for example "boehm/14"; print_summary reads it after all benchmarks have
// run.
std::map<std::string, Result> results;

// A complete tree of depth d has 2^(d+1) − 1 nodes; depth 4 gives 31.
long long tree_nodes(int depth) { return (2LL << depth) - 1; }

// The node count of the whole workload for a given maximum depth.
long long workload_nodes(int max_depth) {
    long long n = tree_nodes(max_depth);  // long-lived tree
    for (int d = kMinDepth; d <= max_depth; d += 2) {
        // At max depth 12, depth d = 4 contributes 4096 trees of 31 nodes and d = 12 contributes
        // 16 trees of 8191. Adding the long-lived 8191 nodes, the total is 658095.
        n += (1LL << (max_depth - d + kMinDepth)) * tree_nodes(d);
    }
    return n;
}

// ---- runtime collector ----

class c_TreeNode : public Object {
public:
    c_TreeNode* m_left;
    c_TreeNode* m_right;
    // Native constructor: the children are stored while the node is built.
    c_TreeNode(c_TreeNode* l, c_TreeNode* r) : m_left(l), m_right(r) {}
    // A reachable node queues both children, so marking the root keeps the whole long-lived tree.
    void mark() override {
        Object::mark();
        gc_mark_q(m_left);
        gc_mark_q(m_right);
    }
};

c_TreeNode* g_long_lived = nullptr;
// Installed as the root marker during run_gc_once, so the long-lived tree is the benchmark's only
// root.
void mark_bench_roots() { gc_mark_q(g_long_lived); }

c_TreeNode* gc_build(int depth) {
    if (depth == 0) return new c_TreeNode(nullptr, nullptr);
    c_TreeNode* l = gc_build(depth - 1);
    c_TreeNode* r = gc_build(depth - 1);
    return new c_TreeNode(l, r);
}

// Only the left child is tested, because in a complete tree a node has either both children or
// neither.
long long gc_check(c_TreeNode* t) { return t->m_left ? 1 + gc_check(t->m_left) + gc_check(t->m_right) : 1; }

void gc_reset() {
    // The root is cleared first, so the forced sweeping collections find the long-lived tree
    // unreachable. This runs both before and after a measured run.
    g_long_lived = nullptr;
    for (int i = 0; i < 2; ++i) {
        gc_force_sweep = true;
        gc_collect();
    }
}

Result run_gc_once(int max_depth, bool time_steps) {
    Result r;
    // The root marker must be installed before gc_reset, whose collections call it.
    gc_set_root_marker(mark_bench_roots);
    gc_reset();
    long base = reset_peak_rss();
    if (time_steps) {
        // Reserving 2^20 = 1048576 entries covers the 87376 steps of depth 16 (2^16 + 2^14 + … +
        // 2^4), so the vectors never reallocate during the run.
        r.steps_us.reserve(1 << 20);
        r.steps_wall_us.reserve(1 << 20);
    }
    long long check = 0;
    long long peak = 0;
    // Baseline for mirroring the collector's growth count since the last sweep.
    int alloced_after_sweep = gc_alloced_bytes;
    double start = cpu_seconds();
    gc_assign(g_long_lived, gc_build(max_depth));
    for (int d = kMinDepth; d <= max_depth; d += 2) {
        // Shallow trees are built more often. At max 12, d = 4 runs 2^12 = 4096 times, so every
        // depth builds about the same number of nodes.
        long long iterations = 1LL << (max_depth - d + kMinDepth);
        for (long long i = 0; i < iterations; ++i) {
            // Nothing keeps the tree once it has been counted, so it becomes garbage for the next
            // collection steps.
            check += gc_check(gc_build(d));
            // The event ends: one collection step.
            if (time_steps) {
                // Mirror the collector's growth count to tell full-mode steps.
                bool full = gc_alloced_bytes - alloced_after_sweep > GC_FULL_BYTES;
                int markbit = gc_markbit;
                double w0 = wall_seconds(), c0 = cpu_seconds();
                gc_collect();
                double c1 = cpu_seconds(), w1 = wall_seconds();
                // A changed mark bit is taken as a finished sweep, so the growth count restarts
                // from the current allocation.
                if (gc_markbit != markbit) alloced_after_sweep = gc_alloced_bytes;
                r.steps_us.push_back((c1 - c0) * 1e6);
                r.steps_wall_us.push_back((w1 - w0) * 1e6);
                r.steps_full.push_back(full);
            } else {
                gc_collect();
            }
            // Peak held memory is sampled after each step as allocated plus free bytes.
            peak = std::max(peak, (long long)gc_alloced_bytes + gc_free_bytes);
        }
    }
    check += gc_check(g_long_lived);
    r.seconds = cpu_seconds() - start;
    r.nodes = workload_nodes(max_depth);
    benchmark::DoNotOptimize(check);
    r.peak_rss_growth_kb = read_status_kb("VmHWM") - base;
    r.peak_heap_bytes = peak;
    // Clears the root and sweeps, so the next run or allocator starts without this tree.
    gc_reset();
    gc_set_root_marker(nullptr);
    return r;
}

// The total comes from a run without per-step timing (the clock calls would
// add to it); the step times from a second, timed run.
Result run_gc(int max_depth) {
    Result timed = run_gc_once(max_depth, true);
    // seconds, nodes and peak_heap_bytes come from this untimed run; the step vectors and RSS
    // growth are copied from the timed one.
    Result r = run_gc_once(max_depth, false);
    r.steps_us = timed.steps_us;
    r.steps_wall_us = timed.steps_wall_us;
    r.steps_full = timed.steps_full;
    r.peak_rss_growth_kb = timed.peak_rss_growth_kb;
    return r;
}

// ---- new/delete ----

struct PlainNode {
    PlainNode* left;
    PlainNode* right;
};

// Counts sizeof(PlainNode) per live node, which leaves out malloc's own overhead.
long long plain_live_bytes = 0, plain_peak_bytes = 0;

PlainNode* plain_build(int depth) {
    plain_live_bytes += sizeof(PlainNode);
    if (depth == 0) return new PlainNode{nullptr, nullptr};
    PlainNode* l = plain_build(depth - 1);
    PlainNode* r = plain_build(depth - 1);
    return new PlainNode{l, r};
}

long long plain_check(PlainNode* t) { return t->left ? 1 + plain_check(t->left) + plain_check(t->right) : 1; }

void plain_delete(PlainNode* t) {
    if (t->left) {
        plain_delete(t->left);
        plain_delete(t->right);
    }
    plain_live_bytes -= sizeof(PlainNode);
    delete t;
}

Result run_new_delete(int max_depth) {
    Result r;
    long base = reset_peak_rss();
    plain_live_bytes = plain_peak_bytes = 0;
    long long check = 0;
    double start = cpu_seconds();
    PlainNode* long_lived = plain_build(max_depth);
    for (int d = kMinDepth; d <= max_depth; d += 2) {
        long long iterations = 1LL << (max_depth - d + kMinDepth);
        for (long long i = 0; i < iterations; ++i) {
            PlainNode* t = plain_build(d);
            check += plain_check(t);
            // Sampled when a short-lived tree is fully built and the long-lived tree is also
            // alive, which is when the live count is largest.
            plain_peak_bytes = std::max(plain_peak_bytes, plain_live_bytes);
            plain_delete(t);
        }
    }
    check += plain_check(long_lived);
    r.seconds = cpu_seconds() - start;
    r.nodes = workload_nodes(max_depth);
    benchmark::DoNotOptimize(check);
    r.peak_rss_growth_kb = read_status_kb("VmHWM") - base;
    r.peak_heap_bytes = plain_peak_bytes;
    // Freed after the clock stops, so deleting the long-lived tree is not counted in seconds.
    plain_delete(long_lived);
    return r;
}

// ---- Boehm collector ----

struct BoehmNode {
    BoehmNode* left;
    BoehmNode* right;
};

BoehmNode* boehm_build(int depth) {
    // GC_MALLOC returns cleared memory, so leaves keep null children without being set.
    BoehmNode* n = static_cast<BoehmNode*>(GC_MALLOC(sizeof(BoehmNode)));
    if (depth > 0) {
        BoehmNode* l = boehm_build(depth - 1);
        n->left = l;
        n->right = boehm_build(depth - 1);
    }
    return n;
}

long long boehm_check(BoehmNode* t) { return t->left ? 1 + boehm_check(t->left) + boehm_check(t->right) : 1; }

Result run_boehm(int max_depth) {
    Result r;
    // Collecting first, before the baseline, clears garbage left by earlier runs.
    GC_gcollect();
    long base = reset_peak_rss();
    long long collections_before = (long long)GC_get_gc_no();
    long long check = 0;
    double start = cpu_seconds();
    // volatile keeps the root pointer in memory for the whole loop, where the conservative stack
    // scan can find it.
    BoehmNode* volatile long_lived = boehm_build(max_depth);
    for (int d = kMinDepth; d <= max_depth; d += 2) {
        long long iterations = 1LL << (max_depth - d + kMinDepth);
        // Short-lived trees are never freed; Boehm reclaims them on its own schedule.
        for (long long i = 0; i < iterations; ++i) check += boehm_check(boehm_build(d));
    }
    check += boehm_check(long_lived);
    r.seconds = cpu_seconds() - start;
    r.nodes = workload_nodes(max_depth);
    benchmark::DoNotOptimize(check);
    r.peak_rss_growth_kb = read_status_kb("VmHWM") - base;
    // This is the heap size at the end of the run, not a sampled peak.
    r.peak_heap_bytes = (long long)GC_get_heap_size();
    r.boehm_collections = (long long)GC_get_gc_no() - collections_before;
    // The root is dropped and collected so the long-lived tree does not stay in Boehm's heap for
    // later runs.
    long_lived = nullptr;
    GC_gcollect();
    return r;
}

// ---- bare free list ----

struct PoolNode {
    PoolNode* left;
    PoolNode* right;
};

struct Pool {
    // Freed nodes are chained through their left field, last in, first out.
    PoolNode* free_list = nullptr;
    std::vector<PoolNode*> chunks;
    // Bump points to the next unused slot of the newest chunk, and bump_left counts the slots left
    // in it.
    PoolNode* bump = nullptr;
    int bump_left = 0;

    PoolNode* get() {
        // Freed nodes are reused before any fresh slot, so the number of slots ever taken equals
        // the peak number of live nodes.
        if (free_list) {
            PoolNode* n = free_list;
            free_list = n->left;
            return n;
        }
        if (bump_left == 0) {
            // Chunks hold 4096 nodes each and are only returned by the destructor.
            bump = static_cast<PoolNode*>(std::malloc(sizeof(PoolNode) * 4096));
            chunks.push_back(bump);
            bump_left = 4096;
        }
        --bump_left;
        return bump++;
    }
    void put(PoolNode* n) {
        // put overwrites left and leaves right as it was.
        n->left = free_list;
        free_list = n;
    }
    ~Pool() {
        for (PoolNode* c : chunks) std::free(c);
    }
};

PoolNode* pool_build(Pool& pool, int depth) {
    PoolNode* n = pool.get();
    if (depth == 0) {
        // Leaves need explicit nulls, because malloc memory is not cleared and reused nodes still
        // hold links from their last tree.
        n->left = n->right = nullptr;
    } else {
        PoolNode* l = pool_build(pool, depth - 1);
        n->left = l;
        n->right = pool_build(pool, depth - 1);
    }
    return n;
}

long long pool_check(PoolNode* t) { return t->left ? 1 + pool_check(t->left) + pool_check(t->right) : 1; }

void pool_drop(Pool& pool, PoolNode* t) {
    if (t->left) {
        // Children are dropped before their parent, because put overwrites the parent's left link,
        // which the walk needs.
        pool_drop(pool, t->left);
        pool_drop(pool, t->right);
    }
    pool.put(t);
}

Result run_free_list(int max_depth) {
    Result r;
    long base = reset_peak_rss();
    long long check = 0;
    {
        // The pool is scoped so its chunks are freed before returning; VmHWM still keeps the peak.
        Pool pool;
        double start = cpu_seconds();
        PoolNode* long_lived = pool_build(pool, max_depth);
        for (int d = kMinDepth; d <= max_depth; d += 2) {
            long long iterations = 1LL << (max_depth - d + kMinDepth);
            for (long long i = 0; i < iterations; ++i) {
                PoolNode* t = pool_build(pool, d);
                check += pool_check(t);
                pool_drop(pool, t);
            }
        }
        check += pool_check(long_lived);
        r.seconds = cpu_seconds() - start;
        // With 8-byte pointers a chunk is 64 KiB. At depth 12 the peak is 8191 long-lived nodes
        // plus 8191 short-lived ones, or 16382 slots, which is four chunks.
        r.peak_heap_bytes = (long long)pool.chunks.size() * 4096 * (long long)sizeof(PoolNode);
    }
    r.nodes = workload_nodes(max_depth);
    benchmark::DoNotOptimize(check);
    r.peak_rss_growth_kb = read_status_kb("VmHWM") - base;
    return r;
}

// ---- Google Benchmark glue ----

template <Result (*Run)(int)>
void BM_BinaryTrees(benchmark::State& state, const char* name) {
    // The run function is a template argument, so one glue body serves all four allocators.
    int depth = (int)state.range(0);
    Result last;
    for (auto _ : state) {
        last = Run(depth);
        // With UseManualTime, the reported time is the run's own CPU seconds, not the benchmark's
        // wall clock. With one iteration, last is that single run.
        state.SetIterationTime(last.seconds);
    }
    state.counters["ns_per_node"] = last.seconds * 1e9 / (double)last.nodes;
    state.counters["peak_rss_MiB"] = last.peak_rss_growth_kb / 1024.0;
    if (!last.steps_us.empty()) {
        std::vector<double> s = last.steps_us;
        std::sort(s.begin(), s.end());
        // The index is floored: 87376 steps give 0.99 × 87375 = 86501.
        state.counters["p99_step_us"] = s[(size_t)(0.99 * (double)(s.size() - 1))];
        state.counters["max_step_us"] = s.back();
    }
    // Results are kept for print_summary under "name/depth".
    results[std::string(name) + "/" + std::to_string(depth)] = last;
}

void register_all() {
    for (int depth : {12, 14, 16}) {
        // Each depth is registered four times, one per allocator, each with a single manually
        // timed iteration reported in milliseconds.
        benchmark::RegisterBenchmark("binary_trees/free_list", BM_BinaryTrees<run_free_list>, "free_list")
            ->Arg(depth)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark("binary_trees/new_delete", BM_BinaryTrees<run_new_delete>, "new_delete")
            ->Arg(depth)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark("binary_trees/runtime_gc", BM_BinaryTrees<run_gc>, "runtime_gc")
            ->Arg(depth)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark("binary_trees/boehm", BM_BinaryTrees<run_boehm>, "boehm")
            ->Arg(depth)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
    }
}

void print_summary() {
    std::printf("\nbinary trees summary: CPU time per node; 'runtime_gc/this' is the runtime collector's time over\n"
                "the other's; 'held' is the peak of the allocator's own accounting (runtime_gc: live and dead\n"
                "undestroyed object bytes; new_delete: live node bytes without malloc overhead; boehm: heap size;\n"
                "free_list: chunk bytes); RSS growth is the process's peak resident size over its size at the start\n"
                "of the run (later runs reuse memory the earlier ones left in the heap).\n");
    for (int depth : {12, 14, 16}) {
        std::string d = "/" + std::to_string(depth);
        // A depth is skipped when runtime_gc did not run for it (for example, filtered out), since
        // every ratio needs its time.
        if (!results.count("runtime_gc" + d)) continue;
        const Result& gc = results["runtime_gc" + d];
        // The ratio gc_ns / ns is above 1 when the runtime collector is slower than the allocator
        // on that row.
        double gc_ns = gc.seconds * 1e9 / (double)gc.nodes;
        std::printf("max depth %d: %lld nodes\n", depth, gc.nodes);
        for (const char* name : {"runtime_gc", "new_delete", "boehm", "free_list"}) {
            if (!results.count(name + d)) continue;
            const Result& r = results[name + d];
            double ns = r.seconds * 1e9 / (double)r.nodes;
            std::printf("  %-11s %8.2f ms  %6.2f ns/node  runtime_gc/this %5.2f  peak RSS growth %7.1f MiB  held %7.1f MiB",
                        name, r.seconds * 1e3, ns, gc_ns / ns, r.peak_rss_growth_kb / 1024.0,
                        (double)r.peak_heap_bytes / (1024.0 * 1024.0));
            if (r.boehm_collections) std::printf("  (%lld collections)", r.boehm_collections);
            std::printf("\n");
        }
        std::vector<double> s, w, full;
        // Full-mode steps are kept apart so they do not skew the incremental statistics. Wall
        // times are collected for incremental steps only.
        for (size_t i = 0; i < gc.steps_us.size(); ++i) {
            if (gc.steps_full[i]) {
                full.push_back(gc.steps_us[i]);
            } else {
                s.push_back(gc.steps_us[i]);
                w.push_back(gc.steps_wall_us[i]);
            }
        }
        std::sort(s.begin(), s.end());
        std::sort(w.begin(), w.end());
        std::sort(full.begin(), full.end());
        auto p99 = [](const std::vector<double>& v) { return v[(size_t)(0.99 * (double)(v.size() - 1))]; };
        // s[size / 2] is the upper median when the count is even.
        std::printf("  runtime_gc incremental steps: %zu; CPU time median %.2f us, 99th percentile %.2f us, worst %.2f us;"
                    " wall time 99th percentile %.2f us, worst %.2f us\n",
                    s.size(), s[s.size() / 2], p99(s), s.back(), p99(w), w.back());
        if (!full.empty()) {
            std::printf("  runtime_gc full-mode steps (more than 64 MiB since the last sweep): %zu; CPU time median %.2f us,"
                        " worst %.2f us\n",
                        full.size(), full[full.size() / 2], full.back());
        }
    }
}

}  // namespace

int main(int argc, char** argv) {
    // Both collectors are initialised before any benchmark allocates, and the benchmarks are
    // registered before the library parses its arguments.
    GC_INIT();
    gc_init1();
    register_all();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // The summary comes last, after every run has filled results.
    print_summary();
    return 0;
}
