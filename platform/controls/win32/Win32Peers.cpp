// The controls' peers on the system's own windows (NativeControls.h).
#include "controls/Peers.h"

#include "controls/HandlerGuard.h"
#include "controls/TEdit.h"
#include "runtime/Exception.h"
#include "runtime/Translation.h"
#include "graphics/TBitmap.h"
#include "graphics/TCanvas.h"
#include "graphics/TColor.h"
#include "graphics/TFont.h"

#include "DragOut.h"
#include "NativeControls.h"
#include "PictureTransfer.h"
#include "WideText.h"

#include <oleacc.h>

#include <optional>

namespace tw {

namespace {

using namespace tw::win32;

// The sink type of peers whose controls hear nothing back: the label, panel and group box pass a
// null pointer of it, so Tell has nothing to call there.
struct NoSink {};

// The system's dialog font stands in for the faces of the desktop of old: on every Windows it is
// a TrueType face that the system links to its Chinese, Japanese and Korean faces, so the controls
// show the Chinese texts whatever the machine's language.
bool IsOldDesktopFace(const AnsiString &name) {
    static const char *const faces[] = {"MS Sans Serif", "Microsoft Sans Serif", "MS Shell Dlg", "System", ""};
    // The lengths of -1 compare whole zero-terminated names, and the invariant locale makes the
    // result the same on every machine: "ms sans serif" matches, "MS Sans Serif Bold" does not.
    for (const char *face : faces)
        if (CompareStringA(LOCALE_INVARIANT, NORM_IGNORECASE, name.c_str(), -1, face, -1) == CSTR_EQUAL) return true;
    return false;
}

// Both the controls' SetFont and TextHeightOfZero go through here, so what is measured and what is
// shown come from the same face substitution.
FontSpec SpecOf(const TFont &font) {
    FontSpec wanted;
    const AnsiString name = font.GetName();
    wanted.Face = IsOldDesktopFace(name) ? AnsiString("MS Shell Dlg 2") : name;
    wanted.Height = font.GetHeight();
    const TFontStyles style = font.GetStyle();
    wanted.Weight = style.Contains(fsBold) ? FW_BOLD : FW_NORMAL;
    wanted.Italic = style.Contains(fsItalic);
    wanted.Underline = style.Contains(fsUnderline);
    wanted.StrikeOut = style.Contains(fsStrikeOut);
    wanted.Charset = font.GetCharset();
    wanted.Pitch = font.GetPitch() == fpFixed ? FIXED_PITCH : font.GetPitch() == fpVariable ? VARIABLE_PITCH : DEFAULT_PITCH;
    return wanted;
}

// wchar_t is 16 bits on Windows, so these two copy unit for unit: surrogate pairs stay whole, and
// nothing is validated or lost on the way.
std::wstring Wide(const std::u16string &text) { return {text.begin(), text.end()}; }
std::u16string Utf16(const std::wstring &text) { return {text.begin(), text.end()}; }

// What every peer does: it owns its window and holds the one back-pointer to its control, the
// sink, cut before the window goes. Calls into the control run through the handler guard.
template <class Interface, class Window, class Sink = NoSink>
class Win32Peer : public Interface {
public:
    // Takes over the window but not the sink, which may be null and has to stay alive until the
    // peer is destroyed or Detach is called.
    Win32Peer(std::unique_ptr<Window> window, Sink *sink) : window_(std::move(window)), sink_(sink) {}
    ~Win32Peer() override {
        // The order matters: destroying a window sends it messages, and a handler that runs then
        // finds no sink and leaves the control alone, which may itself be half destroyed.
        sink_ = nullptr;
        window_.reset();
    }

    // After this the window lives on and can still be set up, but its events are dropped.
    void Detach() override { sink_ = nullptr; }
    NativeWidget Widget() const override { return window_->Handle(); }

