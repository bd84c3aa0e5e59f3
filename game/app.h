// The game's application object: every piece of game state lives in c_MyApp.
//
// The class is split over several source files by subject:
//   state.cpp     constructor, mark, creation, suspend/resume, the update step
//   toolkit.cpp   drawing toolkit and display list, buttons and hit tests
//   screen.cpp    the render: virtual screen scale and display-list replay
//   assets.cpp    art scale, image/font/sound loading, loader steps, loading screen
//   controls.cpp  virtual keys, iCade, pause button and menu, new game, sound effects
//   globals.cpp   program globals (bbInit), bbMain, the root marker, credit lines
//   menus.cpp     title menu, score recording, game-over overlay
//   gameplay.cpp  the game screen, random numbers, artwork credits
//   savedata.cpp  state text save and load
//   savedgame.cpp the game in progress kept when the program goes away
//   credits.cpp   the credits box
//   help.cpp      the how-to-play page
//
// All positions are virtual pixels; kOmitted marks an omitted optional argument.
#ifndef ZORBEL_GAME_APP_H
#define ZORBEL_GAME_APP_H

#include <vector>

#include "runtime/runtime.h"
#include "framework/framework.h"
#include "host/keys.h"
#include "game/daily.h"
#include "game/history.h"

// An optional argument left out (p_SetSize's height, p_SetCol's alpha).
constexpr float kOmitted = -3717.0f;
// The kinds of display-list records that are not image slots.
constexpr float kRecordRect = -3717.0f;
constexpr float kRecordEllipse = -3716.0f;
// The place of a finger that is not down.
constexpr int kNoTouch = -3717;

// Marker interface the application implements; it declares nothing the
// program calls.
class c_IOnHttpRequestComplete : public virtual gc_interface {
public:
};

class c_MyApp : public c_App, public virtual c_IOnHttpRequestComplete {
public:
    int m_Mode;
    int m_DevW;
    int m_DevH;
    float m_ClsR;
    float m_ClsG;
    float m_ClsB;
    float m_ClsA;
    int m_ArtScale;
    float m_ArtInvScale;
    Array<c_Image*> m_Img;        // 100 image slots
    Array<int> m_ImgInfo;         // 300: frame w, frame h, frame count per slot
    int m_FontImg;
    int m_LoadStep;
    int m_Difficulty;
    int m_MenuOffset;
    int m_Paused;
    int m_PauseDir;
    int m_PauseY;
    int m_N;
    Array<bool> m_BadgeGot;       // 256
    Array<int> m_Keys;            // 20
    Array<int> m_Settings;        // 25
    Array<int> m_Scores;          // 150
    int m_WorkA;
    int m_Black;
    int m_White;
    int m_WorkD;
    int m_WorkE;
    int m_WorkF;
    Array<int> m_ChanMap;         // 33
    int m_WorkY;
    int m_WorkX;
    int m_WorkMaxX;               // the strip's rightmost judged row (m_WorkMinX its leftmost)
    int m_RenderLastMs;
    int m_RenderFps;
    int m_RenderFpsAvg;
    float m_ScaleX;
    float m_ScaleY;
    int m_Landscape;
    int m_DrawCount;
    Array<float> m_DrawList;      // 37500
    int m_LastChar;
    int m_UpdateLastMs;
    int m_UpdateFps;
    int m_UpdateFpsAvg;
    int m_MouseX;
    int m_PrevMouseX;
    int m_MouseWasDown;
    int m_Touching;
    Array<int> m_TouchDown;       // 10
    Array<int> m_TouchX;          // 10
    Array<int> m_TouchY;          // 10
    int m_TouchLatch;
    int m_KeyLatch;
    int m_CreditsOpen;
    float m_SizeX;
    float m_SizeY;
    float m_Rot;
    float m_ColR;
    float m_ColG;
    float m_ColB;
    float m_Alpha;
    int m_Blend;
    int m_IconFrame;
    int m_ButtonHit;
    int m_SfxChan;
    Array<c_Sound*> m_Sfx;        // 100 sound slots
    int m_WorkMinX;
    int m_J;
    int m_Score;
    int m_SpinAngle;
    Array<float> m_PegPulse;      // 10
    int m_Phase;
    int m_PegsPlaced;
    Array<int> m_Guesses;         // 400
    int m_Row;
    Array<int> m_PegArt;          // 10
    int m_WorkG;
    int m_WorkH;
    int m_WorkI;
    Array<int> m_Code;            // 4
    Array<int> m_Feedback;        // 400
    int m_PhaseTimer;
    int m_StripScroll;
    int m_StripSlide;
    int m_GameOverFlag;
    int m_PauseSel;
    int m_GameOverTimer;
    int m_CreditsSlide;
    float m_CreditScroll;
    int m_CreditLine;
    // Play by keys and controllers, undo, help and the codes-left count.
    int m_PadFocus;               // pad button under the focus ring, 0..8
    int m_PadRing;                // 1 while the ring is shown (a key or controller was used)
    float m_RingMouseX;           // pointer position last seen by the pad, window pixels
    float m_RingMouseY;
    int m_PossibleCodes;          // codes that fit every feedback of this game so far
    int m_HelpOpen;               // 1 while the how-to-play page is shown
    // The game in progress kept beside the state file (savedgame.cpp).
    int m_Daily = 0;              // 1 while the game in play (or just over) is the daily
    int m_SavedGameOffered = 0;   // 1 while the title menu offers "Continue"
    int m_MenuFocus = 0;          // title menu keys: 1 on "Continue", 0 on the difficulties

