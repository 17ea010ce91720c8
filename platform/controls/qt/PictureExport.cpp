/*
 * Turns the picture shown by a widget into clipboard data, a saved PNG file or a drag. An event
 * filter on the widget opens the menu and recognises drags, while two actions serve both the menu
 * and the window's shortcuts. The picture is asked for through a callback at each use and never
 * stored, because it may change or vanish between uses. Copying and dragging share MimeData;
 * saving and dragging share PictureFileName and the atomic file write.
 */
#include "PictureExport.h"

#include "controls/HandlerGuard.h"
#include "runtime/Files.h"
#include "QtBridge.h"
#include "controls/UserPrompt.h"
#include "graphics/PictureFile.h"
#include "graphics/PlatformContext.h"
#include "runtime/Exception.h"
#include "runtime/Translation.h"
#include "win32/WinUser.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDir>
#include <QDrag>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QImage>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPixmap>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUrl>
#include <QWidget>

namespace tw {

namespace {

const QString PngType = QStringLiteral("image/png");

// The QImage constructor only borrows the bitmap's pixels, so the copy is what lets the result
// outlive the bitmap. Rows are taken as four bytes per pixel without padding: a width of 100 gives
// a stride of 400.
QImage ImageOf(const TBitmap &picture) {
    return QImage(reinterpret_cast<const uchar *>(picture.Bits()), picture.GetWidth(), picture.GetHeight(),
                  qsizetype(picture.GetWidth()) * 4, QImage::Format_RGB32)
        .copy();
}

QByteArray BytesOf(const std::vector<unsigned char> &bytes) {
    return QByteArray(reinterpret_cast<const char *>(bytes.data()), qsizetype(bytes.size()));
}

// The first entry with the key wins; a missing key gives an empty string, which PictureFileName
// handles.
QString TextOf(const std::vector<PngText> &texts, const char *key) {
    for (const PngText &text : texts)
        if (text.Key == key) return QString::fromStdString(text.Value);
    return {};
}

// Characters that no file name may hold on the file systems a picture is likely to travel to
// (a memory stick, a shared folder), and the control characters.
bool Forbidden(QChar c) {
    return c.unicode() < 0x20 || c.unicode() == 0x7F || QStringLiteral("/\\:*?\"<>|").contains(c);
}

} // namespace

// The steps run in order: cut, replace, trim, fall back. Trimming comes after replacing, so a
// leading tab has already become "_" and stays, while a leading space goes. A string of "..."
// trims to nothing and gives way to the program's name.
QString PictureFileName(const TBitmap &picture) {
    const std::vector<PngText> texts = DescribePicture(picture);
    QString string = TextOf(texts, "String");
    // Long strings are cut: a file name holds 255 bytes, and a Chinese character takes three.
    constexpr int MaxCharacters = 64;
    // If the 64th unit is the first half of a surrogate pair, the cut falls one unit earlier, so
    // no half character is left. At three bytes a unit, 64 units make at most 192 bytes, which
    // leaves room for the angle and ".png".
    if (string.size() > MaxCharacters) string.truncate(string.at(MaxCharacters - 1).isHighSurrogate() ? MaxCharacters - 1 : MaxCharacters);
    for (QChar &c : string)
        if (Forbidden(c)) c = u'_';
    // A name that starts with a dot is hidden, and one that ends with a dot or a space is refused
    // by some file systems.
    while (!string.isEmpty() && (string.front() == u'.' || string.front().isSpace())) string.remove(0, 1);
    while (!string.isEmpty() && (string.back() == u'.' || string.back().isSpace())) string.chop(1);
    if (string.isEmpty()) string = QString::fromStdString(Platform().ProgramName());
    const QString angle = TextOf(texts, "Angle");
    return (angle.isEmpty() ? string : string + u'-' + angle) + QStringLiteral(".png");
}

PictureExport::PictureExport(QWidget &widget, std::function<const TBitmap *()> picture)
    : widget_(widget), picture_(std::move(picture)) {
    copy_ = new QAction(QString::fromUtf8(Tr("Copy Picture")), this);
    copy_->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_C));
    save_ = new QAction(QString::fromUtf8(Tr("Save Picture As…")), this);
    save_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    for (QAction *action : {copy_, save_}) {
        // The keys work wherever the focus is in the window; the text fields use neither.
        action->setShortcutContext(Qt::WindowShortcut);
        // Adding the action to the widget is what makes its shortcut work while no menu is open.
        widget_.addAction(action);
    }
    connect(copy_, &QAction::triggered, this, [this] { Copy(); });
    connect(save_, &QAction::triggered, this, [this] { SaveAs(); });
    widget_.installEventFilter(this);
}

