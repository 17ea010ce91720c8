// The program's own window as a screen reader reads it through Active Accessibility: each
// control's client object from AccessibleObjectFromWindow, the tree from AccessibleChildren, the
// focus and description changes from WinEvents, and what a reader hears of each object: its name,
// role, value, description and state.
//
// The controls name and describe themselves through the system's annotation service
// (IAccPropServices), which the system's proxies honour on Windows. Where the system's service
// stores nothing (Wine's answers E_NOTIMPL), the process is given an annotation store of its own
// in its place before the window is made: the program's annotations are then read back from that
// store, and whatever the object itself says from the system's proxy, as a reader would hear the
// two together. The start of the run prints which of the two this system is.
#include "TestControls.h"
#include "Unit1.h"
#include "app/Application.h"

#include "NativeTesting.h"

#include <gtest/gtest.h>
#include <oleacc.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <tuple>
#include <vector>

namespace {

// --- an annotation store in place of one that keeps nothing ---------------------------------------

class AnnotationStore final : public IAccPropServices, public IClassFactory {
public:
    std::optional<VARIANT> Find(HWND hwnd, LONG child, const MSAAPROPID &property) const {
        const auto found = values_.find(KeyOf(hwnd, OBJID_CLIENT, static_cast<DWORD>(child), property));
        if (found == values_.end()) return std::nullopt;
        return found->second;
    }
    std::optional<std::wstring> FindText(HWND hwnd, LONG child, const MSAAPROPID &property) const {
        const std::optional<VARIANT> value = Find(hwnd, child, property);
        if (!value || value->vt != VT_BSTR) return std::nullopt;
        return std::wstring(value->bstrVal, SysStringLen(value->bstrVal));
    }

    // IUnknown: one object for the whole run, never freed by its clients.
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void **out) override {
        if (iid == IID_IUnknown || iid == IID_IAccPropServices) *out = static_cast<IAccPropServices *>(this);
        else if (iid == IID_IClassFactory) *out = static_cast<IClassFactory *>(this);
        else {
            *out = nullptr;
            return E_NOINTERFACE;
        }
        return S_OK;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return 2; }
    ULONG STDMETHODCALLTYPE Release() override { return 1; }

    // IClassFactory
    HRESULT STDMETHODCALLTYPE CreateInstance(IUnknown *outer, REFIID iid, void **out) override {
        if (outer != nullptr) return CLASS_E_NOAGGREGATION;
        return QueryInterface(iid, out);
    }
    HRESULT STDMETHODCALLTYPE LockServer(BOOL) override { return S_OK; }

