#include "DragOut.h"

#include "PictureTransfer.h"
#include "WideText.h"

#include "controls/HandlerGuard.h"
#include "graphics/PictureFile.h"
#include "graphics/TBitmap.h"
#include "runtime/Files.h"

#include <commctrl.h>
#include <ole2.h>
#include <shlobj.h>
#include <windowsx.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <utility>

namespace tw::win32 {

namespace {

constexpr UINT_PTR SubclassId = 0x7764; // "dw": the drag's own subclass of the window

// A copy of the bytes in memory a data medium can carry; the receiver frees it.
HGLOBAL Global(const void *data, std::size_t size) {
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, size);
    if (memory == nullptr) return nullptr;
    void *target = GlobalLock(memory);
    if (target == nullptr) {
        GlobalFree(memory);
        return nullptr;
    }
    std::memcpy(target, data, size);
    GlobalUnlock(memory);
    return memory;
}

// CF_HDROP's bytes for one file: the header, then the wide path ended by two NULs.
std::vector<unsigned char> DropFiles(const std::wstring &file) {
    DROPFILES header{};
    header.pFiles = sizeof header;
    header.fWide = TRUE;
    std::vector<unsigned char> bytes(sizeof header + (file.size() + 2) * sizeof(wchar_t), 0);
    std::memcpy(bytes.data(), &header, sizeof header);
    std::memcpy(bytes.data() + sizeof header, file.data(), file.size() * sizeof(wchar_t));
    return bytes;
}

// The reference count and interface query of a COM object of ours that has one interface: made
// with one reference, deleted when the last is released.
template <class Interface, const IID &Id>
class ComObject : public Interface {
public:
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void **object) override {
        if (object == nullptr) return E_POINTER;
        if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, Id)) {
            *object = static_cast<Interface *>(this);
            AddRef();
            return S_OK;
        }
        *object = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return static_cast<ULONG>(InterlockedIncrement(&references_)); }
    ULONG STDMETHODCALLTYPE Release() override {
        const LONG left = InterlockedDecrement(&references_);
        if (left == 0) delete this;
        return static_cast<ULONG>(left);
    }

protected:
    virtual ~ComObject() = default;

private:
    LONG references_ = 1;
};

// The picture as the drop takes it: each format's bytes made before the drag starts, so that a
// target that reads them after the drop, or a press meanwhile, changes nothing of what leaves.
class PictureData final : public ComObject<IDataObject, IID_IDataObject> {
public:
    void Add(CLIPFORMAT format, std::vector<unsigned char> bytes) {
        formats_.push_back({format, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL});
        bytes_.push_back(std::move(bytes));
    }

