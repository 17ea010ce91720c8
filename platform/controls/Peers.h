#pragma once

// What the controls need from a toolkit, one small interface per kind of control.
//
// Every control owns one peer: the native widget it shows itself with (a Qt widget, a Win32 child
// window), made by the backend's New...Peer function in the control's constructor and destroyed by
// TControl::DestroyPeer, which every concrete control calls first in its destructor. The control
// holds the state (text, items, selection, bounds, colours, font) and puts it on its peer; the peer
// reports what the user did (a click, a change of text, a pick from a list, a paint) to the one
// events interface it was made with (the control), and never after Detach. Everything a peer is told and tells is in the
// component model's own terms: 8-bit text in the ANSI code page, or UTF-16 where a position in a
// field is counted, TColor values, TFont descriptions, pixels relative to the parent's client area.
//
// The backend is chosen at build time: each one is a folder beside this file (qt/, win32/) that
// defines the functions declared here and the type NativeWidget (NativeWidget.h in that folder).

#include "NativeWidget.h"

#include "graphics/TColor.h"
#include "graphics/Types.h"
#include "runtime/AnsiString.h"

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class TBitmap;
class TFont;

// The bevel of a panel.
enum TBevelCut { bvNone, bvLowered, bvRaised };

// The frame of a form.
enum TFormBorderStyle { bsNone, bsSingle, bsSizeable, bsDialog, bsToolWindow, bsSizeToolWin };
enum TBorderIcon { biSystemMenu = 1, biMinimize = 2, biMaximize = 4, biHelp = 8 };

// A set of border icons, as a bit mask.
class TBorderIcons {
public:
    TBorderIcons() = default;
    TBorderIcons(std::initializer_list<TBorderIcon> icons) {
        for (TBorderIcon i : icons) bits_ |= i;
    }
    bool Contains(TBorderIcon i) const { return (bits_ & i) != 0; }
    TBorderIcons &operator<<(TBorderIcon i) {
        bits_ |= i;
        return *this;
    }
    bool operator==(const TBorderIcons &) const = default;

private:
    unsigned bits_ = 0;
};

namespace tw {

// Why the focus moves to a control; a field selects its whole text when it is entered from the
// keyboard (Tab, Other) but not by a click or when its window becomes active again.
enum class FocusReason { Other, Tab, Backtab, Mouse, ActiveWindow };

// What every peer does, whatever its kind.
class ControlPeer {
public:
    virtual ~ControlPeer() = default;
    ControlPeer(const ControlPeer &) = delete;
    ControlPeer &operator=(const ControlPeer &) = delete;

    // The control is not told anything any more; the control's teardown calls this just before it frees the
    // peer, so that nothing the widget does while it is destroyed reaches the control.
    virtual void Detach() = 0;
    // The native widget: for tests, and for the backend's own use.
    virtual NativeWidget Widget() const = 0;

