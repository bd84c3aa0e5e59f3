// The collector: allocation with size-class recycling and lazy destruction,
// incremental marking bounded by an object count, and a sweep that is one
// list splice.
#include "runtime/gc.h"

#include <cassert>
#include <climits>
#include <cstdio>
#include <cstdlib>

#include "runtime/errors.h"
#include "runtime/string.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#define GC_POISON(p, n) ASAN_POISON_MEMORY_REGION((p), (n))
#define GC_UNPOISON(p, n) ASAN_UNPOISON_MEMORY_REGION((p), (n))
#else
#define GC_POISON(p, n) ((void)(p), (void)(n))
#define GC_UNPOISON(p, n) ((void)(p), (void)(n))
#endif

#if defined(__GNUC__) || defined(__clang__)
#define GC_PREFETCH(p) __builtin_prefetch(p)
#else
#define GC_PREFETCH(p) ((void)0)
#endif

int gc_markbit = 1;

gc_object gc_unmarked_list{gc_list_head_t{}};
gc_object gc_queued_list{gc_list_head_t{}};
gc_object gc_marked_list{gc_list_head_t{}};
gc_object gc_free_list{gc_list_head_t{}};

int gc_alloced_bytes = 0;
int gc_marked_bytes = 0;
int gc_marked_objs = 0;
int gc_free_bytes = 0;
bool gc_force_sweep = false;
gc_object* gc_cache[8] = {nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr};

namespace {

enum { kMaxRootMarkers = 32 };
void (*root_markers[kMaxRootMarkers])() = {};
int root_marker_count = 0;

// The block at the top of a size-class stack is linked through the word
// that holds `next` in a live object.
GC_HEADER_ACCESS inline gc_object** cache_link(void* block) { return &static_cast<gc_object*>(block)->next; }

// Small blocks never go back to the heap (a dead small object's block moves
// to its size class's stack), so they are carved from larger heap chunks
// instead of one heap call each. Sanitizer builds take every block from the
// heap so that overruns between neighbouring blocks are caught.
#if defined(__SANITIZE_ADDRESS__)
void* small_block(int size) { return std::malloc((std::size_t)size); }

// The blocks waiting in the size-class stacks are poisoned, links included,
// so the leak checker cannot follow a stack past its top block: release them
// all at exit, before it runs.
void release_cached_blocks() {
    for (gc_object*& top : gc_cache) {
        while (top) {
            void* block = top;
            GC_UNPOISON(block, sizeof(gc_object*) * 2);
            top = *cache_link(block);
            std::free(block);
        }
    }
}

void release_cached_blocks_at_exit() {
    static const bool registered = std::atexit(&release_cached_blocks) == 0;
    (void)registered;
}
#else
const int kChunkBytes = 64 * 1024;
char* chunk_next = nullptr;
int chunk_left = 0;

void* small_block(int size) {
    if (chunk_left < size) {
        // The tail of the old chunk (less than one block) is dropped.
        chunk_next = static_cast<char*>(std::malloc(kChunkBytes));
        if (!chunk_next) {
            chunk_left = 0;
            return nullptr;
        }
        chunk_left = kChunkBytes;
    }
    void* block = chunk_next;
    chunk_next += size;
    chunk_left -= size;
    return block;
}
#endif

// Destroys the oldest dead objects until gc_free_bytes is down to target.
GC_HEADER_ACCESS void free_until(int target) {
    while (gc_free_bytes > target) {
        gc_object* p = gc_free_list.next;
        if (p == &gc_free_list || p == nullptr) {
            // The byte count says something is owed but the list is empty
            // or broken: report, forget the debt and go on.
            std::printf("ERROR:p=%p gc_free_bytes=%i\n", static_cast<void*>(p), gc_free_bytes);
            std::fflush(stdout);
            gc_free_bytes = 0;
            return;
        }
        // The free list is in allocation order and is destroyed one object
        // per allocation: fetch the next victim while this one is destroyed.
        GC_PREFETCH(p->next->next);
        gc_remove_op(p);
        p->next = nullptr;  // off every list: gc_object_free tells it by this
        delete p;  // the deleting destructor ends in gc_object_free
    }
}

}  // namespace

#if ZORBEL_GC_CHECKS
gc_object::gc_object() {
    // The header must still be the one gc_object_alloc wrote (a zeroed
    // header means `new T()` on a class without a user-provided constructor).
    if (next == nullptr || prev == nullptr || (tag & ~7) == 0) {
        std::fprintf(stderr, "Collected object built in storage without a header (new T() on a class without a constructor?)\n");
        std::abort();
    }
}
#endif

void* gc_object::operator new(std::size_t size) {
    if (size > (std::size_t)INT_MAX) dbg_error("Out of memory");
    return gc_object_alloc((int)size);
}

void gc_object::operator delete(void* p) { gc_object_free(static_cast<gc_object*>(p)); }

bool Object::Equals(Object* obj) { return this == obj; }

int Object::Compare(Object* obj) {
    return (int)(unsigned)((std::uintptr_t)this - (std::uintptr_t)obj);
}

String Object::debug() { return String("+Object\n"); }

