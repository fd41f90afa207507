// Sets the X screen's work area, as a desktop's panel does, in the root window's _NET_WORKAREA,
// from which Wine takes the monitors' work area when its server starts:
//   set-work-area LEFT TOP WIDTH HEIGHT
// The property outlives this client on a server started with -noreset.
#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv)
{
    if (argc != 5) {
        std::fprintf(stderr, "usage: set-work-area LEFT TOP WIDTH HEIGHT\n");
        return 2;
    }
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "set-work-area: cannot open the display\n");
        return 1;
    }
    long area[4];
    for (int i = 0; i < 4; ++i)
        area[i] = std::strtol(argv[i + 1], nullptr, 10);
    XChangeProperty(display, DefaultRootWindow(display), XInternAtom(display, "_NET_WORKAREA", False), XA_CARDINAL, 32,
                    PropModeReplace, reinterpret_cast<unsigned char*>(area), 4);
    XCloseDisplay(display);
    return 0;
}
