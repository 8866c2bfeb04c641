#include "platform/line_reader.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/failure.h"
#include "platform/file_handles.h"
#include "platform/files.h"

namespace vp {

using namespace fileio;

LineReader::~LineReader() {
    if (fd_ >= 0) ::close(fd_);
}

FileStamp LineReader::stamp() const {
    struct stat st {};
    if (::fstat(fd_, &st) != 0) fail("fstat");
    return stampOf(st);
}

bool LineReader::fill() {
    if (eof_) return false;
    if (pos_ > 0) {
        buf_.erase(0, pos_);
        erased_ += pos_;
        pos_ = 0;
    }
    char chunk[8192];  // a list file is a few of these; a larger one would only fill the stack
    for (;;) {
        ssize_t n = ::read(fd_, chunk, sizeof chunk);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) fail("read");
        if (n == 0) {
            eof_ = true;
            return false;
        }
        buf_.append(chunk, static_cast<size_t>(n));
        return true;
    }
}

namespace {
bool endsOrMarks(char c) { return c == '\r' || c == '\n' || c == kEndOfFile; }
}  // namespace

// Offsets are counted from pos_, which fill() moves to the front of the buffer.
bool LineReader::byteAt(size_t offset, char& c) {
    while (pos_ + offset >= buf_.size())
        if (!fill()) return false;
    c = buf_[pos_ + offset];
    return true;
}

// A Ctrl-Z ends the file when only Ctrl-Z and line ends follow it; elsewhere it is text.
// Every Ctrl-Z before the text found after one is text too, so no byte is looked at twice.
bool LineReader::endMarkAt(size_t offset) {
    if (erased_ + pos_ + offset < textAfterMark_) return false;
    char c = 0;
    for (size_t at = offset; byteAt(at, c); ++at)
        if (!endsOrMarks(c)) {
            textAfterMark_ = erased_ + pos_ + at;
            return false;
        }
    return true;
}

bool LineReader::next(std::string& line) {
    if (ended_) return false;
    char c = 0;
    size_t at = 0;
    for (; byteAt(at, c); ++at) {
        if (c == kEndOfFile && endMarkAt(at)) {
            ended_ = true;
            if (at == 0) return false;  // the mark is no line of its own
            break;
        }
        if (c == '\n' || c == '\r') break;
    }
    if (at == 0 && pos_ >= buf_.size()) return false;
    line.assign(buf_, pos_, at);
    pos_ += at;
    if (ended_ || pos_ >= buf_.size()) return true;  // a last line without its ending
    // A line ends at CR LF, at CR alone or at LF alone.
    char following = 0;
    bool crLf = c == '\r' && byteAt(1, following) && following == '\n';
    pos_ += crLf ? 2 : 1;
    return true;
}

}  // namespace vp
