/*
 * Chooses the folder a file dialog starts in: the remembered one, else the pictures location, else
 * home. Each is skipped unless it is an existing directory. Remember stores a chosen file's folder
 * and ignores empty paths.
 */
#include "dialogs/FileDialogFolder.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace vormica::dialogs {

QString FileDialogFolder::StartFolder() const
{
    if (!lastFolder_.isEmpty() && QFileInfo(lastFolder_).isDir())
        return lastFolder_;
    const QString pictures = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    if (!pictures.isEmpty() && QFileInfo(pictures).isDir())
        return pictures;
    return QDir::homePath();
}

void FileDialogFolder::Remember(const QString &chosenFile)
{
    if (!chosenFile.isEmpty())
        lastFolder_ = QFileInfo(chosenFile).absolutePath();
}

} // namespace vormica::dialogs