    void SetParent(ControlPeer *parent) override {
        // FromHandle turns the parent's handle back into its window object; a null parent is
        // passed on as a null window.
        window_->SetParentWindow(parent != nullptr ? NativeWindow::FromHandle(parent->Widget()) : nullptr);
    }
    void SetBounds(int left, int top, int width, int height) override { window_->SetBounds(left, top, width, height); }
    void SetVisible(bool visible) override { window_->SetVisible(visible); }
    void SetEnabled(bool enabled) override { window_->SetEnabled(enabled); }
    void SetFont(const TFont &font) override { window_->SetFont(SpecOf(font)); }
    void SetColors(TColor text, std::optional<TColor> background) override {
        // Without a background the window's present one is passed back in, so only the text colour
        // changes. ColorToRGB resolves the colours now, so a system colour that changes later
        // needs another call.
        window_->SetColors(background ? ColorToRGB(*background) : window_->Background(), ColorToRGB(text));
    }
    AnsiString AccessibleName() const override { return accessibleName_; }
    void SetAccessibleName(const AnsiString &name) override {
        // The name is kept in the program's own encoding for AccessibleName to return exactly;
        // only the copy for the system is widened.
        accessibleName_ = name;
        NameForAssistiveTools(window_->Handle(), Widen(name));
    }
    bool HasFocus() const override { return window_->HasFocus(); }
    void SetFocus(FocusReason reason) override {
        // The flag is true for focus that arrives by Tab, by Shift+Tab or for no particular
        // reason, and false for every other reason.
        window_->Focus(reason == FocusReason::Tab || reason == FocusReason::Backtab || reason == FocusReason::Other);
    }

protected:
    template <class Call>
    void Tell(Call call) const {
        // The pointer is read once, so the test and the call use the same sink even if the handler
        // detaches the peer meanwhile. With no sink the call is skipped altogether.
        if (Sink *sink = sink_) Guarded([&] { call(*sink); });
    }
    Sink *SinkOrNull() const { return sink_; }
    // Not const although the method is: const queries such as TextExtent need the window too.
    // Valid until the destructor resets the window.
    Window &Native() const { return *window_; }

private:
    std::unique_ptr<Window> window_;
    Sink *sink_;
    AnsiString accessibleName_;
};

class ButtonPeerImpl : public Win32Peer<ButtonPeer, ButtonWindow, ButtonEvents> {
public:
    explicit ButtonPeerImpl(ButtonEvents &sink) : Win32Peer(std::make_unique<ButtonWindow>(), &sink) {
        // Capturing the peer is sound because it owns the window that holds the handler, so the
        // handler cannot outlive it.
        Native().OnClick = [this] { Tell([](ButtonEvents &s) { s.Clicked(); }); };
    }
    void SetCaption(const AnsiString &caption) override { Native().SetText(caption); }
};

class EditPeerImpl : public Win32Peer<EditPeer, EditWindow, EditEvents> {
public:
    // The window gets the same limit that the message below quotes, so the two cannot drift apart.
    explicit EditPeerImpl(EditEvents &sink) : Win32Peer(std::make_unique<EditWindow>(TEdit::MaxInputLength), &sink) {
        // The text is fetched inside the call, so a detached edit does not even read it.
        Native().OnChange = [this] { Tell([this](EditEvents &s) { s.TextChanged(Native().GetText()); }); };
        Native().OnRefused = [](std::size_t length) {
            // The exception is built and handed over, not thrown, because this runs inside a
            // callback from the window. No sink is involved, so a refusal is reported even after
            // Detach.
            ReportWhenUnwound(std::make_exception_ptr(Exception(FormatText(
                AnsiTr("The text is too long: this field holds at most %1 characters, and the change would make it %2."),
                {std::to_string(TEdit::MaxInputLength), std::to_string(length)}))));
        };
    }
    void SetText(const AnsiString &text) override { Native().SetText(text); }
};

class LabelPeerImpl : public Win32Peer<LabelPeer, LabelWindow> {
public:
    LabelPeerImpl() : Win32Peer(std::make_unique<LabelWindow>(), nullptr) {}
    void SetCaption(const AnsiString &caption) override { Native().SetText(caption); }
    // The system's static control gives the focus to the next control in tab order on its
    // accelerator key; the buddy is what assistive tools name, through the label's text.
    void SetBuddy(ControlPeer *) override {}
    // The width comes from the caption and the height from the font, so an empty caption measures
    // 0 wide but still one line high.
    TPoint TextExtent() const override {
        HWND hwnd = Native().Handle();
        const std::wstring text = Widen(Native().GetText());
        HDC dc = GetDC(hwnd);
        // A fresh device context holds the system's default font; without selecting the label's
        // own, the measure would be of the wrong face.
        HGDIOBJ old = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(hwnd, WM_GETFONT, 0, 0)));
        SIZE size{0, 0};
        GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &size);
        TEXTMETRICW metrics{};
        GetTextMetricsW(dc, &metrics);
        // The label's font goes out of the context before the context is released; the font itself
        // is not ours to delete.
        SelectObject(dc, old);
        ReleaseDC(hwnd, dc);
        return {static_cast<int>(size.cx), static_cast<int>(metrics.tmHeight)};
    }
};

