// Strings: the edge-case table, body sharing, conversions and the codec.
#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "runtime/runtime.h"
#include "tests/scratch.h"

namespace {

// Copies exactly Length units, so units equal to zero stay inside the result and gtest can compare
// and print it.
std::u16string U(const String& s) { return std::u16string(s.Data(), s.Data() + s.Length()); }

// Takes an explicit length, so strings holding zero units, as in the ToInt and encoding cases, are
// kept whole.
String S(const std::u16string& s) { return String(s.data(), (int)s.size()); }

// Narrows each int to a byte and decodes with String::Load, so the rows below test mark detection
// and UTF-8 handling.
String bytes(std::initializer_list<int> b) {
    std::vector<unsigned char> v;
    for (int x : b) v.push_back((unsigned char)x);
    return String::Load(v.data(), (int)v.size());
}

std::vector<std::u16string> pieces(const Array<String>& a) {
    std::vector<std::u16string> out;
    for (int i = 0; i < a.Length(); ++i) out.push_back(U(a[i]));
    return out;
}

// One table case. The call is held in actual and run only inside the loop, so anything it prints
// can be captured.
struct Row {
    const char* what;
    std::function<std::vector<std::u16string>()> actual;
    std::vector<std::u16string> expected;
    const char* stdout_text;  // what the case prints, "" for nothing
};

// Wraps a single result so it compares the same way as the pieces of a Split.
std::vector<std::u16string> one(const String& s) { return {U(s)}; }

// Slice counts negative positions from the end and clamps both ends, so Slice(-3,-1) on "abcdef"
// becomes 3..5 and gives "de"; an end before the start gives "". Split keeps empty pieces and
// splits into single units on an empty separator. Replace scans left to right without overlap, so
// "aa" in "aaa" matches once and gives "ba"; an empty find changes nothing.
TEST(StringTable, EdgeCases) {
    const String abcdef("abcdef");
    // A whole float prints with ".0", otherwise the float widened to double, hence 0.1f gives
    // 0.10000000149011612. Char text widens signed (0xE9 becomes 0xFFE9), raw bytes unsigned. Load
    // strips a UTF-8 or UTF-16 mark, drops a trailing odd UTF-16 byte and accepts overlong UTF-8.
    // A four-byte lead, a stray continuation or a cut sequence prints "Invalid UTF-8!" and keeps
    // every byte, mark included, as one unit each.
    const Row rows[] = {
        {"Slice(-3,-1)", [&] { return one(abcdef.Slice(-3, -1)); }, {u"de"}, ""},
        {"Slice(2,100)", [&] { return one(abcdef.Slice(2, 100)); }, {u"cdef"}, ""},
        {"Slice(4,2)", [&] { return one(abcdef.Slice(4, 2)); }, {u""}, ""},
        {"Slice(-100,2)", [&] { return one(abcdef.Slice(-100, 2)); }, {u"ab"}, ""},
        {"Slice(1,-100)", [&] { return one(abcdef.Slice(1, -100)); }, {u""}, ""},
        {"Slice(7)", [&] { return one(abcdef.Slice(7)); }, {u""}, ""},
        {"Slice(3)", [&] { return one(abcdef.Slice(3)); }, {u"def"}, ""},
        {"split a,b,,c", [] { return pieces(String("a,b,,c").Split(String(","))); }, {u"a", u"b", u"", u"c"}, ""},
        {"split ,a,", [] { return pieces(String(",a,").Split(String(","))); }, {u"", u"a", u""}, ""},
        {"split abc by empty", [] { return pieces(String("abc").Split(String())); }, {u"a", u"b", u"c"}, ""},
        {"split empty by empty", [] { return pieces(String().Split(String())); }, {}, ""},
        {"split empty by ,", [] { return pieces(String().Split(String(","))); }, {u""}, ""},
        {"split by two units", [] { return pieces(String("a::b::").Split(String("::"))); }, {u"a", u"b", u""}, ""},
        {"replace aa in aaa", [] { return one(String("aaa").Replace(String("aa"), String("b"))); }, {u"ba"}, ""},
        {"replace growing", [] { return one(String("a.b.c").Replace(String("."), String("--"))); }, {u"a--b--c"}, ""},
        {"replace by nothing", [] { return one(String("xaxx").Replace(String("x"), String())); }, {u"a"}, ""},
        {"replace empty find", [] { return one(String("abc").Replace(String(), String("z"))); }, {u"abc"}, ""},
        {"float 1", [] { return one(String(1.0f)); }, {u"1.0"}, ""},
        {"float 100", [] { return one(String(100.0f)); }, {u"100.0"}, ""},
        {"float 0.5", [] { return one(String(0.5f)); }, {u"0.5"}, ""},
        {"float -0", [] { return one(String(-0.0f)); }, {u"-0.0"}, ""},
        {"float 0.1", [] { return one(String(0.1f)); }, {u"0.10000000149011612"}, ""},
        {"float 1e17", [] { return one(String(1e17f)); }, {u"99999998430674944.0"}, ""},
        {"float 1e30", [] { return one(String(1e30f)); }, {u"1.0000000150474662e+30"}, ""},
        {"float 1e-10", [] { return one(String(1e-10f)); }, {u"1.000000013351432e-10"}, ""},
        {"int", [] { return one(String(-42)); }, {u"-42"}, ""},
        {"int min", [] { return one(String(INT_MIN)); }, {u"-2147483648"}, ""},
        {"int zero", [] { return one(String(0)); }, {u"0"}, ""},
        {"int max", [] { return one(String(INT_MAX)); }, {u"2147483647"}, ""},
        {"int 1000", [] { return one(String(1000)); }, {u"1000"}, ""},
        {"8-bit text widened signed", [] { return one(String("A\xE9")); }, {std::u16string{u'A', (char16_t)0xFFE9}}, ""},
        {"bytes widened unsigned",
         [] {
             // The explicit length 3 keeps the trailing zero byte as a unit instead of ending the
             // text there.
             const unsigned char b[] = {0x41, 0xE9, 0x00};
             return one(String(b, 3));
         },
         {std::u16string{u'A', (char16_t)0xE9, 0}},
         ""},
        {"UTF-8 mark", [] { return one(bytes({0xEF, 0xBB, 0xBF, 0x41})); }, {u"A"}, ""},
        {"UTF-16LE mark", [] { return one(bytes({0xFF, 0xFE, 0x41, 0x00})); }, {u"A"}, ""},
        {"UTF-16BE mark", [] { return one(bytes({0xFE, 0xFF, 0x00, 0x41})); }, {u"A"}, ""},
        {"UTF-16BE odd byte", [] { return one(bytes({0xFE, 0xFF, 0x00})); }, {u""}, ""},
        {"UTF-16LE two units and odd byte", [] { return one(bytes({0xFF, 0xFE, 0xAC, 0x20, 0x42, 0x00, 0x43})); }, {u"\u20ACB"}, ""},
        {"only the UTF-8 mark", [] { return one(bytes({0xEF, 0xBB, 0xBF})); }, {u""}, ""},
        {"single byte", [] { return one(bytes({0x7A})); }, {u"z"}, ""},
        {"two- and three-byte UTF-8", [] { return one(bytes({0xC3, 0xA9, 0xE2, 0x82, 0xAC})); }, {u"\u00E9\u20AC"}, ""},
        {"overlong form accepted", [] { return one(bytes({0xC0, 0x81})); }, {std::u16string{(char16_t)1}}, ""},
        {"invalid UTF-8", [] { return one(bytes({0x41, 0xE9, 0x42})); }, {std::u16string{0x41, 0xE9, 0x42}}, "Invalid UTF-8!\n"},
        {"four-byte lead", [] { return one(bytes({0xF0, 0x9F, 0x98, 0x80})); }, {std::u16string{0xF0, 0x9F, 0x98, 0x80}}, "Invalid UTF-8!\n"},
        {"stray continuation", [] { return one(bytes({0x80})); }, {std::u16string{0x80}}, "Invalid UTF-8!\n"},
        {"sequence cut by the end", [] { return one(bytes({0x41, 0xE2, 0x82})); }, {std::u16string{0x41, 0xE2, 0x82}}, "Invalid UTF-8!\n"},
        {"mark then invalid keeps every byte", [] { return one(bytes({0xEF, 0xBB, 0xBF, 0xC3})); }, {std::u16string{0xEF, 0xBB, 0xBF, 0xC3}}, "Invalid UTF-8!\n"},
        {"lower", [] { return one(String("Hello, WORLD \xC9").ToLower()); }, {std::u16string(u"hello, world ") + (char16_t)0xFFC9}, ""},
        {"concat", [] { return one(String("ab") + String("cd")); }, {u"abcd"}, ""},
        {"from char", [] { return one(String::FromChar(0x263A)); }, {u"\u263A"}, ""},
    };
    // Capture starts before actual runs, and the printed text is compared for every row, so an
    // unexpected message also fails a row that expects no output.
    for (const Row& row : rows) {
        testing::internal::CaptureStdout();
        std::vector<std::u16string> got = row.actual();
        std::string printed = testing::internal::GetCapturedStdout();
        EXPECT_EQ(row.expected, got) << row.what;
        EXPECT_EQ(std::string(row.stdout_text), printed) << row.what;
    }
}

// Save encodes each UTF-16 unit on its own. A surrogate pair becomes two three-byte sequences
// (0xD83D gives ED A0 BD), not one four-byte sequence, and Load returns the same two units. 0x07FF
// and 0x0800 sit on either side of the two-byte to three-byte boundary.
TEST(StringTable, EncodingToUtf8) {
    struct Case {
        std::u16string text;
        std::vector<unsigned char> utf8;
    } cases[] = {
        {u"", {}},
        {u"A", {0x41}},
        {u"\u00E9", {0xC3, 0xA9}},
        {u"\u20AC", {0xE2, 0x82, 0xAC}},
        {u"\u07FF\u0800", {0xDF, 0xBF, 0xE0, 0xA0, 0x80}},
        {std::u16string{(char16_t)0xD83D, (char16_t)0xDE00}, {0xED, 0xA0, 0xBD, 0xED, 0xB8, 0x80}},
        {std::u16string{0}, {0x00}},
    };
    for (const Case& c : cases) {
        // The buffer starts non-empty, so the expected bytes show that Save adds after existing
        // content instead of overwriting it.
        std::vector<unsigned char> buf = {0x99};  // Save appends
        S(c.text).Save(buf);
        std::vector<unsigned char> expected = {0x99};
        expected.insert(expected.end(), c.utf8.begin(), c.utf8.end());
        EXPECT_EQ(expected, buf);
        // And back, unit for unit.
        EXPECT_EQ(c.text, U(String::Load(c.utf8.data(), (int)c.utf8.size())));
    }
    // A leading 0xFEFF survives Save but is taken as a mark by Load.
    std::vector<unsigned char> buf;
    // 0xFEFF encodes to EF BB BF, which Load then strips as the UTF-8 mark, so only "x" comes
    // back.
    String(u"\uFEFFx").Save(buf);
    EXPECT_EQ(u"x", U(String::Load(buf.data(), (int)buf.size())));
}

// Compares rep pointers, so the test shows that no-op operations hand back the receiver's own
// body. Slice(-6,100) clamps to 0..6, the whole string. A shorter slice, or a lowering that
// changes letters, must make a new body.
TEST(StringSharing, OperationsThatChangeNothingReturnTheSameBody) {
    String s("abcdef");
    String empty;
    EXPECT_EQ(s.rep, (s + empty).rep);
    EXPECT_EQ(s.rep, (empty + s).rep);
    EXPECT_EQ(s.rep, s.Slice(0, 6).rep);
    EXPECT_EQ(s.rep, s.Slice(-6, 100).rep);
    EXPECT_EQ(s.rep, s.Replace(String("x"), String("y")).rep);
    EXPECT_EQ(s.rep, s.ToLower().rep);
    EXPECT_EQ(s.rep, s.Split(String(",")).operator[](0).rep);
    EXPECT_NE(s.rep, s.Slice(0, 5).rep);
    EXPECT_NE(s.rep, String("ABC").ToLower().rep);

    // Every empty result is the shared empty body.
    EXPECT_EQ(&String::nullRep, s.Slice(3, 3).rep);
    EXPECT_EQ(&String::nullRep, String("").rep);
    EXPECT_EQ(&String::nullRep, String(u"", 0).rep);
    // Even a null pointer with length 0 loads as the shared empty body.
    EXPECT_EQ(&String::nullRep, String::Load(nullptr, 0).rep);
    // A Replace that deletes every unit gives the shared empty body, not a fresh empty allocation.
    EXPECT_EQ(&String::nullRep, String("aa").Replace(String("a"), String()).rep);
    EXPECT_EQ(&String::nullRep, (empty + empty).rep);
}

TEST(StringSharing, CopiesCountReferencesAndAssignmentIsSafe) {
    // Concatenating two non-empty strings makes a new body, so the count starts at 1 rather than
    // being shared with a literal.
    String a = String("x") + String("yz");
    EXPECT_EQ(1, a.rep->refs);
    {
        String b = a;
        EXPECT_EQ(a.rep, b.rep);
        EXPECT_EQ(2, a.rep->refs);
        String c;
        c = b;
        // Copy assignment adds a reference just as copy construction does: a, b and c now share
        // one body.
        EXPECT_EQ(3, a.rep->refs);
    }
    // Leaving the block destroys b and c, and each gives back its reference.
    EXPECT_EQ(1, a.rep->refs);
    a = a;  // self-assignment keeps the body alive
    EXPECT_EQ(1, a.rep->refs);
    EXPECT_EQ(u"xyz", U(a));
}

// In Find, a negative start clamps to 0 (-7 still finds "bc" at 1). An empty needle is found at
// any start up to Length (6) and gives -1 past it (7). A start beyond the text gives -1.
TEST(StringOps, FindStartsWithEndsWithAndCompare) {
    String s("abcabc");
    struct Case {
        const char* sub;
        int start;
        int expected;
    } cases[] = {{"bc", 0, 1}, {"bc", 2, 4}, {"bc", 5, -1}, {"bc", -7, 1}, {"", 3, 3},
                 {"", 6, 6},  {"", 7, -1}, {"abcabcd", 0, -1}, {"c", 100, -1}, {"cab", 0, 2}};
    for (const Case& c : cases) {
        // The message shows the needle and the start of a failing case.
        EXPECT_EQ(c.expected, s.Find(String(c.sub), c.start)) << c.sub << " from " << c.start;
    }
    EXPECT_TRUE(s.StartsWith(String("abc")));
    EXPECT_TRUE(s.StartsWith(String()));
    EXPECT_FALSE(s.StartsWith(String("abd")));
    EXPECT_FALSE(String("ab").StartsWith(String("abc")));
    EXPECT_TRUE(s.EndsWith(String("cabc")));
    EXPECT_FALSE(s.EndsWith(String("ab")));
    EXPECT_TRUE(String("a") == String(u"a"));
    EXPECT_FALSE(String("a") == String("ab"));
    EXPECT_LT(String("ab").Compare(String("b")), 0);
    EXPECT_GT(String("ab").Compare(String("a")), 0);
    EXPECT_EQ(0, String("ab").Compare(String("ab")));
    // Indexing returns a unit that compares equal to the plain char 'b'.
    EXPECT_EQ('b', s[1]);
}

// ToInt skips leading whitespace, takes one optional sign, and stops at the first non-digit,
// including a zero unit ("1", 0, "2" gives 1). Results beyond int clamp to INT_MAX or INT_MIN
// instead of wrapping: "2147483648" gives INT_MAX.
TEST(StringOps, ToIntReadsLikeAtoiAndClampsOutOfRange) {
    struct Case {
        std::u16string text;
        int expected;
    } cases[] = {
        {u"42", 42},
        {u"  -17xyz", -17},
        {u"+8", 8},
        {u"\t\n 5", 5},
        {u"abc", 0},
        {u"", 0},
        {u"-", 0},
        {u"2147483647", INT_MAX},
        {u"-2147483648", INT_MIN},
        {u"2147483648", INT_MAX},
        {u"-2147483649", INT_MIN},
        {u"99999999999999999999999999", INT_MAX},
        {u"-99999999999999999999999999", INT_MIN},
        {std::u16string{u'1', 0, u'2'}, 1},
        {std::u16string{(char16_t)0x0137}, 7},  // only the low byte of each unit counts
    };
    // The failure message narrows each unit to char just for printing.
    for (const Case& c : cases) EXPECT_EQ(c.expected, S(c.text).ToInt()) << std::string(c.text.begin(), c.text.end());
    EXPECT_FLOAT_EQ(2.5f, String("2.5").ToFloat());
    EXPECT_FLOAT_EQ(-1e3f, String(" -1e3").ToFloat());
    EXPECT_EQ(0.0f, String("x").ToFloat());
    // An exponent too large for float reads as a value above the largest finite float.
    EXPECT_TRUE(String("1e999").ToFloat() > 3.0e38f);
}

// ToCString<char> keeps only the low byte of each unit, so 0x263A becomes 0x3A (':'). The wchar_t
// form keeps whole units. Both end with a zero.
TEST(StringOps, CStringConversions) {
    String s = S(std::u16string{u'a', (char16_t)0x263A, (char16_t)0x00E9});
    // The returned buffer belongs to the caller and is released with free.
    char* c = s.ToCString<char>();
    EXPECT_STREQ("a\x3A\xE9", c);
    free(c);
    wchar_t* w = s.ToCString<wchar_t>();
    EXPECT_EQ(L'a', w[0]);
    EXPECT_EQ((wchar_t)0x263A, w[1]);
    EXPECT_EQ((wchar_t)0xE9, w[2]);
    EXPECT_EQ(0, (int)w[3]);
    free(w);
}

// The text includes two-byte and three-byte UTF-8 characters and a newline, so the file round trip
// goes through the codec in both directions.
TEST(StringFiles, SaveAndLoadThroughFiles) {
    std::string path = scratch::File("string_file.txt");
    String text = S(u"Grüße \u20AC\nline 2");
    FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_NE(nullptr, f);
    EXPECT_TRUE(text.Save(f));
    std::fclose(f);
    f = std::fopen(path.c_str(), "rb");
    ASSERT_NE(nullptr, f);
    EXPECT_EQ(U(text), U(String::Load(f)));
    std::fclose(f);

    // A file longer than one 4096-byte read, and an empty file.
    std::string big(10000, 'q');
    // The marked bytes sit on either side of the 4096-byte boundary, so a byte lost or repeated at
    // the seam between reads would show up here.
    big[4095] = 'x';
    big[4096] = 'y';
    f = std::fopen(path.c_str(), "wb");
    std::fwrite(big.data(), 1, big.size(), f);
    std::fclose(f);
    f = std::fopen(path.c_str(), "rb");
    String loaded = String::Load(f);
    std::fclose(f);
    EXPECT_EQ(10000, loaded.Length());
    EXPECT_EQ('x', loaded[4095]);
    EXPECT_EQ('y', loaded[4096]);

    f = std::fopen(path.c_str(), "wb");
    EXPECT_TRUE(String().Save(f));  // nothing to write still succeeds
    std::fclose(f);
    f = std::fopen(path.c_str(), "rb");
    // An empty file loads as the shared empty body.
    EXPECT_EQ(&String::nullRep, String::Load(f).rep);
    std::fclose(f);

    // A short write reports failure: a read-only stream accepts nothing.
    f = std::fopen(path.c_str(), "rb");
    // The stream is opened for reading, so the write stores no bytes and Save must return false.
    EXPECT_FALSE(String("abc").Save(f));
    std::fclose(f);
    std::remove(path.c_str());
}

// t_create(n, p) constructs n empty Strings in raw storage, each on the shared body. t_create(n,
// p, src) copy-constructs them from src and raises src's counts. t_destroy runs the destructors,
// which gives the references back.
TEST(StringArrays, CreateAndDestroyInPlace) {
    // Each source is built by concatenation, so it owns its own body with refs 1 and the counts
    // below start from a known value.
    String src[2] = {String("p") + String("q"), String("r") + String("s")};
    // The raw bytes are aligned for String but hold no objects until t_create runs.
    alignas(String) unsigned char storage[3 * sizeof(String)];
    String* p = reinterpret_cast<String*>(storage);
    t_create(3, p);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(&String::nullRep, p[i].rep);
    t_destroy(3, p);
    t_create(2, p, src);
    EXPECT_EQ(src[0].rep, p[0].rep);
    EXPECT_EQ(2, src[0].rep->refs);
    t_destroy(2, p);
    EXPECT_EQ(1, src[0].rep->refs);
    EXPECT_EQ(1, src[1].rep->refs);
}

}  // namespace
