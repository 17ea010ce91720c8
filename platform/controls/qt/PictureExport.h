#pragma once

#include "graphics/TBitmap.h"

#include <QObject>
#include <QPoint>
#include <QString>

#include <functional>
#include <memory>

class QAction;
class QMimeData;
class QTemporaryDir;
class QWidget;

namespace tw {

// The ways a picture leaves the program, for the image control that shows it: "Copy Picture"
// (the clipboard gets it as a PNG file and as an image), "Save Picture As…" (a PNG file the user
// names), both in the control's context menu and on keys of its window that no text field uses
// (Ctrl+Shift+C, Ctrl+S), and a drag with the left button (a PNG, and a file for a file manager).
// What leaves is always the whole picture, every pixel as it is, described by its text chunks.
class PictureExport : public QObject {
public:
    // widget shows the picture; picture gives it, or null while there is none.
    PictureExport(QWidget &widget, std::function<const TBitmap *()> picture);
    ~PictureExport() override;

    void Copy();
    void SaveAs();

    // The picture as the clipboard and a drag carry it.
    std::unique_ptr<QMimeData> MimeData(const TBitmap &picture);

    QAction *CopyAction() const { return copy_; }
    QAction *SaveAction() const { return save_; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void ShowMenu(const QPoint &globalPosition);
    void Drag(const TBitmap &picture);
    // The file the picture is saved to, asked of the user; empty when the user gives up.
    QString AskFileName(const TBitmap &picture);
    QString DragFile(const QByteArray &png, const QString &name);

    QWidget &widget_;
    std::function<const TBitmap *()> picture_;
    QAction *copy_;
    QAction *save_;
    QPoint pressedAt_;
    bool pressed_ = false;
    QString lastFolder_;
    std::unique_ptr<QTemporaryDir> dragFolder_;
};

// The name a saved picture is offered under: its string and angle, "旋轉字串-45.png", with every
// character a file name cannot hold on common file systems replaced by "_", and the program's
// name (PlatformSettings::ProgramName) in place of a string that leaves nothing.
QString PictureFileName(const TBitmap &picture);

} // namespace tw
