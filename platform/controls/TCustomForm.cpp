#include "TCustomForm.h"

#include "StoredProperties.h"

#include "Accessibility.h"
#include "HandlerGuard.h"
#include "LayoutClasses.h"
#include "LayoutReader.h"
#include "QtBridge.h"
#include "graphics/Screen.h"
#include "win32/Resources.h"
#include "win32/WinBase.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <algorithm>
#include <cstdlib>

namespace {

bool SameAsciiText(std::string_view a, std::string_view b) {
    auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c; };
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [&](char x, char y) { return lower(x) == lower(y); });
}

// The window of a form: it reports the user's close to the form and lets the form decide where
// Tab goes.
class FormWidget : public QWidget {
public:
    explicit FormWidget(TCustomForm &form) : form_(form) {}

protected:
    void closeEvent(QCloseEvent *event) override {
        event->accept();
        tw::Guarded([this] { form_.WindowClosed(); });
    }
    bool focusNextPrevChild(bool next) override {
        tw::Guarded([this, next] { form_.SelectNext(next); });
        return true;
    }

private:
    TCustomForm &form_;
};

// The part of the screen that windows may cover (no panels, no docks), on the screen that holds
// the given point or else the main screen; empty without a screen.
QRect AvailableArea(int left, int top) {
    const QScreen *screen = QGuiApplication::screenAt(QPoint(left, top));
    if (screen == nullptr) screen = QGuiApplication::primaryScreen();
    return screen != nullptr ? screen->availableGeometry() : QRect();
}

// Room for a window manager's frame around the client area, taken until the window has a frame
// of its own to measure: its sides and its title bar.
constexpr int FrameAllowanceX = 8;
constexpr int FrameAllowanceY = 32;
// However large the screen says it is, the layout grows at most this many times.
constexpr int MostScale = 8;

void CollectTabCycle(const TWinControl &parent, std::vector<TWinControl *> &out) {
    for (TWinControl *control : parent.TabList()) {
        if (control->CanFocus()) out.push_back(control);
        CollectTabCycle(*control, out);
    }
}

} // namespace

TCustomForm::TCustomForm(TComponent *owner, std::string_view resourceName, std::initializer_list<tw::FormHandler> handlers)
    : TScrollingWinControl(owner), resourceName_(resourceName), handlers_(handlers) {
    TControl::SetVisible(false);
    SetFillsBackground(true);
    SetWidget(std::make_unique<FormWidget>(*this));
    tw::SetAccessibleKind(Widget(), tw::AccessibleKind::Window);
    ApplyWindowFlags();
    try {
        const ResourceData *resource = FindResourceData(resourceName_);
        if (resource == nullptr) throw Exception(tw::LayoutError(resourceName_, 0, "the form's layout resource is missing"));
        ApplyLayout(resource->View());
    } catch (...) {
        DestroyComponents();
        throw;
    }
}

TCustomForm::~TCustomForm() {
    closeHook_ = nullptr;
    DestroyComponents();
}

void TCustomForm::ApplyLayout(std::string_view text) {
    const tw::LayoutObject root = tw::ParseLayout(text, resourceName_);
    if (!SameAsciiText(root.className, resourceName_))
        throw Exception(tw::LayoutError(resourceName_, root.line, "the layout describes " + root.className + ", not " + resourceName_));
    layoutClassName_ = root.className;
    SetName(root.name);
    SetLoading(true);
    ApplyProperties(*this, root);
    CreateChildren(*this, root);
    // References between controls (a label's FocusControl) once every control exists.
    std::vector<std::function<void()>> references = std::move(laterSteps_);
    laterSteps_.clear();
    for (const auto &step : references) step();
    ScaleLayout();
    SetLoading(false);
    Loaded();
    for (LayoutControl &entry : layoutControls_) {
        entry.Control->SetLoading(false);
        entry.Control->Loaded();
    }
    ApplyBounds();
}

void TCustomForm::ApplyProperties(TControl &control, const tw::LayoutObject &object) {
    tw::LayoutContext context{resourceName_, [this](const std::string &name, int line) { return FindHandler(name, line); },
                              [this](const std::string &name) { return FindComponent(name); },
                              [this](std::function<void()> step) { laterSteps_.push_back(std::move(step)); }};
    for (const tw::LayoutProperty &property : object.properties) tw::ApplyLayoutProperty(control, property, context);
}

