#pragma once

#include <QCursor>

namespace vormica::view {

// The rotation pointer (cursor 150): a three-quarter circle ending in an
// arrowhead, black with a white rim so it shows on any picture.
QCursor RotatePointer();

} // namespace vormica::view