    // IDataObject
    HRESULT STDMETHODCALLTYPE GetData(FORMATETC *wanted, STGMEDIUM *medium) override {
        if (wanted == nullptr || medium == nullptr) return E_INVALIDARG;
        const int index = Find(*wanted);
        if (index < 0) return index == -1 ? DV_E_FORMATETC : DV_E_TYMED;
        const std::vector<unsigned char> &bytes = bytes_[std::size_t(index)];
        HGLOBAL memory = Global(bytes.data(), bytes.size());
        if (memory == nullptr) return E_OUTOFMEMORY;
        medium->tymed = TYMED_HGLOBAL;
        medium->hGlobal = memory;
        medium->pUnkForRelease = nullptr;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetDataHere(FORMATETC *, STGMEDIUM *) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE QueryGetData(FORMATETC *wanted) override {
        if (wanted == nullptr) return E_INVALIDARG;
        const int index = Find(*wanted);
        return index >= 0 ? S_OK : index == -1 ? DV_E_FORMATETC : DV_E_TYMED;
    }
    HRESULT STDMETHODCALLTYPE GetCanonicalFormatEtc(FORMATETC *, FORMATETC *out) override {
        if (out != nullptr) out->ptd = nullptr;
        return E_NOTIMPL;
    }
    // What a target may want to tell the source (the shell's notes on the drop) is not kept.
    HRESULT STDMETHODCALLTYPE SetData(FORMATETC *, STGMEDIUM *, BOOL) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE EnumFormatEtc(DWORD direction, IEnumFORMATETC **formats) override {
        if (formats == nullptr) return E_POINTER;
        *formats = nullptr;
        if (direction != DATADIR_GET) return E_NOTIMPL;
        return SHCreateStdEnumFmtEtc(static_cast<UINT>(formats_.size()), formats_.data(), formats);
    }
    HRESULT STDMETHODCALLTYPE DAdvise(FORMATETC *, DWORD, IAdviseSink *, DWORD *) override { return OLE_E_ADVISENOTSUPPORTED; }
    HRESULT STDMETHODCALLTYPE DUnadvise(DWORD) override { return OLE_E_ADVISENOTSUPPORTED; }
    HRESULT STDMETHODCALLTYPE EnumDAdvise(IEnumSTATDATA **) override { return OLE_E_ADVISENOTSUPPORTED; }

private:
    // The format's index; -1 for a format not offered, -2 for one offered on another medium.
    int Find(const FORMATETC &wanted) const {
        for (std::size_t i = 0; i < formats_.size(); ++i) {
            if (formats_[i].cfFormat != wanted.cfFormat) continue;
            if ((wanted.tymed & TYMED_HGLOBAL) == 0 || wanted.dwAspect != DVASPECT_CONTENT) return -2;
            return static_cast<int>(i);
        }
        return -1;
    }

    std::vector<FORMATETC> formats_;
    std::vector<std::vector<unsigned char>> bytes_;
};

// The source's side of the drag loop: a drop when the left button is let go, given up on Escape
// or when the right button joins in; the system's own cursors.
class PictureSource final : public ComObject<IDropSource, IID_IDropSource> {
public:

