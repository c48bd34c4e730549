// The browser side of the engine: page events, the login form, the address
// box and the multi-character click. User-interface thread only.
#pragma once

#include <string>

#include "engine/engine_context.h"

namespace zrv {

inline constexpr const char* kFormFillProbeScript = "document.form1.username.value='aaa'";
inline constexpr const char* kScriptLanguage = "javascript";

// Browser events.
void OnNavigateComplete2(EngineContext& ctx, const std::string& address);
void OnDocumentComplete(EngineContext& ctx, const std::string& address);
// Returns true: the new window is cancelled (the page opens in this control).
bool OnNewWindow3(EngineContext& ctx, const std::string& address);

// "前往" (1421): navigate to the address box's text.
void GoToAddress(EngineContext& ctx);

// Fills the login form (both password names) and submits it when asked.
void Login(EngineContext& ctx, bool submit);
bool FillLoginForm(EngineContext& ctx, bool submit, const std::string& passwordField, const std::string& user,
                   const std::string& password);

// The page layout script run after every completed page.
const std::string& LayoutScript();

// One tick of the multi-character timer (1006).
void MultiCharacterTick(EngineContext& ctx);

}  // namespace zrv