class PanelPeerImpl : public Win32Peer<PanelPeer, PanelWindow> {
public:
    PanelPeerImpl() : Win32Peer(std::make_unique<PanelWindow>(), nullptr) {}
    void SetCaption(const AnsiString &caption) override { Native().SetText(caption); }
    void SetBevel(TBevelCut bevel) override {
        // Every bevel other than bvNone and bvLowered is drawn raised.
        Native().SetBevel(bevel == bvNone ? Bevel::None : bevel == bvLowered ? Bevel::Lowered : Bevel::Raised);
    }
};

class GroupBoxPeerImpl : public Win32Peer<GroupBoxPeer, GroupBoxWindow> {
public:
    GroupBoxPeerImpl() : Win32Peer(std::make_unique<GroupBoxWindow>(), nullptr) {}
    void SetCaption(const AnsiString &caption) override { Native().SetText(caption); }
};

// Nothing of the picture is kept here: painting, copying, saving, dragging and describing each ask
// the control for it through ShownPicture at that moment, so a replaced picture leaves no stale
// pointer behind.
class ImagePeerImpl : public Win32Peer<ImagePeer, ImageWindow, ImageEvents> {
public:
    explicit ImagePeerImpl(ImageEvents &sink) : Win32Peer(std::make_unique<ImageWindow>(), &sink) {
        Native().Painter = [this](HDC dc) { return Paint(dc); };
        Native().OnCommand = [this](ImageWindow::Command command) {
            // Guarded is used directly instead of Tell because the work is on the picture, not on
            // the sink. CopyPicture and SavePictureAs raise Exception on failure, and it must not
            // escape into the window's message handling.
            Guarded([&] {
                const TBitmap *picture = ShownPicture();
                // A command can arrive with nothing shown or after Detach; it then does nothing.
                if (picture == nullptr) return;
                // The top-level window, not the image's own child window, owns the clipboard work
                // and the dialog.
                HWND owner = GetAncestor(Native().Handle(), GA_ROOT);
                if (command == ImageWindow::Command::Copy) CopyPicture(owner, *picture);
                else SavePictureAs(owner, *picture);
            });
        };
        RoleForAssistiveTools(Native().Handle(), ROLE_SYSTEM_GRAPHIC);
        // Worked out on each request, so the description follows what is drawn at present.
        Native().Description = [this] {
            const TBitmap *picture = ShownPicture();
            return Widen(picture != nullptr ? picture->GetCanvas()->Describe() : AnsiString(TCanvas::NothingDrawn));
        };
    }
    // Pixels are device pixels on Windows: the layout's own scaling is the only one.
    double PixelRatio() const override { return 1; }
    void PictureChanged() override { Native().Changed(); }
    void Resample(const std::vector<std::uint32_t> &, int, int, TBitmap &) override {}

private:
    // Null both when the peer is detached and when the control shows no picture; callers need not
    // tell the two apart.
    const TBitmap *ShownPicture() const {
        ImageEvents *sink = SinkOrNull();
        return sink != nullptr ? sink->ShownPicture() : nullptr;
    }
    // Dragging the picture out; it goes before the window (the base's), and the folder of the
    // dragged files with it.
    std::unique_ptr<PictureDrag> drag_ = std::make_unique<PictureDrag>(Native().Handle(), [this] { return ShownPicture(); });
    // Returns the area painted, from the top left corner, and {0, 0} when there was nothing to
    // paint.
    SIZE Paint(HDC dc) const {
        const TBitmap *picture = ShownPicture();
        if (picture == nullptr || picture->GetWidth() <= 0 || picture->GetHeight() <= 0) return {0, 0};
        // The picture's rows, top to bottom, 32 bits a pixel: one call puts them on the screen.
        BITMAPINFO info{};
        info.bmiHeader.biSize = sizeof info.bmiHeader;
        info.bmiHeader.biWidth = picture->GetWidth();
        // A negative height marks the rows as running top to bottom: a picture 413 high is given
        // as -413. A positive one would show it upside down.
        info.bmiHeader.biHeight = -picture->GetHeight();
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        info.bmiHeader.biCompression = BI_RGB;
        // Copies pixel for pixel, without scaling. At 32 bits a pixel each row is already a
        // multiple of four bytes, as the system requires, so the bits need no padding.
        SetDIBitsToDevice(dc, 0, 0, static_cast<DWORD>(picture->GetWidth()), static_cast<DWORD>(picture->GetHeight()), 0, 0, 0,
                          static_cast<UINT>(picture->GetHeight()), picture->Bits(), &info, DIB_RGB_COLORS);
        return {picture->GetWidth(), picture->GetHeight()};
    }
};

