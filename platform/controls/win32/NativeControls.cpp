/*
 * Wraps stock Win32 controls, and a few windows painted here, as C++ objects that share text,
 * font, colour and placement handling through ControlWindow. Methods act on the window by
 * messages; notifications come back through Command, Message, MeasureItem and DrawItem, which
 * return true when they have dealt with one and call the hooks the program has set. The edit and
 * combo boxes keep a flag or a counter to tell the user's changes from the program's. Panels and
 * images paint through an off-screen bitmap. The form derives its outer size from a client size
 * and takes certain keys before the focused control gets them.
 */
#include "NativeControls.h"

#include "WideText.h"

#include "runtime/Translation.h"

#include <commctrl.h>
#include <windowsx.h>

#include <algorithm>
#include <map>
#include <stdexcept>
#include <tuple>

namespace tw::win32 {

namespace {

// There is no WS_VISIBLE here, so a control does not ask to be seen at its creation; SetVisible
// does that.
constexpr DWORD ChildStyle = WS_CHILD | WS_CLIPSIBLINGS;

// A font description as a map key.
auto Key(const FontSpec &f) {
    // The tuple holds references into f, so it must not outlive f. Fields compare in this order.
    // Any further field that Record uses has to be added here as well, or two different fonts
    // would share one handle.
    return std::tie(f.Face, f.Height, f.Weight, f.Italic, f.Underline, f.StrikeOut, f.Charset, f.Pitch);
}

struct FontLess {
    bool operator()(const FontSpec &a, const FontSpec &b) const { return Key(a) < Key(b); }
};

LOGFONTW Record(const FontSpec &wanted) {
    LOGFONTW lf{};
    // Passed on unchanged: a negative height measures the characters, a positive one the whole
    // cell.
    lf.lfHeight = wanted.Height;
    lf.lfWeight = wanted.Weight;
    lf.lfItalic = wanted.Italic;
    lf.lfUnderline = wanted.Underline;
    lf.lfStrikeOut = wanted.StrikeOut;
    lf.lfCharSet = wanted.Charset;
    lf.lfPitchAndFamily = wanted.Pitch;
    const std::wstring face = Widen(wanted.Face);
    // Copies at most 31 characters. The record was zeroed, so the terminator is already there, and
    // a longer name is cut.
    face.copy(lf.lfFaceName, LF_FACESIZE - 1);
    return lf;
}

// Gives a closed combo box the outer height asked for, through the height of its field: the box
// adds its border to whatever the field measures.
void FitClosedHeight(HWND combo, int height) {
    // What the box answers for its field's height is not what it was given on every system, so
    // the field is set and the outer height measured until the two agree.
    int field = height - 6;
    // Asked for 21, the field starts at 15; if the box then measures 23, the field becomes 13 and
    // the next pass finds 21 and stops. Four passes bound the search for a box that never agrees,
    // and a height of 6 or less sends nothing.
    for (int pass = 0; pass < 4 && field > 0; ++pass) {
        // Index -1 stands for the box's own field; 0 and up would address the entries of the list.
        SendMessageW(combo, CB_SETITEMHEIGHT, static_cast<WPARAM>(-1), field);
        RECT r;
        GetWindowRect(combo, &r);
        const int closed = static_cast<int>(r.bottom - r.top);
        if (closed == height) return;
        field += height - closed;
    }
}

} // namespace

// Hands out one HFONT for each distinct description for as long as somebody holds it. The map
// keeps weak pointers, so it does not itself keep a font alive, and an expired slot is filled with
// a new handle. The map has no lock, so calls belong on one thread.
std::shared_ptr<const GdiObject<HFONT>> SharedFont(const FontSpec &wanted) {
    static std::map<FontSpec, std::weak_ptr<const GdiObject<HFONT>>, FontLess> fonts;
    // The lookup creates an empty slot for a new description. If making the font fails, the slot
    // stays empty and the next call tries again.
    auto &slot = fonts[wanted];
    if (auto font = slot.lock()) return font;
    const LOGFONTW lf = Record(wanted);
    HFONT handle = CreateFontIndirectW(&lf);
    if (handle == nullptr) throw std::runtime_error("The window font could not be made.");
    auto font = std::make_shared<const GdiObject<HFONT>>(handle);
    slot = font;
    return font;
}

// Measures the font on the screen's device context. The result is tmHeight, the ascent plus the
// descent, which is the same for every character of the font. It is 0 if the metrics cannot be
// read.
int TextHeightOfZero(const FontSpec &wanted) {
    const auto font = SharedFont(wanted);
    HDC dc = GetDC(nullptr);
    HGDIOBJ old = SelectObject(dc, font->Get());
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc, &metrics);
    // The font has to leave the device context before the context is released and before the local
    // pointer, perhaps the last holder of the font, goes away.
    SelectObject(dc, old);
    ReleaseDC(nullptr, dc);
    return metrics.tmHeight;
}

// ControlWindow

void ControlWindow::SetBounds(int x, int y, int width, int height) {
    // Negative sizes become 0. The flags leave the stacking order and the active window as they
    // were.
    SetWindowPos(Handle(), nullptr, x, y, std::max(0, width), std::max(0, height), SWP_NOZORDER | SWP_NOACTIVATE);
}

// SW_SHOWNA shows the control without activating it, so showing one does not pull the user away
// from another.
void ControlWindow::SetVisible(bool visible) { ShowWindow(Handle(), visible ? SW_SHOWNA : SW_HIDE); }
// IsWindowVisible looks at the parents too: a control set visible inside a hidden form still
// answers false.
bool ControlWindow::IsShown() const { return IsWindowVisible(Handle()) != FALSE; }
void ControlWindow::SetEnabled(bool enabled) { EnableWindow(Handle(), enabled ? TRUE : FALSE); }

void ControlWindow::SetText(const std::string &text) { SetWindowTextW(Handle(), Widen(text).c_str()); }

// The reported length can be larger than the text, so the buffer is made for it plus a terminator
// and then cut to what was really copied. For "abc" that is a length of 3, a buffer of 4 and a
// final size of 3.
std::wstring ControlWindow::WideText() const {
    const int length = GetWindowTextLengthW(Handle());
    std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
    const int got = GetWindowTextW(Handle(), text.data(), length + 1);
    text.resize(static_cast<std::size_t>(std::max(0, got)));
    return text;
}

std::string ControlWindow::GetText() const { return Narrow(WideText()); }

