#include "ini_access.h"

// placeholder until the INI layer lands
QStringList ListIniSections(const QString &) { return {}; }
QString ReadIniKey(const QString &, const QString &, const QString &, const QString &defaultValue) { return defaultValue; }
bool WriteIniKey(const QString &, const QString &, const QString &, const QString &) { return false; }
bool RemoveIniSection(const QString &, const QString &) { return false; }
