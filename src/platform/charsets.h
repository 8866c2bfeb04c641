#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vp {

// Text in a character set named as address books name it ("windows-1251", "ISO-8859-7",
// "Shift_JIS", "KOI8-R"...) turned into UTF-8 by the system's converter. The converters
// are opened once per name and kept while the object lives.
class CharsetDecoder {
public:
    CharsetDecoder() = default;
    ~CharsetDecoder();
    CharsetDecoder(const CharsetDecoder&) = delete;
    CharsetDecoder& operator=(const CharsetDecoder&) = delete;

    // Whether the system can read text in `charset`.
    bool knows(std::string_view charset);
    // The bytes as UTF-8, a byte the set does not define as U+FFFD; nullopt when the
    // system knows no such set.
    std::optional<std::string> toUtf8(std::string_view bytes, std::string_view charset);

private:
    void* converterFor(std::string_view charset);  // nullptr when unknown
    struct Converter {
        std::string name;  // upper case
        void* handle;      // iconv_t, nullptr for a name the system does not know
    };
    std::vector<Converter> converters_;
};

}  // namespace vp
