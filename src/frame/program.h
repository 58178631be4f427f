// The magazine program as the backends' entry points run it.
#pragma once

// Initialisers, start-up, main loop and shutdown.
void ProgramBody();
// The window's close request: the orderly shutdown from whatever screen is showing.
void ProgramOnClose();
