// Child process for the runtime error tests: runs one case named on the
// command line; the parent checks standard output, standard error and the
// exit code.
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include <sys/resource.h>
#include <unistd.h>

#include "runtime/runtime.h"

namespace {

// Replaces standard input by the given text (through a temporary file).
void feed_stdin(const char* text) {
    FILE* f = std::tmpfile();
    std::fputs(text, f);
    std::fflush(f);
    std::rewind(f);
    dup2(fileno(f), 0);
    std::clearerr(stdin);
}

// Caps the address space so that a large allocation fails (sanitizer builds
// cap allocations through ASAN_OPTIONS instead).
void limit_memory() {
#if !defined(__SANITIZE_ADDRESS__)
    struct rlimit lim;
    lim.rlim_cur = lim.rlim_max = 512u << 20;
    setrlimit(RLIMIT_AS, &lim);
#endif
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) return 2;
    const char* c = argv[1];
    bb_install_signal_handlers();

    if (!std::strcmp(c, "error_empty")) Error(String());
    if (!std::strcmp(c, "error_boom")) Error(String("boom"));
    if (!std::strcmp(c, "dbg_error")) dbg_error("direct");
    if (!std::strcmp(c, "die")) bb_die_uncaught();
    if (!std::strcmp(c, "sigsegv")) {
        volatile int* bad = reinterpret_cast<int*>(16);
        *bad = 1;
        return 3;
    }
    if (!std::strcmp(c, "sigill")) std::raise(SIGILL);
    if (!std::strcmp(c, "sigfpe")) std::raise(SIGFPE);
    if (!std::strcmp(c, "other_signal")) sighandler(SIGTERM);
    if (!std::strcmp(c, "debug_object")) {
        // The debugger asks for a live object's text, then for an address
        // that is no object, then quits.
        Object* obj = new Object;
        char script[128];
        std::snprintf(script, sizeof script, "@%p\n@0x10\n@0\nq\n", static_cast<void*>(obj));
        feed_stdin(script);
        Error(String("boom"));
    }
    if (!std::strcmp(c, "print")) {
        String::Char units[] = {u'a', (char16_t)0x263A, u'b'};
        Print(String(units, 3));
        DebugLog(String(units, 3));
        String::Char with_nul[] = {u'x', 0, u'y'};
        Print(String(with_nul, 3));
        dbg_print(String(with_nul, 3));
        Print(String());
        std::vector<char16_t> big(5000, u'z');
        Print(String(big.data(), 5000));
        Print(String("after"));
        return 0;
    }
    if (!std::strcmp(c, "oom_object")) {
        // A size no block can have.
        gc_object_alloc(0x7FFFFFF0);
        return 3;
    }
    if (!std::strcmp(c, "oom_array")) {
        Array<int> huge(0x3FFFFFFF);
        return 3;
    }
    if (!std::strcmp(c, "oom_heap_array")) {
        limit_memory();
        Array<int> big(200 << 20);  // 800 MB
        std::printf("allocated %d\n", big.Length());
        return 3;
    }
    if (!std::strcmp(c, "oom_heap_string")) {
        std::vector<unsigned char> bytes(200u << 20, 'a');  // 200 MB of text
        limit_memory();
        String s = String::Load(bytes.data(), (int)bytes.size());  // 400 MB body
        std::printf("loaded %d\n", s.Length());
        return 3;
    }
    return 2;
}
