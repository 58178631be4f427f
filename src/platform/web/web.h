// The page: the magazine in a browser tab. The frame goes to a canvas, the page's keys and
// pointer become keyboard bytes and mouse-driver units, the speaker and the music play through
// Web Audio, and every wait of the program is a wait in the browser's event loop. The page's
// own script (site/page.js) holds the browser's side; this is the machine's.
#pragma once

namespace pc::web {

// Resets the machine and connects it to the page.
void Open();
// After the program: the text screen's last lines go to the page, which offers a new start.
void ShowEnd(int exitCode);

} // namespace pc::web
