#include "gui/tests/kyWindowManagerStandIn.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace {

Display* display(void* d)
{
    return static_cast<Display*>(d);
}

Atom atom(Display* d, const char* name)
{
    return XInternAtom(d, name, False);
}

} // namespace

kyWindowManagerStandIn::kyWindowManagerStandIn()
{
    Display* d = XOpenDisplay(nullptr);
    if (!d)
        return;
    const Window root = DefaultRootWindow(d);
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    XGetWindowProperty(d, root, atom(d, "_NET_SUPPORTING_WM_CHECK"), 0, 1, False, XA_WINDOW, &type, &format, &count,
                       &after, &data);
    if (data)
        XFree(data);
    if (count != 0) {
        XCloseDisplay(d);
        return;
    }
    m_pDisplay = d;
    m_nRoot = root;
    m_nCheck = XCreateSimpleWindow(d, root, -10, -10, 1, 1, 0, 0, 0);
    const Window check = m_nCheck;
    const auto* checkData = reinterpret_cast<const unsigned char*>(&check);
    XChangeProperty(d, root, atom(d, "_NET_SUPPORTING_WM_CHECK"), XA_WINDOW, 32, PropModeReplace, checkData, 1);
    XChangeProperty(d, check, atom(d, "_NET_SUPPORTING_WM_CHECK"), XA_WINDOW, 32, PropModeReplace, checkData, 1);
    const Atom supported[] = {atom(d, "_NET_REQUEST_FRAME_EXTENTS"), atom(d, "_NET_FRAME_EXTENTS")};
    XChangeProperty(d, root, atom(d, "_NET_SUPPORTED"), XA_ATOM, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(supported), 2);
    // The requests are sent to the root window for its substructure's listeners.
    XSelectInput(d, root, SubstructureNotifyMask);
    XSync(d, False);
}

kyWindowManagerStandIn::~kyWindowManagerStandIn()
{
    if (!m_pDisplay)
        return;
    Display* d = display(m_pDisplay);
    XDeleteProperty(d, m_nRoot, atom(d, "_NET_SUPPORTED"));
    XDeleteProperty(d, m_nRoot, atom(d, "_NET_SUPPORTING_WM_CHECK"));
    XDestroyWindow(d, m_nCheck);
    XCloseDisplay(d);
}

void kyWindowManagerStandIn::Answer()
{
    if (!m_pDisplay)
        return;
    Display* d = display(m_pDisplay);
    const Atom request = atom(d, "_NET_REQUEST_FRAME_EXTENTS");
    const Atom extents = atom(d, "_NET_FRAME_EXTENTS");
    while (XPending(d) > 0) {
        XEvent e;
        XNextEvent(d, &e);
        if (e.type != ClientMessage || e.xclient.message_type != request)
            continue;
        // No decorations: left, right, top and bottom.
        const long none[4] = {0, 0, 0, 0};
        XChangeProperty(d, e.xclient.window, extents, XA_CARDINAL, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(none), 4);
    }
    XFlush(d);
}
