/*
 * Turns filters written as "Name|patterns|...||" into Qt name filters and runs QFileDialog for
 * opening, saving and importing pictures. Each prompt gets its start folder from StartIn and
 * converts the filter through FilterPairs and QtPatterns. RunFileDialog then returns the first
 * selected path and passes it to the FileDialogFolder. Open and import also require an existing
 * regular file; save adds a default suffix and a suggested name.
 */
#include "dialogs/FileDialogs.h"

#include "base/LocalizedStrings.h"
#include "base/StringIds.h"
#include "dialogs/FileDialogFolder.h"
#include "render/PictureDecoder.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>

namespace vormica::dialogs {

namespace {

// Splits one pattern list at semicolons. Example: "*.bmp; *.*" gives "*.bmp", "*.BMP" and "*"; a
// pattern that is already upper case is not doubled.
QStringList QtPatterns(const QString &tablePatterns)
{
    QStringList patterns;
    for (QString pattern : tablePatterns.split(u';', Qt::SkipEmptyParts)) {
        pattern = pattern.trimmed();
        if (pattern.isEmpty())
            continue;
        if (pattern == QLatin1String("*.*")) {
            patterns << QStringLiteral("*");
            continue;
        }
        patterns << pattern;
        const QString upper = pattern.toUpper();
        if (upper != pattern)
            patterns << upper;
    }
    return patterns;
}

// Pairs of (shown name, patterns) from the table form.
QList<std::pair<QString, QString>> FilterPairs(const QString &tableFilter)
{
    QList<std::pair<QString, QString>> pairs;
    const QStringList parts = tableFilter.split(u'|');
    // Parts are read two at a time, and a trailing part with no patterns after it is dropped.
    // Example: "Pictures|*.bmp|All|*.*||" gives two pairs and stops at the two empty parts.
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        if (parts[i].isEmpty() && parts[i + 1].isEmpty())
            break; // the closing "||"
        pairs.append({parts[i], parts[i + 1]});
    }
    return pairs;
}

QString StartIn(const QString &startFolder, const FileDialogFolder *folder)
{
    // A folder given by the caller wins. With neither a folder nor a FileDialogFolder, the empty
    // string lets QFileDialog use its own default.
    if (!startFolder.isEmpty() || !folder)
        return startFolder;
    return folder->StartFolder();
}

std::optional<QString> RunFileDialog(QFileDialog &dialog, FileDialogFolder *folder)
{
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    const QStringList files = dialog.selectedFiles();
    // An accepted dialog with no path counts as a cancel, so only a real choice updates the
    // remembered folder.
    if (files.isEmpty() || files.first().isEmpty())
        return std::nullopt;
    if (folder)
        folder->Remember(files.first());
    return files.first();
}

std::optional<QString> PromptExistingFile(QWidget *parent, const QString &title, const QString &startFolder,
                                          const QString &tableFilter, FileDialogFolder *folder)
{
    QFileDialog dialog(parent, title, StartIn(startFolder, folder));
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setOption(QFileDialog::HideNameFilterDetails);
    dialog.setNameFilters(ToQtNameFilters(tableFilter));
    std::optional<QString> chosen = RunFileDialog(dialog, folder);
    // A selected path that is not an existing regular file, such as a directory, counts as
    // cancelled.
    if (chosen && !QFileInfo(*chosen).isFile())
        return std::nullopt;
    return chosen;
}

} // namespace

QStringList ToQtNameFilters(const QString &tableFilter)
{
    QStringList filters;
    for (const auto &[name, patterns] : FilterPairs(tableFilter)) {
        const QStringList qtPatterns = QtPatterns(patterns);
        // A filter whose patterns are all empty is left out.
        if (qtPatterns.isEmpty())
            continue;
        // The patterns go last in parentheses, where Qt reads them; the dialog
        // hides them, so the user sees the name exactly as the table gives it.
        filters << QStringLiteral("%1 (%2)").arg(name, qtPatterns.join(u' '));
    }
    return filters;
}

QString DefaultSuffix(const QString &tableFilter)
{
    const auto pairs = FilterPairs(tableFilter);
    if (pairs.isEmpty())
        return {};
    // Example: first patterns "*.abc;*.def" give "abc". A first pattern of "*.*" or "*" gives
    // empty, so no suffix is added.
    const QString first = pairs.first().second.split(u';').value(0).trimmed();
    const QString suffix = first.mid(2);
    if (!first.startsWith(QLatin1String("*.")) || suffix.isEmpty() || suffix.contains(u'*') ||
        suffix.contains(u'?'))
        return {};
    return suffix;
}

QString PictureFilter()
{
    QStringList shown;
    QStringList patterns;
    // Both lists hold the same patterns. The shown list is spaced for reading and fills the
    // localized name; the other becomes the pattern field.
    for (const QString &suffix : render::PictureDecoder::FileSuffixes()) {
        shown << QStringLiteral("*.") + suffix;
        patterns << QStringLiteral("*.") + suffix;
    }
    return base::LoadLocalizedString(base::str::kPictureTypes).arg(shown.join(QStringLiteral("; "))) + u'|' +
           patterns.join(u';') + u'|' + base::LoadLocalizedString(base::str::kAllFilesFilter) +
           QStringLiteral("|*.*||");
}

std::optional<QString> PromptPictureFile(QWidget *parent, FileDialogFolder *folder)
{
    return PromptExistingFile(parent, base::LoadLocalizedString(base::str::kImportImageTitle), QString(),
                              PictureFilter(), folder);
}

std::optional<QString> PromptOpenFile(QWidget *parent, const QString &startFolder, const QString &tableFilter,
                                      FileDialogFolder *folder)
{
    return PromptExistingFile(parent, base::LoadLocalizedString(base::str::kOpenTitle), startFolder,
                              tableFilter, folder);
}

std::optional<QString> PromptSaveFile(QWidget *parent, const QString &startFolder,
                                      const QString &suggestedName, const QString &tableFilter,
                                      FileDialogFolder *folder)
{
    QFileDialog dialog(parent, base::LoadLocalizedString(base::str::kSaveAsTitle),
                       StartIn(startFolder, folder));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setOption(QFileDialog::HideNameFilterDetails);
    dialog.setNameFilters(ToQtNameFilters(tableFilter));
    // QFileDialog adds this suffix only to a name typed without one.
    dialog.setDefaultSuffix(DefaultSuffix(tableFilter));
    if (!suggestedName.isEmpty())
        dialog.selectFile(suggestedName);
    return RunFileDialog(dialog, folder);
}

} // namespace vormica::dialogs