    // Makes the widget a child of the parent's widget, or takes it out (null).
    virtual void SetParent(ControlPeer *parent) = 0;
    virtual void SetBounds(int left, int top, int width, int height) = 0;
    virtual void SetVisible(bool visible) = 0;
    virtual void SetEnabled(bool enabled) = 0;
    virtual void SetFont(const TFont &font) = 0;
    // The text colour, and the background colour where the control fills its background.
    virtual void SetColors(TColor text, std::optional<TColor> background) = 0;
    virtual AnsiString AccessibleName() const = 0;
    virtual void SetAccessibleName(const AnsiString &name) = 0;
    virtual bool HasFocus() const = 0;
    virtual void SetFocus(FocusReason reason) = 0;

protected:
    ControlPeer() = default;
};

// A push button.
struct ButtonEvents {
    virtual void Clicked() = 0;

protected:
    ~ButtonEvents() = default;
};
class ButtonPeer : public ControlPeer {
public:
    virtual void SetCaption(const AnsiString &caption) = 0;
};

// A one-line edit box. The peer keeps the field within what it can show and reports every
// change the user makes.
struct EditEvents {
    virtual void TextChanged(const AnsiString &text) = 0;

protected:
    ~EditEvents() = default;
};
class EditPeer : public ControlPeer {
public:
    // Sets the text as the program does: whatever its length, not reported as a change.
    virtual void SetText(const AnsiString &text) = 0;
};

// A line of text; a label with a buddy gives the buddy the focus on its accelerator key.
class LabelPeer : public ControlPeer {
public:
    virtual void SetCaption(const AnsiString &caption) = 0;
    virtual void SetBuddy(ControlPeer *buddy) = 0;
    // The width and height of the caption in the peer's font, for a label that sizes itself.
    virtual TPoint TextExtent() const = 0;
};

// A panel with a bevel and a centred caption.
class PanelPeer : public ControlPeer {
public:
    virtual void SetCaption(const AnsiString &caption) = 0;
    virtual void SetBevel(TBevelCut bevel) = 0;
};

// A frame with its caption at the top left.
class GroupBoxPeer : public ControlPeer {
public:
    virtual void SetCaption(const AnsiString &caption) = 0;
};

// A picture shown at its own size from the top-left corner.
struct ImageEvents {
    // What to paint, describe and export: the picture, or null while there is none.
    virtual const TBitmap *ShownPicture() const = 0;

protected:
    ~ImageEvents() = default;
};
class ImagePeer : public ControlPeer {
public:
    // The device pixel ratio of the widget's window (1 on X11 and at 96 dpi on Windows).
    virtual double PixelRatio() const = 0;
    // The picture changed: repaint it and tell assistive tools its new description.
    virtual void PictureChanged() = 0;
    // Draws the old picture's pixels (0x00RRGGBB rows, width * 4 bytes apart) smoothly scaled
    // over the whole of the new one.
    virtual void Resample(const std::vector<std::uint32_t> &before, int width, int height, TBitmap &after) = 0;
};

// The field of a combo box: its cursor and its selection, in UTF-16 units.
struct FieldSelection {
    int Cursor = 0;
    int Start = -1; // -1: nothing selected
    int Length = 0;
};

// An editable drop-down combo box: a field and a list of entries.
struct ComboBoxEvents {
    // Just before a key or an input method changes the field.
    virtual void BeforeFieldEdit() = 0;
    // The user changed the field by typing, deleting or composing.
    virtual void FieldEdited(const std::u16string &text) = 0;
    // The field's text changed, by whatever road (also after FieldEdited).
    virtual void FieldChanged() = 0;
    // The list's current entry changed (-1: none).
    virtual void ListIndexChanged(int index) = 0;
    // The user picked an entry from the list, also the current one.
    virtual void ListActivated(int index) = 0;

protected:
    ~ComboBoxEvents() = default;
};
class ComboBoxPeer : public ControlPeer {
public:
    // Replaces the list; none becomes current and the field keeps its text.
    virtual void SetItems(const std::vector<std::u16string> &items) = 0;
    virtual int ListIndex() const = 0;
    // Makes the entry current (-1: none); the field may take its text.
    virtual void SetListIndex(int index) = 0;
    virtual std::u16string FieldText() const = 0;
    virtual void SetFieldText(const std::u16string &text) = 0;
    virtual FieldSelection Selection() const = 0;
    // Selects Length units from Start with the cursor at Cursor, or, without a selection, only
    // places the cursor.
    virtual void SetSelection(const FieldSelection &selection) = 0;
    virtual int DropDownCount() const = 0;
};

// One entry of a colour list: its identifier, its colour and its colour in words.
struct ColorEntry {
    std::string_view Name;
    TColor Value;
    std::string_view Words;
};

// A drop-down list of colours, each entry drawn as a swatch and its identifier.
struct ColorBoxEvents {
    // The box is about to be shown for the first time.
    virtual void FirstShown() = 0;

protected:
    ~ColorBoxEvents() = default;
};
class ColorBoxPeer : public ControlPeer {
public:
    virtual void SetEntries(const std::vector<ColorEntry> &entries) = 0;
    virtual int ListIndex() const = 0;
    virtual void SetListIndex(int index) = 0;
    // The height of an entry in the open list; swatches fit in it.
    virtual void SetItemHeight(int height) = 0;
    // The swatches are drawn anew (the system colours changed).
    virtual void RepaintSwatches() = 0;
    virtual int DropDownCount() const = 0;
};

// A top-level window: its frame, its place on the screen and its client area.
struct FormEvents {
    // The user closed the window (its close box, Alt+F4, the system menu).
    virtual void WindowClosed() = 0;
    // Tab or Shift+Tab inside the window: the form decides where the focus goes.
    virtual void SelectNext(bool forward) = 0;

protected:
    ~FormEvents() = default;
};
class FormPeer : public ControlPeer {
public:
    virtual void SetCaption(const AnsiString &caption) = 0;
    virtual void SetBorder(TFormBorderStyle style, TBorderIcons icons) = 0;
    // The outer top-left corner on the screen and the client area's size; a window of a fixed
    // border is not resizable by the user.
    virtual void SetPlacement(int left, int top, int clientWidth, int clientHeight, bool fixedSize) = 0;
    // How much the frame adds to the client area (0 before the window manager has framed it).
    virtual TPoint FrameExtent() const = 0;
    virtual void Show() = 0;
    virtual void Hide() = 0;
    // Asks the window to close, as the user's close box does.
    virtual void Close() = 0;
};

// Made by the backend. The events interface must outlive the peer or be detached from it first.
std::unique_ptr<ButtonPeer> NewButtonPeer(ButtonEvents &events);
std::unique_ptr<EditPeer> NewEditPeer(EditEvents &events);
std::unique_ptr<LabelPeer> NewLabelPeer();
std::unique_ptr<PanelPeer> NewPanelPeer();
std::unique_ptr<GroupBoxPeer> NewGroupBoxPeer();
std::unique_ptr<ImagePeer> NewImagePeer(ImageEvents &events);
std::unique_ptr<ComboBoxPeer> NewComboBoxPeer(ComboBoxEvents &events);
std::unique_ptr<ColorBoxPeer> NewColorBoxPeer(ColorBoxEvents &events);
std::unique_ptr<FormPeer> NewFormPeer(FormEvents &events);

// The toolkit's measure of the height of the text "0" in the font: the cell height, ascent plus
// descent.
int TextHeightOfZero(const TFont &font);

// The part of the screen that windows may cover (no panels, no docks), on the screen that holds
// the point or else the main one; an empty rectangle where there is no screen.
TRect AvailableScreenArea(int x, int y);

// Runs the task from the event loop, once the event being handled now has unwound; false, and
// the task dropped, where there is no event loop.
bool PostToEventLoop(std::function<void()> task);

} // namespace tw
