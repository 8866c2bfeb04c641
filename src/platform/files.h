#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/clock.h"
#include "platform/line_reader.h"
#include "platform/name_lookup.h"

namespace vp {

// What a symbolic link standing at one of the program's names may lead to.
enum class Links {
    ownFiles,  // the user's files (lists, logs, settings): only to a regular file the running user owns
    never,     // the program's scratch names (vpsort.tmp, LIST.old): a link there is replaced, never followed
    any,       // files only read (the banner, a file to import)
};

// A file as a save compares it with the one it read: the same file, unchanged, has the same
// stamp. A missing file has the stamp of no file.
struct FileStamp {
    bool exists = false;
    std::uint64_t device = 0, inode = 0, size = 0;
    std::int64_t modifiedSeconds = 0, modifiedNanoseconds = 0;
    bool operator==(const FileStamp&) const = default;
};

// Holds an flock for as long as it lives (none when the file system has no locks).
class FileLock {
public:
    FileLock() = default;
    explicit FileLock(int fd) : fd_(fd) {}
    ~FileLock();
    FileLock(FileLock&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
    FileLock& operator=(FileLock&& other) noexcept;
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

private:
    int fd_ = -1;
};

struct DirEntry {
    std::string name;  // as stored on disk
    bool directory = false;
    bool ownerWritable = true;
    std::uint64_t size = 0;
    LocalTime modified;
};

// Every file of the program lives in one directory (the current one, or a test's
// temporary one) and is found ignoring letter case. Failures throw Failure with errno.
class Files {
public:
    explicit Files(std::string directory = ".");

    const std::string& directory() const { return dir_; }

    // The name on disk that matches ignoring ASCII case (an exact match wins, then the
    // first in byte order); nullopt when none. A name holding "/" never matches.
    // The exact name is asked for first; only a name not there has the directory read (or,
    // in a large directory, its other letter cases asked for), and one reading serves every
    // lookup until forgetNames().
    std::optional<std::string> find(std::string_view name) const;
    bool exists(std::string_view name) const { return find(name).has_value(); }
    // Lets the next lookup read the directory again, to see what other programs did
    // meanwhile: the platform calls it whenever the program waits, so once a screen.
    void forgetNames() const {
        names_.reset();
        cases_.clear();
    }

    // Only plain files are read; a name that stands for anything else fails (Failure::wrongKind).
    std::unique_ptr<LineReader> openLines(std::string_view name, Links links = Links::ownFiles) const;
    std::string readBytes(std::string_view name, size_t maxBytes, Links links = Links::any) const;

    // Replaces the file whole: a temporary in the same directory, locked while it is
    // written, flushed, renamed over. Returns the stamp of the file written.
    // A new file gets `mode`; an existing one keeps its own unless forceMode is set.
    // An existing file without its owner's write bit is refused (EACCES), as a read-only
    // file is on the PC, and so is one the system would not let this user write.
    FileStamp replace(std::string_view name, std::string_view bytes, unsigned mode = 0666, bool forceMode = false,
                      Links links = Links::ownFiles);
    void append(std::string_view name, std::string_view bytes, Links links = Links::ownFiles);
    void copy(std::string_view from, std::string_view to, Links toLinks = Links::ownFiles);
    void remove(std::string_view name);

    // The file's stamp as it stands now (through a link, the file it leads to).
    FileStamp stamp(std::string_view name) const;

    // Waits (a few seconds at most) until no other program saves the file, and holds it so
    // until the lock is dropped: saves and imports of one list take turns. A missing file
    // is held through its directory.
    FileLock lockForSaving(std::string_view name) const;

    // Removes what saves cut short left behind: the program's own temporaries (".vp-" and
    // six letters or digits, plain files) that no running program holds locked. Never fails.
    void removeStaleTemporaries() const;
    // Removes a scratch file of that name that no running program holds locked (a link
    // standing there is removed, never followed). Never fails.
    void removeStaleScratch(std::string_view name) const;

    // A scratch file made anew in the name's place (a link or a leftover there is replaced),
    // written through the descriptor it holds, locked for as long as it lives.
    class Scratch;
    std::unique_ptr<Scratch> createScratch(std::string_view name);

    std::vector<DirEntry> list() const;
    // Only the entries whose names `wanted` accepts: the others are not even looked at.
    std::vector<DirEntry> listMatching(const std::function<bool(std::string_view)>& wanted) const;
    std::uint64_t freeBytes() const;
    // Full path of a file, for handing to another program.
    std::string path(std::string_view name) const;

    // Runs before every write to disk: the platform brings the terminal up to date there,
    // so what a screen drew shows while the disk works. `whole` is true for a file
    // replaced whole (replace, copy), false for an append.
    void beforeWriting(std::function<void(bool whole)> hook) { beforeWriting_ = std::move(hook); }

    // Test hook for a full disk: after `bytes` more bytes are written (by replace, append
    // or copy) every write fails with ENOSPC. nullopt lifts the limit.
    void limitWrites(std::optional<std::uint64_t> bytes) { writeBudget_ = bytes; }

private:
    std::string target(std::string_view name) const;  // name on disk, or the name as formed
    bool entryThere(std::string_view exactName) const;
    std::optional<std::string> inOtherCase(std::string_view name) const;  // as this screen knows the directory
    // The program's own changes to the directory keep the names read from it true.
    void noteCreated(const std::string& name) const;
    void noteRemoved(const std::string& name) const;
    void writeAll(int fd, std::string_view bytes, const std::string& what);
    std::string dir_;
    std::optional<std::uint64_t> writeBudget_;
    std::function<void(bool)> beforeWriting_;
    mutable std::optional<NameIndex> names_;
    mutable CaseAnswers cases_;
};

class Files::Scratch {
public:
    Scratch(Files& files, std::string path, std::string onDisk, int fd)
        : files_(files), path_(std::move(path)), onDisk_(std::move(onDisk)), fd_(fd) {}
    ~Scratch();
    Scratch(const Scratch&) = delete;
    Scratch& operator=(const Scratch&) = delete;

    void append(std::string_view bytes);
    void rewrite(std::string_view bytes);  // the whole contents anew
    std::string contents() const;
    // Removes the name while it still names this file; the lock goes with the object.
    void remove();

private:
    Files& files_;
    std::string path_, onDisk_;
    int fd_;
};

}  // namespace vp
