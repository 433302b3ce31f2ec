/*
 * Keeps a list of recent files, most recent first and capped at size_. Add normalises paths, Load
 * copies stored entries as written, and Save writes the list back to the user settings.
 */
#include "base/RecentFileList.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace vormica::base {

namespace {

QString Normalised(const QString &path)
{
    return QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}

} // namespace

// A negative size becomes 0, so the list then keeps nothing.
RecentFileList::RecentFileList(int size) : size_(std::max(size, 0)) {}

void RecentFileList::Add(const QString &path)
{
    if (path.isEmpty())
        return;
    const QString entry = Normalised(path);
    // Both spellings are normalised before removal, so "a/../b.x" and "b.x" count as one entry.
    files_.removeAll(entry);
    files_.prepend(entry);
    while (files_.size() > size_)
        files_.removeLast();
}

void RecentFileList::Remove(int index)
{
    if (index >= 0 && index < files_.size())
        files_.removeAt(index);
}

void RecentFileList::Load(const UserSettings &settings)
{
    files_.clear();
    for (const QString &path : settings.RecentFiles()) {
        // Stored entries are not normalised again; only exact duplicates are dropped, and extra
        // entries are cut off.
        if (files_.size() >= size_)
            break;
        if (!files_.contains(path))
            files_.append(path);
    }
}

void RecentFileList::Save(const UserSettings &settings) const
{
    settings.SetRecentFiles(files_);
}

} // namespace vormica::base
