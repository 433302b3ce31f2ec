#pragma once

#include <QString>
#include <QStringList>

#include <optional>

class QWidget;

namespace vormica::dialogs {

class FileDialogFolder;

// File prompts over QFileDialog, with filters written in the string tables'
// form "Name|*.a;*.b|Name|*.*||".

// The same filters as Qt writes them. The shown names stay as the table has
// them; "*.*" becomes "*" (any name, with or without a dot), and each
// extension is matched in lower and upper case, since file names on Linux
// are case-sensitive.
QStringList ToQtNameFilters(const QString &tableFilter);

// The first filter's first "*.ext" as "ext"; empty when there is none.
QString DefaultSuffix(const QString &tableFilter);

// Every picture format the program reads, then all files, in the table form.
QString PictureFilter();

// The picture to import: an existing file, in a dialog titled for importing.
// With `folder`, the dialog opens where it says and remembers the choice.
std::optional<QString> PromptPictureFile(QWidget *parent, FileDialogFolder *folder = nullptr);

// An empty `startFolder` opens where `folder` says (or Qt's default without one).
std::optional<QString> PromptOpenFile(QWidget *parent, const QString &startFolder, const QString &tableFilter,
                                      FileDialogFolder *folder = nullptr);
// Asks before replacing a file; adds the filter's extension to a bare name.
std::optional<QString> PromptSaveFile(QWidget *parent, const QString &startFolder,
                                      const QString &suggestedName, const QString &tableFilter,
                                      FileDialogFolder *folder = nullptr);

} // namespace vormica::dialogs
