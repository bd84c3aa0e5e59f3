/*
 * Reads compiled gettext catalogues and evaluates their plural rules. PluralParser turns a
 * Plural-Forms expression into a flat node list in which every operand precedes its parent, and
 * PluralRule keeps that list and evaluates it in one pass. Catalog::Load checks the magic number
 * and revision, reads the paired tables of originals and translations into singular and plural
 * maps, then takes the form count and rule from the entry with an empty id. Translate and
 * TranslatePlural look up those maps and fall back to the English text. LanguageCandidates turns
 * platform language names into catalogue names to try.
 */
#include "framework/catalog.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace zorbel {

namespace {

enum Op { kN, kNumber, kNot, kMul, kDiv, kMod, kAdd, kSub, kLess, kLessEq, kGreater, kGreaterEq, kEq, kNotEq,
          kAnd, kOr, kChoose };

// Bounds that keep a hostile header from costing much: no real rule comes
// near them.
const int kMaxNodes = 256;
// Depth rises in each Choose and Unary, so a deep nest of parentheses or a long run of "!" fails
// the parse before recursing far.
const int kMaxDepth = 64;

}  // namespace

// Recursive descent over the expression, lowest precedence first.
class PluralParser {
public:
    PluralParser(const std::string& text, std::vector<PluralRule::Node>* nodes) : p_(text.c_str()), nodes_(nodes) {}

    int Parse() {
        int root = Choose();
        Skip();
        // The whole text must be used: "n != 1 x" leaves "x" and gives -1.
        return ok_ && *p_ == 0 ? root : -1;
    }

private:
    void Skip() {
        while (*p_ == ' ' || *p_ == '\t' || *p_ == '\n' || *p_ == '\r') ++p_;
    }
    bool Take(const char* token) {
        Skip();
        size_t n = std::strlen(token);
        if (std::strncmp(p_, token, n) != 0) return false;
        // "<" must not take the first half of "<=", nor "!" of "!=".
        if (n == 1 && (token[0] == '<' || token[0] == '>' || token[0] == '!') && p_[1] == '=') return false;
        p_ += n;
        return true;
    }
    int Add(int op, unsigned long value, int a = -1, int b = -1, int c = -1) {
        // The same cap sizes the value array in Evaluate, so no node index can exceed it.
        if (int(nodes_->size()) >= kMaxNodes) {
            ok_ = false;
            return -1;
        }
        nodes_->push_back({op, value, a, b, c});
        return int(nodes_->size()) - 1;
    }
    struct Deeper {
        PluralParser* parser;
        explicit Deeper(PluralParser* p) : parser(p) {
            if (++parser->depth_ > kMaxDepth) parser->ok_ = false;
        }
        // The destructor restores the depth on every return path, including the early ones.
        ~Deeper() { --parser->depth_; }
    };

    int Choose() {
        Deeper guard(this);
        if (!ok_) return -1;
        int cond = Binary();
        if (!Take("?")) return cond;
        int yes = Choose();
        // A missing ':' marks failure, but parsing continues; Parse then returns -1.
        if (!Take(":")) ok_ = false;
        int no = Choose();
        // The condition and both branches were added first, so they hold lower indices than this
        // node.
        return Add(kChoose, 0, cond, yes, no);
    }
    // Binary operators by precedence, lowest first; all associate left.
    struct Operator {
        const char* token;
        int op;
    };
    static const std::vector<std::vector<Operator>>& Levels() {
        static const std::vector<std::vector<Operator>> levels = {
            {{"||", kOr}},
            {{"&&", kAnd}},
            {{"==", kEq}, {"!=", kNotEq}},
            {{"<=", kLessEq}, {">=", kGreaterEq}, {"<", kLess}, {">", kGreater}},
            {{"+", kAdd}, {"-", kSub}},
            {{"*", kMul}, {"/", kDiv}, {"%", kMod}},
        };
        return levels;
    }
    int Binary(size_t level = 0) {
        if (level == Levels().size()) return Unary();
        int left = Binary(level + 1);
        // Taking operators of one level repeatedly turns "a-b-c" into (a-b)-c.
        for (bool more = true; more && ok_;) {
            more = false;
            for (const Operator& o : Levels()[level]) {
                if (!Take(o.token)) continue;
                left = Add(o.op, 0, left, Binary(level + 1));
                more = true;
                break;
            }
        }
        return left;
    }
    int Unary() {
        Deeper guard(this);
        if (!ok_) return -1;
        // Recursing into Unary lets "!!n" nest.
        if (Take("!")) return Add(kNot, 0, Unary());
        return Primary();
    }
    int Primary() {
        Skip();
        if (*p_ == 'n') {
            ++p_;
            return Add(kN, 0);
        }
        if (*p_ >= '0' && *p_ <= '9') {
            unsigned long v = 0;
            while (*p_ >= '0' && *p_ <= '9') {
                // The check comes before each digit is added, so the largest value accepted is
                // 1000000009, which fits even a 32-bit unsigned long.
                if (v > 100000000ul) ok_ = false;
                v = v * 10 + unsigned(*p_++ - '0');
            }
            return Add(kNumber, v);
        }
        if (Take("(")) {
            int inner = Choose();
            if (!Take(")")) ok_ = false;
            // Parentheses add no node; the inner expression's root is returned.
            return inner;
        }
        ok_ = false;
        return -1;
    }