class ComboBoxPeerImpl : public Win32Peer<ComboBoxPeer, ComboWindow, ComboBoxEvents> {
public:
    explicit ComboBoxPeerImpl(ComboBoxEvents &sink) : Win32Peer(std::make_unique<ComboWindow>(), &sink) {
        ComboWindow &combo = Native();
        combo.OnBeforeEdit = [this] { Tell([](ComboBoxEvents &s) { s.BeforeFieldEdit(); }); };
        // The text is converted inside the call, which is finished before Tell returns, so
        // capturing it by reference is sound.
        combo.OnEdited = [this](const std::wstring &text) { Tell([&](ComboBoxEvents &s) { s.FieldEdited(Utf16(text)); }); };
        combo.OnFieldChanged = [this] { Tell([](ComboBoxEvents &s) { s.FieldChanged(); }); };
        // Not guarded: it only records the index.
        combo.OnIndexChanged = [this](int index) {
            // This path goes round Tell, so it makes the test for a detached control itself.
            if (ComboBoxEvents *sink = SinkOrNull()) sink->ListIndexChanged(index);
        };
        combo.OnActivated = [this](int index) { Tell([&](ComboBoxEvents &s) { s.ListActivated(index); }); };
    }

    void SetItems(const std::vector<std::u16string> &items) override {
        std::vector<std::wstring> entries;
        entries.reserve(items.size());
        for (const std::u16string &item : items) entries.push_back(Wide(item));
        Native().SetItems(entries);
        // Done after filling, so that no index chosen in the old list points into the new one; the
        // caller sets the index afterwards if it wants one.
        Native().SetListIndex(-1);
    }
    int ListIndex() const override { return Native().ListIndex(); }
    void SetListIndex(int index) override { Native().SetListIndex(index); }
    std::u16string FieldText() const override { return Utf16(Native().FieldText()); }
    void SetFieldText(const std::u16string &text) override { Native().SetFieldText(Wide(text)); }
    FieldSelection Selection() const override {
        const ComboWindow::Selection s = Native().FieldSelection();
        // The end of the range is reported as the cursor: 2 to 5 gives cursor 5, start 2, length
        // 3. An empty range at 4 gives cursor 4, start -1, length 0.
        if (s.End > s.Start) return {s.End, s.Start, s.End - s.Start};
        return {s.End, -1, 0};
    }
    void SetSelection(const FieldSelection &selection) override {
        // The cursor's side goes second. Start 2 and length 3 with the cursor at 2 becomes (5, 2),
        // and with the cursor at 5 it becomes (2, 5). Without a selection both ends are the
        // cursor.
        if (selection.Length <= 0 || selection.Start < 0) Native().SetFieldSelection(selection.Cursor, selection.Cursor);
        else if (selection.Cursor == selection.Start)
            Native().SetFieldSelection(selection.Start + selection.Length, selection.Start);
        else Native().SetFieldSelection(selection.Start, selection.Start + selection.Length);
    }
    int DropDownCount() const override { return Native().DropDownCount(); }
};

