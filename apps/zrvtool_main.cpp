// zrvtool.exe: the Windows program.
#include <windows.h>

#include "ui/app.h"

// The value Run returns becomes the exit status of the process.
int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR commandLine, int) {
    zrv::ui::CZrvToolApp app;
    return app.Run(instance, commandLine);
}