    const char* p_;
    std::vector<PluralRule::Node>* nodes_;
    bool ok_ = true;
    int depth_ = 0;
};

// The default rule is parsed like any other, so it has the same node form.
PluralRule::PluralRule() { Parse("n != 1"); }

bool PluralRule::Parse(const std::string& expression) {
    std::vector<Node> nodes;
    int root = PluralParser(expression, &nodes).Parse();
    if (root < 0) return false;
    // Swapping only on success leaves the previous rule in place when parsing fails.
    nodes_.swap(nodes);
    root_ = root;
    return true;
}

unsigned long PluralRule::Evaluate(unsigned long n) const {
    // Children always come before their parent, so one pass in order works.
    unsigned long values[kMaxNodes];
    for (size_t i = 0; i < nodes_.size(); ++i) {
        const Node& x = nodes_[i];
        const unsigned long a = x.a >= 0 ? values[x.a] : 0, b = x.b >= 0 ? values[x.b] : 0;
        unsigned long v = 0;
        switch (x.op) {
        case kN: v = n; break;
        case kNumber: v = x.value; break;
        case kNot: v = !a; break;
        case kMul: v = a * b; break;
        // Division or remainder by zero gives 0: n%0 evaluates to 0.
        case kDiv: v = b ? a / b : 0; break;
        case kMod: v = b ? a % b : 0; break;
        case kAdd: v = a + b; break;
        // Unsigned arithmetic: 1-2 wraps to the largest unsigned long.
        case kSub: v = a - b; break;
        case kLess: v = a < b; break;
        case kLessEq: v = a <= b; break;
        case kGreater: v = a > b; break;
        case kGreaterEq: v = a >= b; break;
        case kEq: v = a == b; break;
        case kNotEq: v = a != b; break;
        case kAnd: v = a && b; break;
        case kOr: v = a || b; break;
        // Every node is evaluated, both branches included; this one only selects the result.
        case kChoose: v = a ? b : values[x.c]; break;
        }
        values[i] = v;
    }
    return values[root_];
}

namespace {

struct Reader {
    const unsigned char* bytes;
    size_t size;
    bool bigEndian;
    bool Word(size_t at, uint32_t* out) const {
        // Testing at > size first keeps size - at from wrapping.
        if (at > size || size - at < 4) return false;
        const unsigned char* p = bytes + at;
        *out = bigEndian ? uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3]
                         : uint32_t(p[3]) << 24 | uint32_t(p[2]) << 16 | uint32_t(p[1]) << 8 | p[0];
        return true;
    }
    // Entry i of the string table at `table`: its bytes, NULs inside kept.
    bool Entry(uint32_t table, uint32_t i, std::string* out) const {
        uint32_t length, offset;
        // Each table entry is 8 bytes: the length word, then the offset word.
        if (!Word(size_t(table) + 8 * size_t(i), &length) || !Word(size_t(table) + 8 * size_t(i) + 4, &offset))
            return false;
        // A string reaching past the end of the buffer fails the entry.
        if (offset > size || size - offset < size_t(length)) return false;
        out->assign(reinterpret_cast<const char*>(bytes) + offset, length);
        return true;
    }
};

std::vector<std::string> SplitNul(const std::string& s) {
    std::vector<std::string> parts;
    size_t at = 0;
    for (;;) {
        size_t nul = s.find('\0', at);
        // "a\0b\0" splits into "a", "b" and a trailing "".
        parts.push_back(s.substr(at, nul == std::string::npos ? std::string::npos : nul - at));
        if (nul == std::string::npos) return parts;
        at = nul + 1;
    }
}

