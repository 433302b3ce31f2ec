#pragma once

#include <QIcon>
#include <QPixmap>
#include <QString>

// The program's own artwork, compiled in as SVG so it stays sharp at any
// device pixel ratio.
namespace vormica::artwork {

// Resource paths, for code that wants the file itself (QSvgRenderer, HTML).
inline constexpr char kAppIconPath[] = ":/icons/brevant-duzev.svg";
inline constexpr char kDocumentIconPath[] = ":/icons/brevant-duzev-document.svg";
inline constexpr char kDialogPicturePath[] = ":/icons/device-skin-128.svg";

QIcon AppIcon();
QIcon DocumentIcon();
// The 128 x 128 picture of the dialogs: a hand-held device wearing a printed skin.
// `logicalSize` is in device-independent pixels; the pixmap carries `devicePixelRatio`.
QPixmap DialogPicture(int logicalSize = 128, qreal devicePixelRatio = 1.0);
// A toolbar image by name (the file's name under toolbar/, "zoom-in"); the
// command table names each command's image.
QIcon ToolbarIcon(const char *name);

} // namespace vormica::artwork
