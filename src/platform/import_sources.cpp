/*
 * Tells what kind of thing a path leads to and reads imported bytes whole into a string. Both
 * readers share one loop that takes a descriptor to its end under a byte limit; the plain-file
 * reader also checks the size beforehand. A directory yields bare names, without the directory in
 * front.
 */
#include "platform/import_sources.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>

#include "platform/failure.h"
#include "platform/file_handles.h"
#include "platform/text.h"

namespace vp {
namespace {

[[noreturn]] void fail(const std::string& what, int error = errno) { throw Failure(what, error); }

bool endsInVcf(const std::string& name) {
    // A bare ".vcf" and hidden names such as ".a.vcf" are passed over; "A.VCF" is taken.
    if (name.size() <= 4 || name[0] == '.') return false;
    return lowerAscii(std::string_view(name).substr(name.size() - 4)) == ".vcf";
}

// Reads to the end. Room `out` already holds is filled first: a file read into a buffer of
// its size is read without growing it.
void readAll(int fd, std::string& out, size_t maxBytes) {
    constexpr size_t kChunk = 64 * 1024;
    for (;;) {
        if (out.capacity() == out.size()) out.reserve(std::max(out.capacity() * 2, out.size() + kChunk));
        size_t at = out.size();
        out.resize(out.capacity());
        ssize_t n = ::read(fd, out.data() + at, out.size() - at);
        // Kept before the resize, so the tests below see the error read() itself left.
        int error = errno;
        out.resize(at + static_cast<size_t>(n > 0 ? n : 0));
        if (n < 0 && error == EINTR) continue;
        if (n < 0) fail("read", error);
        if (n == 0) return;
        // Checked after each read, since a stream has no size to ask for and a file can grow after
        // fstat; exactly maxBytes still passes.
        if (out.size() > maxBytes) fail("the file is too large", EFBIG);
    }
}

}  // namespace

SourceKind sourceKindOf(const std::string& path) {
    struct stat st {};
    // stat follows links, so a link to a directory counts as a directory.
    if (::stat(path.c_str(), &st) != 0) fail("stat");
    if (S_ISREG(st.st_mode)) return SourceKind::plainFile;
    if (S_ISDIR(st.st_mode)) return SourceKind::directory;
    return SourceKind::other;
}

std::string readPlainFile(const std::string& path, size_t maxBytes) {
    fileio::Fd f(fileio::openPlainFile(path, path, Links::any));
    struct stat st {};
    if (::fstat(f.fd, &st) != 0) fail("fstat");
    if (static_cast<unsigned long long>(st.st_size) > maxBytes) fail("the file is too large", EFBIG);
    std::string out;
    out.reserve(static_cast<size_t>(st.st_size) + 1);  // + 1: the read that finds the end
    readAll(f.fd, out, maxBytes);
    return out;
}

std::string readStream(int fd, size_t maxBytes) {
    std::string out;
    readAll(fd, out, maxBytes);
    out.shrink_to_fit();
    return out;
}

std::vector<std::string> vcardFilesIn(const std::string& dir) {
    DIR* d = ::opendir(dir.c_str());
    if (!d) fail("opendir");
    std::vector<std::string> names;
    while (dirent* e = ::readdir(d)) {
        std::string name = e->d_name;
        struct stat st {};
        // The name is tested first, so other entries cost no stat; an entry whose stat fails, such
        // as a dangling link, is skipped without failing the listing.
        if (endsInVcf(name) && ::stat((dir + "/" + name).c_str(), &st) == 0 && S_ISREG(st.st_mode))
            names.push_back(name);
    }
    ::closedir(d);
    // readdir promises no order; sorting makes the result repeatable.
    std::sort(names.begin(), names.end());
    return names;
}

std::string fromCurrentDirectory(const std::string& path) {
    if (path.empty() || path[0] == '/') return path;
    char here[PATH_MAX];
    if (!::getcwd(here, sizeof here)) return path;  // a vanished directory: as it stands
    return std::string(here) + "/" + path;
}

}  // namespace vp
