/*
 * Small factories for pieces the dialogs share: the F1 help shortcut, the localized OK/Cancel box,
 * the device picture, the warning for refused values and the colour-button icon. Widgets created
 * here take the widget passed in as their parent.
 */
#include "dialogs/DialogCommon.h"

#include "base/LocalizedStrings.h"
#include "base/StringIds.h"
#include "resources/icons/Artwork.h"

#include <QDialogButtonBox>
#include <QGuiApplication>
#include <QKeySequence>
#include <QLabel>
#include <QMessageBox>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QShortcut>
#include <QWidget>

namespace vormica::dialogs {

void InstallHelpKey(QWidget *window, std::function<void()> showHelp)
{
    // The shortcut is a child of the window, so Qt deletes it with the window. WindowShortcut
    // makes it fire wherever the focus is inside that window.
    auto *shortcut = new QShortcut(QKeySequence(Qt::Key_F1), window);
    shortcut->setContext(Qt::WindowShortcut);
    QObject::connect(shortcut, &QShortcut::activated, window, [help = std::move(showHelp)] {
        if (help)
            help();
    });
}

QDialogButtonBox *MakeOkCancel(QWidget *parent)
{
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, parent);
    buttons->button(QDialogButtonBox::Ok)->setText(base::LoadLocalizedString(base::str::kOk));
    buttons->button(QDialogButtonBox::Cancel)->setText(base::LoadLocalizedString(base::str::kCancel));
    return buttons;
}

QLabel *MakeDevicePicture(QWidget *parent)
{
    auto *picture = new QLabel(parent);
    // The pixmap is asked for at the parent's device pixel ratio so it stays sharp on high-DPI
    // screens. Without a parent the ratio is 1.
    const qreal ratio = parent ? parent->devicePixelRatioF() : 1.0;
    picture->setPixmap(artwork::DialogPicture(128, ratio));
    picture->setFixedSize(128, 128);
    picture->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    return picture;
}

void ShowRefusal(QWidget *parent, const QString &message)
{
    QMessageBox::warning(parent, QGuiApplication::applicationDisplayName(), message);
}

QIcon ColourSwatch(const QColor &colour)
{
    QPixmap pixmap(16, 16);
    pixmap.fill(colour);
    QPainter painter(&pixmap);
    painter.setPen(Qt::black);
    // With the one-pixel pen, a 15 × 15 rectangle drawn from (0, 0) covers the outermost pixels on
    // every side of the 16 × 16 pixmap.
    painter.drawRect(0, 0, 15, 15);
    return QIcon(pixmap);
}

} // namespace vormica::dialogs
