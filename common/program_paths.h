#pragma once

#include <QString>

// Where the catalogue lives: the program directory (always ending in the platform's separator) and the
// category file in it. Filled once at start-up and read-only afterwards.
class ProgramPaths final
{
public:
    QString programDirectory;
    QString categoryFilePath;

    // Takes the directory the program runs from; appends the separator when it is missing.
    void FillProgramPaths(const QString &directory);

    // The program directory, the category name and ".ini", joined with nothing between them.
    QString ItemFilePath(const QString &categoryName) const;
};
