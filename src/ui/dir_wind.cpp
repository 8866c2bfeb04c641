// DIRLIST, DRIVESPACE and CURRENTPATH over the one directory Files works in.
#include "ui/dir_wind.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <limits>
#include <system_error>

#include "platform/failure.h"
#include "platform/text.h"
#include "ui/window_manager.h"

namespace vp::ui {
namespace {

constexpr char driveLetter = 'C';

// The mask of a search path; a drive other than C: is an invalid drive, and a directory
// other than the one Files works in is a path not found.
std::string maskOf(std::string_view path) {
    std::string p(path);
    if (p.ends_with(':') || p.ends_with(":\\")) p += "*.*";
    if (p.size() >= 2 && p[1] == ':') {
        if (upperAscii(p[0]) != driveLetter) throw Failure("invalid drive", ENODEV);
        p.erase(0, 2);
    }
    size_t slash = p.find_last_of("\\/");
    if (slash == std::string::npos) return p;
    std::string_view directory(p.data(), slash);
    if (!directory.empty() && directory != ".") throw Failure("path not found", ENOENT);
    return p.substr(slash + 1);
}

}  // namespace

std::string dirDateText(const LocalTime& t) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%02d-%02d-%04d", t.month % 100, t.day % 100, t.year % 10000);
    return buf;
}

std::string dirTimeText(const LocalTime& t) {
    int hour = t.hour % 12 == 0 ? 12 : t.hour % 12;
    char buf[16];
    std::snprintf(buf, sizeof buf, "%02d:%02d%c", hour, t.minute % 100, t.hour < 12 ? 'a' : 'p');
    return buf;
}

int attributeClass(const DirEntry& entry) {
    if (entry.directory) return attr::directory;
    // Files carry no archive mark here, so each one counts as changed since its last backup.
    int bits = attr::archive;
    if (!entry.ownerWritable) bits |= attr::readOnly;
    if (!entry.name.empty() && entry.name.front() == '.') bits |= attr::hidden;
    return bits;
}

bool maskMatches(std::string_view mask, std::string_view name) {
    if (mask == "*.*") return true;
    // Greedy match with one back-up point at the last "*".
    size_t m = 0, n = 0, starMask = std::string_view::npos, starName = 0;
    while (n < name.size()) {
        if (m < mask.size() && (mask[m] == '?' || upperAscii(mask[m]) == upperAscii(name[n]))) {
            ++m, ++n;
        } else if (m < mask.size() && mask[m] == '*') {
            starMask = m++;
            starName = n;
        } else if (starMask != std::string_view::npos) {
            m = starMask + 1;
            n = ++starName;
        } else {
            return false;
        }
    }
    while (m < mask.size() && mask[m] == '*') ++m;
    return m == mask.size();
}

void DirWind::DIRLIST(std::string_view path, std::string& attributes, int& count) {
    attributes = upperAscii(attributes);
    std::uint32_t selection = WindowManager::LETRMASK(attributes, "RHSVDAOL");
    std::string mask = maskOf(path);
    // A crowded directory holds many other files: only the names the mask takes are looked at.
    std::vector<DirEntry> entries = files_.listMatching([&mask](std::string_view n) { return maskMatches(mask, n); });
    names.clear();
    details.clear();
    for (const DirEntry& e : entries) {
        int cls = attributeClass(e);
        if ((static_cast<std::uint32_t>(cls) & selection) == 0) continue;
        names.push_back(upperAscii(e.name));
        if (selection & attr::longTable) {
            auto size =
                static_cast<std::uint32_t>(std::min<std::uint64_t>(e.size, std::numeric_limits<std::uint32_t>::max()));
            details.push_back(DirDetails{size, dirDateText(e.modified), dirTimeText(e.modified), cls});
        }
    }
    count = static_cast<int>(names.size());
}

void DirWind::DRIVESPACE(int drive, std::uint64_t& total, std::uint64_t& free) const {
    if (drive != 0 && drive != driveLetter - 'A' + 1) throw Failure("invalid drive", ENODEV);
    std::error_code error;
    std::filesystem::space_info space = std::filesystem::space(files_.directory(), error);
    if (error) throw Failure("drive space", error.value());
    total = space.capacity;
    free = files_.freeBytes();
}

std::string DirWind::CURRENTPATH() const {
    std::error_code error;
    std::filesystem::path where = std::filesystem::absolute(files_.directory(), error);
    if (!error) where = std::filesystem::weakly_canonical(where, error);
    std::string directory = error ? files_.directory() : where.string();
    directory.erase(0, directory.find_first_not_of('/'));
    while (!directory.empty() && (directory.back() == ' ' || directory.back() == '/')) directory.pop_back();
    return std::string(1, driveLetter) + ":\\" + directory;
}

}  // namespace vp::ui
