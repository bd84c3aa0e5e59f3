// Runtime errors, debug output and the debugger stop point.
//
// Every way out of the program except the start-up failures and the main
// loop's normal end passes through here:
//  * Error("") ends the process with exit code 0 (how the game quits);
//  * Error(message) / dbg_error(message): "Gorvan Runtime Error : message"
//    and the stack trace line on standard output, then the stop point;
//    without a debugger on standard input the process ends with exit code
//    -1 (255);
//  * bb_die_uncaught(): what the host's BBGame::Die does with an escaped
//    exception: "Gorvan Runtime Error : Uncaught Gorvan Exception", exit -1;
//  * crashes (SIGSEGV, SIGILL, SIGFPE) become runtime errors through
//    sighandler, installed by bb_install_signal_handlers().
#ifndef ZORBEL_RUNTIME_ERRORS_H
#define ZORBEL_RUNTIME_ERRORS_H

#include "runtime/gc.h"
#include "runtime/string.h"

// Base of script-level exception objects (thrown as ThrowableObject*).
class ThrowableObject : public Object {
public:
    ThrowableObject() {}
};

// Exit code of runtime errors, uncaught exceptions and start-up failures.
enum { BB_EXIT_ERROR = -1 };

// The text and a newline on standard output, flushed. Each unit is written
// as its low 8 bits; output stops at a NUL unit.
void Print(String text);
// The same as Print.
void DebugLog(String text);
// The text and a newline on standard error (exactly length + 1 bytes),
// flushed.
void dbg_print(String text);

// Empty message: exit code 0, nothing printed. Otherwise dbg_error with the
// message as 8-bit text.
[[noreturn]] void Error(String message);
// Runtime error: prints "Gorvan Runtime Error : " + message and the stack
// trace line, then stops at dbg_stop(); repeats while the debugger resumes.
[[noreturn]] void dbg_error(const char* message);
// dbg_info and a newline, or the empty string when there is no location.
String dbg_stacktrace();
// The debugger stop point: "{{~~location~~}}" and an empty line on standard
// error, then commands from standard input, one line each:
//   '?' ignored; '@<pointer>' prints that object's debug() text on standard
//   error; 'r', 's', 'e', 'l' set dbg_suspend / dbg_stepmode and return;
//   'q' exits with 0; anything else prints "????? line ?????" and exits -1;
//   end of input exits -1.
void dbg_stop();

// Text of the current debug location (never set in this program: null).
extern const char* dbg_info;
extern int dbg_suspend;
extern int dbg_stepmode;

// Turns a crash signal into a runtime error: "Illegal instruction",
// "Floating point exception", "Memory access violation", "Unknown signal".
void sighandler(int sig);
// Installs sighandler for SIGSEGV, SIGILL and SIGFPE, in that order.
void bb_install_signal_handlers();

// Ends the process after an exception escaped an event: prints
// "Gorvan Runtime Error : Uncaught Gorvan Exception" with Print and exits
// with -1. BBGame::Die(ThrowableObject*) calls this.
[[noreturn]] void bb_die_uncaught();

#endif