    // Statistics, the daily code and the difficulty last played
    // (records.cpp keeps their files, stats.cpp draws their pages).
    int m_StatsOpen = 0;          // 1 while the statistics page is shown
    int m_LanguageOpen = 0;       // 1 while the language page is shown
    int m_LanguageFocus = 0;      // the page's entry the keys are on
    int m_DailyOpen = 0;          // 1 while the page of today's daily result is shown
    int m_DailyNext = 0;          // 1: the game about to start is the daily
    int m_GameRecorded = 0;       // 1 once the game over is in the history
    int m_CopiedTimer = 0;        // updates the note on the last copy still shows
    int m_CopyFailed = 0;         // 1 when the last copy found no clipboard
    zorbel::Date m_DailyDate;     // the date of the daily in play
    zorbel::History m_History;    // every finished game, in order
    std::string m_Language;       // chosen on the language page; "" follows the system
    zorbel::Statistics m_Stats;   // the figures of m_History
    zorbel::DailyResult m_DailyResult;  // the last daily finished
    int m_DailyResultValid = 0;   // 1 when m_DailyResult holds one
    float m_CopyRect[4] = {0, 0, 0, 0};  // the daily page's copy button: left, top, right, bottom
    // 1 while the title menu reads its movement keys: S and D are its
    // statistics and daily keys there, not down and right.
    int m_MenuLetters = 0;

