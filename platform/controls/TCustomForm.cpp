#include "TCustomForm.h"

#include "StoredProperties.h"

#include "FormScaling.h"
#include "HandlerGuard.h"

#include <algorithm>

namespace {

// Depth first: a control comes before its descendants, and one that cannot take focus is left out
// but still searched. A panel that cannot take focus, holding A and B and followed by C, gives A,
// B, C.
void CollectTabCycle(const TWinControl &parent, std::vector<TWinControl *> &out) {
    for (TWinControl *control : parent.TabList()) {
        if (control->CanFocus()) out.push_back(control);
        CollectTabCycle(*control, out);
    }
}

} // namespace

TCustomForm::TCustomForm(TComponent *owner, std::string_view resourceName, std::initializer_list<tw::FormHandler> handlers)
    : TScrollingWinControl(owner), loader_(std::make_unique<tw::FormLoader>(*this, resourceName, handlers)) {
    TControl::SetVisible(false);
    SetFillsBackground(true);
    SetPeer(tw::NewFormPeer(*this));
    ApplyWindowFlags();
    try {
        loader_->Load();
    } catch (...) {
        DestroyPeer();
        DestroyComponents();
        throw;
    }
    // The window takes its frame and place once, now that the layout has been applied.
    ApplyHeldWindowFlags();
    ApplyBounds();
}

TCustomForm::~TCustomForm() {
    DestroyPeer();
    DestroyComponents();
}

void TCustomForm::FitOnScreen() {
    // The frame counts for at least the allowance, so a window whose frame is reported as 0 is
    // still placed with room for one.
    const int width = clientWidth_ + std::max(FrameWidth(), tw::FrameAllowanceX);
    const int height = clientHeight_ + std::max(FrameHeight(), tw::FrameAllowanceY);
    const TPoint place = tw::PlaceOnScreen(tw::AvailableScreenArea(GetLeft(), GetTop()), GetLeft(), GetTop(), width, height);
    if (place.X == GetLeft() && place.Y == GetTop()) return;
    // This class's own SetBounds would take the client size for an outer one and shrink it: with a
    // frame 8 wide, 300 would become 292.
    TControl::SetBounds(place.X, place.Y, clientWidth_, clientHeight_);
    ApplyBounds();
}

void TCustomForm::AfterConstruction() {
    loader_->CheckEveryControlClaimed();
    tw::Guarded([this] {
        if (OnCreate) OnCreate(this);
    });
}

int TCustomForm::FrameWidth() const {
    ApplyHeldWindowFlags();
    return Peer() != nullptr ? Window().FrameExtent().X : 0;
}

int TCustomForm::FrameHeight() const {
    ApplyHeldWindowFlags();
    return Peer() != nullptr ? Window().FrameExtent().Y : 0;
}

int TCustomForm::GetWidth() const { return clientWidth_ + FrameWidth(); }
int TCustomForm::GetHeight() const { return clientHeight_ + FrameHeight(); }

void TCustomForm::SetBounds(int left, int top, int width, int height) {
    // Takes an outer size and keeps the client size: with a frame 8 wide, 408 gives 400 and
    // GetWidth returns 408 again, while 5 gives 0.
    clientWidth_ = std::max(0, width - FrameWidth());
    clientHeight_ = std::max(0, height - FrameHeight());
    TControl::SetBounds(left, top, clientWidth_, clientHeight_);
    // TControl::SetBounds returns early when nothing has changed; this call sends the placement in
    // that case too.
    ApplyBounds();
}

void TCustomForm::SetClientWidth(int value) {
    clientWidth_ = std::max(0, value);
    TControl::SetBounds(GetLeft(), GetTop(), clientWidth_, clientHeight_);
    ApplyBounds();
}

void TCustomForm::SetClientHeight(int value) {
    clientHeight_ = std::max(0, value);
    TControl::SetBounds(GetLeft(), GetTop(), clientWidth_, clientHeight_);
    ApplyBounds();
}

void TCustomForm::SetClientSize(int width, int height) {
    clientWidth_ = std::max(0, width);
    clientHeight_ = std::max(0, height);
    TControl::SetBounds(GetLeft(), GetTop(), clientWidth_, clientHeight_);
}

void TCustomForm::ApplyBounds() {
    if (Peer() == nullptr || IsLoading()) return;
    const bool fixed = borderStyle_ == bsSingle || borderStyle_ == bsDialog || borderStyle_ == bsToolWindow || borderStyle_ == bsNone;
    Window().SetPlacement(GetLeft(), GetTop(), clientWidth_, clientHeight_, fixed);
}

void TCustomForm::SetBorderStyle(TFormBorderStyle value) {
    borderStyle_ = value;
    ApplyWindowFlags();
    // Whether the window has a fixed size depends on the border style, so the placement is sent
    // again.
    ApplyBounds();
}

void TCustomForm::SetBorderIcons(const TBorderIcons &value) {
    borderIcons_ = value;
    ApplyWindowFlags();
}

// Only records the value; nothing is rescaled here.
void TCustomForm::SetPixelsPerInch(int value) { pixelsPerInch_ = value; }

void TCustomForm::ApplyWindowFlags() {
    if (Peer() == nullptr) return;
    if (IsLoading()) {
        flagsHeld_ = true;
        return;
    }
    flagsHeld_ = false;
    Window().SetBorder(borderStyle_, borderIcons_);
}

