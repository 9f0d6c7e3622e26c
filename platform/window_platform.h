#pragma once

// The window platform's operations, each a thin function on Qt, so that a handler reads like the steps
// of its algorithm.

#include <QByteArray>
#include <QColor>
#include <QDate>
#include <QString>

#include "value_text.h"

class QDateEdit;
class QLabel;
class QLineEdit;
class QWidget;

// The directory of the executable, in the platform's native form.
QString GetProgramDirectory();

// The date a date box holds, without a time of day.
QDate GetTodayDate(const QDateEdit *dateBox);

// The whole text of an edit box; the empty text when it is empty.
QString GetEditText(const QLineEdit *edit);
// Replaces the whole text of an edit box.
void SetEditText(QLineEdit *edit, const QString &text);

// Replaces the text that a label shows.
void SetLabelCaption(QLabel *label, const QString &text);

// A window's background picture: drawn unscaled from its top left corner; the picture file's bytes are
// kept, so that the outline can be cut from them.
void SetWindowBackgroundPicture(QWidget *window, const QString &picturePath);
QByteArray GetWindowBackgroundPicture(const QWidget *window);

// Gives the window the outline of the picture, leaving out every pixel of the colour.
// False when the bytes hold no picture.
bool SetWindowOutlineFromPicture(QWidget *window, const QByteArray &picture, const QColor &colour);
