#pragma once

#include "render/LogFont.h"

#include <QFont>
#include <QString>

namespace vormica::render {

// The one place where the stored font record meets Qt.
//
// lfHeight < 0: the character (em) height in pixels.
// lfHeight > 0: the cell height (ascent + descent) in pixels; the em size is
//               chosen so the face's cell is as close as possible without
//               exceeding it.
// lfHeight = 0: kDefaultCharacterHeight.
// The em size is capped at kMaxTextPixelHeight (Qt would silently swap in a
// box font far above it, and no window or paper needs more), and is at least 1.
// lfWeight 0 means normal; 1..1000 is the same scale as QFont::Weight.
// lfItalic, lfUnderline, lfStrikeOut: non-zero is on. lfWidth != 0 asks for
// that average character width and becomes a horizontal stretch.
// lfPitchAndFamily gives the style hint for fontconfig's substitution (Times
// New Roman becomes Liberation Serif). lfQuality 3 (non-antialiased) turns off
// antialiasing. lfEscapement, lfOrientation and the precision and charset
// bytes are kept in the record but do not change the Qt font.
inline constexpr int kMaxTextPixelHeight = 16384;
inline constexpr int kDefaultCharacterHeight = 16;

QFont ToQFont(const LogFont &logFont);

// A record for a font chosen in a Qt font dialog. Fields Qt has no notion of
// (charset, precisions, quality, escapement) are taken from `base`. A size in
// points becomes a character height at `logicalDpi` (96 on the screen).
LogFont FromQFont(const QFont &font, const LogFont &base = LogFont(), int logicalDpi = 96);

// The face name up to its terminator.
QString FaceName(const LogFont &logFont);
// Writes up to 31 units and a terminator; the remaining units become 0.
void SetFaceName(LogFont &logFont, const QString &face);

} // namespace vormica::render
