/*
 * Wraps a QFileDialog made anew for each show from the stored title, filter, default extension and
 * kind. The confirmed file name and its folder are kept between shows, and the folder sets where
 * the next show opens.
 */
#include "file_dialog.h"

#include <QFileDialog>
#include <QFileInfo>

FileDialog::FileDialog(QWidget *parent, const QString &title, const QString &filter,
                       const QString &defaultExtension, FileDialogKind kind)
    : m_parent(parent), m_title(title), m_filter(filter), m_defaultExtension(defaultExtension), m_kind(kind)
{
}

void FileDialog::SetFileDialogKind(FileDialogKind kind)
{
    m_kind = kind;
}

bool FileDialog::ShowFileDialog()
{
    QFileDialog dialog(m_parent, m_title);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setWindowModality(Qt::ApplicationModal);
    dialog.setNameFilters(nameFilters(m_filter));
    QString suffix = m_defaultExtension;
    // Both "*.pz" and ".pz" give the suffix "pz", which Qt appends to a name typed without one.
    while (suffix.startsWith(u'*') || suffix.startsWith(u'.'))
        suffix.remove(0, 1);
    dialog.setDefaultSuffix(suffix);
    if (m_kind == FileDialogKind::Save) {
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setFileMode(QFileDialog::AnyFile);
    } else {
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        dialog.setFileMode(QFileDialog::ExistingFile);
    }
    // the next show opens where the last confirmed file lies
    if (!m_directory.isEmpty())
        dialog.setDirectory(m_directory);

    // A dialog accepted with no selected file counts as cancelled.
    const bool confirmed = dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty();
    m_fileName = confirmed ? dialog.selectedFiles().constFirst() : QString();
    if (confirmed)
        m_directory = QFileInfo(m_fileName).absolutePath();
    return confirmed;
}

QString FileDialog::GetFileDialogFileName() const
{
    return m_fileName;
}

QStringList FileDialog::nameFilters(const QString &filter)
{
    QStringList result;
    const QStringList parts = filter.split(u'|');
    // Walks description and pattern pairs; a trailing description without a pattern is dropped.
    // "Sheets|*.pz;*.txt" gives "Sheets (*.pz *.txt)".
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        const QString &description = parts.at(i);
        // the platform separates patterns with ';', Qt with blanks
        const QString patterns = QString(parts.at(i + 1)).replace(u';', u' ');
        const QString shown = u'(' + patterns + u')';
        // A description that already ends with its patterns in parentheses is kept as it is, so
        // they are not shown twice.
        result.append(description.endsWith(shown) ? description : description + u' ' + shown);
    }
    return result;
}