void TCustomForm::ApplyHeldWindowFlags() const {
    if (!flagsHeld_ || Peer() == nullptr) return;
    flagsHeld_ = false;
    Window().SetBorder(borderStyle_, borderIcons_);
}

void TCustomForm::SetText(const AnsiString &value) {
    TScrollingWinControl::SetText(value);
    Window().SetCaption(value);
}

void TCustomForm::SetVisible(bool value) {
    if (value) Show();
    else Hide();
}

void TCustomForm::Show() {
    // Only the first showing may move the window; later ones leave it where it is.
    if (!shownBefore_) FitOnScreen();
    TControl::SetVisible(true);
    Window().Show();
    if (!shownBefore_) {
        // Set before the focus moves, so that a Show called from a focus handler does not enter
        // this block again.
        shownBefore_ = true;
        const std::vector<TWinControl *> cycle = TabCycle();
        if (!cycle.empty()) cycle.front()->Focus(tw::FocusReason::ActiveWindow);
    }
}

void TCustomForm::Hide() {
    TControl::SetVisible(false);
    Window().Hide();
}

void TCustomForm::Close() { Window().Close(); }

void TCustomForm::WindowClosed() {
    // Records the state without calling Hide on the closed window; the hook runs last and so finds
    // the form marked as not visible.
    TControl::SetVisible(false);
    if (closeHook_) closeHook_();
}

std::vector<TWinControl *> TCustomForm::TabCycle() const {
    std::vector<TWinControl *> cycle;
    CollectTabCycle(*this, cycle);
    return cycle;
}

void TCustomForm::SelectNext(bool forward) {
    const std::vector<TWinControl *> cycle = TabCycle();
    if (cycle.empty()) return;
    int current = -1;
    for (std::size_t i = 0; i < cycle.size(); ++i)
        if (cycle[i]->Focused()) current = static_cast<int>(i);
    const int n = static_cast<int>(cycle.size());
    int next;
    // With nothing focused, forward starts at the first control and backward at the last.
    // Otherwise adding n - 1 steps back without going negative: with n = 3, back from 0 gives (0 +
    // 2) % 3 = 2, and forward from 2 gives 3 % 3 = 0.
    if (current < 0) next = forward ? 0 : n - 1;
    else next = (current + (forward ? 1 : n - 1)) % n;
    cycle[static_cast<std::size_t>(next)]->Focus(forward ? tw::FocusReason::Tab : tw::FocusReason::Backtab);
}

// The properties a layout may store for a TCustomForm (and, through the base table, for what it
// derives from).
const tw::StoredProperties &TCustomForm::StoredTable() {
    // The base is TControl's table itself, so a property stored only by a class in between is not
    // found through this chain.
    static const tw::StoredProperties table{&TControl::StoredTable(), {
        {"Caption", [](TControl &c, const tw::StoredValue &v) { c.SetText(v.Text()); }},
        {"ClientWidth", [](TControl &c, const tw::StoredValue &v) { tw::As<TCustomForm>(c).SetClientWidth(v.Int()); }},
        {"ClientHeight", [](TControl &c, const tw::StoredValue &v) { tw::As<TCustomForm>(c).SetClientHeight(v.Int()); }},
        {"BorderStyle",
         [](TControl &c, const tw::StoredValue &v) {
             tw::As<TCustomForm>(c).SetBorderStyle(v.Enum<TFormBorderStyle>({{"bsNone", bsNone},
                                                                         {"bsSingle", bsSingle},
                                                                         {"bsSizeable", bsSizeable},
                                                                         {"bsDialog", bsDialog},
                                                                         {"bsToolWindow", bsToolWindow},
                                                                         {"bsSizeToolWin", bsSizeToolWin}}));
         }},
        {"BorderIcons",
         [](TControl &c, const tw::StoredValue &v) {
             TBorderIcons icons;
             for (TBorderIcon i : v.Set<TBorderIcon>(
                      {{"biSystemMenu", biSystemMenu}, {"biMinimize", biMinimize}, {"biMaximize", biMaximize}, {"biHelp", biHelp}}))
                 icons << i;
             tw::As<TCustomForm>(c).SetBorderIcons(icons);
         }},
        {"PixelsPerInch",
         [](TControl &c, const tw::StoredValue &v) {
             if (v.Int() <= 0) v.Unknown();
             tw::As<TCustomForm>(c).SetPixelsPerInch(v.Int());
         }},
        // The height of "0" in the window font when the layout was made; the scaling rule measures the
        // font itself, so the value is checked and kept for nobody.
        {"TextHeight",
         [](TControl &, const tw::StoredValue &v) {
             if (v.Int() <= 0) v.Unknown();
         }},
        // The creation event always runs after the constructors; the old order is not available.
        {"OldCreateOrder",
         [](TControl &, const tw::StoredValue &v) {
             if (v.Bool()) v.Fail("OldCreateOrder = true is not supported: OnCreate runs after the constructors");
         }},
        {"OnCreate", [](TControl &c, const tw::StoredValue &v) { tw::As<TCustomForm>(c).OnCreate = v.Handler(); }},
    }};
    return table;
}

const tw::StoredProperties &TCustomForm::Stored() const { return StoredTable(); }
