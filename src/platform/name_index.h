#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vp {

// The names one reading of a directory found, to find a name whatever its letter case
// without reading the directory again: among 100,000 files one reading costs more than the
// whole sort of a list. The program keeps it up to date with the names it creates and
// removes itself.
class NameIndex {
public:
    // Reads the directory; nullopt when it cannot be read.
    static std::optional<NameIndex> scan(const std::string& directory);

    // The name that matches ignoring ASCII letter case (never the locale's rules, which
    // would make the result depend on it): the name itself when it is there, else the first
    // in byte order; nullopt when none.
    std::optional<std::string> find(std::string_view name) const;
    std::vector<std::string> matching(bool (*wanted)(std::string_view)) const;
    void add(std::string_view name);  // a name already there is not added twice
    void erase(std::string_view name);

private:
    struct Name {
        std::uint32_t offset;
        std::uint32_t length;
    };
    std::string_view at(const Name& n) const { return {pool_.data() + n.offset, n.length}; }
    void append(std::string_view name);

    // One block for all the names rather than a string each: a crowded directory costs the
    // bytes of its names, not an allocation per file. Looking through them in memory takes
    // a fraction of a millisecond, less than sorting them would.
    std::string pool_;
    std::vector<Name> names_;
};

}  // namespace vp
