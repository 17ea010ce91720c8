#include "TApplication.h"

#include "ApplicationTitle.h"
#include "MessageBox.h"
#include "MessageLoop.h"
#include "controls/HandlerGuard.h"
#include "win32/Resources.h"
#include "win32/WinUser.h"

#include <QApplication>
#include <QIcon>
#include <QImage>
#include <QPixmap>

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr const char *UnexpectedError = "An unexpected error occurred.";

// The strings of an XPM image (the quoted strings of its C text, comments skipped), in order.
std::vector<std::string> XpmRows(std::string_view text) {
    std::vector<std::string> rows;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text.compare(i, 2, "/*") == 0) {
            const std::size_t end = text.find("*/", i + 2);
            if (end == std::string_view::npos) break;
            i = end + 1;
        } else if (text[i] == '"') {
            std::string row;
            for (++i; i < text.size() && text[i] != '"'; ++i) {
                if (text[i] == '\\' && i + 1 < text.size()) ++i;
                row += text[i];
            }
            rows.push_back(std::move(row));
        }
    }
    return rows;
}

// Whether the rows hold the whole image their first row announces ("width height colours
// characters-per-pixel"): the colour rows and a full row of pixels for every line. The toolkit's
// reader trusts the announcement.
bool CompleteXpm(const std::vector<std::string> &rows) {
    if (rows.empty()) return false;
    long width = 0, height = 0, colours = 0, perPixel = 0;
    if (std::sscanf(rows[0].c_str(), "%ld %ld %ld %ld", &width, &height, &colours, &perPixel) != 4) return false;
    if (width <= 0 || height <= 0 || colours <= 0 || perPixel <= 0 || width > 1024 || height > 1024 || perPixel > 4) return false;
    if (rows.size() < static_cast<std::size_t>(1 + colours + height)) return false;
    for (long y = 0; y < height; ++y)
        if (rows[static_cast<std::size_t>(1 + colours + y)].size() < static_cast<std::size_t>(width * perPixel)) return false;
    return true;
}

// The icon resource is an XPM image; an executable without one simply has no icon. The rows go
// straight to the toolkit's built-in XPM reader: reading the resource through the image reader
// would first search every image format plugin for one that claims the format.
void LoadIcon() {
    const ResourceData *icon = FindResourceData("MAINICON");
    if (icon == nullptr || qApp == nullptr) return;
    const std::vector<std::string> rows = XpmRows(std::string_view(reinterpret_cast<const char *>(icon->Data), icon->Size));
    if (!CompleteXpm(rows)) return;
    std::vector<const char *> lines;
    for (const std::string &row : rows) lines.push_back(row.c_str());
    lines.push_back(nullptr);
    const QImage image(lines.data());
    if (!image.isNull()) QApplication::setWindowIcon(QIcon(QPixmap::fromImage(image)));
}

} // namespace

TApplication::TApplication(TComponent *owner) : TComponent(owner) {
    SetName("Application");
    if (qApp != nullptr) {
        title_ = tw::ApplicationTitle(QCoreApplication::applicationFilePath().toStdString());
        LoadIcon();
    }
    tw::SetErrorReporter([this](std::exception_ptr error) { HandleException(error); });
}

TApplication::~TApplication() {
    tw::SetErrorReporter(nullptr);
    mainForm_ = nullptr;
    DestroyComponents();
}

void TApplication::Initialize() {
    if (InitProc) InitProc();
}

void TApplication::FormCreated(TCustomForm *form) {
    if (mainForm_ != nullptr) return;
    mainForm_ = form;
    form->SetCloseHook([this] { Terminate(); });
}

void TApplication::ComponentRemoved(TComponent *component) {
    if (component == mainForm_) mainForm_ = nullptr;
}

void TApplication::Run() {
    if (mainForm_ == nullptr) return;
    mainForm_->Show();
    tw::RunMessageLoop();
}

void TApplication::Terminate() { PostQuitMessage(0); }

void TApplication::ShowException(const Exception *exception) {
    MessageBox(exception != nullptr ? exception->Message : AnsiString(), title_, MB_OK | MB_ICONERROR);
}

int TApplication::MessageBox(const AnsiString &text, const AnsiString &caption, UINT flags) {
    return tw::ShowMessageBox(text, caption, flags);
}

void TApplication::HandleException(std::exception_ptr error) {
    try {
        std::rethrow_exception(error);
    } catch (EAbort &) {
    } catch (Exception &exception) {
        if (OnException) OnException(this, &exception);
        else ShowException(&exception);
    } catch (std::exception &exception) {
        MessageBox(AnsiString(UnexpectedError) + "\n" + exception.what(), title_, MB_OK | MB_ICONERROR);
    } catch (...) {
        MessageBox(UnexpectedError, title_, MB_OK | MB_ICONERROR);
    }
}

void TApplication::SysColorsChanged() {
    for (int i = 0; i < GetComponentCount(); ++i)
        if (auto *form = dynamic_cast<TCustomForm *>(GetComponent(i))) form->SysColorsChanged();
}
