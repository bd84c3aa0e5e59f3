// Assets: art scale, image, font and sound loading, the step-wise loader and
// the loading screen.
#include "framework/glyph_set.h"
#include "game/app.h"
#include "game/internal.h"

#include <algorithm>

void c_MyApp::p_ChooseArtScale() {
    const int w = bb_graphics_DeviceWidth();
    const int h = bb_graphics_DeviceHeight();
    m_ArtScale = 1;
    m_ArtInvScale = 1.0f;
    if (w > 630 || h > 630) {
        m_ArtScale = 2;
        m_ArtInvScale = 0.5f;
    }
    if (w > 1230 || h > 1230) {
        m_ArtScale = 4;
        m_ArtInvScale = 0.25f;
    }
}

// name, plus the suffix of the current art scale, plus ".png".
static String zorbel_ArtFile(int artScale, const String& name) {
    if (artScale == 2) return name + String("-hd.png");
    if (artScale == 4) return name + String("-hd2.png");
    return name + String(".png");
}

bool c_MyApp::p_Holds(int slot, const String& file, const int info[3]) const {
    return m_Img[slot] && size_t(slot) < m_ImgFile.size() && m_ImgFile[size_t(slot)] == file &&
           m_ImgInfo[3 * slot] == info[0] && m_ImgInfo[3 * slot + 1] == info[1] && m_ImgInfo[3 * slot + 2] == info[2];
}

void c_MyApp::p_Hold(int slot, c_Image* image, const String& file, const int info[3]) {
    gc_assign(m_Img[slot], image);
    if (m_ImgFile.size() < size_t(m_Img.Length())) m_ImgFile.resize(size_t(m_Img.Length()));
    m_ImgFile[size_t(slot)] = image ? file : String();
    for (int i = 0; i < 3; ++i) m_ImgInfo[3 * slot + i] = info[i];
}

// A sheet already in its slot is not read again: the start reads the logo
// and the font before the loader's steps do, and a window resized within its
// art scale runs the loader again.
int c_MyApp::p_LoadImg(int slot, String name, int frameWidth, int frameHeight, int frameCount, int flags) {
    if (slot < 0 || slot >= m_Img.Length()) return 0;
    const String file = zorbel_ArtFile(m_ArtScale, name);
    p_TakeDeferred(slot, nullptr);
    const int info[3] = {frameWidth * m_ArtScale, frameHeight * m_ArtScale, frameCount};
    if (p_Holds(slot, file, info)) return 0;
    ++m_ImgLoads;
    gc_assign(m_Img[slot], nullptr);  // the old sheet goes before the new one is read
    p_Hold(slot, bb_graphics_LoadImage2(file, info[0], info[1], frameCount, flags), file, info);
    return 0;
}

int c_MyApp::p_LoadImgWhenDrawn(int slot, String name, int frameWidth, int frameHeight, int frameCount, int flags) {
    if (slot < 0 || slot >= m_Img.Length()) return 0;
    p_TakeDeferred(slot, nullptr);
    const int info[3] = {frameWidth * m_ArtScale, frameHeight * m_ArtScale, frameCount};
    if (p_Holds(slot, zorbel_ArtFile(m_ArtScale, name), info)) return 0;
    // The slot is empty until drawn; whatever it held (art of another scale)
    // goes now.
    if (m_Img[slot]) ++m_ImgLoads;
    p_Hold(slot, nullptr, String(), info);
    m_Deferred.push_back(DeferredImage{slot, name, frameWidth, frameHeight, frameCount, flags});
    return 0;
}

bool c_MyApp::p_TakeDeferred(int slot, DeferredImage* taken) {
    for (size_t i = 0; i < m_Deferred.size(); ++i) {
        if (m_Deferred[i].slot != slot) continue;
        if (taken) *taken = m_Deferred[i];
        m_Deferred.erase(m_Deferred.begin() + long(i));
        return true;
    }
    return false;
}

int c_MyApp::p_LoadFont(int slot, String name, int advance, int lineHeight) {
    if (slot < 0 || slot >= m_Img.Length()) return 0;
    const String file = zorbel_ArtFile(m_ArtScale, name);
    m_FontImg = slot;
    const int info[3] = {advance, lineHeight, glyphset::kFrameCount};
    if (p_Holds(slot, file, info)) return 0;
    ++m_ImgLoads;
    p_Hold(slot, bb_graphics_LoadImage2(file, 16 * m_ArtScale, 16 * m_ArtScale, glyphset::kFrameCount, 1), file,
           info);
    return 0;
}

int c_MyApp::p_LoadSFX(int number) {
    if (number < 0 || number >= m_Sfx.Length()) return 0;
    String prefix = number < 10 ? String("sfx/00") : (number < 100 ? String("sfx/0") : String("sfx/"));
    gc_assign(m_Sfx[number], bb_audio_LoadSound(prefix + String(number) + String(".wav")));
    return 0;
}

int c_MyApp::p_Reload() {
    m_ClsR = 0.0f;
    m_ClsG = 0.0f;
    m_ClsB = 0.0f;
    m_ClsA = 1.0f;
    p_ChooseArtScale();
    // The loading screen draws the logo and no text: the font is read by the
    // loader (step 6), or while the loader waits for its art, so the first
    // frame does not wait for it.
    p_LoadImg(93, String("common/NembLogo"), 256, 256, 1, 1);
    m_FontImg = kFontSlot;
    m_LoadStep = 1;
    return 0;
}

void c_MyApp::p_LoadGameFont() { p_LoadFont(kFontSlot, String("fonts/editundo"), 7, 10); }

