#pragma once

// The forms ask for the Windows fonts "黑体", "宋体" and "Arial" by name. Where the machine lacks one, points
// Qt at installed fonts of the same kind (a CJK face among them), so that Chinese text never shows as
// boxes. Call once the application object exists and before the windows are built; later calls do
// nothing.
void RegisterFontSubstitutions();