// The value of "Plural-Forms:" in the header: nplurals and the rule.
void ReadPluralForms(const std::string& header, int* count, PluralRule* rule) {
    size_t at = header.find("Plural-Forms:");
    if (at == std::string::npos) return;
    size_t end = header.find('\n', at);
    std::string line = header.substr(at, end == std::string::npos ? std::string::npos : end - at);
    size_t np = line.find("nplurals=");
    size_t pl = line.find("plural=", np == std::string::npos ? 0 : np + 9);
    if (np == std::string::npos || pl == std::string::npos) return;
    // atoi stops at the first non-digit: "nplurals=3; ..." gives 3.
    int n = std::atoi(line.c_str() + np + 9);
    std::string expression = line.substr(pl + 7);
    size_t semi = expression.rfind(';');
    // The last ';' is cut: "(n != 1);" becomes "(n != 1)".
    if (semi != std::string::npos) expression.resize(semi);
    PluralRule parsed;
    // Outside 1 to 6, or with a rule that does not parse, both defaults stay.
    if (n < 1 || n > 6 || !parsed.Parse(expression)) return;
    *count = n;
    *rule = parsed;
}

}  // namespace

bool Catalog::Load(const unsigned char* bytes, size_t size) {
    singular_.clear();
    plural_.clear();
    rule_ = PluralRule();
    // Resetting first means every failed load leaves an empty catalogue with English's rule.
    pluralCount_ = 2;
    Reader r{bytes, size, false};
    uint32_t magic = 0;
    if (!bytes || !r.Word(0, &magic)) return false;
    // The byte-swapped magic number marks a big-endian file.
    if (magic == 0xde120495u) {
        r.bigEndian = true;
    } else if (magic != 0x950412deu) {
        return false;
    }
    uint32_t revision, count, originals, translations;
    if (!r.Word(4, &revision) || !r.Word(8, &count) || !r.Word(12, &originals) || !r.Word(16, &translations))
        return false;
    // Only major revisions 0 and 1 are accepted; count cannot exceed size/8, since each entry
    // takes 8 bytes of table.
    if ((revision >> 16) > 1 || count > size / 8) return false;
    std::unordered_map<std::string, std::string> singular;
    std::unordered_map<std::string, std::vector<std::string>> plural;
    std::string header;
    for (uint32_t i = 0; i < count; ++i) {
        std::string id, text;
        // Any bad entry fails the whole load; the maps are local, so the members stay empty.
        if (!r.Entry(originals, i, &id) || !r.Entry(translations, i, &text)) return false;
        if (id.empty()) {
            header = text;
            continue;
        }
        // A NUL in the id separates the singular original from its plural; the key is the singular
        // part.
        size_t nul = id.find('\0');
        if (nul == std::string::npos) {
            // An empty translation is not stored, so Translate returns the id.
            if (!text.empty()) singular[id] = text;
        } else {
            std::vector<std::string> forms = SplitNul(text);
            bool any = false;
            for (const std::string& f : forms) any = any || !f.empty();
            // Forms that are all empty are dropped; single empty forms are kept and handled in
            // TranslatePlural.
            if (any) plural[id.substr(0, nul)] = forms;
        }
    }
    // The members change only after every entry has been read.
    singular_.swap(singular);
    plural_.swap(plural);
    ReadPluralForms(header, &pluralCount_, &rule_);
    return true;
}

const char* Catalog::Translate(const char* id) const {
    auto it = singular_.find(id);
    // The returned pointer points into the map and stays valid until the next Load.
    return it == singular_.end() ? id : it->second.c_str();
}

const char* Catalog::TranslatePlural(const char* id, const char* idPlural, unsigned long n) const {
    auto it = plural_.find(id);
    if (it != plural_.end()) {
        unsigned long form = rule_.Evaluate(n);
        // A form beyond the list, or an empty one, falls back to English.
        if (form < it->second.size() && !it->second[form].empty()) return it->second[form].c_str();
    }
    return n == 1 ? id : idPlural;
}

std::vector<std::string> LanguageCandidates(const std::vector<std::string>& listed) {
    std::vector<std::string> names;
    // English is the program's own text: a list stops there.
    auto english = [](const std::string& n) {
        // The test runs after dashes become underscores, so "en-US" matches as "en_US".
        return n == "C" || n == "POSIX" || n.rfind("C.", 0) == 0 || n == "en" || n.rfind("en_", 0) == 0 ||
               n.rfind("en.", 0) == 0 || n.rfind("en@", 0) == 0;
    };
    for (std::string name : listed) {
        for (char& c : name)
            if (c == '-') c = '_';
        // Breaking, not continuing, ignores every language listed after English.
        if (english(name)) break;
        size_t cut = name.find_first_of(".@");
        if (cut != std::string::npos) name.resize(cut);
        // A name such as ".UTF-8" is empty after the cut and is skipped.
        if (name.empty()) continue;
        auto add = [&names](const std::string& n) {
            for (const std::string& have : names)
                if (have == n) return;
            names.push_back(n);
        };
        add(name);
        size_t under = name.find('_');
        // "pt_BR" adds "pt_BR" then "pt"; a later "pt_PT" adds only "pt_PT", since "pt" is already
        // listed.
        if (under != std::string::npos) add(name.substr(0, under));
    }
    return names;
}

}  // namespace zorbel
