// CZrvToolApp: starts the program and runs the main window.
#pragma once

#include <windows.h>
// The engine names its message box MessageBox; keep the Windows macro away.
#undef MessageBox

namespace zrv::ui {

class CZrvToolApp {
public:
    // Runs the program; returns the process exit code.
    int Run(HINSTANCE instance, PCWSTR commandLine);
};

}  // namespace zrv::ui
