// String bodies, the string operations and the text-file codec.
#include "runtime/string.h"

#include <cfloat>
#include <climits>
#include <cstddef>
#include <cstdlib>
#include <cmath>
#include <cstring>
#include <new>

#include "runtime/array.h"
#include "runtime/errors.h"

// The shared empty body starts with one reference and length 0. Because release tests both the
// length and the address, it never frees this body, so any number of retains and releases on it is
// harmless.
String::Rep String::nullRep = {1, 0, {0}};

namespace {

// Longest body the int length and byte size can describe.
const int kMaxLength = (INT_MAX - 64) / 2;

typedef String::Char Char;

// A new body holding count units copied from units.
String::Rep* copy_units(const Char* units, int count) {
    // For a count of 0 or less, alloc returns the retained shared empty body and the memcpy is
    // skipped, so an empty or null units pointer is never read.
    String::Rep* r = String::Rep::alloc(count);
    if (count > 0) std::memcpy(r->chars, units, (size_t)count * sizeof(Char));
    return r;
}

// Returns true for n of 0 or less without touching either pointer, so comparisons of empty ranges
// need no valid data.
bool units_equal(const Char* a, const Char* b, int n) {
    return n <= 0 || std::memcmp(a, b, (size_t)n * sizeof(Char)) == 0;
}

}  // namespace

String::Rep* String::Rep::alloc(int length) {
    // The empty body is retained here so that the caller owns one reference, exactly as with a
    // fresh block, and can pass it to String(Rep*).
    if (length <= 0) {
        nullRep.retain();
        return &nullRep;
    }
    if (length > kMaxLength) dbg_error("Out of memory");
    // The size is the header up to chars plus two bytes per unit: a length of 5 takes
    // offsetof(Rep, chars) + 10 bytes. The one-unit array declared in Rep is only the start of the
    // real buffer.
    size_t size = offsetof(Rep, chars) + (size_t)length * sizeof(Char);
    Rep* r = static_cast<Rep*>(std::malloc(size));
    if (!r) dbg_error("Out of memory");
    r->refs = 1;
    r->length = length;
    return r;
}

void String::Rep::release() {
    // The decrement goes through unsigned, so a wrapped count on the shared empty body stays
    // defined behaviour instead of signed overflow.
    refs = (int)((unsigned)refs - 1u);
    if (refs == 0 && length != 0 && this != &nullRep) std::free(this);
}

String::String(const Char* units, int count) : rep(copy_units(units, count)) {}

// rep starts as nullRep without a retain only so that it is never indeterminate. It is overwritten
// below without a release, which keeps the counts balanced.
String::String(const Char* units) : rep(&nullRep) {
    int n = 0;
    if (units) {
        while (units[n]) ++n;
    }
    rep = copy_units(units, n);
}

String::String(const char* text) : rep(&nullRep) {
    size_t n = text ? std::strlen(text) : 0;
    if (n > (size_t)kMaxLength) dbg_error("Out of memory");
    rep = Rep::alloc((int)n);
    for (size_t i = 0; i < n; ++i) {
        // The signed char step sign-extends before widening: byte 0xE9 becomes -23 and then unit
        // 0xFFE9, while 'A' stays 0x41.
        rep->chars[i] = (Char)(short)(signed char)text[i];
    }
}

String::String(const unsigned char* bytes, int count) : rep(Rep::alloc(count)) {
    for (int i = 0; i < count; ++i) rep->chars[i] = (Char)bytes[i];
}

