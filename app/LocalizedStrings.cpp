#include "app/LocalizedStrings.h"

#include "app/LanguageSelection.h"
#include "app/StringTables.h"

#include <QMutex>
#include <QMutexLocker>

namespace vormica::app {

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

} // namespace vormica::app
