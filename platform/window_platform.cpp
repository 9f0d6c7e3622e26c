/*
 * Thin Qt wrappers for a window's edit boxes, labels, date box and program directory, plus its
 * background picture and outline. SetWindowBackgroundPicture keeps the file's raw bytes on the
 * window and paints them through the palette. When those same bytes are handed back,
 * SetWindowOutlineFromPicture reuses the palette's decoded pixels instead of decoding again.
 */
#include "window_platform.h"

#include <QBitmap>
#include <QCoreApplication>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPixmap>
#include <QRegion>
#include <QWidget>

namespace {
// Dynamic property name under which the background file's raw bytes are kept.
constexpr char backgroundPictureProperty[] = "voruzeBackgroundPicture";
}

QString GetProgramDirectory()
{
    return QDir::toNativeSeparators(QCoreApplication::applicationDirPath());
}

QDate GetTodayDate(const QDateEdit *dateBox)
{
    return dateBox->date();
}

QString GetEditText(const QLineEdit *edit)
{
    return edit->text();
}

void SetEditText(QLineEdit *edit, const QString &text)
{
    edit->setText(text);
}

void SetLabelCaption(QLabel *label, const QString &text)
{
    label->setText(text);
}

void SetWindowBackgroundPicture(QWidget *window, const QString &picturePath)
{
    QFile file(picturePath);
    // An unreadable file leaves empty bytes: the brush gets a null pixmap, and a later outline
    // from them returns false.
    const QByteArray bytes = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    window->setProperty(backgroundPictureProperty, bytes);

    QPalette palette = window->palette();
    palette.setBrush(QPalette::Window, QBrush(QPixmap::fromImage(QImage::fromData(bytes))));
    window->setPalette(palette);
    // Without auto-fill the palette brush is never painted; a texture brush draws the picture
    // unscaled from the top left, tiling beyond it.
    window->setAutoFillBackground(true);
}

QByteArray GetWindowBackgroundPicture(const QWidget *window)
{
    return window->property(backgroundPictureProperty).toByteArray();
}

bool SetWindowOutlineFromPicture(QWidget *window, const QByteArray &picture, const QColor &colour)
{
    // the window's own background picture is decoded already: its pixels are in the palette
    const QImage image = picture.isSharedWith(GetWindowBackgroundPicture(window)) && !picture.isEmpty()
        ? window->palette().brush(QPalette::Window).texture().toImage()
        : QImage::fromData(picture);
    // Empty or undecodable bytes leave the current mask untouched.
    if (image.isNull())
        return false;
    // the bits this sets are the pixels of the colour, and they are the ones a bitmap region leaves out
    const QImage mask = image.createMaskFromColor(colour.rgb(), Qt::MaskInColor);
    window->setMask(QRegion(QBitmap::fromImage(mask)));
    return true;
}
