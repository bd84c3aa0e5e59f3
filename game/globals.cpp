// The program's globals, their start-up values, the collector's roots and
// the application's creation.
#include "game/app.h"

float bb_Zorbel_rawscrw = 0.0f;
float bb_Zorbel_rawscrh = 0.0f;
float bb_Zorbel_jscrw = 0.0f;
float bb_Zorbel_jscrh = 0.0f;
int bb_Zorbel_DebugMode = 0;
int bb_Zorbel_iCadeControls = 0;
int bb_Zorbel_MostImgs = 0;
Array<String> bb_Zorbel_CreditText;

// Marks a text for translation where it is written; it is translated where
// it is shown.
constexpr const char* TrNoop(const char* text) { return text; }

// The lines of the credits box, in order. Names, addresses and the names of
// tools stay as they are.
static const char* const kCreditLines[kZorbelCreditLines] = {
    "",
    TrNoop("A Game by"),
    "Quillon",
    "www.quillon-games.example",
    "",
    "-=-=-",
    "",
    TrNoop("Developed using"),
    "Gorvan",
    "www.gorvan-lang.example",
    "",
    "-=-=-",
    "",
    TrNoop("Graphics"),
    "",
    TrNoop("Most graphics by"),
    "Tamsin Quillon",
    "",
    TrNoop("Font : EditUndo"),
    TrNoop("by Orrin Vale"),
    TrNoop("Lowercase added by"),
    "Tamsin Quillon",
    "",
    "",
    "-=-=-",
    "",
    TrNoop("Audio"),
    "",
    TrNoop("Sound and Music by"),
    "Tamsin Quillon",
    TrNoop("using FLStudio,"),
    "SFXr",
    "Cool Edit",
    TrNoop("or whatever else"),
    TrNoop("was handy!"),
    "",
    "",
    "-=-=-",
    TrNoop("End"),
};

// Queues every object-valued global: the framework's, then the credit text.
static void bb_Zorbel_MarkRoots() {
    bb_framework_MarkRoots();
    gc_mark_q(bb_Zorbel_CreditText);
}

const char* bb_Zorbel_CreditLine(int index) {
    return index >= 0 && index < kZorbelCreditLines ? kCreditLines[index] : "";
}

int bbInit() {
    bb_framework_InitGlobals();
    bb_Zorbel_DebugMode = 0;
    bb_Zorbel_rawscrw = 640.0f;
    bb_Zorbel_rawscrh = 480.0f;
    bb_Zorbel_jscrw = 640.0f;
    bb_Zorbel_jscrh = 480.0f;
    bb_Zorbel_iCadeControls = 0;
    bb_Zorbel_MostImgs = 32;
    String lines[kZorbelCreditLines];
    for (int i = 0; i < kZorbelCreditLines; ++i) lines[i] = String(kCreditLines[i]);
    bb_Zorbel_CreditText = Array<String>(lines, kZorbelCreditLines);
    gc_set_root_marker(&bb_Zorbel_MarkRoots);
    return 0;
}

int bbMain() {
    c_MyApp* app = new c_MyApp();
    app->m_new();
    return 0;
}
