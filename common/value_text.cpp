/*
 * Writes a truth value or a date as fixed Chinese text.
 */
#include "value_text.h"

QString ValueToText(bool value)
{
    return value ? QStringLiteral("真") : QStringLiteral("假");
}

QString ValueToText(const QDate &date)
{
    // Month and day are not zero-padded, so 5 March 2026 gives "2026年3月5日".
    return QStringLiteral("%1年%2月%3日").arg(date.year()).arg(date.month()).arg(date.day());
}
