#pragma once

#include "NativeWindow.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

// The controls as the system's own windows, each a NativeWindow that its control owns. Texts are
// the program's 8-bit text (code page 950, WideText.h); colours are plain 0x00BBGGRR values, the
// system colours already resolved by the caller, who sets them again when the system's change.
namespace tw::win32 {

// What a control's font is made from (CreateFontIndirectW); the face name in the program's code page.
struct FontSpec {
    std::string Face;
    int Height = -11;
    int Weight = FW_NORMAL;
    bool Italic = false;
    bool Underline = false;
    bool StrikeOut = false;
    BYTE Charset = DEFAULT_CHARSET;
    BYTE Pitch = DEFAULT_PITCH;
    bool operator==(const FontSpec &) const = default;
};

// One font handle shared by every control that shows the same font.
std::shared_ptr<const GdiObject<HFONT>> SharedFont(const FontSpec &wanted);
// The height of the text "0" in that font (its cell: ascent plus descent), in pixels.
int TextHeightOfZero(const FontSpec &wanted);

// What every control window can do.
class ControlWindow : public NativeWindow {
public:
    // Position and size relative to the parent's client area.
    virtual void SetBounds(int x, int y, int width, int height);
    virtual void SetVisible(bool visible);
    bool IsShown() const;
    void SetEnabled(bool enabled);
    virtual void SetText(const std::string &text);
    virtual std::string GetText() const;
    virtual void SetFont(const FontSpec &font);
    // The background and the text colour.
    virtual void SetColors(COLORREF background, COLORREF text);
    COLORREF Background() const { return background_; }
    HBRUSH BackgroundBrush();
    // A child of the parent's window (null: of no window the user sees).
    void SetParentWindow(const NativeWindow *parent);
    // keyboard: the focus came with Tab or Shift+Tab, which selects an edit box's whole text.
    virtual void Focus(bool keyboard);
    // Whether the focus is on this window or inside it.
    bool HasFocus() const;
    // Its form is about to be shown, and with it this control, for the first time or again.
    virtual void AboutToBeShown() {}

    HBRUSH ControlColor(HDC dc) override;

protected:
    COLORREF TextColor() const { return text_; }
    // The window's text as the system holds it.
    std::wstring WideText() const;

    COLORREF background_ = GetSysColor(COLOR_BTNFACE);
    COLORREF text_ = GetSysColor(COLOR_WINDOWTEXT);

private:
    std::shared_ptr<const GdiObject<HFONT>> font_;
    GdiObject<HBRUSH> brush_;
};

// A push button; Enter and Space press it while it has the focus.
class ButtonWindow : public ControlWindow {
public:
    ButtonWindow();
    std::function<void()> OnClick;
    void Click() { if (OnClick) OnClick(); }
    bool Command(WORD code) override;
};

// A one-line edit box with a sunken border. What the user types, pastes or composes never makes it
// longer than the input limit (UTF-16 units); a change that would is refused whole and
// OnRefused gets the length it would have made. The program's own SetText may be longer.
class EditWindow : public ControlWindow {
public:
    explicit EditWindow(int inputLimit);
    void SetText(const std::string &text) override;
    void Focus(bool keyboard) override;
    std::function<void()> OnChange;
    std::function<void(std::size_t length)> OnRefused;
    bool Command(WORD code) override;

protected:
    bool Message(UINT message, WPARAM wParam, LPARAM lParam, LRESULT &result) override;

private:
    int inputLimit_;
    bool setting_ = false;
};

// An editable drop-down combo box: an edit field over a list of entries, eight of them shown when
// it opens. The box reports; what a change means (completion, which entry is selected) is its
// control's to decide.
class ComboWindow : public ControlWindow {
public:
    // Where the field's cursor is and what of it is selected, in UTF-16 units.
    struct Selection {
        int Start = 0;
        int End = 0;
    };

    ComboWindow();
    void SetBounds(int x, int y, int width, int height) override;
    void SetFont(const FontSpec &font) override;
    void SetItems(const std::vector<std::wstring> &items);
    int ListIndex() const;
    // Makes the entry the list's current one (-1: none); the field takes its text.
    void SetListIndex(int index);
    std::wstring FieldText() const { return WideText(); }
    void SetFieldText(const std::wstring &text);
    Selection FieldSelection() const;
    void SetFieldSelection(int anchor, int caret);
    int DropDownCount() const { return 8; }

    // Just before a key, a character or an input method changes the field.
    std::function<void()> OnBeforeEdit;
    // The user changed the field (typing, deleting, pasting, composing).
    std::function<void(const std::wstring &text)> OnEdited;
    // The field's text changed by whatever road, also after OnEdited.
    std::function<void()> OnFieldChanged;
    // The list's current entry changed.
    std::function<void(int index)> OnIndexChanged;
    // The user picked an entry from the list, also the current one.
    std::function<void(int index)> OnActivated;

    bool Command(WORD code) override;

protected:
    bool Message(UINT message, WPARAM wParam, LPARAM lParam, LRESULT &result) override;

private:
    friend LRESULT CALLBACK ComboEditProcedure(HWND, UINT, WPARAM, LPARAM, UINT_PTR, DWORD_PTR);
    void FitFieldHeight();
    void IndexMayHaveChanged();
    HWND Field() const;