void TCustomForm::CreateChildren(TWinControl &parent, const tw::LayoutObject &object) {
    for (const tw::LayoutObject &child : object.children) {
        const bool taken = SameAsciiText(child.name, GetName()) ||
                           std::any_of(layoutControls_.begin(), layoutControls_.end(),
                                       [&](const LayoutControl &e) { return SameAsciiText(e.Control->GetName(), child.name); });
        if (taken) throw Exception(tw::LayoutError(resourceName_, child.line, "a second component is named " + child.name));
        TControl *control = tw::CreateLayoutControl(child.className, this);
        if (control == nullptr) throw Exception(tw::LayoutError(resourceName_, child.line, "unknown class " + child.className));
        control->SetLoading(true);
        control->SetName(child.name);
        layoutControls_.push_back({control, child.line, false});
        control->SetParent(&parent);
        ApplyProperties(*control, child);
        if (!child.children.empty()) {
            auto *container = dynamic_cast<TWinControl *>(control);
            if (container == nullptr || !container->AcceptsControls())
                throw Exception(tw::LayoutError(resourceName_, child.children.front().line,
                                                "a " + child.className + " cannot hold other controls"));
            CreateChildren(*container, child);
        }
    }
}

void TCustomForm::ScaleLayout() {
    const int screen = ScreenPixelsPerInch();
    if (screen <= 0 || screen == pixelsPerInch_) return;
    TFont &font = *GetFont();
    const int storedHeight = font.GetHeight();
    const int before = tw::TextHeightOfZero(font);
    font.SetHeight(MulDiv(storedHeight, screen, pixelsPerInch_));
    int after = tw::TextHeightOfZero(font);
    // Never below the stored size: smaller controls round the fixed 417 × 417 drawing area would
    // slide under it, and a smaller font in controls of the stored size would only be harder to read.
    if (before <= 0) return;
    if (after <= before) {
        font.SetHeight(storedHeight);
        return;
    }
    // Never beyond what the screen can show: the font (and with it the layout) grows only as far
    // as the client area still fits the screen's available area.
    const int most = LargestTextHeight(before);
    if (after > most) {
        int height = MulDiv(storedHeight, most, before);
        font.SetHeight(height);
        after = tw::TextHeightOfZero(font);
        while (after > most && std::abs(height) > std::abs(storedHeight)) {
            height += height < 0 ? 1 : -1;
            font.SetHeight(height);
            after = tw::TextHeightOfZero(font);
        }
        if (after <= before) return;
    }
    for (LayoutControl &entry : layoutControls_) entry.Control->ScaleBy(after, before);
    clientWidth_ = MulDiv(clientWidth_, after, before);
    clientHeight_ = MulDiv(clientHeight_, after, before);
    TControl::SetBounds(GetLeft(), GetTop(), clientWidth_, clientHeight_);
}

int TCustomForm::LargestTextHeight(int storedTextHeight) const {
    int most = storedTextHeight * MostScale;
    const QRect area = AvailableArea(GetLeft(), GetTop());
    if (area.isEmpty() || clientWidth_ <= 0 || clientHeight_ <= 0) return most;
    most = std::min(most, MulDiv(area.width() - FrameAllowanceX, storedTextHeight, clientWidth_));
    most = std::min(most, MulDiv(area.height() - FrameAllowanceY, storedTextHeight, clientHeight_));
    return std::max(most, storedTextHeight);
}

void TCustomForm::FitOnScreen() {
    const QRect area = AvailableArea(GetLeft(), GetTop());
    if (area.isEmpty()) return;
    const int width = clientWidth_ + std::max(FrameWidth(), FrameAllowanceX);
    const int height = clientHeight_ + std::max(FrameHeight(), FrameAllowanceY);
    // Moved in from the right and the bottom as far as needed, but never past the left or the
    // top: the title bar stays on the screen.
    const int left = std::max(area.left(), std::min(GetLeft(), area.left() + area.width() - width));
    const int top = std::max(area.top(), std::min(GetTop(), area.top() + area.height() - height));
    if (left == GetLeft() && top == GetTop()) return;
    TControl::SetBounds(left, top, clientWidth_, clientHeight_);
    ApplyBounds();
}

TNotifyEvent TCustomForm::FindHandler(const std::string &name, int line) {
    for (const tw::FormHandler &handler : handlers_)
        if (handler.Name == name) {
            auto call = handler.Call;
            return [form = this, call](TObject *sender) { call(*form, sender); };
        }
    throw Exception(tw::LayoutError(resourceName_, line, layoutClassName_ + " has no handler " + name));
}

TComponent *TCustomForm::Claim(std::string_view member, const char *expectedClass, bool (*isExpected)(TComponent *)) {
    for (LayoutControl &entry : layoutControls_) {
        if (entry.Control->GetName() != member) continue;
        if (!isExpected(entry.Control))
            throw Exception(tw::LayoutError(resourceName_, entry.Line,
                                            "the member " + std::string(member) + " of " + layoutClassName_ + " is a " + expectedClass +
                                                ", but the control " + entry.Control->GetName() + " is a " + entry.Control->ClassName()));
        entry.Claimed = true;
        return entry.Control;
    }
    throw Exception(tw::LayoutError(resourceName_, 0,
                                    "the member " + std::string(member) + " of " + layoutClassName_ + " has no control in the layout"));
}

