// The program's spine: initialisers, start-up and shutdown.
#pragma once

// The module initialisers, in their fixed order.
void RunInitialisers();
// The detection screen, then the interface layout with the menu backdrop.
void RunStartup();
// The text screen with the logo and the detection lines (part of the start-up).
void ShowDetectionScreen();
// Erases the issue files, releases the heap, leaves text mode with the closing lines.
void RunShutdown();
