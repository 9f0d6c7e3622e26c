#pragma once

// Every reason the clerk reads, in the clerk's words and in Chinese whatever the system's locale. File
// code gives these as its reasons; the windows put them under their own first line ("…保存失败：<file>").
// One place holds them, so one cause is told in one way everywhere.

#include <QString>

namespace ReasonText {

} // namespace ReasonText
