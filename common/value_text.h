#pragma once

#include <QDate>
#include <QString>

// The text form of a value, the same on every machine whatever its locale.
QString ValueToText(bool value);          // "真" or "假"
QString ValueToText(const QDate &date);   // "2026年12月14日"
