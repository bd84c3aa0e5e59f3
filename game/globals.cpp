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

// The lines of the credits box, in order.
static const char* const kCreditLines[kZorbelCreditLines] = {
    "",
    "A Game by",
    "Quillon",
    "www.quillon-games.example",
    "",
    "-=-=-",
    "",
    "Developed using",
    "Gorvan",
    "www.gorvan-lang.example",
    "",
    "-=-=-",
    "",
    "Graphics",
    "",
    "Most graphics by",
    "Tamsin Quillon",
    "",
    "Font : EditUndo",
    "by Orrin Vale",
    "Lowercase added by",
    "Tamsin Quillon",
    "",
    "",
    "-=-=-",
    "",
    "Audio",
    "",
    "Sound and Music by",
    "Tamsin Quillon",
    "using FLStudio,",
    "SFXr",
    "Cool Edit",
    "or whatever else",
    "was handy!",
    "",
    "",
    "-=-=-",
    "End",
};

// Queues every object-valued global: the framework's, then the credit text.
static void bb_Zorbel_MarkRoots() {
    bb_framework_MarkRoots();
    gc_mark_q(bb_Zorbel_CreditText);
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
