/*
 * Small helpers shared by the SQLite stores: texts for the current date and time, a
 * date-or-fallback text, and a runner for queries with at most one parameter.
 */
#include "server/storage/sqlite/SqliteQueries.h"

#include <cstring>

using namespace Qt::StringLiterals;

namespace morvex::server {

QString nowText()
{
    return storedDateTime(QDateTime::currentDateTime());
}

QString timeText()
{
    return QTime::currentTime().toString(u"HH:mm"_s);
}

QString fromDate(std::optional<QDate> d, const QString &fallback)
{
    return d && d->isValid() ? d->toString(u"yyyy-MM-dd"_s) : fallback;
}

RecordSet queryRows(SqliteDatabase &db, const char *sql, ResultShape shape, int argument)
{
    RecordSet set = emptyResult(shape);
    SqliteStatement &s = db.prepare(sql);
    // Binds only when the SQL holds a '?', so queries without parameters ignore the argument.
    if (std::strchr(sql, '?'))
        s.bind(1, argument);
    s.fillInto(set, shape);
    return set;
}

} // namespace morvex::server
