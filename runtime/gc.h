// Collected objects and the incremental garbage collector.
//
// Every object of a script-level class and every array body is a collected
// object: it derives from gc_object, is allocated by gc_object_alloc (the
// class operator new) and is owned by the collector. The collector is an
// incremental, non-moving, tri-colour mark-and-sweep collector with lazy
// destruction. It never runs inside game code: the host runs one bounded
// step (gc_collect) after each event, when no collected object is held only
// by a local variable. So there is no stack scanning; the roots are the
// program's object-valued globals (see gc_set_root_marker) plus the host's
// delegate.
//
// Rules for collected classes:
//  * Every store of an object reference into a field, a global or an array
//    element goes through gc_assign (the write barrier). Stores into the
//    fields of an object that is still inside its own native constructor
//    need no barrier.
//  * mark() calls the base class's mark() first, then gc_mark_q on each
//    object field and on each array field, in field order.
//  * A destructor releases only what the object owns outright (String
//    fields, native handles, heap blocks); it never touches the collected
//    objects it refers to.
//  * Give every collected class a user-provided default constructor (even an
//    empty one). `new T()` on a class whose default constructor is implicit
//    zero-fills the whole object, the header included, after the allocator
//    has linked it; debug and sanitizer builds catch this in gc_object().
#ifndef ZORBEL_RUNTIME_GC_H
#define ZORBEL_RUNTIME_GC_H

#include <cstddef>
#include <cstdint>
#include <type_traits>

// Debug and sanitizer builds check object headers (set by the build for
// every target that links the runtime).
#ifndef ZORBEL_GC_CHECKS
#define ZORBEL_GC_CHECKS 0
#endif

class String;
template <class T> class Array;

// List operations may touch the header of storage whose constructor has not
// run yet (the allocator links a block before the object is built, and an
// argument of a constructor may be allocated in between); the header is
// plain data there, so keep the sanitizer's dynamic-type check out of them.
#if defined(__GNUC__) || defined(__clang__)
#define GC_HEADER_ACCESS __attribute__((no_sanitize("vptr")))
#else
#define GC_HEADER_ACCESS
#endif

// Tag types for the two kinds of statically allocated headers.
struct gc_list_head_t {};
struct gc_static_object_t {};

// Root of every collected object. The header is the virtual table pointer,
// then next, prev and tag; tag holds the byte size (a multiple of 8) with
// the colour in the low two bits.
class gc_object {
public:
    gc_object* next;
    gc_object* prev;
    int tag;

    // Ordinary objects: the header was set by gc_object_alloc; leave it.
    // (Checked builds verify that the header is still intact.)
#if ZORBEL_GC_CHECKS
    gc_object();
#else
    gc_object() {}
#endif
    // A list head: an empty circular list pointing at itself.
    constexpr explicit gc_object(gc_list_head_t) : next(this), prev(this), tag(0) {}
    // A static object of colour 3: never listed, marked or freed.
    constexpr explicit gc_object(gc_static_object_t) : next(nullptr), prev(nullptr), tag(3) {}

    gc_object(const gc_object&) = delete;
    gc_object& operator=(const gc_object&) = delete;

    virtual ~gc_object() {}
    // Queues the object's references (empty for classes without any).
    virtual void mark() {}

    static void* operator new(std::size_t size);
    static void operator delete(void* p);
    // Placement form, for bodies built in storage from gc_object_alloc.
    static void* operator new(std::size_t, void* where) { return where; }
    static void operator delete(void*, void*) {}

    // Byte size of the object (the tag without its colour bits).
    int gc_size() const { return tag & ~7; }
};

// Root of every script-level class.
class Object : public gc_object {
public:
    Object() {}
    // Identity: true only for the same object.
    virtual bool Equals(Object* obj);
    // Difference of the two addresses, this minus other, as an int.
    virtual int Compare(Object* obj);
    // Debug text of the object: "+Object\n".
    virtual String debug();
};

// Root of interface classes: no header. An interface derives from it as a
// virtual base; the implementing object is found with a dynamic cast.
class gc_interface {
public:
    virtual ~gc_interface() {}
};

// ---- collector state (process-wide, main thread only) ----

// Colour of white objects in the current cycle; flips 1 <-> 0 at each sweep.
extern int gc_markbit;

extern gc_object gc_unmarked_list;  // white: not yet visited this cycle
extern gc_object gc_queued_list;    // grey: reached, fields not yet scanned
extern gc_object gc_marked_list;    // black: reached and scanned
extern gc_object gc_free_list;      // dead, destructor not yet run

extern int gc_alloced_bytes;  // bytes on the unmarked, queued and marked lists
extern int gc_marked_bytes;   // bytes moved to the marked list this cycle
extern int gc_marked_objs;    // objects moved to the marked list this cycle
extern int gc_free_bytes;     // bytes on the free list
// Set by the file loaders: the next gc_collect finishes the cycle without a
// step limit, sweeps and runs every pending destructor.
extern bool gc_force_sweep;
// Recycled blocks by size class (index = size / 8, 1 to 7 for 8..56 bytes),
// each a stack linked through the block's next word.
extern gc_object* gc_cache[8];