    // IAccPropServices: the properties of a window's objects; nothing else is asked of it here.
    HRESULT STDMETHODCALLTYPE SetHwndProp(HWND hwnd, DWORD object, DWORD child, MSAAPROPID property, VARIANT value) override {
        VARIANT copy;
        VariantInit(&copy);
        if (FAILED(VariantCopy(&copy, &value))) return E_OUTOFMEMORY;
        VARIANT &slot = values_[KeyOf(hwnd, object, child, property)];
        VariantClear(&slot);
        slot = copy;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE SetHwndPropStr(HWND hwnd, DWORD object, DWORD child, MSAAPROPID property, LPCWSTR text) override {
        VARIANT value;
        VariantInit(&value);
        value.vt = VT_BSTR;
        value.bstrVal = SysAllocString(text);
        const HRESULT result = SetHwndProp(hwnd, object, child, property, value);
        VariantClear(&value);
        return result;
    }
    HRESULT STDMETHODCALLTYPE ClearHwndProps(HWND hwnd, DWORD object, DWORD child, const MSAAPROPID *properties, int count) override {
        for (int i = 0; i < count; ++i) {
            const auto found = values_.find(KeyOf(hwnd, object, child, properties[i]));
            if (found == values_.end()) continue;
            VariantClear(&found->second);
            values_.erase(found);
        }
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE SetPropValue(const BYTE *, DWORD, MSAAPROPID, VARIANT) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE SetPropServer(const BYTE *, DWORD, const MSAAPROPID *, int, IAccPropServer *, AnnoScope) override {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE ClearProps(const BYTE *, DWORD, const MSAAPROPID *, int) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE SetHwndPropServer(HWND, DWORD, DWORD, const MSAAPROPID *, int, IAccPropServer *, AnnoScope) override {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE ComposeHwndIdentityString(HWND, DWORD, DWORD, BYTE **, DWORD *) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE DecomposeHwndIdentityString(const BYTE *, DWORD, HWND *, DWORD *, DWORD *) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE SetHmenuProp(HMENU, DWORD, MSAAPROPID, VARIANT) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE SetHmenuPropStr(HMENU, DWORD, MSAAPROPID, LPCWSTR) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE SetHmenuPropServer(HMENU, DWORD, const MSAAPROPID *, int, IAccPropServer *, AnnoScope) override {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE ClearHmenuProps(HMENU, DWORD, const MSAAPROPID *, int) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE ComposeHmenuIdentityString(HMENU, DWORD, BYTE **, DWORD *) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE DecomposeHmenuIdentityString(const BYTE *, DWORD, HMENU *, DWORD *) override { return E_NOTIMPL; }

private:
    using Key = std::tuple<HWND, DWORD, DWORD, std::wstring>;
    static Key KeyOf(HWND hwnd, DWORD object, DWORD child, const MSAAPROPID &property) {
        wchar_t text[40] = {};
        StringFromGUID2(property, text, 40);
        return {hwnd, object, child, text};
    }
    std::map<Key, VARIANT> values_;
};

// The store the program annotates into, when the system's own keeps nothing; null on a system
// whose proxies honour the annotations themselves.
AnnotationStore *store = nullptr;

// Whether the system's proxies answer with an annotation set through the system's service.
bool SystemHonoursAnnotations() {
    IAccPropServices *services = nullptr;
    if (FAILED(CoCreateInstance(CLSID_AccPropServices, nullptr, CLSCTX_INPROC_SERVER, IID_IAccPropServices,
                                reinterpret_cast<void **>(&services))))
        return false;
    HWND probe = CreateWindowExW(0, L"STATIC", L"unannotated", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    bool honoured = false;
    if (SUCCEEDED(services->SetHwndPropStr(probe, OBJID_CLIENT, CHILDID_SELF, PROPID_ACC_NAME, L"annotated"))) {
        IAccessible *object = nullptr;
        if (SUCCEEDED(AccessibleObjectFromWindow(probe, OBJID_CLIENT, __uuidof(IAccessible), reinterpret_cast<void **>(&object)))) {
            VARIANT self;
            VariantInit(&self);
            self.vt = VT_I4;
            self.lVal = CHILDID_SELF;
            BSTR name = nullptr;
            honoured = object->get_accName(self, &name) == S_OK && name != nullptr && std::wstring(name) == L"annotated";
            SysFreeString(name);
            object->Release();
        }
        MSAAPROPID properties[] = {PROPID_ACC_NAME};
        services->ClearHwndProps(probe, OBJID_CLIENT, CHILDID_SELF, properties, 1);
    }
    DestroyWindow(probe);
    services->Release();
    return honoured;
}

// --- what a screen reader hears ------------------------------------------------------------------

std::string Utf8(const std::wstring &text) {
    const int length = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr);
    std::string bytes(static_cast<std::size_t>(length), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), bytes.data(), length, nullptr, nullptr);
    return bytes;
}

std::wstring FromUtf8ForTest(const char *text) {
    const int length = MultiByteToWideChar(CP_UTF8, 0, text, -1, nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(length), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text, -1, wide.data(), length);
    wide.resize(static_cast<std::size_t>(length > 0 ? length - 1 : 0));
    return wide;
}

std::wstring ClassOf(HWND hwnd) {
    wchar_t name[64] = {};
    GetClassNameW(hwnd, name, 64);
    return name;
}

// The role that the system's proxy gives a window of a system control class on Windows. Wine's
// proxies give these (all but the edit box's) the generic client role: the class then stands for it.
LONG RoleOfSystemClass(HWND hwnd) {
    const std::wstring name = ClassOf(hwnd);
    const LONG style = GetWindowLongW(hwnd, GWL_STYLE);
    if (CompareStringOrdinal(name.c_str(), -1, L"Button", -1, TRUE) == CSTR_EQUAL)
        return (style & BS_TYPEMASK) == BS_GROUPBOX ? ROLE_SYSTEM_GROUPING : ROLE_SYSTEM_PUSHBUTTON;
    if (CompareStringOrdinal(name.c_str(), -1, L"Static", -1, TRUE) == CSTR_EQUAL) return ROLE_SYSTEM_STATICTEXT;
    if (CompareStringOrdinal(name.c_str(), -1, L"ComboBox", -1, TRUE) == CSTR_EQUAL) return ROLE_SYSTEM_COMBOBOX;
    if (CompareStringOrdinal(name.c_str(), -1, L"ComboLBox", -1, TRUE) == CSTR_EQUAL) return ROLE_SYSTEM_LIST;
    if (CompareStringOrdinal(name.c_str(), -1, L"Edit", -1, TRUE) == CSTR_EQUAL) return ROLE_SYSTEM_TEXT;
    return ROLE_SYSTEM_CLIENT;
}

std::wstring WindowText(HWND hwnd) {
    std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(hwnd)) + 1, L'\0');
    text.resize(static_cast<std::size_t>(GetWindowTextW(hwnd, text.data(), static_cast<int>(text.size()))));
    return text;
}

struct Heard {
    std::string Name, Value, Description;
    LONG Role = 0;
    LONG State = 0;
};

class Reader {
public:
    explicit Reader(HWND hwnd, LONG child = CHILDID_SELF) : hwnd_(hwnd), child_(child) {
        VariantInit(&id_);
        id_.vt = VT_I4;
        id_.lVal = child;
        if (FAILED(AccessibleObjectFromWindow(hwnd, OBJID_CLIENT, __uuidof(IAccessible), reinterpret_cast<void **>(&object_))))
            object_ = nullptr;
    }
    ~Reader() {
        if (object_ != nullptr) object_->Release();
    }
    Reader(const Reader &) = delete;
    Reader &operator=(const Reader &) = delete;

    bool Reached() const { return object_ != nullptr; }

    Heard Hear() const {
        Heard heard;
        heard.Name = Utf8(Annotated(PROPID_ACC_NAME).value_or(Text(&IAccessible::get_accName)));
        heard.Description = Utf8(Annotated(PROPID_ACC_DESCRIPTION).value_or(Text(&IAccessible::get_accDescription)));
        heard.Value = Utf8(Text(&IAccessible::get_accValue));
        if (heard.Value.empty() && child_ == CHILDID_SELF && RoleOfSystemClass(hwnd_) == ROLE_SYSTEM_COMBOBOX)
            heard.Value = Utf8(WindowText(hwnd_)); // Wine's proxy has no value for a combo box: its field's text
        heard.Role = Number(&IAccessible::get_accRole);
        if (store != nullptr)
            if (std::optional<VARIANT> role = store->Find(hwnd_, child_, PROPID_ACC_ROLE); role && role->vt == VT_I4) heard.Role = role->lVal;
        if (heard.Role == ROLE_SYSTEM_CLIENT && child_ == CHILDID_SELF) heard.Role = RoleOfSystemClass(hwnd_);
        heard.State = Number(&IAccessible::get_accState);
        return heard;
    }

    // The windows of the object's children, in the order AccessibleChildren gives them.
    std::vector<HWND> ChildWindows() const {
        std::vector<HWND> windows;
        long count = 0;
        if (object_ == nullptr || FAILED(object_->get_accChildCount(&count)) || count <= 0) return windows;
        std::vector<VARIANT> children(static_cast<std::size_t>(count));
        LONG got = 0;
        if (FAILED(AccessibleChildren(object_, 0, count, children.data(), &got))) return windows;
        for (LONG i = 0; i < got; ++i) {
            VARIANT &child = children[static_cast<std::size_t>(i)];
            IOleWindow *window = nullptr;
            HWND hwnd = nullptr;
            if (child.vt == VT_DISPATCH && child.pdispVal != nullptr &&
                SUCCEEDED(child.pdispVal->QueryInterface(IID_IOleWindow, reinterpret_cast<void **>(&window)))) {
                window->GetWindow(&hwnd);
                window->Release();
            }
            if (hwnd != nullptr) windows.push_back(hwnd);
            VariantClear(&child);
        }
        return windows;
    }

private:
    std::optional<std::wstring> Annotated(const MSAAPROPID &property) const {
        return store != nullptr ? store->FindText(hwnd_, child_, property) : std::nullopt;
    }
    std::wstring Text(HRESULT (STDMETHODCALLTYPE IAccessible::*read)(VARIANT, BSTR *)) const {
        BSTR text = nullptr;
        if (object_ == nullptr || (object_->*read)(id_, &text) != S_OK || text == nullptr) {
            SysFreeString(text);
            // Wine's list proxy has no entries: an entry's name is its text, as Windows' proxy says it.
            if (read == &IAccessible::get_accName && child_ != CHILDID_SELF) return ListEntryText();
            return {};
        }
        std::wstring result(text, SysStringLen(text));
        SysFreeString(text);
        return result;
    }
    std::wstring ListEntryText() const {
        const LRESULT length = SendMessageW(hwnd_, LB_GETTEXTLEN, static_cast<WPARAM>(child_ - 1), 0);
        if (length == LB_ERR) return {};
        std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
        text.resize(static_cast<std::size_t>(SendMessageW(hwnd_, LB_GETTEXT, static_cast<WPARAM>(child_ - 1), reinterpret_cast<LPARAM>(text.data()))));
        return text;
    }
    LONG Number(HRESULT (STDMETHODCALLTYPE IAccessible::*read)(VARIANT, VARIANT *)) const {
        VARIANT value;
        VariantInit(&value);
        if (object_ == nullptr || FAILED((object_->*read)(id_, &value)) || value.vt != VT_I4) {
            VariantClear(&value);
            return 0;
        }
        return value.lVal;
    }

    HWND hwnd_;
    LONG child_;
    VARIANT id_;
    IAccessible *object_ = nullptr;
};

Heard Hear(HWND hwnd, LONG child = CHILDID_SELF) { return Reader(hwnd, child).Hear(); }

// Every window below this one that a reader reaches by walking the tree of objects, depth first.
void Walk(HWND hwnd, std::vector<HWND> &reached, int depth = 0) {
    ASSERT_LT(depth, 8) << "the tree of objects does not end";
    for (HWND child : Reader(hwnd).ChildWindows()) {
        reached.push_back(child);
        Walk(child, reached, depth + 1);
    }
}

const char *RoleName(LONG role) {
    switch (role) {
    case ROLE_SYSTEM_CLIENT: return "client";
    case ROLE_SYSTEM_PUSHBUTTON: return "push button";
    case ROLE_SYSTEM_GRAPHIC: return "graphic";
    case ROLE_SYSTEM_GROUPING: return "grouping";
    case ROLE_SYSTEM_STATICTEXT: return "static text";
    case ROLE_SYSTEM_TEXT: return "editable text";
    case ROLE_SYSTEM_COMBOBOX: return "combo box";
    case ROLE_SYSTEM_LIST: return "list";
    default: return "another role";
    }
}

// The focus and description changes the system announces, as a screen reader's hook receives them.
struct Announcement {
    DWORD Event;
    HWND Window;
    LONG Object;
};
std::vector<Announcement> announcements;

void CALLBACK Record(HWINEVENTHOOK, DWORD event, HWND hwnd, LONG object, LONG, DWORD, DWORD) {
    announcements.push_back({event, hwnd, object});
}

// A combo box's field (null for a drop-down list) and its list's window.
COMBOBOXINFO PartsOf(TControl *box) {
    COMBOBOXINFO parts{};
    parts.cbSize = sizeof parts;
    GetComboBoxInfo(box->Widget(), &parts);
    return parts;
}
HWND AngleField() { return PartsOf(Form1->ComboBox1).hwndItem; }
HWND ListOf(TControl *box) { return PartsOf(box).hwndList; }

class Accessibility : public ::testing::Test {
protected:
    void SetUp() override {
        hook_ = SetWinEventHook(EVENT_OBJECT_FOCUS, EVENT_OBJECT_DESCRIPTIONCHANGE, nullptr, Record, GetCurrentProcessId(), 0,
                                WINEVENT_OUTOFCONTEXT);
        ASSERT_NE(hook_, nullptr);
        Application->CreateForm<TForm1>(&Form1);
        Form1->Show();
        Pump();
        announcements.clear();
    }
    void TearDown() override {
        UnhookWinEvent(hook_);
        delete Form1;
        Form1 = nullptr;
        Pump();
    }
    static HWND Window(TControl *control) { return control->Widget(); }
    static void Press() {
        SendMessageW(Window(Form1->Button1), BM_CLICK, 0, 0);
        Pump();
    }
    // The window of the last announcement of this event, or null.
    static HWND LastAnnounced(DWORD event) {
        for (auto it = announcements.rbegin(); it != announcements.rend(); ++it)
            if (it->Event == event && it->Object == OBJID_CLIENT) return it->Window;
        return nullptr;
    }
    static bool Announced(DWORD event, HWND hwnd) {
        return std::any_of(announcements.begin(), announcements.end(),
                           [&](const Announcement &a) { return a.Event == event && a.Window == hwnd && a.Object == OBJID_CLIENT; });
    }

    HWINEVENTHOOK hook_ = nullptr;
};

struct Expected {
    const char *What;
    HWND (*Window)();
    LONG Role;
    const char *Name;
    const char *Value; // null: not asked
    const char *Description;
};

const Expected everyControl[] = {
    {"window", [] { return Form1->Widget(); }, ROLE_SYSTEM_CLIENT, "Tiltwriter", nullptr, ""},
    {"button", [] { return Form1->Button1->Widget(); }, ROLE_SYSTEM_PUSHBUTTON, "Rotate", nullptr, ""},
    {"drawing area", [] { return Form1->Image1->Widget(); }, ROLE_SYSTEM_GRAPHIC, "Rotated text", nullptr, "Nothing drawn yet"},
    {"group box", [] { return Form1->GroupBox1->Widget(); }, ROLE_SYSTEM_GROUPING, "Setup", nullptr, ""},
    {"string label", [] { return Form1->Label1->Widget(); }, ROLE_SYSTEM_STATICTEXT, "String:", nullptr, ""},
    {"angle label", [] { return Form1->Label2->Widget(); }, ROLE_SYSTEM_STATICTEXT, "Angle:", nullptr, ""},
    {"font colour label", [] { return Form1->Label3->Widget(); }, ROLE_SYSTEM_STATICTEXT, "Font Color", nullptr, ""},
    {"background colour label", [] { return Form1->Label4->Widget(); }, ROLE_SYSTEM_STATICTEXT, "Background Color", nullptr, ""},
    {"string field", [] { return Form1->Edit1->Widget(); }, ROLE_SYSTEM_TEXT, "String:", "旋轉字串", ""},
    {"angle box", [] { return Form1->ComboBox1->Widget(); }, ROLE_SYSTEM_COMBOBOX, "Angle:", "0", ""},
    {"angle field", [] { return AngleField(); }, ROLE_SYSTEM_TEXT, "Angle:", "0", ""},
    {"angle list", [] { return ListOf(Form1->ComboBox1); }, ROLE_SYSTEM_LIST, "Angle:", nullptr, ""},
    {"font colour box", [] { return Form1->ColorBox1->Widget(); }, ROLE_SYSTEM_COMBOBOX, "Font Color", "clBlack", "black"},
    {"font colour list", [] { return ListOf(Form1->ColorBox1); }, ROLE_SYSTEM_LIST, "Font Color", nullptr, ""},
    {"background colour box", [] { return Form1->ColorBox2->Widget(); }, ROLE_SYSTEM_COMBOBOX, "Background Color", "clWhite", "white"},
};


// Every control as a reader hears it when the window has opened, and a reader walking the tree of
// objects from the window reaches each of them.
TEST_F(Accessibility, EveryControlIsHeardByItsLabelRoleAndValue) {
    std::vector<HWND> reached;
    Walk(Window(Form1), reached);
    for (const Expected &e : everyControl) {
        SCOPED_TRACE(e.What);
        const HWND hwnd = e.Window();
        ASSERT_NE(hwnd, nullptr);
        const Reader reader(hwnd);
        ASSERT_TRUE(reader.Reached()) << "no object for the window";
        const Heard heard = reader.Hear();
        EXPECT_EQ(heard.Name, e.Name);
        EXPECT_STREQ(RoleName(heard.Role), RoleName(e.Role));
        if (e.Value != nullptr) {
            EXPECT_EQ(heard.Value, e.Value);
        }
        EXPECT_EQ(heard.Description, e.Description);
        // The lists are windows of their own, reached from their boxes' objects on Windows; the
        // rest lie in the tree below the window.
        if (hwnd != Window(Form1) && e.Role != ROLE_SYSTEM_LIST) {
            EXPECT_NE(std::find(reached.begin(), reached.end(), hwnd), reached.end()) << "not reached from the window";
        }
    }
}

TEST_F(Accessibility, ColourEntriesAreTheirIdentifiersDescribedInWords) {
    struct Entry {
        int Index;
        const char *Name;
        const char *Words;
    };
    for (TControl *box : {static_cast<TControl *>(Form1->ColorBox1), static_cast<TControl *>(Form1->ColorBox2)}) {
        SCOPED_TRACE(box->GetName());
        for (const Entry &e : {Entry{0, "clBlack", "black"}, Entry{16, "clMoneyGreen", "money green"},
                               Entry{24, "clBtnFace", "button face"}, Entry{45, "cl3DDkShadow", "3D dark shadow"}}) {
            SCOPED_TRACE(e.Name);
            const Heard heard = Hear(ListOf(box), e.Index + 1);
            EXPECT_EQ(heard.Name, e.Name);
            EXPECT_EQ(heard.Description, e.Words);
        }
    }
}

// Tab walks the layout's tab order; at each stop the system announces the focus on the control,
// and the object there is heard by its label and is the one focused.
TEST_F(Accessibility, EachTabStopIsAnnouncedByItsLabelAndHoldsTheFocus) {
    ASSERT_TRUE(Form1->Button1->Focused());
    EXPECT_NE(Hear(Window(Form1->Button1)).State & STATE_SYSTEM_FOCUSED, 0) << "the button is not focused at first";
    struct Stop {
        const char *Name;
        HWND (*Window)();
    };
    const Stop stops[] = {{"Font Color", [] { return Form1->ColorBox1->Widget(); }},
                          {"String:", [] { return Form1->Edit1->Widget(); }},
                          {"Angle:", [] { return AngleField(); }},
                          {"Background Color", [] { return Form1->ColorBox2->Widget(); }},
                          {"Rotate", [] { return Form1->Button1->Widget(); }}};
    for (const Stop &stop : stops) {
        SCOPED_TRACE(stop.Name);
        announcements.clear();
        Key(VK_TAB);
        const HWND announced = LastAnnounced(EVENT_OBJECT_FOCUS);
        ASSERT_EQ(announced, stop.Window()) << "the focus was announced elsewhere";
        const Heard heard = Hear(announced);
        EXPECT_EQ(heard.Name, stop.Name);
        EXPECT_NE(heard.State & STATE_SYSTEM_FOCUSED, 0);
        EXPECT_NE(heard.State & STATE_SYSTEM_FOCUSABLE, 0);
        for (const Stop &other : stops)
            if (&other != &stop) {
                EXPECT_EQ(Hear(other.Window()).State & STATE_SYSTEM_FOCUSED, 0) << other.Name << " is focused too";
            }
    }
}

// A press announces the drawing area's new description, which says what is drawn: the text, the
// angle and both colours in words; the colour boxes say their colours too.
TEST_F(Accessibility, APressAnnouncesWhatTheDrawingAreaShows) {
    struct Row {
        const char *What;
        int Angle;
        TColor Text, Background;
        const char *String; // null: the start-up string
        const char *Description;
        const char *TextWords, *BackgroundWords;
    };
    const Row rows[] = {
        {"the start-up values", 0, clBlack, clWhite, nullptr, "旋轉字串, turned 0 degrees, black on white", "black", "white"},
        {"45 degrees red on navy", 2, clRed, clNavy, nullptr, "旋轉字串, turned 45 degrees, red on navy", "red", "navy"},
        {"system colours", 16, clWindowText, clAqua, nullptr, "旋轉字串, turned 360 degrees, window text on aqua", "window text", "aqua"},
        {"another string", 4, clBlack, clMoneyGreen, "字串旋轉", "字串旋轉, turned 90 degrees, black on money green", "black",
         "money green"},
    };
    const HWND image = Window(Form1->Image1);
    for (const Row &row : rows) {
        SCOPED_TRACE(row.What);
        Form1->ComboBox1->ItemIndex = row.Angle;
        Form1->ColorBox1->Selected = row.Text;
        Form1->ColorBox2->Selected = row.Background;
        if (row.String != nullptr) SetWindowTextW(Window(Form1->Edit1), FromUtf8ForTest(row.String).c_str());
        announcements.clear();
        Press();
        EXPECT_TRUE(Announced(EVENT_OBJECT_DESCRIPTIONCHANGE, image)) << "no change of the description was announced";
        EXPECT_EQ(Hear(image).Description, row.Description);
        EXPECT_EQ(Hear(Window(Form1->ColorBox1)).Description, row.TextWords);
        EXPECT_EQ(Hear(Window(Form1->ColorBox2)).Description, row.BackgroundWords);
        if (row.String != nullptr) {
            EXPECT_EQ(Hear(Window(Form1->Edit1)).Value, row.String);
        }
    }
}

// Choosing a colour with the keyboard changes what the box says, value and words, before any press.
TEST_F(Accessibility, AColourChosenByKeyIsHeardInWords) {
    SetFocus(Window(Form1->ColorBox1));
    Pump();
    announcements.clear();
    Key(VK_DOWN);
    Key(VK_DOWN);
    Heard heard = Hear(Window(Form1->ColorBox1));
    EXPECT_EQ(heard.Value, "clGreen");
    EXPECT_EQ(heard.Description, "green");
    EXPECT_TRUE(Announced(EVENT_OBJECT_DESCRIPTIONCHANGE, Window(Form1->ColorBox1)));
    EXPECT_FALSE(Announced(EVENT_OBJECT_DESCRIPTIONCHANGE, Window(Form1->Image1))) << "the picture changed before a press";
    Key(VK_END);
    heard = Hear(Window(Form1->ColorBox1));
    EXPECT_EQ(heard.Value, "clWindowText");
    EXPECT_EQ(heard.Description, "window text");
    EXPECT_EQ(Hear(Window(Form1->Image1)).Description, "Nothing drawn yet") << "the picture changed before a press";
}

} // namespace

int main(int argc, char **argv) {
    ::testing::InitGoogleTest(&argc, argv);
    // As the program's start-up does: COM for the annotation service.
    if (FAILED(OleInitialize(nullptr))) {
        std::fprintf(stderr, "OleInitialize failed\n");
        return 1;
    }
    static AnnotationStore own;
    DWORD registration = 0;
    if (SystemHonoursAnnotations()) {
        std::printf("The system's proxies honour annotations: everything is read through them.\n");
    } else {
        // Before the window is made: the program's first annotation finds this store.
        if (FAILED(CoRegisterClassObject(CLSID_AccPropServices, static_cast<IClassFactory *>(&own), CLSCTX_INPROC_SERVER,
                                         REGCLS_MULTIPLEUSE, &registration))) {
            std::fprintf(stderr, "the annotation store could not be registered\n");
            return 1;
        }
        store = &own;
        std::printf("The system's proxies ignore annotations: they are read from the test's store.\n");
    }
    int result = 0;
    {
        tw::test::TestControls floors;
        Application = new TApplication(nullptr);
        result = RUN_ALL_TESTS();
        delete Application;
        Application = nullptr;
    }
    if (registration != 0) CoRevokeClassObject(registration);
    OleUninitialize();
    return result;
}