    HRESULT STDMETHODCALLTYPE QueryContinueDrag(BOOL escape, DWORD keys) override {
        if (escape || (keys & MK_RBUTTON) != 0) return DRAGDROP_S_CANCEL;
        if ((keys & MK_LBUTTON) == 0) return DRAGDROP_S_DROP;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GiveFeedback(DWORD) override { return DRAGDROP_S_USEDEFAULTCURSORS; }

};

// The user's temporary folder, with its closing backslash; empty when the system has none.
std::wstring TemporaryFolder() {
    wchar_t path[MAX_PATH + 1];
    const DWORD length = GetTempPathW(MAX_PATH + 1, path);
    return length > 0 && length <= MAX_PATH ? std::wstring(path, length) : std::wstring();
}

} // namespace

PictureDrag::PictureDrag(HWND window, std::function<const TBitmap *()> picture) : window_(window), picture_(std::move(picture)) {
    SetWindowSubclass(window_, Procedure, SubclassId, reinterpret_cast<DWORD_PTR>(this));
}

PictureDrag::~PictureDrag() {
    RemoveWindowSubclass(window_, Procedure, SubclassId);
    if (!folder_.empty()) {
        // A file another program still holds open stays; nothing else of the drags does.
        std::error_code failed;
        std::filesystem::remove_all(std::filesystem::path(folder_), failed);
    }
}

std::wstring PictureDrag::WriteDragFile(const std::vector<unsigned char> &png, const std::wstring &name) {
    if (folder_.empty()) {
        const std::wstring temporary = TemporaryFolder();
        if (temporary.empty()) return {};
        // A folder no other run of the program uses: the process's number, and a count where
        // the name is taken.
        const std::wstring stem = temporary + L"tiltwriter-drag-" + std::to_wstring(GetCurrentProcessId());
        for (int attempt = 0; attempt < 100 && folder_.empty(); ++attempt) {
            std::wstring candidate = attempt == 0 ? stem : stem + L"-" + std::to_wstring(attempt);
            if (CreateDirectoryW(candidate.c_str(), nullptr)) folder_ = std::move(candidate);
            else if (GetLastError() != ERROR_ALREADY_EXISTS) return {};
        }
        if (folder_.empty()) return {};
    }
    // Each drag's file in a folder of its own, under the name Save gives it: a file of an earlier
    // drag that a target still has open is never in the way.
    const std::wstring folder = folder_ + L"\\" + std::to_wstring(++drags_);
    if (!CreateDirectoryW(folder.c_str(), nullptr) && GetLastError() != ERROR_ALREADY_EXISTS) return {};
    const std::wstring file = folder + L"\\" + name;
    return WriteFileAtomically(ToUtf8(file), png) ? file : std::wstring();
}

DWORD PictureDrag::Drag(const TBitmap &picture) {
    // The objects' own references, given back however this ends.
    struct Held {
        IUnknown *object;
        ~Held() { object->Release(); }
    };
    auto *data = new PictureData;
    const Held heldData{data};
    std::vector<unsigned char> png = EncodePicture(picture).Value();
    // A file manager takes a file: the same PNG, kept until the window goes. Without it the
    // picture still leaves as image data.
    const std::wstring file = WriteDragFile(png, PictureFileName(picture));
    if (!file.empty()) data->Add(CF_HDROP, DropFiles(file));
    data->Add(static_cast<CLIPFORMAT>(RegisterClipboardFormatW(L"PNG")), std::move(png));
    data->Add(CF_DIB, PackedBitmap(picture));
    auto *source = new PictureSource;
    const Held heldSource{source};
    DWORD effect = DROPEFFECT_NONE;
    const HRESULT result = DoDragDrop(data, source, DROPEFFECT_COPY, &effect);
    return result == DRAGDROP_S_DROP ? effect : DROPEFFECT_NONE;
}

bool PictureDrag::Mouse(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_LBUTTONDOWN:
        pressed_ = true;
        pressedAt_ = {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        // The moves that follow reach the window also where they leave it.
        SetCapture(window_);
        return false;
    case WM_MOUSEMOVE: {
        if (!pressed_) return false;
        if ((wParam & MK_LBUTTON) == 0) {
            pressed_ = false;
            if (GetCapture() == window_) ReleaseCapture();
            return false;
        }
        // Within the system's drag rectangle, centred on the press, the button is only held.
        const int dx = GET_X_LPARAM(lParam) - pressedAt_.x, dy = GET_Y_LPARAM(lParam) - pressedAt_.y;
        if (std::abs(dx) <= GetSystemMetrics(SM_CXDRAG) / 2 && std::abs(dy) <= GetSystemMetrics(SM_CYDRAG) / 2) return false;
        pressed_ = false;
        if (GetCapture() == window_) ReleaseCapture();
        Guarded([&] {
            const TBitmap *picture = picture_ ? picture_() : nullptr;
            if (picture != nullptr && picture->GetWidth() > 0 && picture->GetHeight() > 0) Drag(*picture);
        });
        return true;
    }
    case WM_LBUTTONUP:
        if (pressed_ && GetCapture() == window_) ReleaseCapture();
        pressed_ = false;
        return false;
    case WM_CAPTURECHANGED:
    case WM_CANCELMODE:
        pressed_ = false;
        return false;
    default:
        return false;
    }
}

LRESULT CALLBACK PictureDrag::Procedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR data) {
    auto *drag = reinterpret_cast<PictureDrag *>(data);
    if (message == WM_NCDESTROY) {
        RemoveWindowSubclass(hwnd, Procedure, SubclassId);
        return DefSubclassProc(hwnd, message, wParam, lParam);
    }
    if (drag->Mouse(message, wParam, lParam)) return 0;
    return DefSubclassProc(hwnd, message, wParam, lParam);
}

} // namespace tw::win32
