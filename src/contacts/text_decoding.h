#pragma once
#include <string>
#include <string_view>
#include <utility>

#include "platform/charsets.h"

namespace vp {

// How the bytes of a text become UTF-8: in the character set the text declares (a vCard
// 2.1 CHARSET), else in the one the command line named for the file, else as they are
// (UTF-8, read as Windows-1252 where it is malformed).
class TextDecoding {
public:
    explicit TextDecoding(std::string fileCharset = {}) : fileCharset_(std::move(fileCharset)) {}

    // False when the system knows no character set by the name given for the file.
    bool fileCharsetKnown();
    bool namesFileCharset() const { return !fileCharset_.empty(); }
    std::string utf8(std::string bytes, std::string_view declared = {});
    // Whether utf8() would give the bytes back as they are.
    bool keeps(std::string_view bytes, std::string_view declared) const;

private:
    CharsetDecoder decoder_;
    std::string fileCharset_;
};

}  // namespace vp
