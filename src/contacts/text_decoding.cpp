#include "contacts/text_decoding.h"

#include <optional>

#include "contacts/list_text.h"
#include "platform/text.h"

namespace vp {
namespace {

bool isUtf8Name(std::string_view name) {
    if (name.size() > 8) return false;
    std::string n = lowerAscii(name);
    return n == "utf-8" || n == "utf8" || n == "us-ascii" || n == "ascii";
}

}  // namespace

bool TextDecoding::fileCharsetKnown() { return fileCharset_.empty() || decoder_.knows(fileCharset_); }

bool TextDecoding::keeps(std::string_view bytes, std::string_view declared) const {
    std::string_view charset = !declared.empty() ? declared : std::string_view(fileCharset_);
    // Every set a card or a spreadsheet is written in keeps ASCII as it is.
    return charset.empty() || isUtf8Name(charset) || asciiOnly(bytes);
}

std::string TextDecoding::utf8(std::string bytes, std::string_view declared) {
    std::string_view charset = !declared.empty() ? declared : std::string_view(fileCharset_);
    if (keeps(bytes, declared)) return bytes;
    if (std::optional<std::string> text = decoder_.toUtf8(bytes, charset)) return std::move(*text);
    return bytes;  // a set the system does not know: as if none were named
}

}  // namespace vp
