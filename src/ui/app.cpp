#include "ui/app.h"

#include <commctrl.h>
#include <filesystem>
#include <ole2.h>
#include <optional>
#include <string>

#include "settings/ini_store.h"
#include "settings/profiles.h"
#include "settings/secret_store.h"
#include "ui/main_dialog.h"

namespace zrv::ui {

namespace {
// Until the per-user protection is wired in, passwords are neither stored
// nor read back: never in the clear.
class NoSecretStore final : public SecretStore {
public:
    std::optional<std::string> Protect(std::string_view) const override { return std::nullopt; }
    std::optional<std::string> Unprotect(std::string_view) const override { return std::nullopt; }
};
}  // namespace

int CZrvToolApp::Run(HINSTANCE, PCWSTR) {
    INITCOMMONCONTROLSEX icc{sizeof(icc), 0xFFFF};
    InitCommonControlsEx(&icc);
    const HRESULT ole = OleInitialize(nullptr);

    int exitCode = 0;
    {
        std::error_code ec;
        IniStore store(std::filesystem::current_path(ec));
        NoSecretStore secrets;
        Profiles profiles(store, secrets);
        MainWindowOptions options;
        options.store = &store;
        options.profiles = &profiles;
        CZrvToolDlg dialog(options);
        exitCode = dialog.DoModal() < 0 ? 1 : 0;
    }
    if (SUCCEEDED(ole)) OleUninitialize();
    return exitCode;
}

}  // namespace zrv::ui
