#pragma once

#include <QString>
#include <QStringList>

namespace vormica::catalogue {

inline constexpr char kCatalogueFileName[] = "vmdata.dat";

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

} // namespace vormica::catalogue
