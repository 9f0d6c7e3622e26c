/*
 * Each new date box is set to today's date, read at construction.
 */
#include "date_box.h"

DateBox::DateBox(QWidget *parent) : QDateEdit(QDate::currentDate(), parent) { }
