#pragma once

#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>

enum class FileDialogKind { Open = 0, Save = 1 };

// The common file dialog: a title, a filter of "description|pattern" pairs joined by '|', a default
// extension ("*.pz": a name typed without an extension gets ".pz") and a kind. Each show makes a modal
// dialog anew; the save dialog asks before it replaces an existing file, the open dialog takes only a
// file that exists. It is Qt's own dialog on every platform, so that it looks and behaves the same
// everywhere.
class FileDialog final
{
    Q_DISABLE_COPY_MOVE(FileDialog)

public:
    FileDialog(QWidget *parent, const QString &title, const QString &filter, const QString &defaultExtension,
               FileDialogKind kind = FileDialogKind::Save);

    // The next show asks for a file to save to or for a file to open.
    void SetFileDialogKind(FileDialogKind kind);
    // Returns once the clerk has closed the dialog: true when he confirmed a file name.
    bool ShowFileDialog();
    // The file name confirmed in the last show; the empty text when it was cancelled.
    QString GetFileDialogFileName() const;

    // The filter in Qt's form: "description (pattern)" per entry.
    static QStringList nameFilters(const QString &filter);

private:
    QPointer<QWidget> m_parent;
    QString m_title;
    QString m_filter;
    QString m_defaultExtension;
    FileDialogKind m_kind;
    QString m_fileName;
    QString m_directory;
};
