/*
 * Gives a label no background fill of its own, one line, left and vertically centred.
 */
#include "transparent_label.h"

TransparentLabel::TransparentLabel(QWidget *parent) : QLabel(parent)
{
    setAutoFillBackground(false);
    setAttribute(Qt::WA_NoSystemBackground);
    setWordWrap(false);
    setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
}
