#pragma once

#include <QString>

class QMimeData;

namespace vormica::view {

// The first local file of a drag when it is a picture the decoder knows, told
// by its first bytes as an import would; empty otherwise. Design files are
// never taken: the main window opens those.
QString DroppedPicture(const QMimeData *mime);

} // namespace vormica::view