// The widget is held by reference and used here, so it must outlive this object.
PictureExport::~PictureExport() { widget_.removeEventFilter(this); }

std::unique_ptr<QMimeData> PictureExport::MimeData(const TBitmap &picture) {
    auto data = std::make_unique<QMimeData>();
    // The PNG bytes carry the text chunks; the plain image serves targets that ask for an image
    // rather than for this type.
    data->setData(PngType, BytesOf(EncodePicture(picture).Value()));
    data->setImageData(ImageOf(picture));
    return data;
}

void PictureExport::Copy() {
    Guarded([&] {
        const TBitmap *picture = picture_();
        if (picture == nullptr || picture->GetWidth() <= 0 || picture->GetHeight() <= 0) return;
        // The clipboard takes ownership of the data, hence the release. With no picture or an
        // empty one, the earlier return leaves the clipboard as it was.
        QGuiApplication::clipboard()->setMimeData(MimeData(*picture).release(), QClipboard::Clipboard);
    });
}

// Starts in the folder last chosen, else in the user's pictures folder, else in the home folder.
// The dialog returns after each refused replacement, until a name is settled or the user cancels.
QString PictureExport::AskFileName(const TBitmap &picture) {
    QString folder = lastFolder_;
    if (folder.isEmpty()) {
        folder = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
        if (folder.isEmpty() || !QDir(folder).exists()) folder = QDir::homePath();
    }
    QString proposed = QDir(folder).filePath(PictureFileName(picture));
    for (;;) {
        QFileDialog dialog(widget_.window(), QString::fromUtf8(Tr("Save Picture As")));
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setFileMode(QFileDialog::AnyFile);
        // TRANSLATORS: the file type in the Save dialog; keep "(*.png)" as it is.
        dialog.setNameFilter(QString::fromUtf8(Tr("PNG image (*.png)")));
        // A name typed as "sign" comes back as "sign.png", so the existence check below looks at
        // the file that will really be written.
        dialog.setDefaultSuffix(QStringLiteral("png"));
        // The question comes from the program's own box below, so that it is asked once.
        dialog.setOption(QFileDialog::DontConfirmOverwrite);
        dialog.setDirectory(QFileInfo(proposed).absolutePath());
        dialog.selectFile(QFileInfo(proposed).fileName());
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
        const QString file = dialog.selectedFiles().constFirst();
        // Remembered as soon as a file is chosen, even if the user then declines to replace it.
        lastFolder_ = QFileInfo(file).absolutePath();
        if (!QFileInfo(file).exists()) return file;
        const AnsiString question =
            FormatText(AnsiTr("\"%1\" already exists.\nDo you want to replace it?"), {FromQString(QFileInfo(file).fileName())});
        // No is the default button, and AskUser also answers No when no box is installed, so an
        // existing file is replaced only on an explicit Yes.
        if (AskUser(question, MB_YESNO | MB_ICONWARNING | MB_DEFBUTTON2) == IDYES) return file;
        // No: back to the dialog, to choose another name.
        proposed = file;
    }
}

void PictureExport::SaveAs() {
    Guarded([&] {
        if (picture_() == nullptr) return;
        const QString file = AskFileName(*picture_());
        // Asked for again because the dialog runs its own event loop, during which the picture can
        // change or go away. The file gets the picture as it is now, though the proposed name came
        // from the earlier one.
        const TBitmap *picture = picture_();
        if (file.isEmpty() || picture == nullptr) return;
        const Status written = WriteFileAtomically(QFile::encodeName(file).toStdString(), EncodePicture(*picture).Value());
        if (!written)
            throw Exception(FormatText(AnsiTr("The picture could not be saved as \"%1\": %2."),
                                       {FromQString(QDir::toNativeSeparators(file)),
                                        FromQString(QString::fromLocal8Bit(written.Message().c_str()))}));
    });
}

