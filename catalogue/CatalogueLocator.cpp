#include "catalogue/CatalogueLocator.h"

#include "base/DataPaths.h"
#include "base/MachineSettings.h"

#include <QDir>
#include <QFileInfo>

namespace vormica::catalogue {

QString FindCatalogueFileIn(const QStringList &folders)
{
    for (const QString &folder : folders) {
        if (folder.isEmpty())
            continue;
        const QString candidate = QDir(folder).filePath(QString::fromLatin1(kCatalogueFileName));
        const QFileInfo info(candidate);
        if (info.isFile() && info.isReadable())
            return candidate;
    }
    return {};
}

QStringList CatalogueSearchFolders()
{
    QStringList folders{QDir::currentPath()};
    if (const std::optional<QString> installPath = base::MachineSettings().InstallPath();
        installPath && !installPath->isEmpty())
        folders << *installPath;
    folders << base::DataPaths::DataFolder();
    return folders;
}

QString FindCatalogueFile()
{
    return FindCatalogueFileIn(CatalogueSearchFolders());
}

} // namespace vormica::catalogue
