#pragma once

// Every reason the clerk reads, in the clerk's words and in Chinese whatever the system's locale. File
// code gives these as its reasons; the windows put them under their own first line ("…保存失败：<file>").
// One place holds them, so one cause is told in one way everywhere.

#include <QList>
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
// The error numbers that SystemError tells in the clerk's words, not by their number alone.
const QList<int> &TellableSystemErrors();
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

// The printer did not take the print, or its job was cancelled.
QString PrinterRefusedPrint();

// A write ended before every byte was on the disk, and the system gave no cause.
QString WriteNotCompleted();
// A file could not be opened for writing, and the system gave no cause.
QString FileCannotBeWritten();
// The file is there but marked read-only.
QString FileIsReadOnly();
// The catalogue file could not be split into its lines: writing it would lose what it holds.
QString CatalogueLinesUnclear();
// The catalogue file would grow beyond the size the program reads.
QString CatalogueWouldGrowTooLarge(qint64 maxBytes);
// A line break in a text the catalogue is to keep.
QString LineBreakCannotBeStored();
// A key of the catalogue that a read would not find again (the program's own keys never are).
QString KeyCannotBeStored(const QString &key);
// The field's text holds a character the catalogue's encoding (GBK) cannot keep; character is that one
// character, one or two UTF-16 units. The field is named as the window names it ("硬件名称").
QString CharacterCatalogueCannotStore(const QString &field, const QString &character);

// Why a category name cannot name an item file of its own.
QString NameIsDotOrDotDot();
QString NameIsTheCategoryFile();
QString NameIsADeviceName();
QString NameHoldsAControlCharacter();
QString NameHoldsCharacter(QChar character);
QString NameIsBlanksOnly();
QString NameTooLong(int maxLetters, int maxChineseCharacters);

// A price the sheet cannot count with: not a plain number (digits with at most one decimal point).
QString PriceNotAPlainNumber();
// A price with more whole digits than the sheet's money holds.
QString PriceTooLarge(int maxWholeDigits);
// A price with more digits, whole and decimal together, than the sheet's money holds.
QString PriceHasTooManyDigits(int maxDigits);
// A figure would make a line total (unit price times quantity) or the grand total too large to count.
QString TotalWouldBeTooLarge();

// A cell of the sheet holds more text than a sheet file keeps; rows and columns counted from 1.
QString CellTextTooLong(int row, int column, int maxLength);
// A sheet that a sheet file could not hold for any other cause.
QString SheetCannotBeKept();
// Why a sheet file was not loaded.
QString SheetFileCannotBeOpened();
QString SheetFileTooLarge();
QString NotASheetFile();
QString SheetFileDamaged();
// The sheet file's figures give a line total or grand total too large to count, or are no numbers.
QString SheetFiguresCannotBeCounted();

} // namespace ReasonText
