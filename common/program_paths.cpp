/*
 * Joins the program directory to catalogue file names, after first giving the directory a single
 * trailing separator.
 */
#include "program_paths.h"

#include <QDir>

void ProgramPaths::FillProgramPaths(const QString &directory)
{
    const QString separator = QDir::separator();
    programDirectory = directory;
    // An empty directory becomes the separator alone, so the category file then lies at the root.
    if (programDirectory.right(1) != separator)
        programDirectory += separator;
    categoryFilePath = programDirectory + QStringLiteral("fenlei.ini");
}

QString ProgramPaths::ItemFilePath(const QString &categoryName) const
{
    return programDirectory + categoryName + QStringLiteral(".ini");
}
