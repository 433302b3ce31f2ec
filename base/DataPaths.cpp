#include "base/DataPaths.h"

#include "base/MachineSettings.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace vormica::base {

QString DataPaths::DataFolder()
{
    const QString folder =
        QDir::cleanPath(QCoreApplication::applicationDirPath() + QStringLiteral("/../" VORMICA_DATA_SUBDIR));
    const QString canonical = QFileInfo(folder).canonicalFilePath();
    return (canonical.isEmpty() ? folder : canonical) + u'/';
}

QString DataPaths::InstallFolder()
{
    // An empty value names no folder; the shipped data is the better answer.
    if (const std::optional<QString> installPath = MachineSettings().InstallPath();
        installPath && !installPath->isEmpty())
        return *installPath;
    return DataFolder();
}

} // namespace vormica::base
