// The program's state as a whole. The main loop's layer is the lowest that sees every
// subsystem that keeps state, so the reset of all of them lives here.
#pragma once

// Every subsystem's state back to its start values, as before the initialisers run: the
// settings and flags, the record buffer, the viewer's lines, the tallies, the menu tables,
// the screen, the screen shots (the decoder, its palette table, the display and the VESA
// flag) and the content (the viewer's first line and the text work buffer). Each subsystem
// keeps the reset of its own state; this calls them all (tests).
void ResetProgramState();
