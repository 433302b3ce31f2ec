#pragma once

#include <QString>

namespace vormica::dialogs {

// The text a tag keeps: its first 75 UTF-16 units. A cut that would split a
// surrogate pair drops the lone first half, so no broken character is stored.
QString CutTagText(const QString &text);

} // namespace vormica::dialogs
