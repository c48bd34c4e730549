// zrvtool.exe: the Windows program.
#include <windows.h>

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
    MessageBoxW(nullptr, L"zrvtool", L"zrvtool", MB_OK);
    return 0;
}
