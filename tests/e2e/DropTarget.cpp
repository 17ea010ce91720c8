// A small window of the end-to-end tests' own, titled "Drop target", that takes one drop by the
// X drag-and-drop protocol (XDND), written straight on Xlib so that it shares nothing with the
// toolkit of the program it takes the drop from. It asks for the drop as "image/png", writes what
// it gets to the file named by DROP_TARGET_FILE and the types offered to that file with ".types"
// added, and ends with status 0; without a drop in 30 seconds it ends with status 1.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// Answers one drag in a single event loop: the enter message records the offered types, each
// position message gets a status back, the drop asks the source for its data, and the
// SelectionNotify that follows brings it. The data is then written out and the source told that
// the drop is finished. The connection, the window and the atoms are shared state that main sets
// before the loop, and both helpers rely on them. Without a display or a file name it ends at once
// with status 2.
Display *display;
Window window;
Atom XdndAware, XdndEnter, XdndPosition, XdndStatus, XdndDrop, XdndFinished, XdndLeave, XdndSelection, XdndTypeList,
    XdndActionCopy, PngType, Received;

// Serves both replies, which begin with this window's id. For XdndStatus, l1 bit 0 accepts and l4
// names the action; for XdndFinished, l1 bit 0 reports success and l2 names the action, with l4
// left 0.
void SendToSource(Window source, Atom type, long l1, long l2, long l4) {
    XEvent reply{};
    reply.xclient.type = ClientMessage;
    reply.xclient.display = display;
    reply.xclient.window = source;
    reply.xclient.message_type = type;
    reply.xclient.format = 32;
    reply.xclient.data.l[0] = long(window);
    reply.xclient.data.l[1] = l1;
    reply.xclient.data.l[2] = l2;
    reply.xclient.data.l[3] = 0;
    reply.xclient.data.l[4] = l4;
    // With NoEventMask the server hands the event to the client that created the source window,
    // whatever events it selected.
    XSendEvent(display, source, False, NoEventMask, &reply);
    XFlush(display);
}

std::vector<Atom> OfferedTypes(const XClientMessageEvent &enter) {
    std::vector<Atom> types;
    const Window source = Window(enter.data.l[0]);
    // Bit 0 is set when the source offers more than three types; the full list is then a property
    // on its window. Otherwise the types sit in l[2] to l[4], with 0 for an unused slot.
    if (enter.data.l[1] & 1) {
        Atom actual;
        int format;
        unsigned long count, after;
        unsigned char *data = nullptr;
        if (XGetWindowProperty(display, source, XdndTypeList, 0, 1024, False, XA_ATOM, &actual, &format, &count, &after,
                               &data) == Success && data != nullptr) {
            // Xlib returns format 32 items as longs, even where a long has 64 bits, so they can be
            // read as Atom directly.
            const Atom *atoms = reinterpret_cast<const Atom *>(data);
            types.assign(atoms, atoms + count);
            XFree(data);
        }
    } else {
        for (int i = 2; i <= 4; ++i)
            if (enter.data.l[i] != 0) types.push_back(Atom(enter.data.l[i]));
    }
    return types;
}

} // namespace