void ControlWindow::SetFont(const FontSpec &font) {
    // WM_SETFONT does not give the window ownership of the font, so this member keeps the handle
    // alive while the window uses it.
    font_ = SharedFont(font);
    SendMessageW(Handle(), WM_SETFONT, reinterpret_cast<WPARAM>(font_->Get()), TRUE);
}

void ControlWindow::SetColors(COLORREF background, COLORREF text) {
    const bool changed = background != background_ || !brush_.Get();
    background_ = background;
    text_ = text;
    // The brush is just dropped here; BackgroundBrush makes one of the new colour when it is next
    // asked. A change of the text colour alone keeps the brush.
    if (changed) brush_.Reset();
    InvalidateRect(Handle(), nullptr, TRUE);
}

// The brush stays the control's property: callers must not delete it, nor keep it across a
// SetColors, which may replace it.
HBRUSH ControlWindow::BackgroundBrush() {
    if (!brush_.Get()) brush_.Reset(CreateSolidBrush(background_));
    return brush_.Get();
}

void ControlWindow::SetParentWindow(const NativeWindow *parent) {
    // A null parent given to SetParent would mean the desktop, so a control without a parent goes
    // to the parking window instead.
    SetParent(Handle(), parent != nullptr ? parent->Handle() : ParkingWindow());
}

// The flag, true when the focus comes by keyboard, makes no difference here; EditWindow uses it to
// select its text.
void ControlWindow::Focus(bool) { SetFocus(Handle()); }

bool ControlWindow::HasFocus() const {
    HWND focus = GetFocus();
    // Children count as well, because in a combo box the focus sits on the inner edit field and
    // not on the box's own window.
    return focus != nullptr && (focus == Handle() || IsChild(Handle(), focus));
}

// The background colour fills the cells behind the letters and the returned brush fills the rest.
// Both must have the same colour, or the text would stand on patches.
HBRUSH ControlWindow::ControlColor(HDC dc) {
    SetTextColor(dc, text_);
    SetBkColor(dc, background_);
    return BackgroundBrush();
}

// ButtonWindow

ButtonWindow::ButtonWindow() {
    CreateSystem(L"BUTTON", ChildStyle | WS_TABSTOP | WS_GROUP | BS_PUSHBUTTON, 0, nullptr, 0, 0, 75, 25);
}

// A click by mouse or space bar arrives here and ends in the same Click that
// FormWindow::PreTranslate calls for Enter.
bool ButtonWindow::Command(WORD code) {
    if (code != BN_CLICKED) return false;
    Click();
    return true;
}

// EditWindow

EditWindow::EditWindow(int inputLimit) : inputLimit_(inputLimit) {
    CreateSystem(L"EDIT", ChildStyle | WS_TABSTOP | WS_GROUP | ES_LEFT | ES_AUTOHSCROLL, WS_EX_CLIENTEDGE, nullptr, 0, 0, 121, 21);
    // What the user types stops at the limit; the program's WM_SETTEXT does not.
    SendMessageW(Handle(), EM_SETLIMITTEXT, static_cast<WPARAM>(inputLimit_), 0);
    background_ = GetSysColor(COLOR_WINDOW);
}

// EN_CHANGE is sent while the text is being set, before the call returns. The flag is up for just
// that time, so OnChange hears the user's changes and not the program's.
void EditWindow::SetText(const std::string &text) {
    setting_ = true;
    try {
        ControlWindow::SetText(text);
    } catch (...) {
        // Converting the text can throw, for lack of memory at least. With the flag left up, later
        // typing would no longer be reported.
        setting_ = false;
        throw;
    }
    setting_ = false;
}

void EditWindow::Focus(bool keyboard) {
    SetFocus(Handle());
    // 0 to -1 selects the whole text, so that typing replaces it.
    if (keyboard) SendMessageW(Handle(), EM_SETSEL, 0, -1);
}

bool EditWindow::Command(WORD code) {
    if (code == EN_CHANGE) {
        if (!setting_ && OnChange) OnChange();
        return true;
    }
    // The notification does not say how much was refused, so OnRefused gets the current length
    // plus one: with 10 characters in a field limited to 10, it gets 11.
    if (code == EN_MAXTEXT) {
        // Typed or composed text that would go beyond the limit.
        if (OnRefused) OnRefused(static_cast<std::size_t>(GetWindowTextLengthW(Handle())) + 1);
        return true;
    }
    return false;
}

