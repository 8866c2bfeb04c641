// The directory as the screens that offer files to pick read it: DirWind.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/files.h"

namespace vp::ui {

// Attribute classes of directory entries, as the selection letters "RHSVDAOL" name them.
namespace attr {
constexpr int readOnly = 1, hidden = 2, system = 4, volume = 8, directory = 16, archive = 32, ordinary = 64,
              longTable = 128;
}

// One record of the long table, asked for with "L" among the attribute letters.
struct DirDetails {
    std::uint32_t size = 0;
    std::string date;   // "mm-dd-yyyy"
    std::string time;   // "hh:mma" or "hh:mmp", 12-hour clock
    int attribute = 0;  // the entry's attribute class
};

// Reads the program's directory for the screens that offer files to pick. This platform
// has one drive, C, whose only directory is the one Files works in.
class DirWind {
public:
    explicit DirWind(Files& files) : files_(files) {}

    // Fills the name table (and, with "L", the long table) with the entries that match the
    // mask of path and whose class meets the letters; attributes is upper-cased in place.
    // A failing search throws Failure.
    void DIRLIST(std::string_view path, std::string& attributes, int& count);
    // drive 0 is the current drive, 1 = A, 3 = C; any other drive throws Failure.
    void DRIVESPACE(int drive, std::uint64_t& total, std::uint64_t& free) const;
    std::string CURRENTPATH() const;

    std::vector<std::string> names;   // the name table: item i (from 1) is names[i - 1]
    std::vector<DirDetails> details;  // the long table, in the same order

private:
    Files& files_;
};

int attributeClass(const DirEntry& entry);
std::string dirDateText(const LocalTime& t);  // "mm-dd-yyyy"
std::string dirTimeText(const LocalTime& t);  // "hh:mma" or "hh:mmp"
// A file mask: "*" any run, "?" any one character, letter case ignored; "*.*" matches all.
bool maskMatches(std::string_view mask, std::string_view name);

}  // namespace vp::ui
