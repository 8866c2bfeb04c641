#pragma once
#include <cstddef>
#include <string>
#include <vector>

namespace vp {

// What `--import` may name, wherever it lies: a plain file, a directory of cards (as
// vdirsyncer and khard keep them), or standard input. Failures throw Failure with errno.

enum class SourceKind { plainFile, directory, other };  // other: a pipe, a device, a socket

SourceKind sourceKindOf(const std::string& path);

// A plain file whole, read in one pass into a buffer of its size; anything else fails as
// Files' reads do (Failure::wrongKind), and one of more than `maxBytes` with EFBIG.
std::string readPlainFile(const std::string& path, size_t maxBytes);

// What the descriptor gives until its end (standard input); EFBIG past `maxBytes`.
std::string readStream(int fd, size_t maxBytes);

// The names of the plain files in `dir` that end in ".vcf" (any case), in byte order.
std::vector<std::string> vcardFilesIn(const std::string& dir);

// A relative path as seen from the current directory, for use after leaving it.
std::string fromCurrentDirectory(const std::string& path);

}  // namespace vp