// Works out how long the text would be after the paste, then lets the control do it whole or
// refuses it whole. With a limit of 10, 8 characters and 3 of them selected, pasting 4 gives 9 and
// goes through; pasting 6 gives 11, so the text stays as it is and OnRefused gets 11.
bool EditWindow::Message(UINT message, WPARAM, LPARAM, LRESULT &result) {
    if (message != WM_PASTE) return false;
    // The whole paste or nothing: the system's edit box would paste what fits and drop the rest.
    std::size_t pasted = 0;
    // Without Unicode text, or when the clipboard cannot be opened, pasted stays 0. The text then
    // cannot grow, and the control's own paste decides what happens.
    if (IsClipboardFormatAvailable(CF_UNICODETEXT) && OpenClipboard(Handle())) {
        if (HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
            if (const auto *text = static_cast<const wchar_t *>(GlobalLock(data))) {
                // The memory block may be larger than its text and need not hold a terminator, so
                // the search ends at the block's size.
                const std::size_t most = GlobalSize(data) / sizeof(wchar_t);
                pasted = std::find(text, text + most, L'\0') - text;
                GlobalUnlock(data);
            }
        }
        // Closed before the paste goes on, since the edit control opens the clipboard for itself.
        CloseClipboard();
    }
    DWORD start = 0, end = 0;
    SendMessageW(Handle(), EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    const std::size_t current = static_cast<std::size_t>(GetWindowTextLengthW(Handle()));
    // The paste replaces the selection, whose length therefore comes off first. EM_GETSEL gives
    // start no greater than end, so the difference cannot wrap.
    const std::size_t after = current - (end - start) + pasted;
    // The second test covers a text already over the limit: with a limit of 10, 15 characters and
    // 5 of them selected, pasting 3 gives 13, which is shorter than before and accepted.
    if (after <= static_cast<std::size_t>(inputLimit_) || after <= current) {
        // The limit holds the paste back only where the text grows beyond it, so a text the program
        // set longer can still take a paste that does not lengthen it.
        const LRESULT limit = SendMessageW(Handle(), EM_GETLIMITTEXT, 0, 0);
        // The control cuts a paste at its limit, so the limit rises to the resulting length, 13 in
        // that example, for this one paste.
        SendMessageW(Handle(), EM_SETLIMITTEXT, std::max<std::size_t>(after, static_cast<std::size_t>(inputLimit_)), 0);
        // The EN_CHANGE this causes arrives with setting_ down, so OnChange hears the paste as the
        // user's change.
        result = Default(WM_PASTE, 0, 0);
        // Back to the earlier limit, so that typing is held to it again.
        SendMessageW(Handle(), EM_SETLIMITTEXT, static_cast<WPARAM>(limit), 0);
        return true;
    }
    if (OnRefused) OnRefused(after);
    result = 0;
    return true;
}

// ComboWindow

LRESULT CALLBACK ComboEditProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR data) {
    // The pointer given to SetWindowSubclass in the constructor; the object has to exist for as
    // long as the field uses this procedure.
    auto *combo = reinterpret_cast<ComboWindow *>(data);
    if (message == WM_NCDESTROY) {
        // A subclass has to be taken off before its window is gone, with the same procedure and id
        // it was put on with.
        RemoveWindowSubclass(hwnd, ComboEditProcedure, 1);
        return DefSubclassProc(hwnd, message, wParam, lParam);
    }
    // The arrow keys go through the field to the box, which puts an entry's text in the field:
    // that is a pick from the list, not an edit. Delete and the characters (Backspace and the
    // Ctrl+X, Ctrl+V characters among them) are edits.
    const bool key = message == WM_KEYDOWN;
    const bool input = (key && wParam == VK_DELETE) || message == WM_CHAR || message == WM_IME_CHAR || message == WM_IME_COMPOSITION ||
                       message == WM_PASTE || message == WM_CUT || message == WM_CLEAR || message == WM_UNDO || message == EM_UNDO;
    if (!input && !key) return DefSubclassProc(hwnd, message, wParam, lParam);
    try {
        // Called before the field handles the message, so the hook still finds the old text and
        // selection. It runs for every key press, arrow keys included, not just for edits.
        if (combo->OnBeforeEdit) combo->OnBeforeEdit();
    } catch (...) {
        // An exception must not travel through the system's message code, so it is kept for later
        // and the key still does its work.
        ReportLater(std::current_exception());
    }
    if (!input) return DefSubclassProc(hwnd, message, wParam, lParam);
    // While this is above 0, ComboWindow::Message takes a change of the field as the user's. It
    // counts because these messages can nest: the Ctrl+V character can make the field send itself
    // WM_PASTE, taking the count from 1 to 2 and back.
    ++combo->userInput_;
    const LRESULT result = DefSubclassProc(hwnd, message, wParam, lParam);
    --combo->userInput_;
    return result;
}

ComboWindow::ComboWindow() {
    CreateSystem(L"COMBOBOX", ChildStyle | WS_TABSTOP | WS_GROUP | WS_VSCROLL | CBS_DROPDOWN | CBS_AUTOHSCROLL, 0, nullptr, 0, 0, 145,
                 200);
    background_ = GetSysColor(COLOR_WINDOW);
    if (HWND field = Field()) SetWindowSubclass(field, ComboEditProcedure, 1, reinterpret_cast<DWORD_PTR>(this));
    SendMessageW(Handle(), CB_SETMINVISIBLE, static_cast<WPARAM>(DropDownCount()), 0);
}

HWND ComboWindow::Field() const {
    COMBOBOXINFO info{};
    // GetComboBoxInfo fails unless the size is filled in. On failure the answer is null, which
    // callers check before using it.
    info.cbSize = sizeof info;
    return GetComboBoxInfo(Handle(), &info) ? info.hwndItem : nullptr;
}

void ComboWindow::FitFieldHeight() { FitClosedHeight(Handle(), height_); }

void ComboWindow::SetBounds(int x, int y, int width, int height) {
    // The closed height is remembered, because FitFieldHeight needs it again after a change of
    // font.
    height_ = std::max(1, height);
    // An error comes back as -1, which the sum below counts as 1. For a height of 21, entries of
    // 15 and a DropDownCount of 8, the window gets 21 + 120 + 2 = 143.
    const int entry = static_cast<int>(SendMessageW(Handle(), CB_GETITEMHEIGHT, 0, 0));
    // The window's height for a drop-down combo box is its closed height and its open list's.
    SetWindowPos(Handle(), nullptr, x, y, std::max(0, width), height_ + DropDownCount() * std::max(1, entry) + 2,
                 SWP_NOZORDER | SWP_NOACTIVATE);
    // Setting the window's height changes the room for the open list; the closed height follows
    // from the field, so that is fitted afterwards.
    FitFieldHeight();
}

void ComboWindow::SetFont(const FontSpec &font) {
    ControlWindow::SetFont(font);
    // A combo box measures its field anew for a new font, which would undo the height asked for.
    FitFieldHeight();
}

void ComboWindow::SetItems(const std::vector<std::wstring> &items) {
    // Emptying the list also clears the field and the selection, so the text is saved first and
    // put back afterwards.
    const std::wstring text = WideText();
    SendMessageW(Handle(), CB_RESETCONTENT, 0, 0);
    for (const std::wstring &item : items) SendMessageW(Handle(), CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item.c_str()));
    // Written back just when it differs, which spares a needless change notification. It is in
    // place before IndexMayHaveChanged, so the hook finds the right text; an entry chosen before
    // is reported as -1.
    if (WideText() != text) SetWindowTextW(Handle(), text.c_str());
    IndexMayHaveChanged();
}

int ComboWindow::ListIndex() const {
    const LRESULT index = SendMessageW(Handle(), CB_GETCURSEL, 0, 0);
    return index == CB_ERR ? -1 : static_cast<int>(index);
}

void ComboWindow::SetListIndex(int index) {
    // CB_SETCURSEL sends no CBN_SELCHANGE, so the change has to be reported from here. An index of
    // -1 clears both the selection and the field.
    SendMessageW(Handle(), CB_SETCURSEL, static_cast<WPARAM>(index), 0);
    IndexMayHaveChanged();
}

void ComboWindow::SetFieldText(const std::wstring &text) { SetWindowTextW(Handle(), text.c_str()); }

