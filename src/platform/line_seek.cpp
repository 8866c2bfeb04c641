// Moving a LineReader about its file: what a pager needs to jump to the end and page back.
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <string>

#include "platform/failure.h"
#include "platform/line_reader.h"

namespace vp {
namespace {

bool isLineEnd(char c) { return c == '\r' || c == '\n'; }

// The bytes of a file read backwards a block at a time, without moving its offset.
class BackwardBytes {
public:
    explicit BackwardBytes(int fd) : fd_(fd) {}

    char at(std::uint64_t offset) {
        if (offset < start_ || offset >= start_ + block_.size()) load(offset);
        return block_[static_cast<size_t>(offset - start_)];
    }

private:
    static constexpr std::uint64_t kBlock = 65536;

    // The block that ends just after `offset`: the next bytes asked for lie before it.
    void load(std::uint64_t offset) {
        start_ = offset + 1 > kBlock ? offset + 1 - kBlock : 0;
        block_.resize(static_cast<size_t>(offset + 1 - start_));
        size_t done = 0;
        while (done < block_.size()) {
            ssize_t n = ::pread(fd_, block_.data() + done, block_.size() - done, static_cast<off_t>(start_ + done));
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) throw Failure("read", errno);
            if (n == 0) throw Failure("read: the file became shorter");
            done += static_cast<size_t>(n);
        }
    }

    int fd_;
    std::uint64_t start_ = 0;
    std::string block_;
};

}  // namespace

void LineReader::seek(std::uint64_t offset) {
    if (::lseek(fd_, static_cast<off_t>(offset), SEEK_SET) < 0) throw Failure("lseek", errno);
    buf_.clear();
    pos_ = 0;
    erased_ = offset;
    eof_ = false;
    ended_ = false;
}

std::uint64_t endOfTextIn(int fd, std::uint64_t size) {
    BackwardBytes bytes(fd);
    std::uint64_t end = size;
    for (std::uint64_t at = size; at > 0;) {
        char c = bytes.at(--at);
        if (c == kEndOfFile)
            end = at;
        else if (!isLineEnd(c))
            break;
    }
    return end;
}

std::uint64_t LineReader::endOfText() const {
    struct stat st {};
    if (::fstat(fd_, &st) != 0) throw Failure("fstat", errno);
    return endOfTextIn(fd_, static_cast<std::uint64_t>(st.st_size));
}

std::uint64_t LineReader::startOfLinesBefore(std::uint64_t offset, int count) const {
    BackwardBytes bytes(fd_);
    std::uint64_t pos = offset;
    for (int n = 0; n < count && pos > 0; ++n) {
        // Back over the ending of the line before (CR LF, CR or LF; the last line of the
        // text may have none), then to the ending of the line before that one.
        std::uint64_t end = pos;
        char last = bytes.at(end - 1);
        if (isLineEnd(last)) {
            --end;
            if (last == '\n' && end > 0 && bytes.at(end - 1) == '\r') --end;
        }
        while (end > 0 && !isLineEnd(bytes.at(end - 1))) --end;
        pos = end;
    }
    return pos;
}

}  // namespace vp