class ColorBoxPeerImpl : public Win32Peer<ColorBoxPeer, ColorListWindow, ColorBoxEvents> {
public:
    explicit ColorBoxPeerImpl(ColorBoxEvents &sink) : Win32Peer(std::make_unique<ColorListWindow>(), &sink) {
        Native().OnFirstShown = [this] { Tell([](ColorBoxEvents &s) { s.FirstShown(); }); };
        // A new choice only refreshes the description; this handler does not tell the control.
        Native().OnChange = [this] { DescribeChosen(); };
    }
    void SetEntries(const std::vector<ColorEntry> &entries) override {
        std::vector<std::string> names;
        // Names, colours and words are parallel lists, entry i of each belonging together, so they
        // are emptied and refilled as one.
        colors_.clear();
        words_.clear();
        for (const ColorEntry &entry : entries) {
            names.emplace_back(entry.Name);
            colors_.push_back(entry.Value);
            words_.push_back(FromUtf8(entry.Words));
        }
        // Resolved when drawn, so that a system colour shows its value of the moment.
        Native().SetItems(names, [this](int index) {
            // The range test covers an index of -1 or one past the list, which gets 0, black,
            // instead of a read outside the vector.
            return index >= 0 && index < static_cast<int>(colors_.size()) ? ColorToRGB(colors_[static_cast<std::size_t>(index)]) : 0;
        });
        // The identifiers are what the list shows; assistive tools also say each colour in words.
        COMBOBOXINFO parts{};
        // The system refuses the call unless the structure's size is filled in.
        parts.cbSize = sizeof parts;
        // The list's accessible children count from 1, with 0 meaning the list itself, so entry 0
        // is described as child 1. If the call fails, only these descriptions are missing.
        if (GetComboBoxInfo(Native().Handle(), &parts))
            for (std::size_t i = 0; i < words_.size(); ++i) DescribeForAssistiveTools(parts.hwndList, words_[i], static_cast<LONG>(i + 1));
        // The words have just been replaced, so the box's own description has to be made again.
        DescribeChosen();
    }
    int ListIndex() const override { return Native().ItemIndex(); }
    void SetListIndex(int index) override {
        Native().SetItemIndex(index);
        // Called directly, so that an index set by the program updates the description just as
        // OnChange does.
        DescribeChosen();
    }
    void SetItemHeight(int height) override { Native().SetItemHeight(height); }
    void RepaintSwatches() override { Native().Repaint(); }
    int DropDownCount() const override { return Native().DropDownCount(); }

private:
    // The box is described by its chosen colour in words, as its entry is.
    void DescribeChosen() {
        const int index = Native().ItemIndex();
        HWND hwnd = Native().Handle();
        // With nothing chosen the description is emptied, so the words of the previous colour do
        // not linger.
        DescribeForAssistiveTools(hwnd, index >= 0 && index < static_cast<int>(words_.size()) ? words_[static_cast<std::size_t>(index)]
                                                                                                 : std::wstring());
        // Sent after the description is in place: a tool that asks on hearing the event gets the
        // new words.
        NotifyWinEvent(EVENT_OBJECT_DESCRIPTIONCHANGE, hwnd, OBJID_CLIENT, CHILDID_SELF);
    }

    // Kept unresolved, as the control gave them; the lambda passed to SetItems reads this list at
    // each drawing, so it must stay in step with the items.
    std::vector<TColor> colors_;
    std::vector<std::wstring> words_;
};

