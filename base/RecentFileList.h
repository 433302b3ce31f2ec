#pragma once

#include "base/UserSettings.h"

#include <QString>
#include <QStringList>

namespace vormica::base {

// The list of the most recently used design files, most recent first, kept in
// the per-user settings between runs.
class RecentFileList {
public:
    explicit RecentFileList(int size = UserSettings::kRecentFileCount);

    // Puts the path first; the same file further down is dropped and the list
    // is cut to its size. Paths are stored absolute and clean.
    void Add(const QString &path);
    // Removes the entry at index; an index outside the list does nothing.
    void Remove(int index);
    const QStringList &Files() const { return files_; }
    int Size() const { return size_; }

    void Load(const UserSettings &settings);
    void Save(const UserSettings &settings) const;

private:
    int size_;
    QStringList files_;
};

} // namespace vormica::base
