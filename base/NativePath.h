#pragma once

#include <QByteArray>
#include <QString>

namespace vormica::base {

// File names on this system are bytes, and need not be UTF-8 whatever the
// locale says. Qt turns a name into bytes as UTF-8, which loses any byte that
// is not part of a UTF-8 sequence; these two keep every byte. A byte that
// begins no valid UTF-8 sequence becomes the lone surrogate U+DC80 + (byte -
// 0x80), which no decoded name can hold, and turns back into that byte.
QString PathFromNative(const QByteArray &bytes);
QByteArray NativeFromPath(const QString &path);

// True when Qt's own file classes reach the same file as NativeFromPath.
bool QtCanName(const QString &path);

// The path for messages: every kept byte shows as U+FFFD.
QString DisplayPath(const QString &path);

} // namespace vormica::base