    // Images and fonts loaded so far (assets.cpp): a new one can change the
    // picture while the records stay the same.
    int m_ImgLoads = 0;
    // What the last drawn frame was made of (screen.cpp). A render whose
    // inputs all match it would repeat the picture on screen and is skipped.
    struct ShownFrame {
        bool valid = false;
        int width = 0, height = 0;
        float cls[4] = {0, 0, 0, 0};
        float artInvScale = 0;
        int imgLoads = 0;
        int drawCount = 0;
        std::vector<float> records;  // the display list as drawn
        // The frame is the kept picture with records drawn over it inside
        // `box` only (window pixels: left, top, right, bottom edges).
        bool overKept = false;
        int box[4] = {0, 0, 0, 0};
    };
    ShownFrame m_Shown;
    // Images to read when their slot is first drawn (p_LoadImgWhenDrawn).
    struct DeferredImage {
        int slot;
        String name;
        int frameWidth, frameHeight, frameCount, flags;
    };
    std::vector<DeferredImage> m_Deferred;
    // The file each slot's image was read from, by slot ("" for none).
    std::vector<String> m_ImgFile;
    // True when the slot's image was read from `file` with the frame
    // figures `info` (as m_ImgInfo keeps them): the sheet is there already.
    bool p_Holds(int slot, const String& file, const int info[3]) const;
    // Puts an image in the slot with the file it was read from and its
    // figures.
    void p_Hold(int slot, c_Image* image, const String& file, const int info[3]);
    // Removes the slot's deferred image, if any, copying it to `taken` when
    // given; true when there was one.
    bool p_TakeDeferred(int slot, DeferredImage* taken);
    // The picture the first records of a frame drew, kept by the graphics
    // device (drawCount: the floats of those records). An animation that
    // changes only the end of its list starts each frame from it.
    ShownFrame m_Kept;
    bool p_SameInputs(const ShownFrame& f) const;
    // Fills `f` with this render's inputs and the display list's first
    // `floats` floats (`drawCount` as the list's length).
    void p_RememberFrame(ShownFrame& f, int drawCount, int floats);
    // Where in the display list this render keeps its picture (floats, whole
    // records), or -1 for nowhere.
    int p_KeepPoint(int end) const;
    // The window pixels that the records from float `from` to `to` of the
    // display list draw in, as whole pixels with one to spare all round
    // (left, top, right, bottom edges; empty when they draw nothing; a
    // record at alpha 0 draws nothing); false when a record's extent is not
    // a finite number.
    bool p_RecordsBox(int from, int to, int* box) const;
    // The same for the records of any list drawn at this render's scale.
    bool p_RecordsBox(const float* list, int from, int to, int* box) const;
    // Where the kept picture's records and this frame's first `kept` floats
    // differ: the box (as p_RecordsBox gives it) around what both versions
    // of every differing record draw. False when the two are the same, or
    // when a differing record's extent is not a finite number.
    bool p_KeptChangeBox(int kept, int* box) const;

    // The title menu's two score lists as text (menus.cpp: 0 best, 1 last),
    // made again only when the difficulty, the rows shown, a score or the
    // language changes.
    struct ScoreListText {
        bool valid = false;
        int difficulty = 0, rows = 0;
        int scores[10] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
        std::string language;
        String text;
    };
    ScoreListText m_ScoreListText[2];
    const String& p_ScoreListText(int list, int difficulty, int rows);

    // Place (1..10) the last recorded score took in its best list, 0 none.
    int m_ScoreRank;

    // What the updates show of the keys, buttons and touch points
    // (presses.cpp): presses take turns, one per update, in the order they
    // happened; every press is shown down for at least one update, however
    // short, touch presses at the place they went down at.
    static const int kKeyCodes = KeyCodes::Count;
    static const int kTouchPoints = 10;
    static const int kPendingPresses = 64;
    int m_PressHeld[kKeyCodes];   // as the device has it this update
    int m_PressShown[kKeyCodes];  // as this update shows it
    int m_ShowHeld;               // 1: p_KeyShown answers with the held state
    int m_FreshPress;             // key code of the press taking its turn, 0 none
    int m_PendingCount;
    int m_PendingCode[kPendingPresses];
    float m_PendingX[kPendingPresses];
    float m_PendingY[kPendingPresses];
    float m_ShownX[kTouchPoints];
    float m_ShownY[kTouchPoints];
    // iCade presses (m_Keys entries) waiting for their turn, and the one
    // taking it (entry + 1, 0 none): like a key's fresh press it is the only
    // iCade entry p_PlayKey sees in its update, held or already let go.
    static const int kICadeQueue = 32;
    int m_ICadeQueue[kICadeQueue];
    int m_ICadeQueued;
    int m_ICadeFresh;

    // Capacity of the display list and the size of one record.
    static const int kDrawListFloats = 37500;
    static const int kRecordFloats = 15;
    // Last position at which another record still fits.
    static const int kLastRecordStart = 37484;

    c_MyApp();
    c_MyApp* m_new();

    void mark() override;

    // Framework hooks (state.cpp, screen.cpp).
    int p_OnCreate() override;
    int p_OnSuspend() override;
    int p_OnResume() override;
    int p_OnUpdate() override;
    int p_OnRender() override;
    int p_FrameUnchanged() override;