// The two ends come in ascending order, so they do not tell at which one the caret stands.
ComboWindow::Selection ComboWindow::FieldSelection() const {
    DWORD start = 0, end = 0;
    SendMessageW(Handle(), CB_GETEDITSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    return {static_cast<int>(start), static_cast<int>(end)};
}

void ComboWindow::SetFieldSelection(int anchor, int caret) {
    // The field itself takes the order: the caret goes where the second position says.
    if (HWND field = Field()) SendMessageW(field, EM_SETSEL, static_cast<WPARAM>(anchor), static_cast<LPARAM>(caret));
}

// Reports a change of index once, whether it came from SetItems, SetListIndex or the user.
void ComboWindow::IndexMayHaveChanged() {
    const int index = ListIndex();
    if (index == lastIndex_) return;
    // Stored before the hook runs, so a hook that sets the same index again finds nothing changed
    // and does not call itself.
    lastIndex_ = index;
    if (OnIndexChanged) OnIndexChanged(index);
}

bool ComboWindow::Message(UINT message, WPARAM wParam, LPARAM lParam, LRESULT &result) {
    // The field tells the box of every change of its text, the program's and the user's alike.
    if (message == WM_COMMAND && reinterpret_cast<HWND>(lParam) == Field() && HIWORD(wParam) == EN_CHANGE) {
        // The box deals with the notification first, so the hooks see it after the change.
        result = Default(message, wParam, lParam);
        // OnEdited hears the user's edits alone; OnFieldChanged follows for every change, the
        // program's included.
        if (userInput_ > 0 && OnEdited) OnEdited(WideText());
        if (OnFieldChanged) OnFieldChanged();
        return true;
    }
    return false;
}

bool ComboWindow::Command(WORD code) {
    switch (code) {
    case CBN_SELCHANGE:
        // OnIndexChanged comes first, and just for a different index; OnActivated follows even
        // when the index is the same.
        IndexMayHaveChanged();
        // Chosen with the mouse in the open list or with the arrow keys in the closed box.
        if (OnActivated) OnActivated(ListIndex());
        return true;
    // Also arrives when the user picks the entry that was already chosen, which brings no
    // CBN_SELCHANGE. A pick of another entry can bring both codes, and so two calls of
    // OnActivated.
    case CBN_SELENDOK:
        if (OnActivated) OnActivated(ListIndex());
        return true;
    default:
        return false;
    }
}

// ColorListWindow

ColorListWindow::ColorListWindow() {
    // Owner drawing sends every entry through DrawItem, while CBS_HASSTRINGS lets the box keep the
    // names, so that DrawItem can fetch them back by index.
    CreateSystem(L"COMBOBOX",
                 ChildStyle | WS_TABSTOP | WS_GROUP | WS_VSCROLL | CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED | CBS_HASSTRINGS, 0, nullptr, 0,
                 0, 145, 200);
    background_ = GetSysColor(COLOR_WINDOW);
    SendMessageW(Handle(), CB_SETMINVISIBLE, static_cast<WPARAM>(DropDownCount()), 0);
}

void ColorListWindow::FitFieldHeight() { FitClosedHeight(Handle(), height_); }

void ColorListWindow::SetBounds(int x, int y, int width, int height) {
    height_ = std::max(1, height);
    // As in ComboWindow, the closed height plus the open list's, but with the entry height this
    // class keeps itself.
    SetWindowPos(Handle(), nullptr, x, y, std::max(0, width), height_ + DropDownCount() * itemHeight_ + 2, SWP_NOZORDER | SWP_NOACTIVATE);
    FitFieldHeight();
}

void ColorListWindow::SetFont(const FontSpec &font) {
    ControlWindow::SetFont(font);
    FitFieldHeight();
}

void ColorListWindow::SetItems(const std::vector<std::string> &names, std::function<COLORREF(int)> colorOf) {
    // Replaced before the list is filled, since drawing calls it with the new list's indexes.
    // Colours are asked for at each drawing and not stored, so Repaint is enough after one has
    // changed.
    colorOf_ = std::move(colorOf);
    SendMessageW(Handle(), CB_RESETCONTENT, 0, 0);
    // The widened string is a temporary that lasts until SendMessageW returns; by then the box has
    // made its own copy.
    for (const std::string &name : names) SendMessageW(Handle(), CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(Widen(name).c_str()));
}

int ColorListWindow::Count() const { return static_cast<int>(SendMessageW(Handle(), CB_GETCOUNT, 0, 0)); }

int ColorListWindow::ItemIndex() const {
    const LRESULT index = SendMessageW(Handle(), CB_GETCURSEL, 0, 0);
    return index == CB_ERR ? -1 : static_cast<int>(index);
}

// Sends no CBN_SELCHANGE, so OnChange is not called for a choice the program makes.
void ColorListWindow::SetItemIndex(int index) { SendMessageW(Handle(), CB_SETCURSEL, static_cast<WPARAM>(index), 0); }

void ColorListWindow::SetItemHeight(int height) {
    itemHeight_ = std::max(1, height);
    // In a list with entries of one fixed height, index 0 sets the height of them all.
    SendMessageW(Handle(), CB_SETITEMHEIGHT, 0, itemHeight_);
    RECT r;
    GetWindowRect(Handle(), &r);
    // GetWindowRect answers in screen coordinates while SetBounds takes the parent's, so both
    // corners are converted.
    MapWindowPoints(nullptr, GetParent(Handle()), reinterpret_cast<POINT *>(&r), 2);
    // Passes the remembered closed height. The call is needed because the room for the open list
    // depends on the entry height.
    SetBounds(r.left, r.top, r.right - r.left, height_);
}

void ColorListWindow::Repaint() { InvalidateRect(Handle(), nullptr, TRUE); }

// Calls OnFirstShown once in the control's life. FormWindow::Show gets here for controls on a form
// still hidden, SetVisible for those on a form already showing.
void ColorListWindow::AboutToBeShown() {
    if (shownBefore_) return;
    // Set before the hook, so that a hook which shows the control does not come back in.
    shownBefore_ = true;
    if (OnFirstShown) OnFirstShown();
}

void ColorListWindow::SetVisible(bool visible) {
    // Shown inside a window that is already on the screen: this is its first showing.
    if (visible && !shownBefore_ && IsWindowVisible(GetParent(Handle()))) AboutToBeShown();
    ControlWindow::SetVisible(visible);
}

bool ColorListWindow::Command(WORD code) {
    if (code != CBN_SELCHANGE) return false;
    if (OnChange) OnChange();
    return true;
}

// The field starts from the same guess as FitClosedHeight, the closed height less 6: for 21 that
// is 15.
bool ColorListWindow::MeasureItem(MEASUREITEMSTRUCT &item) {
    // The field is measured as -1, the entries as 0.
    item.itemHeight = item.itemID == static_cast<UINT>(-1) ? static_cast<UINT>(std::max(1, height_ - 6)) : static_cast<UINT>(itemHeight_);
    return true;
}

bool ColorListWindow::DrawItem(const DRAWITEMSTRUCT &item) {
    HDC dc = item.hDC;
    RECT r = item.rcItem;
    const bool selected = (item.itemState & ODS_SELECTED) != 0;
    const bool disabled = (item.itemState & ODS_DISABLED) != 0;
    FillRect(dc, &r, selected ? GetSysColorBrush(COLOR_HIGHLIGHT) : BackgroundBrush());
    // With nothing chosen the field is drawn with the index -1. It gets its background and, if
    // focused, the focus frame.
    if (item.itemID == static_cast<UINT>(-1) || static_cast<int>(item.itemID) >= Count()) {
        if (item.itemState & ODS_FOCUS) DrawFocusRect(dc, &r);
        return true;
    }
    const int index = static_cast<int>(item.itemID);
    // The swatch: a square 2 pixels inside the entry's height, the colour in a black frame.
    const int side = std::max(4, static_cast<int>(r.bottom - r.top) - 4);
    // In an entry 16 high the side is 12, so the swatch starts 2 pixels in from the left and the
    // top, and the colour inside the frame is 10 by 10.
    RECT swatch{r.left + 2, r.top + (r.bottom - r.top - side) / 2, r.left + 2 + side, 0};
    swatch.bottom = swatch.top + side;
    FillRect(dc, &swatch, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    RECT inner{swatch.left + 1, swatch.top + 1, swatch.right - 1, swatch.bottom - 1};
    GdiObject<HBRUSH> fill(CreateSolidBrush(colorOf_ ? colorOf_(index) : 0));
    FillRect(dc, &inner, fill.Get());
    // The text, after the swatch.
    const LRESULT length = SendMessageW(Handle(), CB_GETLBTEXTLEN, item.itemID, 0);
    // An error length of -1 counts as 0. The extra character is room for the terminator, which
    // CB_GETLBTEXT writes too, and is cut off afterwards.
    std::wstring text(static_cast<std::size_t>(std::max<LRESULT>(0, length)) + 1, L'\0');
    SendMessageW(Handle(), CB_GETLBTEXT, item.itemID, reinterpret_cast<LPARAM>(text.data()));
    text.resize(static_cast<std::size_t>(std::max<LRESULT>(0, length)));
    RECT textArea{swatch.right + 4, r.top, r.right - 2, r.bottom};
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, disabled ? GetSysColor(COLOR_GRAYTEXT) : selected ? GetSysColor(COLOR_HIGHLIGHTTEXT) : TextColor());
    // DT_NOPREFIX shows an & in a name as it is instead of underlining the next letter.
    DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &textArea, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    // Drawn last, over the finished entry, as the fills above would cover it.
    if (item.itemState & ODS_FOCUS) DrawFocusRect(dc, &r);
    return true;
}

// LabelWindow

LabelWindow::LabelWindow() { CreateSystem(L"STATIC", ChildStyle | SS_LEFTNOWORDWRAP, 0, nullptr, 0, 0, 65, 17); }

HBRUSH LabelWindow::ControlColor(HDC dc) {
    // The label shows its parent's colour.
    auto *parent = dynamic_cast<ControlWindow *>(FromHandle(GetParent(Handle())));
    SetTextColor(dc, TextColor());
    // When the parent's handle does not lead to a ControlWindow, the label falls back on its own
    // background. The text colour is the label's own in both cases.
    if (parent == nullptr) {
        SetBkColor(dc, background_);
        return BackgroundBrush();
    }
    SetBkColor(dc, parent->Background());
    return parent->BackgroundBrush();
}

// GroupBoxWindow

GroupBoxWindow::GroupBoxWindow() {
    // WS_CLIPCHILDREN keeps the fill in Message from painting over the controls inside the box.
    CreateSystem(L"BUTTON", ChildStyle | WS_CLIPCHILDREN | BS_GROUPBOX, WS_EX_CONTROLPARENT, nullptr, 0, 0, 185, 105);
}

bool GroupBoxWindow::Message(UINT message, WPARAM wParam, LPARAM, LRESULT &result) {
    if (message == WM_ERASEBKGND) {
        RECT r;
        GetClientRect(Handle(), &r);
        FillRect(reinterpret_cast<HDC>(wParam), &r, BackgroundBrush());
        // A non-zero answer tells the system that the background is done.
        result = 1;
        return true;
    }
    // The frame takes no clicks of its own: they go to the window behind, as on a dialog.
    if (message == WM_NCHITTEST) return false;
    return false;
}

// Off-screen painting

namespace {

// Answers WM_PAINT: the whole client area is painted on a bitmap of the screen's kind first and
// then put on the screen in one BitBlt, so that nothing is ever seen half painted. Without the
// memory for that bitmap it is painted on the screen directly.
void PaintOffScreen(HWND hwnd, const std::function<void(HDC dc, const RECT &client)> &paint) {
    // The destructor does the cleaning up, so EndPaint is reached even if paint throws; without it
    // the area would stay invalid and WM_PAINT would keep coming.
    struct Painting {
        HWND hwnd;
        PAINTSTRUCT ps{};
        // Members are set in the order they are declared, so hwnd and ps must stay above this
        // line, which uses both.
        HDC screen = BeginPaint(hwnd, &ps);
        HDC memory = nullptr;
        HBITMAP bitmap = nullptr;
        HGDIOBJ old = nullptr;
        ~Painting() {
            // A bitmap cannot be deleted while a device context holds it, so the old one goes back
            // first.
            if (old != nullptr) SelectObject(memory, old);
            if (bitmap != nullptr) DeleteObject(bitmap);
            if (memory != nullptr) DeleteDC(memory);
            EndPaint(hwnd, &ps);
        }
    } painting{hwnd};
    RECT client;
    GetClientRect(hwnd, &client);
    painting.memory = CreateCompatibleDC(painting.screen);
    // The bitmap is made to match the screen, not the new memory context, which starts out
    // monochrome. An empty client area still gets 1 by 1.
    if (painting.memory != nullptr)
        painting.bitmap = CreateCompatibleBitmap(painting.screen, std::max(1L, client.right), std::max(1L, client.bottom));
    if (painting.bitmap == nullptr) {
        paint(painting.screen, client);
        return;
    }
    painting.old = SelectObject(painting.memory, painting.bitmap);
    // The bitmap starts without the window's earlier contents, so paint has to cover the whole
    // client area.
    paint(painting.memory, client);
    BitBlt(painting.screen, 0, 0, client.right, client.bottom, painting.memory, 0, 0, SRCCOPY);
}

} // namespace

// PanelWindow

PanelWindow::PanelWindow() {
    // The two redraw styles repaint the whole panel on a change of size, because the bevel and the
    // centred caption move with its edges.
    CreateOwn(L"TiltwriterPanel", CS_HREDRAW | CS_VREDRAW, ChildStyle | WS_CLIPCHILDREN, WS_EX_CONTROLPARENT, nullptr, 0, 0, 185, 41);
}

void PanelWindow::SetBevel(Bevel bevel) {
    bevel_ = bevel;
    // No erasing is asked for, since Paint fills the whole area itself.
    InvalidateRect(Handle(), nullptr, FALSE);
}

void PanelWindow::SetText(const std::string &text) {
    caption_ = Widen(text);
    // The window's own text is set along with the copy Paint draws, because GetText reads it from
    // the window.
    ControlWindow::SetText(text);
    InvalidateRect(Handle(), nullptr, FALSE);
}

void PanelWindow::Paint(HDC dc, const RECT &area) {
    FillRect(dc, &area, BackgroundBrush());
    if (bevel_ != Bevel::None) {
        // A 1-pixel bevel: light on the top and left edges and shadow on the others when raised.
        const COLORREF light = GetSysColor(COLOR_BTNHIGHLIGHT);
        const COLORREF shadow = GetSysColor(COLOR_BTNSHADOW);
        const COLORREF topLeft = bevel_ == Bevel::Raised ? light : shadow;
        const COLORREF bottomRight = bevel_ == Bevel::Raised ? shadow : light;
        auto line = [dc](int left, int top, int right, int bottom, COLORREF color) {
            const RECT r{left, top, right, bottom};
            SetBkColor(dc, color);
            // An opaque text call with no text fills the rectangle with the background colour,
            // with no brush to make or delete.
            ExtTextOutW(dc, 0, 0, ETO_OPAQUE, &r, nullptr, 0, nullptr);
        };
        // The light top and left lines stop a pixel short, leaving two corners to the others. On a
        // panel 185 wide the top line covers x from 0 to 183, and the right line has 184 over the
        // full height.
        line(area.left, area.top, area.right - 1, area.top + 1, topLeft);
        line(area.left, area.top, area.left + 1, area.bottom - 1, topLeft);
        line(area.right - 1, area.top, area.right, area.bottom, bottomRight);
        line(area.left, area.bottom - 1, area.right, area.bottom, bottomRight);
    }
    if (!caption_.empty()) {
        RECT text = area;
        // The bevel has changed the background colour, which transparent mode keeps from showing
        // behind the caption.
        SetBkMode(dc, TRANSPARENT);
        SetTextColor(dc, TextColor());
        HGDIOBJ old = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(Handle(), WM_GETFONT, 0, 0)));
        DrawTextW(dc, caption_.c_str(), static_cast<int>(caption_.size()), &text, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
        SelectObject(dc, old);
    }
}

