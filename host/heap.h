// The C library's heap around loading.
//
// While images and sounds load, freed blocks stay in the process (see the
// heap settings made at start-up) so that the next decode reuses pages that
// are already faulted in. Once loading has ended the host gives the free
// pages back to the system: every decode calls bb_heap_NoteLoad, the host
// calls bb_heap_AfterUpdate after each update, and the first update that
// ends a quiet spell of bb_heap_kQuietUpdates updates without a decode
// releases the heap's free memory. Main thread only.
#pragma once

// Updates without a decode after which loading counts as ended.
const int bb_heap_kQuietUpdates = 30;

// A file was decoded (its buffers came from the heap and went back to it).
void bb_heap_NoteLoad();
// Called after each update; returns true when it released free memory.
bool bb_heap_AfterUpdate();
// Gives every free page of the heap back to the system now (a no-op where
// the C library has no such call).
void bb_heap_ReleaseFree();
