#pragma once

// What the window platform needs settled before the QApplication exists: the web engine shares the
// windows' OpenGL contexts, and on a Wayland session the program runs on XWayland, because its windows
// open at a fixed place, take a shaped outline and have their state set by the program, all of which
// Wayland leaves to the compositor. A platform chosen explicitly, other than Wayland, is kept.
void prepareApplication();
