#pragma once

#include <QColor>
#include <QIcon>
#include <QString>

#include <functional>

class QDialogButtonBox;
class QLabel;
class QWidget;

namespace vormica::dialogs {

// Pieces every dialog of the program shares.

// F1 anywhere in `window` calls `showHelp` (nothing when it is empty).
void InstallHelpKey(QWidget *window, std::function<void()> showHelp);

// OK and Cancel with the texts of strings 32894 and 32896.
QDialogButtonBox *MakeOkCancel(QWidget *parent);

// The 128 × 128 picture at the left of the wizard pages and Page Setup.
QLabel *MakeDevicePicture(QWidget *parent);

// Shows a refused value the way the framework does: a warning box over `parent`.
void ShowRefusal(QWidget *parent, const QString &message);

// A 16 × 16 square of the colour with a black edge, for colour buttons.
QIcon ColourSwatch(const QColor &colour);

} // namespace vormica::dialogs
