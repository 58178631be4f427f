/* closewin WINDOW-ID: asks an X window to close the way a window manager's close button does.
 * The manager does not destroy the window: it sends the client a WM_PROTOCOLS client message
 * carrying WM_DELETE_WINDOW and leaves the rest to the program (SDL turns it into SDL_QUIT).
 * Under a bare Xvfb there is no manager, so the test sends the message itself; destroying the
 * window instead (xdotool windowclose) would end the program with an X error. */
#include <X11/Xlib.h>
#include <stdio.h>
#include <stdlib.h>

int main(int argc, char** argv) {
    if (argc != 2) {
        fprintf(stderr, "usage: closewin WINDOW-ID\n");
        return 2;
    }
    char* end = NULL;
    const unsigned long id = strtoul(argv[1], &end, 0);
    if (!end || *end || id == 0) {
        fprintf(stderr, "closewin: not a window id: %s\n", argv[1]);
        return 2;
    }
    Display* display = XOpenDisplay(NULL);
    if (!display) {
        fprintf(stderr, "closewin: cannot open the display\n");
        return 1;
    }
    const Window window = (Window)id;
    const Atom protocols = XInternAtom(display, "WM_PROTOCOLS", False);
    const Atom deleteWindow = XInternAtom(display, "WM_DELETE_WINDOW", False);

    /* Only a window that takes part in the protocol may be asked this way. */
    Atom* list = NULL;
    int count = 0, listed = 0;
    if (XGetWMProtocols(display, window, &list, &count)) {
        for (int i = 0; i < count; ++i)
            if (list[i] == deleteWindow) listed = 1;
        XFree(list);
    }
    if (!listed) {
        fprintf(stderr, "closewin: window 0x%lx does not take WM_DELETE_WINDOW\n", id);
        XCloseDisplay(display);
        return 1;
    }

    XEvent event = {0};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = protocols;
    event.xclient.format = 32;
    event.xclient.data.l[0] = (long)deleteWindow;
    event.xclient.data.l[1] = CurrentTime;
    const Status sent = XSendEvent(display, window, False, NoEventMask, &event);
    XSync(display, False);
    XCloseDisplay(display);
    if (!sent) {
        fprintf(stderr, "closewin: the message to window 0x%lx was not sent\n", id);
        return 1;
    }
    return 0;
}
