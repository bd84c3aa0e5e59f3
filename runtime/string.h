// Immutable UTF-16 text with a shared, reference-counted body.
//
// A String holds one pointer to a body (String::Rep): the reference count,
// the length and the 16-bit code units (no terminator). Copies share the
// body; the last holder frees it. Every empty string shares String::nullRep,
// which is never freed. Strings are not collected objects and are used on
// the main thread only (the counts are plain ints).
//
// Also the text-file codec: Load decodes bytes (UTF-16 with a byte-order
// mark, or strict UTF-8 with an optional mark, falling back to 8-bit text
// after printing "Invalid UTF-8!"); Save encodes UTF-8 without a mark.
#ifndef ZORBEL_RUNTIME_STRING_H
#define ZORBEL_RUNTIME_STRING_H

#include <cstddef>
#include <cstdio>
#include <vector>

template <class T> class Array;

// The range rule of Slice on strings and arrays of n elements: a negative
// `from` counts from the end and is clamped to 0, a `from` past the end
// becomes n; a negative `to` counts from the end (not clamped), a `to` past
// the end becomes n. The range is empty when `to` <= `from` afterwards.
inline void bb_slice_range(int n, int& from, int& to) {
    if (from < 0) {
        from += n;
        if (from < 0) from = 0;
    } else if (from > n) {
        from = n;
    }
    if (to < 0) {
        to += n;
    } else if (to > n) {
        to = n;
    }
}

class String {
public:
    typedef char16_t Char;

    struct Rep {
        int refs;
        int length;
        Char chars[1];  // really `length` units

        // A new body with refs 0 and room for length units; length 0 gives
        // nullRep. Runs out of memory with the runtime error "Out of memory".
        static Rep* alloc(int length);
        // The counts wrap instead of overflowing: the shared empty body is
        // counted by everyone and never freed.
        void retain() { refs = (int)((unsigned)refs + 1u); }
        // Drops one reference; frees the body when none is left (bodies of
        // length 0 are never freed).
        void release();
    };

    static Rep nullRep;

    // The empty string.
    String() : rep(&nullRep) { rep->retain(); }
    String(const String& s) : rep(s.rep) { rep->retain(); }
    String(String&& s) noexcept : rep(s.rep) { s.rep = &nullRep; nullRep.retain(); }
    // UTF-16 units and a count (literals: String(u"abc", 3)).
    String(const Char* units, int count);
    // A NUL-terminated UTF-16 text (String(u"abc")).
    String(const Char* units);
    // A NUL-terminated 8-bit text; each byte widened as a signed char, so
    // bytes 0x80..0xFF become units 0xFF80..0xFFFF.
    String(const char* text);
    // Bytes and a count; each byte widened as an unsigned value (0..255).
    String(const unsigned char* bytes, int count);
    // Decimal text of an int ("%i").
    explicit String(int n);
    // Text of a float: its double value with "%.17lg", plus ".0" when that
    // text holds neither a '.' nor an 'e'.
    explicit String(float f);
    // Same as the float constructor: the value is first rounded to float.
    explicit String(double d);
    // Takes over a body whose refs already count this holder.
    explicit String(Rep* r) : rep(r) {}

    ~String() { rep->release(); }

    String& operator=(const String& s) {
        s.rep->retain();
        rep->release();
        rep = s.rep;
        return *this;
    }
    String& operator=(String&& s) noexcept {
        if (this != &s) {
            rep->release();
            rep = s.rep;
            s.rep = &nullRep;
            nullRep.retain();
        }
        return *this;
    }

    int Length() const { return rep->length; }
    // The code unit at index i, as an int (no bounds test).
    int operator[](int i) const { return rep->chars[i]; }
    const Char* Data() const { return rep->chars; }

    String operator+(const String& s) const;
    String& operator+=(const String& s) { return *this = *this + s; }
    bool operator==(const String& s) const;
    bool operator!=(const String& s) const { return !(*this == s); }
    // Ordering by code units; negative, 0 or positive.
    int Compare(const String& s) const;
    bool operator<(const String& s) const { return Compare(s) < 0; }

    // First index at or after start where sub matches, or -1.
    int Find(const String& sub, int start = 0) const;
    bool Contains(const String& sub) const { return Find(sub) != -1; }
    bool StartsWith(const String& prefix) const;
    bool EndsWith(const String& suffix) const;
    // Units from `from` up to but excluding `to`; negative indexes count
    // from the end.
    String Slice(int from) const { return Slice(from, rep->length); }
    String Slice(int from, int to) const;
    // Pieces between the separators; an empty separator gives one string
    // per unit.
    Array<String> Split(const String& separator) const;
    // Every non-overlapping occurrence of find replaced, left to right. An
    // empty find text matches nowhere (the result is the receiver).
    String Replace(const String& find, const String& replacement) const;
    // 'A'..'Z' lowered; every other unit kept.
    String ToLower() const;

    // A new NUL-terminated copy on the heap (malloc; the caller frees it with
    // free): for char each unit's low 8 bits, for wchar_t each unit.
    template <class C>
    C* ToCString() const;

    // Leading white space, optional sign, decimal digits; 0 without digits.
    // Values outside the int range clamp to INT_MIN / INT_MAX.
    int ToInt() const;
    // Decimal or exponent text as a float (strtod); 0 without a number.
    float ToFloat() const;

    // A string of one unit.
    static String FromChar(int c);

    // Reads the rest of the file and decodes it.
    static String Load(FILE* f);
    // Decodes bytes: byte-order marks, strict UTF-8, 8-bit fallback.
    static String Load(const unsigned char* bytes, int count);
    // Appends the UTF-8 encoding (no byte-order mark) to buf.
    void Save(std::vector<unsigned char>& buf) const;
    // Writes the UTF-8 encoding with one fwrite; true when every byte was
    // written (also when there was nothing to write).
    bool Save(FILE* f) const;

    Rep* rep;

private:
    static void encode_utf8(const Char* chars, int n, std::vector<unsigned char>& buf);
};

template <>
char* String::ToCString<char>() const;
template <>
wchar_t* String::ToCString<wchar_t>() const;

// Construct n empty strings in place at p.
void t_create(int n, String* p);
// Construct in place at p copies of the first n strings of src.
void t_create(int n, String* p, const String* src);
// Release n strings in place at p.
void t_destroy(int n, String* p);

#endif
