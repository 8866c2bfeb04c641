#pragma once
#include <array>
#include <cstddef>
#include <string>
#include <string_view>

namespace vp {

// The logical lines of a vCard text, one at a time and in one pass: folded lines joined,
// and vCard 2.1's quoted-printable soft breaks too. A line ends at LF, CR LF, CR CR LF (as
// iOS 5 and 6 write them) or a CR alone. A logical line is kept to its first 64 KiB (the
// rest of its folds is read and dropped), so no line costs more than its own length.
class VcardLines {
public:
    explicit VcardLines(std::string_view text) : text_(text) {}
    // The next logical line, valid until the next call; false at the end of the text.
    bool next(std::string_view& line);

private:
    bool physical(std::string_view& line);  // the next line as it stands in the text
    bool peek(std::string_view& line);
    bool quotedPrintable(std::string_view logical);
    std::string_view text_;
    size_t pos_ = 0;
    std::string_view pending_;
    bool hasPending_ = false;
    std::string joined_;
    size_t colonSearched_ = 0;  // of the line being joined, how far its head was searched
    int headEncoding_ = 0;      // 0 not yet known, 1 quoted-printable, 2 not
};

// The properties a card is read for; every other is passed over.
enum class VcardName { other, begin, end, fn, n, tel, note, org, adr, email, label, prodid };
enum class VcardEncoding { none, quotedPrintable, base64 };

// One content line: [group.]NAME[;param...]:value, as views into the line.
struct VcardProperty {
    static constexpr size_t kMaxTypes = 16;
    std::string_view group;
    std::string_view name;  // without the group, in the case written
    VcardName known = VcardName::other;
    VcardEncoding encoding = VcardEncoding::none;     // ENCODING=, or a bare QUOTED-PRINTABLE or BASE64
    std::string_view charset;                         // CHARSET=
    std::array<std::string_view, kMaxTypes> types{};  // TYPE= values and bare words
    size_t typeCount = 0;
    std::string_view value;  // raw: still encoded and escaped
};

// False for a line that is no content line (no colon outside quotes, no name).
bool parseProperty(std::string_view line, VcardProperty& property);

// Quoted-printable undone (vCard 2.1), into `out`.
void decodeQuotedPrintable(std::string_view text, std::string& out);

}  // namespace vp
