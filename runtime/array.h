// Fixed-length arrays: a value handle pointing at a collected body.
//
// Copying a handle copies the pointer. The body (Array<T>::Rep) is a
// collected object: the header, then `length`, then the elements. Every
// zero-length array of one element type is the shared static body
// Array<T>::nullRep (colour 3: never listed, marked or freed).
//
// Element types: bool, int, float, String, pointers to collected classes
// (c_Image*, ...) and pointers to interfaces (c_IAsyncEventSource*).
// Storing an object element goes through the barrier:
//     gc_assign(arr[i], obj);
// Storing an array into a field of an existing object marks the body at once:
//     gc_assign(m_Items, Array<int>(10));
//
// Element access is unchecked in release builds; debug and sanitizer builds
// stop with "Array index out of range" on a bad index.
#ifndef ZORBEL_RUNTIME_ARRAY_H
#define ZORBEL_RUNTIME_ARRAY_H

#include <climits>
#include <cstring>
#include <new>
#include <type_traits>

#include "runtime/gc.h"
#include "runtime/string.h"

#if !defined(NDEBUG) || defined(ZORBEL_SANITIZE)
#define ZORBEL_ARRAY_CHECKS 1
#else
#define ZORBEL_ARRAY_CHECKS 0
#endif

// Reports a bad element index and aborts (debug and sanitizer builds).
[[noreturn]] void bb_array_index_fail(int index, int length);
// Runtime error "Out of memory" for a body size that cannot be represented.
[[noreturn]] void bb_array_too_large();

template <class T>
class Array {
public:
    class Rep : public gc_object {
    public:
        int length;

        // The shared empty body.
        constexpr Rep(gc_static_object_t s) : gc_object(s), length(0) {}
        // A body built in storage from gc_object_alloc.
        explicit Rep(int n) : length(n) {}

        ~Rep() override {
            if constexpr (std::is_same<T, String>::value) {
                t_destroy(length, data());
            }
        }

        void mark() override {
            if constexpr (std::is_pointer<T>::value) {
                typedef typename std::remove_pointer<T>::type E;
                if constexpr (std::is_base_of<gc_object, E>::value) {
                    T* p = data();
                    for (int i = 0; i < length; ++i) {
                        if (p[i]) gc_mark_now_op(p[i]);
                    }
                } else {
                    gc_mark_elements(length, data());
                }
            }
        }

        T* data() {
            return reinterpret_cast<T*>(reinterpret_cast<char*>(this) + sizeof(Rep));
        }

        // Byte size of a body of n elements, or -1 when it does not fit an int.
        static int body_size(int n) {
            if (n < 0 || (long long)n * (long long)sizeof(T) > (long long)INT_MAX - 64 - (long long)sizeof(Rep)) {
                return -1;
            }
            return (int)(sizeof(Rep) + (size_t)n * sizeof(T));
        }

        // A new white body of n (> 0) elements, uninitialised.
        static Rep* create(int n) {
            int size = body_size(n);
            if (size < 0) bb_array_too_large();
            return new (static_cast<void*>(gc_object_alloc(size))) Rep(n);
        }
    };

    static Rep nullRep;

    Array() : rep(&nullRep) {}
    // n elements set to false, 0, 0.0, the empty string or null.
    explicit Array(int n) : rep(&nullRep) {
        if (n <= 0) return;
        rep = Rep::create(n);
        T* p = rep->data();
        if constexpr (std::is_same<T, String>::value) {
            t_create(n, p);
        } else {
            std::memset(static_cast<void*>(p), 0, (size_t)n * sizeof(T));
        }
    }
    // A copy of the n elements at src.
    Array(const T* src, int n) : rep(&nullRep) {
        if (n <= 0) return;
        rep = Rep::create(n);
        T* p = rep->data();
        if constexpr (std::is_same<T, String>::value) {
            t_create(n, p, src);
        } else {
            std::memcpy(static_cast<void*>(p), static_cast<const void*>(src), (size_t)n * sizeof(T));
        }
    }
    explicit Array(Rep* r) : rep(r) {}

    int Length() const { return rep->length; }
    T* Data() const { return rep->data(); }

    T& operator[](int i) const {
#if ZORBEL_ARRAY_CHECKS
        if ((unsigned)i >= (unsigned)rep->length) bb_array_index_fail(i, rep->length);
#endif
        return rep->data()[i];
    }

    // Copy of the elements from index `from` up to but excluding `to`
    // (negative indexes count from the end, clamped to the array); the empty
    // body when the range is empty.
    Array<T> Slice(int from, int to) const {
        int n = rep->length;
        bb_slice_range(n, from, to);
        if (to <= from) return Array<T>();
        return Array<T>(rep->data() + from, to - from);
    }
    Array<T> Slice(int from) const { return Slice(from, rep->length); }

    bool operator==(const Array<T>& a) const { return rep == a.rep; }
    bool operator!=(const Array<T>& a) const { return rep != a.rep; }

    Rep* rep;
};

template <class T>
typename Array<T>::Rep Array<T>::nullRep{gc_static_object_t{}};

template <class T>
inline void gc_mark_q(const Array<T>& a) { gc_mark_q_op(a.rep); }

template <class T>
inline void gc_mark_now(const Array<T>& a) { gc_mark_now_op(a.rep); }

template <class T>
inline Array<T>& gc_assign(Array<T>& slot, const Array<T>& value) {
    gc_mark_now_op(value.rep);
    slot = value;
    return slot;
}

#endif