int main() {
    const char *file = std::getenv("DROP_TARGET_FILE");
    display = XOpenDisplay(nullptr);
    if (display == nullptr || file == nullptr) return 2;
    auto atom = [](const char *name) { return XInternAtom(display, name, False); };
    XdndAware = atom("XdndAware");
    XdndEnter = atom("XdndEnter");
    XdndPosition = atom("XdndPosition");
    XdndStatus = atom("XdndStatus");
    XdndDrop = atom("XdndDrop");
    XdndFinished = atom("XdndFinished");
    XdndLeave = atom("XdndLeave");
    XdndSelection = atom("XdndSelection");
    XdndTypeList = atom("XdndTypeList");
    XdndActionCopy = atom("XdndActionCopy");
    PngType = atom("image/png");
    Received = atom("DROP_TARGET_DATA");

    window = XCreateSimpleWindow(display, DefaultRootWindow(display), 760, 560, 200, 150, 0, 0, 0xC0C0C0);
    XStoreName(display, window, "Drop target");
    XSizeHints hints{};
    // Both flags ask a window manager to keep the given position instead of choosing its own.
    hints.flags = USPosition | PPosition;
    hints.x = 760;
    hints.y = 560;
    XSetWMNormalHints(display, window, &hints);
    // Held in an Atom because Xlib reads format 32 data as longs; a 32-bit int would be too short
    // where a long has 64 bits.
    const Atom version = 5;
    XChangeProperty(display, window, XdndAware, XA_ATOM, 32, PropModeReplace, reinterpret_cast<const unsigned char *>(&version), 1);
    XMapWindow(display, window);
    XFlush(display);

    Window source = None;
    bool offersPng = false;
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    // No event mask is selected: client messages sent to the window and SelectionNotify arrive
    // without one.
    while (std::chrono::steady_clock::now() < until) {
        // XNextEvent blocks on an empty queue, which would hold the loop past its deadline, so it
        // is called only when an event waits.
        if (XPending(display) == 0) {
            struct timespec pause{0, 20'000'000};
            nanosleep(&pause, nullptr);
            continue;
        }
        XEvent event;
        XNextEvent(display, &event);
        if (event.type == ClientMessage) {
            const XClientMessageEvent &message = event.xclient;
            if (message.message_type == XdndEnter) {
                source = Window(message.data.l[0]);
                std::string names;
                // Cleared on each enter, so that a PNG offered by an earlier drag does not count
                // for this one.
                offersPng = false;
                for (Atom type : OfferedTypes(message)) {
                    char *name = XGetAtomName(display, type);
                    names += std::string(name) + "\n";
                    XFree(name);
                    offersPng = offersPng || type == PngType;
                }
                if (FILE *out = std::fopen((std::string(file) + ".types").c_str(), "w")) {
                    std::fputs(names.c_str(), out);
                    std::fclose(out);
                }
            } else if (message.message_type == XdndPosition) {
                SendToSource(Window(message.data.l[0]), XdndStatus, offersPng ? 1 : 0, 0, offersPng ? long(XdndActionCopy) : 0);
                // For whoever drags: the drop is accepted here now, so a release drops it.
                if (offersPng)
                    if (FILE *out = std::fopen((std::string(file) + ".accepted").c_str(), "w")) std::fclose(out);
            } else if (message.message_type == XdndLeave) {
                source = None;
            } else if (message.message_type == XdndDrop) {
                source = Window(message.data.l[0]);
                // Only requests the data, using the drop message's own timestamp; the answer comes
                // later as a SelectionNotify, with Received as its property if the conversion
                // worked.
                XConvertSelection(display, XdndSelection, PngType, Received, window, Time(message.data.l[2]));
                XFlush(display);
            }
        } else if (event.type == SelectionNotify && event.xselection.property == Received) {
            Atom actual;
            int format;
            unsigned long count, after;
            unsigned char *data = nullptr;
            std::vector<unsigned char> png;
            // The length counts 4-byte units, so 1 << 24 allows 64 MiB; True deletes the property
            // once it has been read to its end.
            if (XGetWindowProperty(display, window, Received, 0, 1 << 24, True, AnyPropertyType, &actual, &format, &count,
                                   &after, &data) == Success && data != nullptr) {
                png.assign(data, data + count);
                XFree(data);
            }
            if (FILE *out = std::fopen(file, "wb")) {
                std::fwrite(png.data(), 1, png.size(), out);
                std::fclose(out);
            }
            // Sent after the file is closed, so the source hears of the end only when the writing
            // is over, and before the connection it needs is closed.
            SendToSource(source, XdndFinished, png.empty() ? 0 : 1, png.empty() ? 0 : long(XdndActionCopy), 0);
            XCloseDisplay(display);
            return 0;
        } else if (event.type == SelectionNotify) {
            // The source could not give the picture as PNG.
            SendToSource(source, XdndFinished, 0, 0, 0);
            XCloseDisplay(display);
            return 1;
        }
    }
    XCloseDisplay(display);
    return 1;
}
