// All framework modules, plus the start-up helpers a program uses for the
// framework's own globals.
#pragma once

#include "framework/app.h"
#include "framework/asyncevent.h"
#include "framework/audio.h"
#include "framework/graphics.h"
#include "framework/image.h"
#include "framework/input.h"
#include "framework/random.h"

// Gives the framework's globals their start-up values, in this order:
// bb_app__app, bb_app__delegate, bb_app__game (the host, BBGame::_game),
// bb_graphics_device, bb_graphics_context (a new context), c_Image::m_DefaultFlags,
// bb_audio_device, bb_input_device, bb_graphics_renderDevice, bb_app__updateRate,
// bb_asyncevent__current, bb_asyncevent__sources (a new empty stack), bb_random_Seed.
// Called from the program's bbInit, which adds its own globals.
void bb_framework_InitGlobals();

// Queues the framework's object-valued globals as collector roots, in this
// order: bb_app__app, bb_app__delegate, bb_graphics_device, bb_graphics_context,
// bb_audio_device, bb_input_device, bb_graphics_renderDevice,
// bb_asyncevent__current, bb_asyncevent__sources.
// Called from the program's gc_mark, which then queues its own globals.
void bb_framework_MarkRoots();
