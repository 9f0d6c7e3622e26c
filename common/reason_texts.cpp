/*
 * Returns each reason the clerk reads as a fixed Chinese text, some filled in through QString::arg
 * with a number, a path, a key or a character. SystemError turns an errno value into a sentence,
 * giving numbers that call for the same remedy one text, and falls back to the bare number.
 * TellableSystemErrors lists exactly the numbers its switch names, so the two must change
 * together. No function keeps any state except that list, which is built once on its first call.
 */
#include "reason_texts.h"

#include <cerrno>

namespace ReasonText {

QString NotARegularFile()
{
    return QStringLiteral("它不是普通文件（是文件夹、设备或其他），本程序不读也不写它。");
}

QString FileTooLarge(qint64 maxBytes)
{
    // Shows both whole megabytes and the exact byte count: with maxBytes 16777216 the text names
    // 16 MB and 16777216 bytes. The integer division rounds a limit that is not whole megabytes
    // down, so 1572864 bytes shows as 1 MB.
    return QStringLiteral("文件大于 %1 MB（%2 字节），本程序不读这么大的文件。").arg(maxBytes / (1024 * 1024)).arg(maxBytes);
}

QString LinkLeadsNowhere()
{
    return QStringLiteral("它是一个链接，但指向的文件不存在。");
}

QString NoReadPermission()
{
    return QStringLiteral("没有读取这个文件的权限。");
}

QString AnotherProgramIsWriting()
{
    return QStringLiteral("另一个程序正在写这个文件，请稍后再试。");
}

QString SystemError(int errorNumber)
{
    // Numbers that ask the same of the clerk share one text, such as a full disk and an exhausted
    // quota.
    switch (errorNumber) {
    case ENOSPC:
    case EDQUOT:
        return QStringLiteral("磁盘已满，请腾出空间后再试。");
    case EFBIG:
        return QStringLiteral("文件超出了系统允许的大小（或磁盘已满），请腾出空间后再试。");
    case EROFS:
        return QStringLiteral("文件所在的磁盘是只读的，不能写入，请换一个位置。");
    case EACCES:
    case EPERM:
        return QStringLiteral("没有这个文件或它所在文件夹的读写权限，请让管理员放开权限后再试。");
    case ENOENT:
    case ENOTDIR:
        return QStringLiteral("文件或它所在的文件夹不存在。");
    case EISDIR:
        return QStringLiteral("这个名称是一个文件夹，不是文件。");
    case ELOOP:
        // A loop of symlinks is told in the same words as a link whose target is missing.
        return LinkLeadsNowhere();
    case ENAMETOOLONG:
        return QStringLiteral("文件名或路径太长，请换一个短些的名称。");
    case EMFILE:
    case ENFILE:
        return QStringLiteral("同时打开的文件太多，请关掉一些程序后再试。");
    case ENOMEM:
        return QStringLiteral("内存不足，请关掉一些程序后再试。");
    case EBUSY:
    case ETXTBSY:
        return QStringLiteral("文件正被占用，请稍后再试。");
    case EIO:
        return QStringLiteral("磁盘读写出错，请检查磁盘后再试。");
    }
    // Any number the switch does not name is shown only by its decimal value.
    return QStringLiteral("系统错误（代码 %1）。").arg(errorNumber);
}

const QList<int> &TellableSystemErrors()
{
    // those that SystemError names in its own words
    static const QList<int> told { ENOSPC, EDQUOT, EFBIG,  EROFS,  EACCES, EPERM, ENOENT, ENOTDIR, EISDIR,
                                   ELOOP,  ENAMETOOLONG, EMFILE, ENFILE, ENOMEM, EBUSY, ETXTBSY, EIO };
    return told;
}

QString WriteNotCompleted()
{
    return QStringLiteral("文件没能写完整（磁盘可能已满），请腾出空间后再试。");
}

QString FileCannotBeWritten()
{
    return QStringLiteral("文件无法写入（系统没有说明原因），请换一个位置或稍后再试。");
}

QString FileIsReadOnly()
{
    return QStringLiteral("文件是只读的，请去掉它的只读属性（或请管理员放开写入权限）后再试。");
}

QString CatalogueLinesUnclear()
{
    return QStringLiteral("文件的内容分不清各行（可能已损坏），为免丢失其中的内容，没有写入。请检查这个文件。");
}

QString CatalogueWouldGrowTooLarge(qint64 maxBytes)
{
    // Gives only whole megabytes, without the byte count that FileTooLarge adds.
    return QStringLiteral("写入后文件会大于 %1 MB，本程序不写这么大的文件。").arg(maxBytes / (1024 * 1024));
}

QString LineBreakCannotBeStored()
{
    return QStringLiteral("文字中有换行，目录文件存不下，请删去换行后再保存。");
}

QString KeyCannotBeStored(const QString &key)
{
    return QStringLiteral("“%1”不能作为目录文件里的项目名。").arg(key);
}

QString CharacterCatalogueCannotStore(const QString &field, const QString &character)
{
    // The code point comes from a surrogate pair when character holds one, otherwise from its
    // first unit, and 0 for empty text. For example, U+20000 arrives as the units D840 DC00 and is
    // shown as 20000, while é gives E9, padded to 00E9 by rightJustified, which never cuts a
    // longer number.
    const char32_t code = character.size() == 2 && character[0].isHighSurrogate() && character[1].isLowSurrogate()
        ? QChar::surrogateToUcs4(character[0], character[1])
        : character.isEmpty() ? 0 : character[0].unicode();
    return QStringLiteral("%1中的“%2”（U+%3）是目录文件存不下的字符，请删去这个字符后再保存。")
        .arg(field, character, QString::number(uint(code), 16).toUpper().rightJustified(4, u'0'));
}

QString NameIsDotOrDotDot()
{
    return QStringLiteral("名称不能是“.”或“..”。");
}

QString NameIsTheCategoryFile()
{
    return QStringLiteral("“fenlei”是分类文件自己的名称。");
}

QString NameIsADeviceName()
{
    return QStringLiteral("名称是系统设备的名称（如 CON、PRN、COM1）。");
}

QString NameHoldsAControlCharacter()
{
    return QStringLiteral("名称不能含有控制字符。");
}

QString NameHoldsCharacter(QChar character)
{
    return QStringLiteral("名称不能含有字符“%1”。").arg(character);
}

QString NameIsBlanksOnly()
{
    return QStringLiteral("名称不能只有空格。");
}

QString NameTooLong(int maxLetters, int maxChineseCharacters)
{
    return QStringLiteral("名称太长：最多 %1 个字母或 %2 个汉字。").arg(maxLetters).arg(maxChineseCharacters);
}

QString PriceNotAPlainNumber()
{
    return QStringLiteral("单价只能由数字和至多一个小数点组成（如 1299 或 1299.50）。");
}

QString PriceTooLarge(int maxWholeDigits)
{
    return QStringLiteral("单价太大，整数部分最多 %1 位，否则装机单算不出金额。").arg(maxWholeDigits);
}

QString PriceHasTooManyDigits(int maxDigits)
{
    return QStringLiteral("单价的数字太多，整数和小数合起来最多 %1 位。").arg(maxDigits);
}

QString TotalWouldBeTooLarge()
{
    return QStringLiteral("这一行的金额（单价 × 数量）或总金额会太大，超出可计算的范围。");
}

QString CellTextTooLong(int row, int column, int maxLength)
{
    return QStringLiteral("第 %1 行第 %2 列的文字超过 %3 个字，请删短后再保存。").arg(row).arg(column).arg(maxLength);
}

QString SheetCannotBeKept()
{
    return QStringLiteral("装机单的内容有误，无法存成文件。");
}

QString SheetFileCannotBeOpened()
{
    return QStringLiteral("文件无法打开：它已不在，或没有读取的权限。");
}

QString SheetFileTooLarge()
{
    return QStringLiteral("文件太大，不是本程序保存的装机单。");
}

QString NotASheetFile()
{
    return QStringLiteral("这不是本程序保存的装机单文件，或是新版程序保存的。");
}

QString SheetFileDamaged()
{
    return QStringLiteral("文件已损坏：内容不完整或有误。");
}

QString SheetFiguresCannotBeCounted()
{
    return QStringLiteral("其中有无法计算的数字（不是数字，或金额超出可计算的范围）。");
}

QString SheetFormulaWritesIntoItsFactor()
{
    return QStringLiteral("文件中的行公式把乘积写回它所相乘的列，每计算一次都会改写其中的单价或数量。");
}

QString SheetCalculationWritesIntoFixedCells()
{
    return QStringLiteral("文件中的行公式或合计会把结果写进表头或配件名称所在的固定行列。");
}

QString SheetSumRowsOutOfOrder()
{
    return QStringLiteral("文件中的合计所加的行不对（首行在末行之后，或只加表头的行），合计会写进不该写的行。");
}

QString SheetSumWritesIntoFormulaFactor()
{
    return QStringLiteral("文件中的合计把总数写进行公式相乘的列，总数会被当作单价或数量再乘一次。");
}

QString LockPathIsNotAFile(const QString &lockPath)
{
    // The two literals are joined by the compiler into one text before arg fills in the lock's
    // path.
    return QStringLiteral("写入时要在“%1”放一个锁文件，但那里有一个文件夹、链接或其他不是普通文件的东西，"
                          "不是本程序放的。请把它移走或改名，然后再试。")
        .arg(lockPath);
}

QString PrinterRefusedPrint()
{
    return QStringLiteral("打印机没有接受这次打印，或打印已被取消。");
}

} // namespace ReasonText