int c_MyApp::p_Loader() {
    p_ChooseArtScale();
    // While the art is still on its way the step waits; the loading screen
    // goes on turning, and the font, which came with the loading screen's
    // art, is read meanwhile.
    if (bb_app_ArtArriving()) {
        p_LoadGameFont();
        p_WaitStart(1);
        return 0;
    }
    switch (m_LoadStep) {
    case 1: p_LoadImg(97, String("common/icons"), 32, 32, 16, 1); break;
    case 2: p_LoadImg(95, String("common/Buttons"), 64, 64, 19, 1); break;
    // No screen draws the direction pad: read only if one ever does.
    case 3: p_LoadImgWhenDrawn(94, String("common/dpad"), 32, 32, 16, 1); break;
    case 4: p_LoadImg(92, String("common/icade"), 64, 64, 2, 1); break;
    // The test card is drawn only in the credits: it is read when they first
    // open, not kept from the start (1 MiB of texture at art scale 2, 4 MiB
    // at scale 4).
    case 5:
        p_LoadImg(93, String("common/NembLogo"), 256, 256, 1, 1);
        p_LoadImgWhenDrawn(91, String("common/Testcard_Circle"), 256, 256, 1, 1);
        break;
    case 6: p_LoadGameFont(); break;
    case 7: p_LoadSFX(1); break;
    case 8: p_LoadSFX(95); break;
    case 9: p_LoadSFX(98); break;
    case 10: p_LoadSFX(99); break;
    case 11: break;
    case 12: p_LoadImg(98, String("logo"), 256, 128, 1, 1); break;
    case 13: p_LoadImg(96, String("parts"), 8, 8, 16, 1); break;
    // No screen shows the badges (p_ShowBadges): their sheet, the largest
    // but the clothes, is read only if one ever draws it.
    case 14: p_LoadImgWhenDrawn(80, String("BadgesA"), 64, 64, 64, 1); break;
    case 15: p_LoadImg(1, String("pegs"), 64, 64, 16, 1); break;
    case 16: p_LoadImg(5, String("body"), 128, 128, 64, 1); break;
    case 17: p_LoadImg(6, String("hat"), 128, 128, 64, 1); break;
    case 18: p_LoadImg(7, String("top"), 128, 128, 64, 1); break;
    case 19: p_LoadImg(8, String("pants"), 128, 128, 64, 1); break;
    case 20: p_LoadImg(9, String("shoes"), 128, 128, 64, 1); break;
    case 21: p_LoadSFX(2); break;
    case 22: p_LoadSFX(3); break;
    case 23: p_LoadSFX(4); break;
    case 24: p_LoadSFX(5); break;
    default: m_LoadStep = 0; break;
    }
    if (m_LoadStep > 0) m_LoadStep += 1;
    p_WaitStart(1);
    return 0;
}

String c_MyApp::p_rstr(int value, int width, String pad) {
    // `pad` width + 1 times (once when width is not positive), then the
    // number; of that, the last `width` units when width is positive. Built
    // in one piece: the menu's score lists ask for twenty at every update.
    const String number(value);
    const int copies = width > 0 ? width + 1 : 1;
    m_N = copies;
    const int padLength = pad.Length();
    const int inPads = copies * padLength;
    const int total = inPads + number.Length();
    const int keep = width > 0 && total > width ? width : total;
    String s(String::Rep::alloc(keep));
    for (int i = 0; i < keep; ++i) {
        const int at = total - keep + i;  // index in the whole text
        s.rep->chars[i] = static_cast<String::Char>(at < inPads ? pad[at % padLength] : number[at - inPads]);
    }
    return s;
}

int c_MyApp::p_WaitStart(int stage) {
    (void)stage;
    m_SpinAngle += 16;
    const float w = bb_Zorbel_jscrw;
    const float h = bb_Zorbel_jscrh;
    const float r = (float)zorbel_ToInt(w < h ? w : h);
    const float A = (float)m_SpinAngle;
    // The rings run on the rim of the logo or beyond it: nearer in, the dark
    // front ring vanishes on the logo. The logo sits 0.02h above the rings'
    // centre, so their top comes that much closer to it.
    const float ring = std::max(0.25f * r, 110.0f + 0.02f * h);
    const double toRad = 3.14159265358979323846 / 180.0;
    p_CLS2D(40.0f, 40.0f, 80.0f, 1.0f);
    // Back ring.
    for (int i = 0; i <= 10; ++i) {
        const double a = ((double)A + 180.0 + 16.0 * i) * toRad;
        p_SetCol(250.0f, 250.0f, 250.0f, (float)i / 10.0f);
        p_Oval((float)(0.5 * w + ring * std::sin(a)), (float)(0.5 * h - ring * std::cos(a)), 8.0f, 8.0f);
    }
    p_SetCol(255.0f, 255.0f, 0.0f, 0.8f);
    p_Oval(0.5f * w, 0.5f * h, 0.3f * r, 0.3f * r);
    p_SetCol(250.0f, 160.0f, 60.0f, 0.7f);
    p_Rect(0.0f, 0.4f * h, w, 0.2f * h);
    p_ResetDraw();
    p_DrawImg(93, 0.5f * w, 0.48f * h, 0.0f);
    // Front ring.
    for (int i = 0; i <= 10; ++i) {
        const double a = ((double)A + 16.0 * i) * toRad;
        p_SetCol(50.0f, 50.0f, 50.0f, (float)i / 10.0f);
        p_Oval((float)(0.5 * w + ring * std::sin(a)), (float)(0.5 * h - ring * std::cos(a)), 8.0f, 8.0f);
    }
    return 0;
}
