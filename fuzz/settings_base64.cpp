// Any text as a stored account value: decoding never crashes, and what
// decodes re-encodes to a text that decodes to the same bytes.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "settings/text_codec.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    if (auto bytes = zrv::Base64Decode(text)) {
        if (zrv::Base64Decode(zrv::Base64Encode(*bytes)) != *bytes) std::abort();
        (void)zrv::DefaultAnsiCodec().ToUtf8(*bytes);
    }
    const std::string encoded = zrv::Base64Encode(text);
    if (zrv::Base64Decode(encoded) != std::string(text)) std::abort();
    bool lossy = false;
    (void)zrv::DefaultAnsiCodec().FromUtf8(zrv::DefaultAnsiCodec().ToUtf8(text), &lossy);
    return 0;
}