GC_HEADER_ACCESS gc_object* gc_object_alloc(int size) {
    if (size < 0 || size > INT_MAX - 64) dbg_error("Out of memory");
    // Every block holds at least the header (32 bytes on 64-bit targets).
    if (size < (int)sizeof(gc_object)) size = (int)sizeof(gc_object);
    size = (size + 7) & ~7;

    if (gc_free_bytes > 0) {
        int target = gc_free_bytes - size;
        free_until(target < 0 ? 0 : target);
    }

    void* block = nullptr;
    if (size <= GC_CACHE_MAX) {
        block = gc_cache[size >> 3];
        if (block) {
            GC_UNPOISON(block, (std::size_t)size);
            gc_cache[size >> 3] = *cache_link(block);
        } else {
            block = small_block(size);
        }
    } else {
        block = std::malloc((std::size_t)size);
    }
    if (!block) dbg_error("Out of memory");

    gc_object* p = static_cast<gc_object*>(block);
    p->tag = size | gc_markbit;
    gc_insert_op(p, &gc_unmarked_list);
    gc_alloced_bytes += size;
    return p;
}

GC_HEADER_ACCESS void gc_object_free(gc_object* p) {
    if (!p) return;
    int size = p->tag & ~7;
    if (p->next) {
        // A constructor threw: the block is still on the list the allocator
        // (or a write barrier since) put it on, counted as allocated.
        if (!gc_is_white(p)) {
            bool queued = false;
            for (gc_object* q = gc_queued_list.next; q != &gc_queued_list; q = q->next) {
                if (q == p) {
                    queued = true;
                    break;
                }
            }
            if (!queued) {
                gc_marked_bytes -= size;
                --gc_marked_objs;
            }
        }
        gc_remove_op(p);
        gc_alloced_bytes -= size;
    } else {
        gc_free_bytes -= size;
    }
    if (size <= GC_CACHE_MAX) {
#if defined(__SANITIZE_ADDRESS__)
        release_cached_blocks_at_exit();
#endif
        *cache_link(p) = gc_cache[size >> 3];
        gc_cache[size >> 3] = p;
        GC_POISON(p, (std::size_t)size);
    } else {
        std::free(p);
    }
}

void gc_flush_free(int bytes) {
    int target = gc_free_bytes - bytes;
    free_until(target < 0 ? 0 : target);
}

void gc_add_root_marker(void (*marker)()) {
    if (!marker) return;
    for (int i = 0; i < root_marker_count; ++i) {
        if (root_markers[i] == marker) return;
    }
    if (root_marker_count == kMaxRootMarkers) dbg_error("Too many root markers");
    root_markers[root_marker_count++] = marker;
}

void gc_set_root_marker(void (*marker)()) {
    root_marker_count = 0;
    gc_add_root_marker(marker);
}

void gc_mark() {
    for (int i = 0; i < root_marker_count; ++i) root_markers[i]();
}

namespace {

GC_HEADER_ACCESS void sweep() {
    // Everything still white is dead: hand the whole list over at once.
    int reclaimed = gc_alloced_bytes - gc_marked_bytes;
    if (gc_unmarked_list.next != &gc_unmarked_list) {
        gc_object* first = gc_unmarked_list.next;
        gc_object* last = gc_unmarked_list.prev;
        gc_object* tail = gc_free_list.prev;
        tail->next = first;
        first->prev = tail;
        last->next = &gc_free_list;
        gc_free_list.prev = last;
        gc_free_bytes += reclaimed;
    }

    // The black survivors become the white list of the next cycle.
    if (gc_marked_list.next != &gc_marked_list) {
        gc_unmarked_list.next = gc_marked_list.next;
        gc_unmarked_list.prev = gc_marked_list.prev;
        gc_unmarked_list.next->prev = &gc_unmarked_list;
        gc_unmarked_list.prev->next = &gc_unmarked_list;
        gc_marked_list.next = gc_marked_list.prev = &gc_marked_list;
    } else {
        gc_unmarked_list.next = gc_unmarked_list.prev = &gc_unmarked_list;
    }

    gc_alloced_bytes = gc_marked_bytes;
    gc_marked_bytes = 0;
    gc_marked_objs = 0;
    gc_markbit ^= 1;

    gc_mark();
}

int last_alloced = 0;

}  // namespace

GC_HEADER_ACCESS void gc_collect() {
    int grown = gc_alloced_bytes - last_alloced;
    bool full = gc_force_sweep || grown > GC_FULL_BYTES;
    int limit = full ? INT_MAX : gc_marked_objs + GC_STEP_OBJECTS;

    while (gc_queued_list.next != &gc_queued_list) {
        if (gc_marked_objs >= limit) return;
        gc_object* p = gc_queued_list.next;
        GC_PREFETCH(p->next);  // the next object to scan
        gc_remove_op(p);
        gc_insert_op(p, &gc_marked_list);
        gc_marked_bytes += p->gc_size();
        ++gc_marked_objs;
        p->mark();
    }

    if (!full && grown <= GC_SWEEP_BYTES) return;

    sweep();
    if (gc_force_sweep) {
        gc_flush_free(gc_free_bytes);
        gc_force_sweep = false;
    }
    last_alloced = gc_alloced_bytes;
}

void gc_init1() {
    gc_unmarked_list.next = gc_unmarked_list.prev = &gc_unmarked_list;
    gc_queued_list.next = gc_queued_list.prev = &gc_queued_list;
    gc_marked_list.next = gc_marked_list.prev = &gc_marked_list;
    gc_free_list.next = gc_free_list.prev = &gc_free_list;
}

void gc_init2() { gc_mark(); }