void TCustomForm::AfterConstruction() {
    for (const LayoutControl &entry : layoutControls_)
        if (!entry.Claimed)
            throw Exception(tw::LayoutError(resourceName_, entry.Line,
                                            "the control " + entry.Control->GetName() + " has no member in " + layoutClassName_));
    tw::Guarded([this] {
        if (OnCreate) OnCreate(this);
    });
}

int TCustomForm::FrameWidth() const {
    const QWidget *w = Widget();
    return w->frameGeometry().width() - w->width();
}

int TCustomForm::FrameHeight() const {
    const QWidget *w = Widget();
    return w->frameGeometry().height() - w->height();
}

int TCustomForm::GetWidth() const { return clientWidth_ + FrameWidth(); }
int TCustomForm::GetHeight() const { return clientHeight_ + FrameHeight(); }

void TCustomForm::SetBounds(int left, int top, int width, int height) {
    clientWidth_ = std::max(0, width - FrameWidth());
    clientHeight_ = std::max(0, height - FrameHeight());
    TControl::SetBounds(left, top, clientWidth_, clientHeight_);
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

void TCustomForm::ApplyBounds() {
    QWidget *w = Widget();
    if (w == nullptr) return;
    w->move(GetLeft(), GetTop());
    const bool fixed = borderStyle_ == bsSingle || borderStyle_ == bsDialog || borderStyle_ == bsToolWindow || borderStyle_ == bsNone;
    if (fixed) {
        w->setFixedSize(clientWidth_, clientHeight_);
    } else {
        w->setMinimumSize(0, 0);
        w->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        w->resize(clientWidth_, clientHeight_);
    }
}

void TCustomForm::SetBorderStyle(TFormBorderStyle value) {
    borderStyle_ = value;
    ApplyWindowFlags();
    ApplyBounds();
}

void TCustomForm::SetBorderIcons(const TBorderIcons &value) {
    borderIcons_ = value;
    ApplyWindowFlags();
}

void TCustomForm::SetPixelsPerInch(int value) { pixelsPerInch_ = value; }

void TCustomForm::ApplyWindowFlags() {
    QWidget *w = Widget();
    if (w == nullptr) return;
    Qt::WindowFlags flags = Qt::Window | Qt::CustomizeWindowHint;
    if (borderStyle_ == bsNone) {
        flags |= Qt::FramelessWindowHint;
    } else {
        flags |= Qt::WindowTitleHint;
        if (borderIcons_.Contains(biSystemMenu)) flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
        const bool dialog = borderStyle_ == bsDialog || borderStyle_ == bsToolWindow || borderStyle_ == bsSizeToolWin;
        if (!dialog && borderIcons_.Contains(biMinimize)) flags |= Qt::WindowMinimizeButtonHint;
        if (!dialog && borderIcons_.Contains(biMaximize) && (borderStyle_ == bsSizeable)) flags |= Qt::WindowMaximizeButtonHint;
        if (borderStyle_ != bsSizeable && borderStyle_ != bsSizeToolWin) flags |= Qt::MSWindowsFixedSizeDialogHint;
    }
    const bool visible = w->isVisible();
    w->setWindowFlags(flags);
    if (visible) w->show();
}

void TCustomForm::SetText(const AnsiString &value) {
    TScrollingWinControl::SetText(value);
    Widget()->setWindowTitle(tw::ToQString(value));
}

void TCustomForm::SetVisible(bool value) {
    if (value) Show();
    else Hide();
}

void TCustomForm::Show() {
    if (!shownBefore_) FitOnScreen();
    TControl::SetVisible(true);
    QWidget *w = Widget();
    w->show();
    w->raise();
    w->activateWindow();
    if (!shownBefore_) {
        shownBefore_ = true;
        const std::vector<TWinControl *> cycle = TabCycle();
        if (!cycle.empty()) cycle.front()->Widget()->setFocus(Qt::ActiveWindowFocusReason);
    }
}

void TCustomForm::Hide() {
    TControl::SetVisible(false);
    Widget()->hide();
}

void TCustomForm::Close() { Widget()->close(); }

void TCustomForm::WindowClosed() {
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
    if (current < 0) next = forward ? 0 : n - 1;
    else next = (current + (forward ? 1 : n - 1)) % n;
    cycle[static_cast<std::size_t>(next)]->Widget()->setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
}

// The properties a layout may store for a TCustomForm (and, through the base table, for what it
// derives from).
const tw::StoredProperties &TCustomForm::StoredTable() {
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