String::String(int n) : rep(&nullRep) {
    // The digits from the right (the magnitude taken as unsigned, so that
    // INT_MIN has one too): numbers are made at every frame, and printf's
    // machinery costs ten times as much.
    Char buf[12];
    int at = 12;
    // Negating in unsigned arithmetic gives INT_MIN the magnitude 2147483648, which an int
    // negation could not hold. With its sign that is 11 units, which fits the 12-unit buffer.
    unsigned magnitude = n < 0 ? 0u - (unsigned)n : (unsigned)n;
    // A do-while is used so that 0 still gives one digit. Example: -205 writes '5', '0' and '2'
    // into buf[11], buf[10] and buf[9], then '-' into buf[8], leaving at = 8 and a length of 4.
    do {
        buf[--at] = (Char)(u'0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude);
    if (n < 0) buf[--at] = u'-';
    rep = Rep::alloc(12 - at);
    for (int i = at; i < 12; ++i) rep->chars[i - at] = buf[i];
}

String::String(float f) : rep(&nullRep) {
    char buf[64];
    // Passing sizeof buf - 3 keeps three bytes free for the ".0" and its terminator. len is what
    // snprintf would have written, so it is clamped on the next lines.
    int len = std::snprintf(buf, sizeof buf - 3, "%.17lg", (double)f);
    if (len < 0) len = 0;
    if (len > (int)sizeof buf - 4) len = (int)sizeof buf - 4;
    // Examples: 3.0f prints "3" and becomes "3.0", while 0.1f prints "0.10000000149011612" and is
    // kept as it is.
    if (!std::strchr(buf, '.') && !std::strchr(buf, 'e')) {
        buf[len++] = '.';
        buf[len++] = '0';
        buf[len] = 0;
    }
    rep = Rep::alloc(len);
    for (int i = 0; i < len; ++i) rep->chars[i] = (Char)buf[i];
}

static float double_to_float(double d) {
    // NaN is the only value unequal to itself, so it is converted directly and stays NaN.
    if (d != d) return (float)d;
    // Converting a finite double beyond the float range is undefined in C++, so such values become
    // infinities of the matching sign: 1e300 gives HUGE_VALF.
    if (d > (double)FLT_MAX) return HUGE_VALF;
    if (d < -(double)FLT_MAX) return -HUGE_VALF;
    return (float)d;
}

// A double 0.1 prints as "0.10000000149011612", the same as 0.1f, because it is first narrowed to
// float.
String::String(double d) : String(double_to_float(d)) {}

String String::operator+(const String& s) const {
    // With an empty operand, the other string is returned sharing its body, so nothing is copied.
    if (rep->length == 0) return s;
    if (s.rep->length == 0) return *this;
    // The check is written as a subtraction so that it cannot overflow int itself; both lengths
    // are already at most kMaxLength.
    if (rep->length > kMaxLength - s.rep->length) dbg_error("Out of memory");
    Rep* r = Rep::alloc(rep->length + s.rep->length);
    std::memcpy(r->chars, rep->chars, (size_t)rep->length * sizeof(Char));
    std::memcpy(r->chars + rep->length, s.rep->chars, (size_t)s.rep->length * sizeof(Char));
    return String(r);
}

bool String::operator==(const String& s) const {
    // Copies share a body, so equal pointers settle equality without reading any units.
    if (rep == s.rep) return true;
    return rep->length == s.rep->length && units_equal(rep->chars, s.rep->chars, rep->length);
}

int String::Compare(const String& s) const {
    int n = rep->length < s.rep->length ? rep->length : s.rep->length;
    for (int i = 0; i < n; ++i) {
        // Units are at most 0xFFFF, so the difference fits in an int: "ab" against "ac" gives -1.
        int d = (int)rep->chars[i] - (int)s.rep->chars[i];
        if (d) return d;
    }
    // When one string is a prefix of the other, the shorter sorts first: "ab" against "abc" gives
    // -1.
    return rep->length - s.rep->length;
}

int String::Find(const String& sub, int start) const {
    if (start < 0) start = 0;
    int n = rep->length, m = sub.rep->length;
    // The sum is taken in long long so that a start near INT_MAX cannot overflow. An empty sub
    // matches at start whenever start is at most the length: on "abc", Find("", 3) gives 3 and
    // Find("", 4) gives -1.
    if ((long long)start + m > n) return -1;
    for (int i = start; i <= n - m; ++i) {
        if (units_equal(rep->chars + i, sub.rep->chars, m)) return i;
    }
    return -1;
}

bool String::StartsWith(const String& prefix) const {
    int m = prefix.rep->length;
    if (m > rep->length) return false;
    return units_equal(rep->chars, prefix.rep->chars, m);
}

bool String::EndsWith(const String& suffix) const {
    int m = suffix.rep->length;
    if (m > rep->length) return false;
    return units_equal(rep->chars + rep->length - m, suffix.rep->chars, m);
}

String String::Slice(int from, int to) const {
    int n = rep->length;
    // Example on "hello" (n = 5): Slice(-3) turns from into 2, giving "llo"; Slice(1, -1) turns to
    // into 4, giving "ell"; Slice(-9, 2) clamps from to 0, giving "he".
    bb_slice_range(n, from, to);
    if (to <= from) return String();
    // The full range shares the receiver's body instead of copying it.
    if (from == 0 && to == n) return *this;
    return String(copy_units(rep->chars + from, to - from));
}

Array<String> String::Split(const String& separator) const {
    int n = rep->length, m = separator.rep->length;
    // Example: "abc" gives "a", "b" and "c", and an empty receiver gives an array of no strings.
    if (m == 0) {
        Array<String> out(n);
        for (int i = 0; i < n; ++i) out[i] = String(rep->chars + i, 1);
        return out;
    }
    int pieces = 1;
    // This first pass only counts, so the array can be made at its final size. Each search resumes
    // at i + m, so matches never overlap: "a,,b" split on "," finds indexes 1 and 2, giving three
    // pieces.
    for (int i = Find(separator, 0); i != -1; i = Find(separator, i + m)) ++pieces;
    if (pieces == 1) {
        Array<String> out(1);
        out[0] = *this;
        return out;
    }
    Array<String> out(pieces);
    int begin = 0, k = 0;
    for (int i = Find(separator, 0); i != -1; i = Find(separator, i + m)) {
        // Each piece runs from the end of the previous separator to the next one, so adjacent
        // separators give an empty piece: "a,,b" yields "a", "" and "b".
        out[k++] = String(rep->chars + begin, i - begin);
        begin = i + m;
    }
    // The last piece follows the final separator and may be empty: "a," gives "a" and "".
    out[k] = String(rep->chars + begin, n - begin);
    return out;
}

String String::Replace(const String& find, const String& replacement) const {
    int m = find.rep->length;
    if (m == 0) return *this;  // an empty find text matches nowhere
    int count = 0;
    for (int i = Find(find, 0); i != -1; i = Find(find, i + m)) ++count;
    if (count == 0) return *this;
    // The length is computed in long long because count times the length difference can exceed
    // int. Example: "aaa" with find "aa" and replacement "b" matches only at 0, since the next
    // search starts at 2. So len is 3 + 1 * (1 - 2) = 2 and the result is "ba".
    long long len = (long long)rep->length + (long long)count * (replacement.rep->length - m);
    if (len > kMaxLength) dbg_error("Out of memory");
    Rep* r = Rep::alloc((int)len);
    int out = 0, begin = 0;
    int rl = replacement.rep->length;
    for (int i = Find(find, 0); i != -1; i = Find(find, i + m)) {
        std::memcpy(r->chars + out, rep->chars + begin, (size_t)(i - begin) * sizeof(Char));
        out += i - begin;
        if (rl) std::memcpy(r->chars + out, replacement.rep->chars, (size_t)rl * sizeof(Char));
        out += rl;
        begin = i + m;
    }
    // The unmatched tail after the last match ends the result; begin equals the length when the
    // text ends with a match.
    if (rep->length > begin) {
        std::memcpy(r->chars + out, rep->chars + begin, (size_t)(rep->length - begin) * sizeof(Char));
    }
    return String(r);
}

String String::ToLower() const {
    int n = rep->length;
    int i = 0;
    while (i < n && !(rep->chars[i] >= 'A' && rep->chars[i] <= 'Z')) ++i;
    if (i == n) return *this;
    Rep* r = copy_units(rep->chars, n);
    for (; i < n; ++i) {
        Char c = r->chars[i];
        if (c >= 'A' && c <= 'Z') r->chars[i] = (Char)(c + ('a' - 'A'));
    }
    return String(r);
}

template <>
char* String::ToCString<char>() const {
    int n = rep->length;
    char* p = static_cast<char*>(std::malloc((size_t)n + 1));
    if (!p) dbg_error("Out of memory");
    // Only the low byte of each unit is kept: 0x00E9 becomes 0xE9 and 0x20AC becomes 0xAC. A zero
    // unit inside the string ends the text for C readers.
    for (int i = 0; i < n; ++i) p[i] = (char)(rep->chars[i] & 0xFF);
    p[n] = 0;
    return p;
}

template <>
wchar_t* String::ToCString<wchar_t>() const {
    int n = rep->length;
    wchar_t* p = static_cast<wchar_t*>(std::malloc(((size_t)n + 1) * sizeof(wchar_t)));
    if (!p) dbg_error("Out of memory");
    for (int i = 0; i < n; ++i) p[i] = (wchar_t)rep->chars[i];
    p[n] = 0;
    return p;
}

int String::ToInt() const {
    // The 8-bit text (each unit's low byte, up to the first NUL), read the
    // way atoi reads it, but clamped to the int range instead of undefined.
    int n = rep->length;
    int i = 0;
    // The lambda reads each unit's low byte, the same 8-bit view that ToCString<char> gives to
    // ToFloat.
    auto byte = [&](int k) { return (unsigned char)(rep->chars[k] & 0xFF); };
    while (i < n && byte(i) != 0 &&
           (byte(i) == ' ' || (byte(i) >= '\t' && byte(i) <= '\r'))) {
        ++i;
    }
    bool negative = false;
    if (i < n && (byte(i) == '+' || byte(i) == '-')) {
        negative = byte(i) == '-';
        ++i;
    }
    long long value = 0;
    for (; i < n && byte(i) >= '0' && byte(i) <= '9'; ++i) {
        value = value * 10 + (byte(i) - '0');
        // Capping at INT_MAX + 1 keeps value from overflowing on long digit runs, yet still lets
        // "-2147483648" reach INT_MIN exactly. Examples: "  -99999999999" is capped, negated and
        // returns INT_MIN; "99999999999" returns INT_MAX; "12ab" returns 12.
        if (value > (long long)INT_MAX + 1) value = (long long)INT_MAX + 1;
    }
    if (negative) value = -value;
    if (value > INT_MAX) return INT_MAX;
    if (value < INT_MIN) return INT_MIN;
    return (int)value;
}

float String::ToFloat() const {
    // strtod needs a terminated 8-bit text; the copy is freed right after parsing.
    char* text = ToCString<char>();
    double d = std::strtod(text, nullptr);
    std::free(text);
    return double_to_float(d);
}

String String::FromChar(int c) {
    // The int is truncated to 16 bits, so 0x1F600 becomes the unit 0xF600.
    Char u = (Char)c;
    return String(&u, 1);
}

String String::Load(FILE* f) {
    std::vector<unsigned char> data;
    unsigned char chunk[4096];
    try {
        for (;;) {
            // Reading goes in 4096-byte chunks and stops at the first short read, which happens at
            // end of file or on a read error. Vector growth can throw bad_alloc, which is caught
            // below.
            size_t n = std::fread(chunk, 1, sizeof chunk, f);
            data.insert(data.end(), chunk, chunk + n);
            if (n < sizeof chunk) break;
        }
    } catch (const std::bad_alloc&) {
        dbg_error("Out of memory");
    }
    if (data.size() > (size_t)INT_MAX) dbg_error("Out of memory");
    return Load(data.data(), (int)data.size());
}

String String::Load(const unsigned char* bytes, int count) {
    if (count <= 0 || !bytes) return String();

    if (count >= 2 && ((bytes[0] == 0xFE && bytes[1] == 0xFF) || (bytes[0] == 0xFF && bytes[1] == 0xFE))) {
        bool big = bytes[0] == 0xFE;
        // A trailing odd byte is dropped: 5 bytes give (5 - 2) / 2 = 1 unit.
        int n = (count - 2) / 2;
        Rep* r = Rep::alloc(n);
        for (int i = 0; i < n; ++i) {
            unsigned a = bytes[2 + 2 * i], b = bytes[3 + 2 * i];
            // Example: FE FF 00 41 gives a = 0, b = 0x41 and so 'A', and FF FE 41 00 reaches the
            // same unit in the other byte order.
            r->chars[i] = (Char)(big ? a * 256 + b : a + b * 256);
        }
        return String(r);
    }

    int start = 0;
    if (count >= 3 && bytes[0] == 0xEF && bytes[1] == 0xBB && bytes[2] == 0xBF) start = 3;

    // UTF-8 never gives more units than bytes.
    int capacity = count - start;
    if (capacity == 0) return String();
    // Each decoded unit consumes at least one byte, so count - start units is always enough room.
    Rep* r = Rep::alloc(capacity);
    int out = 0;
    bool valid = true;
    for (int i = start; i < count;) {
        unsigned c = bytes[i];
        if (c < 0x80) {
            r->chars[out++] = (Char)c;
            i += 1;
        } else if ((c & 0xE0) == 0xC0) {
            if (count - i < 2 || (bytes[i + 1] & 0xC0) != 0x80) {
                valid = false;
                break;
            }
            // Example: C3 A9 gives ((0xC3 & 0x1F) << 6) | 0x29 = 0xE9.
            r->chars[out++] = (Char)(((c & 0x1F) << 6) | (bytes[i + 1] & 0x3F));
            i += 2;
        } else if ((c & 0xF0) == 0xE0) {
            if (count - i < 3 || (bytes[i + 1] & 0xC0) != 0x80 || (bytes[i + 2] & 0xC0) != 0x80) {
                valid = false;
                break;
            }
            r->chars[out++] =
                (Char)(((c * 4096) & 0xFFFF) + ((bytes[i + 1] & 0x3Fu) * 64) + (bytes[i + 2] & 0x3Fu));
            i += 3;
        } else {
            // Four-byte lead bytes (F0 and above) and stray continuation bytes (80 to BF) end
            // decoding as invalid.
            valid = false;
            break;
        }
    }
    if (!valid) {
        r->release();
        std::fputs("Invalid UTF-8!\n", stdout);
        std::fflush(stdout);
        // The whole input as 8-bit text, any mark bytes included.
        return String(bytes, count);
    }
    if (out == 0) {
        r->release();
        return String();
    }
    // Only the recorded length shrinks; the block keeps its original size, and free releases it by
    // its address.
    r->length = out;  // the block may be longer than needed
    return String(r);
}

void String::Save(std::vector<unsigned char>& buf) const {
    try {
        encode_utf8(rep->chars, rep->length, buf);
    } catch (const std::bad_alloc&) {
        dbg_error("Out of memory");
    }
}

void String::encode_utf8(const Char* chars, int n, std::vector<unsigned char>& buf) {
    // One byte per unit is reserved, which is the minimum; units needing more bytes grow the
    // vector further.
    buf.reserve(buf.size() + (size_t)n);
    for (int i = 0; i < n; ++i) {
        unsigned c = chars[i];
        // Each unit is encoded on its own, so the two units of a surrogate pair become two
        // three-byte sequences.
        if (c <= 0x7F) {
            buf.push_back((unsigned char)c);
        } else if (c <= 0x7FF) {
            // Example: 0xE9 gives 0xC0 | 3 = C3 followed by 0x80 | 0x29 = A9.
            buf.push_back((unsigned char)(0xC0 | (c / 64)));
            buf.push_back((unsigned char)(0x80 | (c & 0x3F)));
        } else {
            // Example: 0x20AC gives E2, 82 and AC; c / 4096 is at most 15, so the lead byte stays
            // within E0 to EF.
            buf.push_back((unsigned char)(0xE0 | (c / 4096)));
            buf.push_back((unsigned char)(0x80 | ((c / 64) & 0x3F)));
            buf.push_back((unsigned char)(0x80 | (c & 0x3F)));
        }
    }
}

bool String::Save(FILE* f) const {
    std::vector<unsigned char> buf;
    Save(buf);
    if (buf.empty()) return true;
    return std::fwrite(buf.data(), 1, buf.size(), f) == buf.size();
}

void t_create(int n, String* p) {
    // Construction is placement new into raw storage; each slot takes a retained reference to the
    // shared empty body and must later pass through t_destroy once.
    for (int i = 0; i < n; ++i) new (static_cast<void*>(p + i)) String();
}

void t_create(int n, String* p, const String* src) {
    for (int i = 0; i < n; ++i) new (static_cast<void*>(p + i)) String(src[i]);
}

void t_destroy(int n, String* p) {
    // Each destructor releases its body; the storage itself is left to the caller.
    for (int i = 0; i < n; ++i) p[i].~String();
}
