#include "base/LocalizedStrings.h"

#include "base/LanguageSelection.h"
#include "base/StringTables.h"

#include <QMutex>
#include <QMutexLocker>

namespace vormica::base {

QString LoadLocalizedString(int id, uint32_t lcid)
{
    // The embedded tables never change while the program runs, so one cache
    // of what has been parsed serves every caller.
    static QMutex mutex;
    static StringTables tables;
    const QMutexLocker lock(&mutex);
    return tables.Lookup(id, lcid);
}

QString LoadLocalizedString(int id)
{
    return LoadLocalizedString(id, GetSelectedLcid());
}

} // namespace vormica::base
