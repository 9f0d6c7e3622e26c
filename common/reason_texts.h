#pragma once

// Every reason the clerk reads, in the clerk's words and in Chinese whatever the system's locale. File
// code gives these as its reasons; the windows put them under their own first line ("…保存失败：<file>").
// One place holds them, so one cause is told in one way everywhere.

#include <QString>

namespace ReasonText {

// Something stands at the path that is not a file: a directory, a device, a pipe or a socket.
QString NotARegularFile();
// The file is larger than the program reads.
QString FileTooLarge(qint64 maxBytes);
// A symbolic link that leads to no file, or round in a loop.
QString LinkLeadsNowhere();
// The file is there, but the user may not read it.
QString NoReadPermission();
// Another copy of the program holds the file's lock.
QString AnotherProgramIsWriting();
// What the system said, given by its error number (errno), in the clerk's words.
QString SystemError(int errorNumber);
// Where a file's lock goes (lockPath) stands something that can never be a lock: a folder, a link, a pipe
// or a device. No write of the file can be made until it is moved away.
QString LockPathIsNotAFile(const QString &lockPath);

// A sheet file whose calculation would write over its own figures or over the sheet's fixed cells; each
// recalculation would change the prices, so such a file is not loaded.
// The row formula puts its product into one of the two columns it multiplies.
QString SheetFormulaWritesIntoItsFactor();
// The row formula or the column sum puts its result into the fixed rows or columns (the header, the
// category names).
QString SheetCalculationWritesIntoFixedCells();
// The column sum's rows run backwards or lie all in the fixed rows, so its total lands where no total
// belongs.
QString SheetSumRowsOutOfOrder();
// The column sum puts its total into a column the row formula multiplies.
QString SheetSumWritesIntoFormulaFactor();

// A print to a file ended before the file was whole (the disk may have filled up).
QString PrintFileCutShort();
// The printer did not take the print, or its job was cancelled.
QString PrinterRefusedPrint();

} // namespace ReasonText