    int height_ = 21;
    int lastIndex_ = -1;
    // Inside the field's handling of the user's input: a change of its text is an edit.
    int userInput_ = 0;
};

// A drop-down list of colours, each entry drawn as a swatch and its text; the user picks, never
// types.
class ColorListWindow : public ControlWindow {
public:
    ColorListWindow();
    void SetBounds(int x, int y, int width, int height) override;
    void SetFont(const FontSpec &font) override;
    // The entries' texts and the colour each stands for now.
    void SetItems(const std::vector<std::string> &names, std::function<COLORREF(int index)> colorOf);
    int Count() const;
    int ItemIndex() const;
    void SetItemIndex(int index);
    void SetItemHeight(int height);
    int ItemHeight() const { return itemHeight_; }
    int DropDownCount() const { return 8; }
    // The colours have changed: the swatches are drawn anew.
    void Repaint();
    void SetVisible(bool visible) override;
    void AboutToBeShown() override;
    // The box is about to be seen for the first time.
    std::function<void()> OnFirstShown;
    std::function<void()> OnChange;
    bool Command(WORD code) override;
    bool DrawItem(const DRAWITEMSTRUCT &item) override;
    bool MeasureItem(MEASUREITEMSTRUCT &item) override;

private:
    void FitFieldHeight();
    std::function<COLORREF(int)> colorOf_;
    bool shownBefore_ = false;
    int itemHeight_ = 16;
    int height_ = 22;
};

// A line of text at the top left on the parent's colour, no word wrap.
class LabelWindow : public ControlWindow {
public:
    LabelWindow();
    HBRUSH ControlColor(HDC dc) override;
};

// A frame with its caption at the top left, holding other controls.
class GroupBoxWindow : public ControlWindow {
public:
    GroupBoxWindow();

protected:
    bool Message(UINT message, WPARAM wParam, LPARAM lParam, LRESULT &result) override;
};

enum class Bevel { None, Lowered, Raised };

// A panel holding other controls: a 1-pixel bevel, its caption centred, painted off-screen and
// shown in one step.
class PanelWindow : public ControlWindow {
public:
    PanelWindow();
    void SetBevel(Bevel bevel);
    void SetText(const std::string &text) override;

protected:
    bool Message(UINT message, WPARAM wParam, LPARAM lParam, LRESULT &result) override;

private:
    void Paint(HDC dc, const RECT &area);
    Bevel bevel_ = Bevel::Raised;
    std::wstring caption_;
    // The font the panel was given (WM_SETFONT), for its caption.
    HFONT captionFont_ = nullptr;
};

// Shows a picture unscaled from its top-left corner; where the picture does not reach, the
// parent's colour. Painter draws the picture on the device context and returns its size, or
// nothing while there is no picture.
class ImageWindow : public ControlWindow {
public:
    ImageWindow();
    std::function<SIZE(HDC dc)> Painter;
    // Assistive tools' description of the picture, asked when they ask.
    std::function<std::wstring()> Description;
    void Changed();

    enum class Command { Copy = 1, Save };
    // Copy Picture and Save Picture As, from the control's menu (a right click, the menu key) or
    // from their keys anywhere in its window (Ctrl+Shift+C, Ctrl+S).
    std::function<void(Command)> OnCommand;

protected:
    bool Message(UINT message, WPARAM wParam, LPARAM lParam, LRESULT &result) override;
};

enum class Border { None, Single, Sizeable, Dialog, ToolWindow, SizeToolWindow };

// A top-level window holding the controls: its caption, a frame that follows the border style and
// the border icons, and a client area of the size asked for, placed by its outer top-left corner.
class FormWindow : public ControlWindow {
public:
    FormWindow();
    void SetFrame(Border border, bool systemMenu, bool minimize, bool maximize);
    // The outer top-left corner on the screen and the client area's size.
    void Place(int left, int top, int clientWidth, int clientHeight);
    void SetBounds(int x, int y, int width, int height) override { Place(x, y, width, height); }
    // What the frame adds to the client area's size.
    SIZE FrameSize() const;
    // The part of the screen windows may cover, on the monitor nearest the point.
    RECT WorkArea(int x, int y) const;
    void SetIcon(HICON big, HICON small);
    void Show();
    void Hide();
    void RequestClose() { PostMessageW(Handle(), WM_CLOSE, 0, 0); }

    // The user asked the window to close; it is hidden first.
    std::function<void()> OnClose;
    // Where the focus goes when the window is activated and no control had it before.
    std::function<void()> OnFirstFocus;
    // Tab and Shift+Tab: moves the focus to the next or previous control in tab order.
    std::function<void(bool forward)> OnTab;

    // The message loop's look at a keyboard message for a window of this form before it is
    // dispatched: Tab, Shift+Tab, Enter on a focused button. True when it was used.
    bool PreTranslate(const MSG &message);

protected:
    bool Message(UINT message, WPARAM wParam, LPARAM lParam, LRESULT &result) override;

private:
    DWORD style_ = 0;
    DWORD exStyle_ = 0;
    HWND lastFocus_ = nullptr;
};

// The icons every form shows (title bar, task bar), set once at start; null: the system's.
void SetApplicationIcons(HICON big, HICON small);

// The form that holds the window, or null.
FormWindow *FormOf(HWND hwnd);

} // namespace tw::win32
