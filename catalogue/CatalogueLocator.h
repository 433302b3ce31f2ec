#pragma once

#include <QString>
#include <QStringList>

namespace vormica::catalogue {

inline constexpr char kCatalogueFileName[] = "vmdata.dat";
// The language whose names every catalogue holds.
inline constexpr int kFallbackLcid = 1033;

// The path of "vmdata.dat" in the first of `folders` that holds it as a
// readable file; empty text when none does. Empty folder entries are skipped.
QString FindCatalogueFileIn(const QStringList &folders);

// The folders searched for the catalogue, in order: the current directory,
// the folder of the machine setting "InstallPath" (when set) and the
// program's installed data folder, so a program started from a desktop menu
// (current directory: the home folder) still finds it.
QStringList CatalogueSearchFolders();

// FindCatalogueFileIn(CatalogueSearchFolders()).
QString FindCatalogueFile();

class Catalogue;

// What every route reads: the shipped catalogue from `cataloguePath`, then
// the user's own models from `userModelsPath` after it. False when the
// shipped catalogue does not load. A user file that is refused leaves the
// shipped models alone and puts the message naming it in `userModelsProblem`.
bool LoadCatalogues(Catalogue &catalogue, const QString &cataloguePath, const QString &userModelsPath,
                    QString *userModelsProblem);

// The note shown once when a design names a model of the user's own that the
// catalogue no longer holds, naming the model it is shown on; empty otherwise.
QString OwnModelFallbackNotice(const Catalogue &catalogue, int caseIndex, int lcid);

} // namespace vormica::catalogue