bool PanelWindow::Message(UINT message, WPARAM wParam, LPARAM, LRESULT &result) {
    switch (message) {
    case WM_ERASEBKGND:
        result = 1;
        return true;
    // A window class of one's own has nowhere to keep a font, so the handle is stored as a window
    // property; WM_GETFONT answers from it, and Paint asks that way.
    case WM_SETFONT:
        SetPropW(Handle(), L"TiltwriterFont", reinterpret_cast<HANDLE>(wParam));
        return true;
    case WM_GETFONT:
        result = reinterpret_cast<LRESULT>(GetPropW(Handle(), L"TiltwriterFont"));
        return true;
    case WM_PAINT:
        // The panel never flickers.
        PaintOffScreen(Handle(), [this](HDC dc, const RECT &client) { Paint(dc, client); });
        result = 0;
        return true;
    default:
        return false;
    }
}

// ImageWindow

ImageWindow::ImageWindow() { CreateOwn(L"TiltwriterImage", 0, ChildStyle, 0, nullptr, 0, 0, 105, 105); }

// To be called after the picture has changed. The new description is handed over before the event
// goes out, so a listener that asks at once gets the new one.
void ImageWindow::Changed() {
    InvalidateRect(Handle(), nullptr, FALSE);
    if (Description) DescribeForAssistiveTools(Handle(), Description());
    NotifyWinEvent(EVENT_OBJECT_DESCRIPTIONCHANGE, Handle(), OBJID_CLIENT, CHILDID_SELF);
}

