// The module's one window class for the editor's child windows: registered
// while at least one wrapper lives.
#pragma once

#include "windows.h"

extern const char kEditorWindowClassName[];

// The module's own instance handle, found by the address of its code.
HINSTANCE EditorWindowClassInstance();

// Counts a new wrapper; the first one registers the class.
void EditorWindowClassAcquire();
// Stops counting a wrapper; the last one unregisters the class.
void EditorWindowClassRelease();
