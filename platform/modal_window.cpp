/*
 * Runs dialogs application-modally and shows one-button message boxes over the active window; each
 * call blocks in exec until its window closes.
 */
#include "modal_window.h"

#include <QApplication>
#include <QDialog>
#include <QMessageBox>

void RunModal(QDialog &window)
{
    window.setWindowModality(Qt::ApplicationModal);
    window.exec();
}

void CloseWindow(QDialog *window)
{
    window->done(QDialog::Accepted);
}

void ShowMessageBox(const QString &text, int /*flags*/, const QString &title)
{
    QMessageBox box(QMessageBox::NoIcon, title, text, QMessageBox::Ok, QApplication::activeWindow());
    box.exec();
}
