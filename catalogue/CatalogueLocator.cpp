/*
 * Finds the catalogue file and loads it together with the user's own models. It searches the
 * current folder, then the installed path from machine settings, then the data folder. A failing
 * shipped catalogue fails the whole load, while a refused user file is only reported as localized
 * text. It also builds a notice for a case index that lies past the last model.
 */
#include "catalogue/CatalogueLocator.h"

#include "base/DataPaths.h"
#include "base/LocalizedStrings.h"
#include "base/MachineSettings.h"
#include "base/StringIds.h"
#include "catalogue/Catalogue.h"

#include <QDir>
#include <QFileInfo>

namespace vormica::catalogue {

QString FindCatalogueFileIn(const QStringList &folders)
{
    for (const QString &folder : folders) {
        if (folder.isEmpty())
            continue;
        // Takes the first folder in order whose file is a readable regular file. Empty folder
        // entries are skipped, and an empty string means none was found.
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
    // Added only when the setting exists and is not empty.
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

bool LoadCatalogues(Catalogue &catalogue, const QString &cataloguePath, const QString &userModelsPath,
                    QString *userModelsProblem)
{
    if (cataloguePath.isEmpty() || !catalogue.Load(cataloguePath))
        return false;
    // A refused user file still returns true with the shipped models loaded. The reason reaches
    // the caller only through `userModelsProblem`, and only when that pointer is given.
    if (!userModelsPath.isEmpty() && !catalogue.LoadUserModels(userModelsPath) && userModelsProblem) {
        *userModelsProblem =
            base::LoadLocalizedString(base::str::kOwnModelsRefused)
                .arg(QDir::toNativeSeparators(userModelsPath), catalogue.UserDocument().errorReason);
    }
    return true;
}

QString OwnModelFallbackNotice(const Catalogue &catalogue, int caseIndex, int lcid)
{
    const int count = catalogue.CaseCount();
    // Text is given only when `caseIndex` is at or past the end of all cases. Any index naming a
    // shipped or user model gives none.
    if (count <= 0 || caseIndex < catalogue.ShippedCaseCount() || caseIndex < count)
        return {};
    // Names the last case. When it has no name in `lcid`, its name in kFallbackLcid is used
    // instead.
    QString shownOn = catalogue.CaseName(count - 1, lcid);
    if (shownOn.isEmpty())
        shownOn = catalogue.CaseName(count - 1, kFallbackLcid);
    return base::LoadLocalizedString(base::str::kOwnModelFallback).arg(shownOn);
}

} // namespace vormica::catalogue
