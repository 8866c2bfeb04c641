#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

namespace vp {

struct FileStamp;

constexpr char kEndOfFile = 26;  // Ctrl-Z: DOS editors ended a text file with it

// Where the text of an open file of `size` bytes ends: the first Ctrl-Z of the Ctrl-Z and
// line ends that close it, else its size. Read with pread: the file's offset stays.
std::uint64_t endOfTextIn(int fd, std::uint64_t size);

// Reads a text file line by line without holding it whole. A line ends at CR LF, CR or LF;
// a Ctrl-Z after which only Ctrl-Z and line ends follow is the end of the file.
class LineReader {
public:
    explicit LineReader(int fd) : fd_(fd) {}
    ~LineReader();
    LineReader(const LineReader&) = delete;
    LineReader& operator=(const LineReader&) = delete;
    // The next line without its ending; false at the end of the file.
    bool next(std::string& line);
    // The open file's stamp, for a save to compare with later.
    FileStamp stamp() const;

    // Paging back and forth (line_seek.cpp). Offsets count bytes from the file's start.
    std::uint64_t offset() const { return erased_ + pos_; }  // where the next line starts
    void seek(std::uint64_t offset);                         // to the start of a line
    // Where the text ends: the file's end, or the Ctrl-Z that marks it.
    std::uint64_t endOfText() const;
    // The start of the line `count` lines before the line that starts at `offset` (or
    // before the end of the text); 0 when there are fewer.
    std::uint64_t startOfLinesBefore(std::uint64_t offset, int count) const;

private:
    bool fill();
    bool byteAt(size_t offset, char& c);
    bool endMarkAt(size_t offset);
    int fd_;
    std::string buf_;
    size_t pos_ = 0;
    bool eof_ = false;
    bool ended_ = false;        // the end-of-file mark was reached
    size_t erased_ = 0;         // bytes of the file dropped from the front of buf_
    size_t textAfterMark_ = 0;  // file offset of the last text byte found after a Ctrl-Z
};

}  // namespace vp
