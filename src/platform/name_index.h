#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vp {

// The names one scan of a directory found, for finding a name whatever its letter case
// without reading the directory again. In a directory of 100,000 files one scan costs as
// much as the whole sort of a list, so a screen scans at most once; the program keeps the
// index up to date with the names it creates and removes itself.
class NameIndex {
public:
    // Reads the directory; nullopt when it cannot be read.
    static std::optional<NameIndex> scan(const std::string& directory);

    // The name that matches ignoring ASCII letter case (never the locale's rules, which
    // would make the result depend on it): the name itself when it is there, else the
    // first in byte order; nullopt when none.
    std::optional<std::string> find(std::string_view name) const;
    void add(std::string_view name);
    void erase(std::string_view name);
    size_t size() const { return order_.size(); }

private:
    std::string_view at(std::uint32_t offset) const { return pool_.data() + offset; }
    std::vector<std::uint32_t>::const_iterator firstOfCase(std::string_view name) const;

    // One block for all the names (each ended by a zero byte) rather than a string each:
    // a crowded directory costs the bytes of its names, not an allocation per file.
    std::string pool_;
    std::vector<std::uint32_t> order_;  // offsets into pool_, by name ignoring case, then by byte
};

}  // namespace vp
