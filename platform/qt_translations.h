#pragma once

#include <QString>

// Qt's own texts (the buttons of message boxes, the file, print and print preview dialogs) in
// Simplified Chinese, as the program's own texts are. Loads Qt's Chinese translations from the
// directory, Qt's translations directory unless told otherwise; call once the application object
// exists. False when they are not there: Qt's dialogs then keep their English texts.
bool LoadQtTranslations(const QString &directory = QString());
