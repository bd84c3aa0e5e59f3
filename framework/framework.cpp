/*
 * Sets the framework's globals to their start-up values and queues its object-valued globals as
 * collector roots. bb_framework_InitGlobals runs before any marking, and bb_framework_MarkRoots
 * runs from the program's marking step.
 */
#include "framework/framework.h"

void bb_framework_InitGlobals() {
    // Start-up stores: no roots are queued yet, so no barrier is needed.
    bb_app__app = nullptr;
    bb_app__delegate = nullptr;
    // bb_app__game is the only object global set here that bb_framework_MarkRoots does not queue.
    bb_app__game = BBGame::_game;
    bb_graphics_device = nullptr;
    bb_graphics_context = (new c_GraphicsContext())->m_new();
    c_Image::m_DefaultFlags = 0;
    bb_audio_device = nullptr;
    bb_input_device = nullptr;
    bb_graphics_renderDevice = nullptr;
    bb_app__updateRate = 0;
    bb_asyncevent__current = nullptr;
    bb_asyncevent__sources = (new c_Stack())->m_new();
    bb_random_Seed = 1234;
}

void bb_framework_MarkRoots() {
    // Every object-valued global given a value in bb_framework_InitGlobals is queued here, except
    // bb_app__game.
    gc_mark_q(bb_app__app);
    gc_mark_q(bb_app__delegate);
    gc_mark_q(bb_graphics_device);
    gc_mark_q(bb_graphics_context);
    gc_mark_q(bb_audio_device);
    gc_mark_q(bb_input_device);
    gc_mark_q(bb_graphics_renderDevice);
    gc_mark_q(bb_asyncevent__current);
    gc_mark_q(bb_asyncevent__sources);
}