// The folder is made on the first drag and kept as a member, since a target may read the file
// after the drop; it is removed along with this object. An empty result means the file could not
// be provided.
QString PictureExport::DragFile(const QByteArray &png, const QString &name) {
    if (!dragFolder_) {
        dragFolder_ = std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/tiltwriter-drag-XXXXXX"));
        if (!dragFolder_->isValid()) {
            // Dropping the failed folder lets the next drag try again.
            dragFolder_.reset();
            return {};
        }
    }
    const QString file = dragFolder_->filePath(name);
    const std::vector<unsigned char> bytes(png.begin(), png.end());
    return WriteFileAtomically(QFile::encodeName(file).toStdString(), bytes) ? file : QString();
}

void PictureExport::Drag(const TBitmap &picture) {
    // The PNG is encoded once here, and its bytes are reused for the file below. If the file
    // fails, the drag still carries the PNG and the image.
    std::unique_ptr<QMimeData> data = MimeData(picture);
    // A file manager takes a file: the same PNG, kept in a folder of this program's until it ends.
    const QString file = DragFile(data->data(PngType), PictureFileName(picture));
    if (!file.isEmpty()) data->setUrls({QUrl::fromLocalFile(file)});
    // The toolkit frees the drag itself once the target has taken the data, which may be after
    // exec has returned.
    auto *drag = new QDrag(&widget_);
    drag->setMimeData(data.release());
    // The picture is fitted into 96 by 96 with its proportions kept: 400 by 200 becomes 96 by 48,
    // held at its centre (48, 24).
    const QImage thumbnail = ImageOf(picture).scaled(96, 96, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    drag->setPixmap(QPixmap::fromImage(thumbnail));
    drag->setHotSpot(QPoint(thumbnail.width() / 2, thumbnail.height() / 2));
    // Copy is the only action offered, so a target cannot ask for a move.
    drag->exec(Qt::CopyAction, Qt::CopyAction);
}

void PictureExport::ShowMenu(const QPoint &globalPosition) {
    const bool hasPicture = picture_() != nullptr;
    copy_->setEnabled(hasPicture);
    save_->setEnabled(hasPicture);
    QMenu menu(&widget_);
    menu.addAction(copy_);
    menu.addAction(save_);
    menu.exec(globalPosition);
    // The shortcuts use these same actions, so they must not stay disabled once the menu closes; a
    // picture may arrive later. Copy and SaveAs check for a missing picture themselves.
    copy_->setEnabled(true);
    save_->setEnabled(true);
}

bool PictureExport::eventFilter(QObject *watched, QEvent *event) {
    if (watched != &widget_) return false;
    switch (event->type()) {
    case QEvent::ContextMenu:
        ShowMenu(static_cast<QContextMenuEvent *>(event)->globalPos());
        return true;
    case QEvent::MouseButtonPress: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->button() == Qt::LeftButton) {
            // The press is only noted and still reaches the widget; a drag begins once the pointer
            // has moved far enough.
            pressed_ = true;
            pressedAt_ = mouse->position().toPoint();
        }
        return false;
    }
    case QEvent::MouseMove: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        // The distance is the sum of both axes: with a start distance of 10, a move of 6 across
        // and 5 down is 11 and starts the drag. Checking the held buttons as well covers a release
        // that never arrived here.
        if (pressed_ && (mouse->buttons() & Qt::LeftButton) &&
            (mouse->position().toPoint() - pressedAt_).manhattanLength() >= QApplication::startDragDistance()) {
            // Cleared before the drag, which runs its own event loop and may consume the release,
            // so that later moves do not start a second one.
            pressed_ = false;
            Guarded([&] {
                if (const TBitmap *picture = picture_()) Drag(*picture);
            });
            return true;
        }
        return false;
    }
    case QEvent::MouseButtonRelease:
        // The release of any button ends the wait for a drag.
        pressed_ = false;
        return false;
    default:
        return false;
    }
}

} // namespace tw