    // The game's own methods, in this order.
    virtual int p_LoadImg(int slot, String name, int frameWidth, int frameHeight, int frameCount, int flags); // assets.cpp
    // Like p_LoadImg, but the file is read only when the slot is first drawn
    // (p_DrawImg): for art that few or no screens show.
    int p_LoadImgWhenDrawn(int slot, String name, int frameWidth, int frameHeight, int frameCount, int flags); // assets.cpp
    // The game font's slot (m_FontImg from creation on), and the font read
    // into it; nothing when already there.
    static const int kFontSlot = 90;
    void p_LoadGameFont();                                                     // assets.cpp
    virtual int p_LoadFont(int slot, String name, int advance, int lineHeight);   // assets.cpp
    virtual int p_Reload();                                                     // assets.cpp
    virtual int p_Load();                                                       // savedata.cpp
    virtual int p_iCade(int on);                                                // controls.cpp
    virtual int p_Save();                                                       // savedata.cpp
    virtual int p_PlayKey(int key);                                             // controls.cpp
    virtual int p_ResetDraw();                                                  // toolkit.cpp
    virtual int p_CLS2D(float r, float g, float b, float a);                    // toolkit.cpp
    virtual int p_SetSize(float w, float h = kOmitted);                         // toolkit.cpp
    virtual int p_DrawImg(int slot, float x, float y, float frame);             // toolkit.cpp
    virtual int p_SetCol(float r, float g, float b, float a = kOmitted);        // toolkit.cpp
    virtual int p_Rect(float x, float y, float w, float h);                     // toolkit.cpp
    virtual int p_Button(int slot, float x, float y, int frame);                // toolkit.cpp
    virtual int p_PlaySFX(int sound, float rate, float volume, float pan);      // controls.cpp
    virtual String p_rstr(int value, int width, String pad);                    // assets.cpp
    virtual int p_Text(float x, float y, String text, float alignX, float alignY); // toolkit.cpp
    // The font's advance and line height at size 1; 0 before it is loaded.
    void p_FontCell(float* advance, float* lineHeight) const;  // toolkit.cpp
    // p_Text kept inside a place `maxWidth` wide: see toolkit.cpp.
    int p_TextFit(float x, float y, String text, float alignX, float alignY, float maxWidth);
    // Where this frame's fitted texts may go and which draw records drew
    // them (for the layout checks): cleared with the draw list.
    struct TextPlace {
        float left, right, top, bottom;
        int firstRecord, endRecord;  // in records of kRecordFloats floats
    };
    std::vector<TextPlace> m_TextPlaces;
    virtual int p_Alpha(float a);                                               // toolkit.cpp
    virtual int p_Menu();                                                       // menus.cpp
    virtual int p_GC_PostScore(int difficulty, int best);                       // menus.cpp
    virtual int p_GC_Badges();                                                  // menus.cpp
    virtual int p_LoadMenu();                                                   // menus.cpp
    virtual int p_Oval(float x, float y, float rx, float ry);                   // toolkit.cpp
    virtual int p_WaitStart(int stage);                                         // assets.cpp
    virtual String p_Creator(int index);                                        // gameplay.cpp
    virtual int p_MouseIn(float x, float y, float w, float h);                  // toolkit.cpp
    virtual int p_Rand(float lo, float hi);                                     // gameplay.cpp
    virtual int p_Game();                                                       // gameplay.cpp
    virtual int p_PauseMenu();                                                  // controls.cpp
    virtual int p_InGame();                                                     // controls.cpp
    virtual int p_LoadGame();                                                   // controls.cpp
    virtual String p_MyNth();                                                   // menus.cpp
    virtual int p_GameOver();                                                   // menus.cpp
    virtual int p_CreditBox();                                                  // credits.cpp
    virtual int p_LoadSFX(int number);                                          // assets.cpp
    virtual int p_Loader();                                                     // assets.cpp
    virtual int p_Button0(int slot, float x, float y, int frame);               // toolkit.cpp
    virtual int p_ShowBadges();                                                 // credits.cpp