class FormPeerImpl : public Win32Peer<FormPeer, FormWindow, FormEvents> {
public:
    explicit FormPeerImpl(FormEvents &sink) : Win32Peer(std::make_unique<FormWindow>(), &sink) {
        Native().OnClose = [this] { Tell([](FormEvents &s) { s.WindowClosed(); }); };
        Native().OnTab = [this](bool forward) { Tell([forward](FormEvents &s) { s.SelectNext(forward); }); };
    }
    void SetCaption(const AnsiString &caption) override { Native().SetText(caption); }
    void SetBorder(TFormBorderStyle style, TBorderIcons icons) override {
        // Indexed by the style's numeric value, so the order here has to match TFormBorderStyle:
        // value 0 gives None, 2 gives Sizeable. A style added there needs its entry at the same
        // position.
        static constexpr Border borders[] = {Border::None, Border::Single, Border::Sizeable, Border::Dialog, Border::ToolWindow,
                                             Border::SizeToolWindow};
        Native().SetFrame(borders[style], icons.Contains(biSystemMenu), icons.Contains(biMinimize), icons.Contains(biMaximize));
    }
    void SetPlacement(int left, int top, int clientWidth, int clientHeight, bool) override {
        // The size is that of the client area, without the frame, whose share FrameExtent reports.
        // The last parameter is ignored on Windows.
        Native().Place(left, top, clientWidth, clientHeight);
    }
    TPoint FrameExtent() const override {
        const SIZE frame = Native().FrameSize();
        return {static_cast<int>(frame.cx), static_cast<int>(frame.cy)};
    }
    void Show() override { Native().Show(); }
    void Hide() override { Native().Hide(); }
    void Close() override { Native().RequestClose(); }
};

} // namespace

// The caller owns the peer each of these functions returns. Those that take a sink keep a pointer
// to it, so a control that goes first must call Detach.
std::unique_ptr<ButtonPeer> NewButtonPeer(ButtonEvents &sink) { return std::make_unique<ButtonPeerImpl>(sink); }
std::unique_ptr<EditPeer> NewEditPeer(EditEvents &sink) { return std::make_unique<EditPeerImpl>(sink); }
std::unique_ptr<LabelPeer> NewLabelPeer() { return std::make_unique<LabelPeerImpl>(); }
std::unique_ptr<PanelPeer> NewPanelPeer() { return std::make_unique<PanelPeerImpl>(); }
std::unique_ptr<GroupBoxPeer> NewGroupBoxPeer() { return std::make_unique<GroupBoxPeerImpl>(); }
std::unique_ptr<ImagePeer> NewImagePeer(ImageEvents &sink) { return std::make_unique<ImagePeerImpl>(sink); }
std::unique_ptr<ComboBoxPeer> NewComboBoxPeer(ComboBoxEvents &sink) { return std::make_unique<ComboBoxPeerImpl>(sink); }
std::unique_ptr<ColorBoxPeer> NewColorBoxPeer(ColorBoxEvents &sink) { return std::make_unique<ColorBoxPeerImpl>(sink); }
std::unique_ptr<FormPeer> NewFormPeer(FormEvents &sink) { return std::make_unique<FormPeerImpl>(sink); }

// Through SpecOf, so an old desktop face is measured as the dialog font that the controls really
// show.
int TextHeightOfZero(const TFont &font) { return win32::TextHeightOfZero(SpecOf(font)); }

TRect AvailableScreenArea(int x, int y) {
    MONITORINFO info{};
    // GetMonitorInfoW fails unless the size is set beforehand.
    info.cbSize = sizeof info;
    // A point on no monitor takes the primary one, so a position left over from a screen since
    // unplugged still gets a usable area. If the query fails, the result is a default rectangle
    // that callers have to expect.
    if (!GetMonitorInfoW(MonitorFromPoint(POINT{x, y}, MONITOR_DEFAULTTOPRIMARY), &info)) return {};
    // The work area leaves out the taskbar. On a monitor left of or above the primary one its
    // coordinates are negative.
    return {info.rcWork.left, info.rcWork.top, info.rcWork.right, info.rcWork.bottom};
}

bool PostToEventLoop(std::function<void()> task) { return win32::PostTask(std::move(task)); }

} // namespace tw
