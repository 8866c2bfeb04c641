#include "platform/charsets.h"

#include <iconv.h>

#include <cerrno>

#include "platform/text.h"

namespace vp {
namespace {

iconv_t handleOf(void* h) { return static_cast<iconv_t>(h); }

}  // namespace

CharsetDecoder::~CharsetDecoder() {
    for (const Converter& c : converters_)
        if (c.handle) iconv_close(handleOf(c.handle));
}

void* CharsetDecoder::converterFor(std::string_view charset) {
    std::string name = upperAscii(charset);
    for (const Converter& c : converters_)
        if (c.name == name) return c.handle;
    iconv_t cd = iconv_open("UTF-8", name.c_str());
    void* handle = cd == reinterpret_cast<iconv_t>(-1) ? nullptr : static_cast<void*>(cd);
    // Names come from the file: a few are worth keeping, an endless supply is not.
    if (converters_.size() < 16) {
        converters_.push_back({name, handle});
    } else if (handle) {
        iconv_close(cd);
        return nullptr;
    }
    return handle;
}

bool CharsetDecoder::knows(std::string_view charset) { return converterFor(charset) != nullptr; }

std::optional<std::string> CharsetDecoder::toUtf8(std::string_view bytes, std::string_view charset) {
    void* handle = converterFor(charset);
    if (!handle) return std::nullopt;
    iconv_t cd = handleOf(handle);
    iconv(cd, nullptr, nullptr, nullptr, nullptr);  // a fresh shift state for each text
    std::string out;
    out.reserve(bytes.size() + bytes.size() / 2);
    char* in = const_cast<char*>(bytes.data());
    size_t inLeft = bytes.size();
    char buf[1024];
    while (inLeft > 0) {
        char* to = buf;
        size_t toLeft = sizeof buf;
        size_t done = iconv(cd, &in, &inLeft, &to, &toLeft);
        int error = errno;
        out.append(buf, static_cast<size_t>(to - buf));
        if (done != static_cast<size_t>(-1) || error == E2BIG) continue;
        // A byte the set does not define, or a sequence cut off at the end.
        out += "\xEF\xBF\xBD";
        ++in;
        --inLeft;
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
    }
    char* to = buf;
    size_t toLeft = sizeof buf;
    iconv(cd, nullptr, nullptr, &to, &toLeft);  // the end of a stateful set's text
    out.append(buf, static_cast<size_t>(to - buf));
    return out;
}

}  // namespace vp