    // Non-virtual helpers (not part of the method table).
    int p_Judge();            // gameplay.cpp (optional): judges row m_Row
    int p_ReadICade();        // controls.cpp: drains the character queue into m_Keys
    void p_SampleKeys();      // presses.cpp: what this update shows of every key
    int p_KeyShown(int code); // presses.cpp: 1 while this update shows the key down
    int p_FreshKey();         // presses.cpp: code of the key (not finger) press taking its turn, else 0
    void p_ChooseArtScale();  // assets.cpp
    int p_DigitKey();         // controls.cpp: 1..9 while that top-row digit key is down, else 0
    int p_PadControls(int bx, int by);  // controls.cpp: pad by keys and controllers, ring, undo
    int p_PlacePeg(int n);    // controls.cpp: enters peg button n (0..8) in the current row
    int p_UndoPeg();          // controls.cpp: takes the last peg of an incomplete row back
    int p_Help();             // help.cpp: the how-to-play page, drawn over everything
    int p_HelpInput();        // help.cpp: opening by F1 and closing the page
    void p_LanguageButton(float x, float y);        // language.cpp
    void p_ChooseLanguage(const std::string& code);  // language.cpp: "" follows the system
    int p_LanguageInput();                           // language.cpp
    int p_LanguagePage();                            // language.cpp
    void p_PageBackdrop();    // help.cpp: the shade a page draws over the whole window
    void p_PageFont(float* advance, float* lineHeight) const;  // help.cpp: a page's measures at size 1
    void p_PageTakesPresses();  // help.cpp: a page's latches, so the screens under it see no press
    void p_LoadRecords();     // records.cpp: today, settings, history and daily result at start
    void p_SaveSettings();    // records.cpp: the difficulty of the game starting
    void p_RecordGameOver();  // records.cpp: the finished game into the history (and daily result)
    zorbel::Date p_Today();   // records.cpp: the local date now
    int p_DailyDoneToday();   // records.cpp: 1 when today's daily is finished
    void p_CopyShare();       // records.cpp: the share text of the last daily to the clipboard
    zorbel::Date p_DateOfDailyCode();  // records.cpp: the day (today or yesterday) whose daily m_Code is
    int p_TextButton(float x, float y, float w, float h, String text, float size);  // stats.cpp
    int p_Stats();            // stats.cpp: the statistics page, drawn over everything
    int p_DailyPage();        // stats.cpp: today's daily result and its share text
    int p_PageInput();        // stats.cpp: the keys that open and close these pages
    void p_OpenDaily();       // menus.cpp: today's daily, or its result once played
};

// Game globals (globals.cpp sets them in bbInit).
extern float bb_Zorbel_rawscrw;
extern float bb_Zorbel_rawscrh;
extern float bb_Zorbel_jscrw;
extern float bb_Zorbel_jscrh;
extern int bb_Zorbel_DebugMode;
extern int bb_Zorbel_iCadeControls;
extern int bb_Zorbel_MostImgs;
extern Array<String> bb_Zorbel_CreditText;

// Credit line `index` as written (English), for translating as it is shown.
const char* bb_Zorbel_CreditLine(int index);
// Number of credit lines in bb_Zorbel_CreditText.
const int kZorbelCreditLines = 39;

// Window-free game rules (gameplay.cpp, savedata.cpp).
// Judges a guess of four pegs against the code: feedback gets 7 per exact
// peg, then 3 per peg of the right kind in the wrong place, then 8.
void bb_Zorbel_Judge(const int* code, const int* guess, int* feedback, int* black, int* white);
// Number of codes of four pegs of nine kinds.
const int kZorbelCodeCount = 6561;
// Counts the codes that would have given exactly the feedback of each of
// `rows` judged rows (four guess pegs and four feedback pegs per row).
int bb_Zorbel_CountPossible(const int* guesses, const int* feedback, int rows);
// The state text of 25 settings, 256 badge flags and 60 scores.
String bb_Zorbel_StateText(const int* settings, const bool* badges, const int* scores);
// Applies a state text to those arrays section by section, with the checks,
// corrections and messages of loading.
void bb_Zorbel_ReadStateText(String text, int* settings, bool* badges, int* scores);

#endif