bool ImageWindow::Message(UINT message, WPARAM, LPARAM lParam, LRESULT &result) {
    switch (message) {
    case WM_CONTEXTMENU: {
        if (!OnCommand) return false;
        // These macros keep the sign, which matters on a monitor to the left of or above the main
        // one, where coordinates are negative.
        POINT at{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        if (at.x == -1 && at.y == -1) {
            // From the keyboard: at the picture's top-left corner.
            at = {0, 0};
            ClientToScreen(Handle(), &at);
        }
        HMENU menu = CreatePopupMenu();
        AppendMenuW(menu, MF_STRING, static_cast<UINT_PTR>(Command::Copy), (FromUtf8(Tr("Copy Picture")) + L"\tCtrl+Shift+C").c_str());
        AppendMenuW(menu, MF_STRING, static_cast<UINT_PTR>(Command::Save), (FromUtf8(Tr("Save Picture As…")) + L"\tCtrl+S").c_str());
        const UINT chosen = static_cast<UINT>(
            TrackPopupMenu(menu, TPM_RETURNCMD | TPM_RIGHTBUTTON | TPM_NONOTIFY, at.x, at.y, 0, Handle(), nullptr));
        // Gone before the command runs, so the menu is not left behind if OnCommand throws.
        DestroyMenu(menu);
        // TPM_RETURNCMD makes the call return the chosen id, and 0 when the menu was dismissed, so
        // no Command value may be 0.
        if (chosen != 0) OnCommand(static_cast<Command>(chosen));
        result = 0;
        return true;
    }
    case WM_ERASEBKGND:
        result = 1;
        return true;
    case WM_PAINT:
        // The picture and the parent's colour beside it reach the screen together.
        PaintOffScreen(Handle(), [this](HDC dc, const RECT &client) {
            SIZE shown{0, 0};
            if (Painter) shown = Painter(dc);
            // Where the picture does not reach, the parent's colour.
            auto *parent = dynamic_cast<ControlWindow *>(FromHandle(GetParent(Handle())));
            HBRUSH brush = parent != nullptr ? parent->BackgroundBrush() : GetSysColorBrush(COLOR_BTNFACE);
            // For a picture of 60 by 40 in a client area of 105 by 105, this is x from 60 to 105
            // over the full height, and the next one is x from 0 to 60 below 40. They do not
            // overlap. Without a Painter the size is 0 by 0 and this one covers everything.
            const RECT right{shown.cx, 0, client.right, client.bottom};
            const RECT below{0, shown.cy, std::min(shown.cx, client.right), client.bottom};
            if (right.left < right.right) FillRect(dc, &right, brush);
            if (below.top < below.bottom) FillRect(dc, &below, brush);
        });
        result = 0;
        return true;
    default:
        return false;
    }
}

// FormWindow

namespace {
HICON bigIcon = nullptr;
HICON smallIcon = nullptr;
} // namespace

// Has to run before the forms are made, because the FormWindow constructor reads the icons once.
// Just the handles are stored, so the icons must stay valid.
void SetApplicationIcons(HICON big, HICON small) {
    bigIcon = big;
    smallIcon = small;
}

FormWindow::FormWindow() {
    CreateOwn(L"TiltwriterForm", CS_DBLCLKS, WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, WS_EX_CONTROLPARENT, nullptr, CW_USEDEFAULT,
              CW_USEDEFAULT, 400, 300);
    // Read back because the system may adjust the styles at creation, and FrameSize measures the
    // frame from these two members.
    style_ = static_cast<DWORD>(GetWindowLongPtrW(Handle(), GWL_STYLE));
    exStyle_ = static_cast<DWORD>(GetWindowLongPtrW(Handle(), GWL_EXSTYLE));
    if (bigIcon != nullptr || smallIcon != nullptr) SetIcon(bigIcon, smallIcon);
}

// Exchanges the frame while the outer top-left corner and the client size stay as they were.
void FormWindow::SetFrame(Border border, bool systemMenu, bool minimize, bool maximize) {
    DWORD style = WS_CLIPCHILDREN;
    DWORD exStyle = WS_EX_CONTROLPARENT;
    switch (border) {
    case Border::None: style |= WS_POPUP; break;
    case Border::Single: style |= WS_CAPTION | WS_BORDER; break;
    case Border::Sizeable: style |= WS_CAPTION | WS_THICKFRAME; break;
    case Border::Dialog: style |= WS_CAPTION | WS_DLGFRAME; exStyle |= WS_EX_DLGMODALFRAME; break;
    case Border::ToolWindow: style |= WS_CAPTION; exStyle |= WS_EX_TOOLWINDOW; break;
    case Border::SizeToolWindow: style |= WS_CAPTION | WS_THICKFRAME; exStyle |= WS_EX_TOOLWINDOW; break;
    }
    const bool titled = border != Border::None;
    const bool dialog = border == Border::Dialog || border == Border::ToolWindow || border == Border::SizeToolWindow;
    if (titled && systemMenu) style |= WS_SYSMENU;
    if (titled && systemMenu && !dialog && minimize) style |= WS_MINIMIZEBOX;
    // With everything asked for, a Sizeable frame gets all three, a Single one no maximize box,
    // and a ToolWindow the system menu alone.
    if (titled && systemMenu && !dialog && maximize && border == Border::Sizeable) style |= WS_MAXIMIZEBOX;
    // The new style replaces the old one entirely, so the visible bit is carried over, or a form
    // on the screen would count as hidden.
    const DWORD visible = static_cast<DWORD>(GetWindowLongPtrW(Handle(), GWL_STYLE)) & WS_VISIBLE;
    RECT client;
    // Measured before the styles change, since this is the size to be kept.
    GetClientRect(Handle(), &client);
    POINT corner{0, 0};
    RECT outer;
    GetWindowRect(Handle(), &outer);
    corner = {outer.left, outer.top};
    // Stored before Place, whose FrameSize call reads both members.
    style_ = style;
    exStyle_ = exStyle;
    SetWindowLongPtrW(Handle(), GWL_STYLE, static_cast<LONG_PTR>(style | visible));
    SetWindowLongPtrW(Handle(), GWL_EXSTYLE, static_cast<LONG_PTR>(exStyle));
    // Place also passes SWP_FRAMECHANGED, without which the system would go on using the old
    // frame.
    Place(corner.x, corner.y, client.right, client.bottom);
}

SIZE FormWindow::FrameSize() const {
    // A client area of 100 by 100 is grown by the frame and the 100 taken off again: a result from
    // -8, -31 to 108, 108 means a frame of 16 by 39.
    RECT r{0, 0, 100, 100};
    using AdjustForDpi = BOOL(WINAPI *)(LPRECT, DWORD, BOOL, DWORD, UINT);
    using DpiOf = UINT(WINAPI *)(HWND);
    // Looked up at run time, once, because older versions of Windows do not have these functions.
    static const auto adjust = reinterpret_cast<AdjustForDpi>(
        reinterpret_cast<void *>(GetProcAddress(GetModuleHandleW(L"user32.dll"), "AdjustWindowRectExForDpi")));
    static const auto dpiOf =
        reinterpret_cast<DpiOf>(reinterpret_cast<void *>(GetProcAddress(GetModuleHandleW(L"user32.dll"), "GetDpiForWindow")));
    // The frame of a window that scales nothing itself is measured at the window's own density.
    if (adjust != nullptr && dpiOf != nullptr) adjust(&r, style_, FALSE, exStyle_, dpiOf(Handle()));
    else AdjustWindowRectEx(&r, style_, FALSE, exStyle_);
    return {r.right - r.left - 100, r.bottom - r.top - 100};
}

// The position is that of the outer window, the size that of the client area.
void FormWindow::Place(int left, int top, int clientWidth, int clientHeight) {
    const SIZE frame = FrameSize();
    SetWindowPos(Handle(), nullptr, left, top, std::max(0, clientWidth) + frame.cx, std::max(0, clientHeight) + frame.cy,
                 SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
    // Where the system's frame measures otherwise than it said (a menu bar wrapping, a theme),
    // the client area is what counts.
    RECT client;
    GetClientRect(Handle(), &client);
    if (client.right != clientWidth || client.bottom != clientHeight) {
        RECT outer;
        GetWindowRect(Handle(), &outer);
        // The outer size is corrected by the difference: if 300 was wanted and an outer width of
        // 316 left 296, the new outer width is 320.
        SetWindowPos(Handle(), nullptr, left, top, outer.right - outer.left + clientWidth - client.right,
                     outer.bottom - outer.top + clientHeight - client.bottom, SWP_NOZORDER | SWP_NOACTIVATE);
    }
}

RECT FormWindow::WorkArea(int x, int y) const {
    MONITORINFO info{};
    info.cbSize = sizeof info;
    // A point outside every monitor gets the nearest one. If that fails, the main monitor's work
    // area is used.
    if (GetMonitorInfoW(MonitorFromPoint(POINT{x, y}, MONITOR_DEFAULTTONEAREST), &info)) return info.rcWork;
    RECT area{};
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &area, 0);
    return area;
}

void FormWindow::SetIcon(HICON big, HICON small) {
    SendMessageW(Handle(), WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(big));
    SendMessageW(Handle(), WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(small));
}

void FormWindow::Show() {
    // Each control hears that it is about to be seen, before the window shows it.
    EnumChildWindows(
        Handle(),
        [](HWND child, LPARAM) -> BOOL {
            // Picks the controls that are set visible themselves but do not show because a parent
            // is hidden. On a form already showing, a visible control is passed over.
            if (auto *control = dynamic_cast<ControlWindow *>(FromHandle(child)); control != nullptr && IsWindowVisible(child) == FALSE &&
                                                                               (GetWindowLongPtrW(child, GWL_STYLE) & WS_VISIBLE) != 0)
                control->AboutToBeShown();
            return TRUE;
        },
        0);
    ShowWindow(Handle(), SW_SHOWNORMAL);
    SetForegroundWindow(Handle());
    // Paints at once instead of waiting until the message queue is empty.
    UpdateWindow(Handle());
}

void FormWindow::Hide() { ShowWindow(Handle(), SW_HIDE); }

// Returning true means the key is used up here and is not for the focused control.
bool FormWindow::PreTranslate(const MSG &message) {
    if (message.message != WM_KEYDOWN) return false;
    const bool ctrl = GetKeyState(VK_CONTROL) < 0;
    const bool alt = GetKeyState(VK_MENU) < 0;
    if (message.wParam == VK_TAB && !ctrl && !alt) {
        // The hook gets true for forward and false when Shift is down.
        if (OnTab) OnTab(GetKeyState(VK_SHIFT) >= 0);
        return true;
    }
    const bool shift = GetKeyState(VK_SHIFT) < 0;
    // AltGr is reported as Ctrl and Alt together, so the test for Alt keeps letters typed with it
    // from setting off a command.
    const bool copy = ctrl && shift && !alt && message.wParam == 'C';
    const bool save = ctrl && !shift && !alt && message.wParam == 'S';
    if (copy || save) {
        // The picture's keys work wherever the focus is; the text fields keep Ctrl+C.
        ImageWindow *image = nullptr;
        EnumChildWindows(
            Handle(),
            [](HWND child, LPARAM found) -> BOOL {
                auto *window = dynamic_cast<ImageWindow *>(FromHandle(child));
                // The search goes on until it finds an image that has a command hook; returning
                // FALSE ends it there.
                if (window == nullptr || !window->OnCommand) return TRUE;
                *reinterpret_cast<ImageWindow **>(found) = window;
                return FALSE;
            },
            reinterpret_cast<LPARAM>(&image));
        // With no such image the key goes on to the focused control.
        if (image == nullptr) return false;
        image->OnCommand(copy ? ImageWindow::Command::Copy : ImageWindow::Command::Save);
        return true;
    }
    if (message.wParam == VK_RETURN && !ctrl && !alt && !shift) {
        // Only the focused button answers Enter; the form has no default button. A held key
        // presses once.
        const bool repeated = (message.lParam & (1L << 30)) != 0;
        // The focused button must belong to this form. A repeated key is used up too, without a
        // click.
        if (auto *button = dynamic_cast<ButtonWindow *>(FromHandle(GetFocus())); button != nullptr && IsChild(Handle(), button->Handle())) {
            if (!repeated) button->Click();
            return true;
        }
    }
    return false;
}

bool FormWindow::Message(UINT message, WPARAM wParam, LPARAM lParam, LRESULT &result) {
    switch (message) {
    case WM_CLOSE:
        // The form is hidden and not destroyed, as the default handling would do, so it can be
        // shown again. OnClose runs with it already hidden.
        Hide();
        if (OnClose) OnClose();
        result = 0;
        return true;
    case WM_ERASEBKGND: {
        RECT r;
        GetClientRect(Handle(), &r);
        FillRect(reinterpret_cast<HDC>(wParam), &r, BackgroundBrush());
        result = 1;
        return true;
    }
    case WM_ACTIVATE:
        // The focus is remembered when the form loses activation. On the way back a minimized form
        // is left alone, and the remembered window is checked first, as it may have been destroyed
        // or moved elsewhere meanwhile.
        if (LOWORD(wParam) == WA_INACTIVE) {
            HWND focus = GetFocus();
            if (focus != nullptr && IsChild(Handle(), focus)) lastFocus_ = focus;
        } else if (!HIWORD(wParam)) {
            // Back to the control that had the focus, or to the first in tab order.
            if (lastFocus_ != nullptr && IsWindow(lastFocus_) && IsChild(Handle(), lastFocus_)) SetFocus(lastFocus_);
            else if (OnFirstFocus) OnFirstFocus();
        }
        // Answered here because the default handling would give the focus to the form itself.
        result = 0;
        return true;
    case WM_DPICHANGED:
        // The layout keeps its pixels on every monitor, as it was laid out at start.
        result = 0;
        return true;
    default:
        (void)lParam;
        return false;
    }
}

FormWindow *FormOf(HWND hwnd) {
    if (hwnd == nullptr) return nullptr;
    // GA_ROOT climbs through the parents, so a control nested in panels finds its form. The answer
    // is null when the topmost window is not a FormWindow.
    return dynamic_cast<FormWindow *>(NativeWindow::FromHandle(GetAncestor(hwnd, GA_ROOT)));
}

} // namespace tw::win32
