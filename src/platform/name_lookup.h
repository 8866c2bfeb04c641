#pragma once
// Finding a file's name whatever its letter case, at the least cost the directory allows.
#include <cstdint>
#include <map>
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

// What asking for names' letter cases found, kept for the lookups of one screen as the
// index is, and kept true as the program creates and removes names.
class CaseAnswers {
public:
    // The answer found for this name, or nullopt when it was not asked for yet.
    std::optional<std::optional<std::string>> known(std::string_view name) const;
    void remember(std::string_view name, const std::optional<std::string>& answer);
    void created(std::string_view name);
    void removed(std::string_view name);
    void clear() { answers_.clear(); }

private:
    std::map<std::string, std::optional<std::string>, std::less<>> answers_;  // by the name in small letters
};

// In a large directory a short name is found sooner by asking for each of its letter cases
// (512 for "vpsort.tmp") than by reading 100,000 names: whether that is so here, by the
// directory's size.
bool casesCheaperThanReading(const std::string& directory, std::string_view name);
// The name's letter cases that exist, by the same rule as NameIndex::find.
std::optional<std::string> findByCases(const std::string& directory, std::string_view name);

}  // namespace vp
