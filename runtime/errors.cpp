// Debug output, runtime errors, the debugger stop point and the crash
// signal handler.
#include "runtime/errors.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>

const char* dbg_info = nullptr;
int dbg_suspend = 0;
int dbg_stepmode = 0;

namespace {

// One growable output buffer: replaced by a bigger one (contents dropped)
// when a text of n units needs n + 100 bytes.
struct OutBuffer {
    char* data = nullptr;
    int capacity = 0;

    // Room for n units plus the newline and terminator, or null when the
    // heap is exhausted.
    char* reserve(int n) {
        if (n + 99 >= capacity) {
            std::free(data);
            data = static_cast<char*>(std::malloc((size_t)n + 100));
            capacity = data ? n + 100 : 0;
        }
        return data;
    }
};

OutBuffer print_buffer;
OutBuffer dbg_buffer;

// Writes each unit's low byte to f, stopping at stop_at_nul NUL units.
void write_units_unbuffered(const String& text, FILE* f, bool stop_at_nul) {
    for (int i = 0; i < text.Length(); ++i) {
        int c = text[i] & 0xFF;
        if (c == 0 && stop_at_nul) break;
        std::fputc(c, f);
    }
}

// A runtime error's two lines, written without allocating (the error may be
// that the heap is exhausted).
void print_error_lines(const char* message) {
    std::fputs("Gorvan Runtime Error : ", stdout);
    std::fputs(message ? message : "", stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
    Print(dbg_stacktrace());
}

// Finds p among the collector's live objects: the debugger may only ask
// for the text of an object that exists.
Object* find_live_object(const void* p) {
    gc_object* lists[] = {&gc_unmarked_list, &gc_queued_list, &gc_marked_list};
    for (gc_object* head : lists) {
        for (gc_object* o = head->next; o && o != head; o = o->next) {
            if (static_cast<const void*>(o) == p) return dynamic_cast<Object*>(o);
        }
    }
    return nullptr;
}

}  // namespace

void Print(String text) {
    int n = text.Length();
    char* buf = print_buffer.reserve(n);
    if (!buf) {
        write_units_unbuffered(text, stdout, true);
    } else {
        for (int i = 0; i < n; ++i) buf[i] = (char)(text[i] & 0xFF);
        buf[n] = 0;
        std::fputs(buf, stdout);
    }
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

void DebugLog(String text) { Print(text); }

void dbg_print(String text) {
    int n = text.Length();
    char* buf = dbg_buffer.reserve(n);
    if (!buf) {
        write_units_unbuffered(text, stderr, false);
        std::fputc('\n', stderr);
    } else {
        for (int i = 0; i < n; ++i) buf[i] = (char)(text[i] & 0xFF);
        buf[n] = '\n';
        std::fwrite(buf, 1, (size_t)n + 1, stderr);
    }
    std::fflush(stderr);
}

void Error(String message) {
    if (message.Length() == 0) std::exit(0);
    dbg_error(message.ToCString<char>());
}

void dbg_error(const char* message) {
    for (;;) {
        print_error_lines(message);
        dbg_stop();
    }
}

String dbg_stacktrace() {
    if (!dbg_info || !*dbg_info) return String();
    return String(dbg_info) + String("\n");
}

void dbg_stop() {
    std::fprintf(stderr, "{{~~%s~~}}\n", dbg_info ? dbg_info : "");
    dbg_print(String());

    for (;;) {
        char line[256];
        if (!std::fgets(line, sizeof line, stdin)) std::exit(BB_EXIT_ERROR);
        char* nl = std::strchr(line, '\n');
        if (!nl) std::exit(BB_EXIT_ERROR);
        *nl = 0;

        switch (line[0]) {
        case '?':
            break;
        case '@': {
            void* p = nullptr;
            if (std::sscanf(line + 1, "%p", &p) != 1) p = nullptr;
            String text;
            if (p) {
                Object* obj = find_live_object(p);
                if (obj) text = obj->debug();
            }
            dbg_print(text);
            break;
        }
        case 'r':
            dbg_suspend = 0;
            dbg_stepmode = 0;
            return;
        case 's':
            dbg_suspend = 1;
            dbg_stepmode = 's';
            return;
        case 'e':
            dbg_suspend = 1;
            dbg_stepmode = 'e';
            return;
        case 'l':
            dbg_suspend = 0;
            dbg_stepmode = 'l';
            return;
        case 'q':
            std::exit(0);
        default:
            std::printf("????? %s ?????", line);
            std::fflush(stdout);
            std::exit(BB_EXIT_ERROR);
        }
    }
}

void sighandler(int sig) {
    const char* message = "Unknown signal";
    switch (sig) {
    case SIGILL:
        message = "Illegal instruction";
        break;
    case SIGFPE:
        message = "Floating point exception";
        break;
    case SIGSEGV:
        message = "Memory access violation";
        break;
    default:
        break;
    }
    dbg_error(message);
}

void bb_install_signal_handlers() {
    std::signal(SIGSEGV, sighandler);
    std::signal(SIGILL, sighandler);
    std::signal(SIGFPE, sighandler);
}

void bb_die_uncaught() {
    Print(String("Gorvan Runtime Error : Uncaught Gorvan Exception"));
    std::exit(BB_EXIT_ERROR);
}