// Collector constants.
enum {
    GC_CACHE_MAX = 56,               // largest size served by gc_cache
    GC_STEP_OBJECTS = 2500,          // objects marked per incremental step
    GC_SWEEP_BYTES = 4194304,        // growth that allows a sweep (4 MiB)
    GC_FULL_BYTES = 67108864         // growth that forces a full cycle (64 MiB)
};

// ---- allocation ----

// Raw storage for a new collected object of size bytes; links it at the tail
// of gc_unmarked_list, white. Pays for the allocation by first destroying
// dead objects worth size bytes. Runs out of memory with the runtime error
// "Out of memory".
gc_object* gc_object_alloc(int size);
// Returns an object's storage (operator delete of collected classes): a
// destroyed dead object's (taken off the free list, its next cleared), or
// the storage of an object whose constructor threw, which is still listed
// as allocated and is unlinked here.
void gc_object_free(gc_object* p);
// Runs destructors of dead objects until gc_free_bytes has dropped by bytes.
void gc_flush_free(int bytes);

// ---- list primitives ----

GC_HEADER_ACCESS inline void gc_remove_op(gc_object* p) {
    p->next->prev = p->prev;
    p->prev->next = p->next;
}
GC_HEADER_ACCESS inline void gc_insert_op(gc_object* p, gc_object* list) {
    gc_object* tail = list->prev;
    p->next = list;
    p->prev = tail;
    tail->next = p;
    list->prev = p;
}
GC_HEADER_ACCESS inline bool gc_is_white(const gc_object* p) { return (p->tag & 3) == gc_markbit; }

// Finds the collected object behind a reference: a plain upcast for classes
// derived from gc_object, a dynamic cast for interface references.
template <class T>
inline gc_object* gc_to_object(T* p) {
    if constexpr (std::is_base_of<gc_object, T>::value) {
        return p;
    } else {
        return p ? dynamic_cast<gc_object*>(p) : nullptr;
    }
}
inline gc_object* gc_to_object(std::nullptr_t) { return nullptr; }

// ---- marking ----

// Queue a white object (make it grey).
GC_HEADER_ACCESS inline void gc_mark_q_op(gc_object* p) {
    if (p && gc_is_white(p)) {
        p->tag ^= 1;
        gc_remove_op(p);
        gc_insert_op(p, &gc_queued_list);
    }
}
template <class T>
inline void gc_mark_q(T* p) { gc_mark_q_op(gc_to_object(p)); }
// Queue an array field's body.
template <class T>
inline void gc_mark_q(const Array<T>& a);

// Mark a white object at once: black, counted, its mark() run now.
GC_HEADER_ACCESS inline void gc_mark_now_op(gc_object* p) {
    if (p && gc_is_white(p)) {
        p->tag ^= 1;
        gc_remove_op(p);
        gc_insert_op(p, &gc_marked_list);
        gc_marked_bytes += p->gc_size();
        ++gc_marked_objs;
        p->mark();
    }
}
template <class T>
inline void gc_mark_now(T* p) { gc_mark_now_op(gc_to_object(p)); }
template <class T>
inline void gc_mark_now(const Array<T>& a);

// gc_mark_now for each non-null element of an array of (interface)
// references.
template <class T>
inline void gc_mark_elements(int count, T* const* elements) {
    for (int i = 0; i < count; ++i) {
        if (elements[i]) gc_mark_now_op(gc_to_object(elements[i]));
    }
}

// The write barrier: grey the stored object if it is white, then store.
template <class T, class U>
inline U* gc_assign(T*& slot, U* value) {
    gc_mark_q_op(gc_to_object(value));
    slot = value;
    return value;
}
template <class T>
inline T* gc_assign(T*& slot, std::nullptr_t) {
    slot = nullptr;
    return nullptr;
}
// The array barrier: a body stored into a field is marked at once.
template <class T>
inline Array<T>& gc_assign(Array<T>& slot, const Array<T>& value);

// ---- roots and collection ----

// Root markers. The program owns its globals, so the collector does not
// know them: each layer registers a function that calls gc_mark_q on each of
// its object-valued globals (and array globals), in its own order.
// gc_mark() calls the registered markers in registration order.
//  * gc_add_root_marker(f): append f (ignored if f is null or already
//    registered). Up to 32 markers.
//  * gc_set_root_marker(f): replace every registered marker by f alone
//    (null leaves none); for a program that marks all its roots itself.
// Register before gc_init2(), i.e. before the program's first collection.
void gc_add_root_marker(void (*marker)());
void gc_set_root_marker(void (*marker)());
// The program's root marker: runs the registered markers.
void gc_mark();

// One collection step (see gc.cpp): marks up to 2500 objects, sweeps when
// the queue is empty and more than 4 MiB were allocated since the last
// sweep; full cycle when gc_force_sweep is set or 64 MiB were allocated.
void gc_collect();

// Start-up: gc_init1() empties the four lists (before the globals are set
// up); gc_init2() queues the roots with gc_mark() (after).
void gc_init1();
void gc_init2();

#endif
