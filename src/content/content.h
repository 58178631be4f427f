// The content subsystem as a whole.
#pragma once

// The viewer's first line and the text work buffer back to their start values (ResetProgramState).
void ResetContent();
