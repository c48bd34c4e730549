#include "engine/browser_login.h"

namespace zrv {

void OnNavigateComplete2(EngineContext& ctx, const std::string&) {
    if (ctx.browser) ctx.browser->RunScript(kFormFillProbeScript, kScriptLanguage);
}
void OnDocumentComplete(EngineContext&, const std::string&) {}
bool OnNewWindow3(EngineContext& ctx, const std::string& address) {
    if (ctx.browser) ctx.browser->Navigate(address);
    if (ctx.buttons) ctx.buttons->SetAddressText(address);
    return true;
}
void GoToAddress(EngineContext&) {}
void Login(EngineContext&, bool) {}
bool FillLoginForm(EngineContext&, bool, const std::string&, const std::string&, const std::string&) {
    return false;
}
const std::string& LayoutScript() {
    static const std::string script;
    return script;
}
void MultiCharacterTick(EngineContext&) {}

}  // namespace zrv
