#include "reason_texts.h"

#include <cerrno>

namespace ReasonText {

QString NotARegularFile()
{
    return QStringLiteral("它不是普通文件（是文件夹、设备或其他）。");
}

QString FileTooLarge(qint64 maxBytes)
{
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
    switch (errorNumber) {
    case ENOSPC:
    case EDQUOT:
        return QStringLiteral("磁盘已满，请腾出空间后再试。");
    case EROFS:
        return QStringLiteral("文件所在的磁盘是只读的，不能写入。");
    case EACCES:
    case EPERM:
        return QStringLiteral("没有写入的权限。");
    case ENOENT:
        return QStringLiteral("文件或所在的文件夹不存在。");
    case EIO:
        return QStringLiteral("磁盘读写出错。");
    }
    return QStringLiteral("系统错误（代码 %1）。").arg(errorNumber);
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
    return QStringLiteral("写入时要在“%1”放一个锁文件，但那里有一个文件夹、链接或其他不是普通文件的东西，"
                          "不是本程序放的。请把它移走或改名，然后再试。")
        .arg(lockPath);
}

QString PrintFileCutShort()
{
    return QStringLiteral("文件没能写完整，磁盘可能已满。");
}

QString PrinterRefusedPrint()
{
    return QStringLiteral("打印机没有接受这次打印，或打印已被取消。");
}

} // namespace ReasonText
