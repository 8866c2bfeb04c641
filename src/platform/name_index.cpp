/*
 * Holds one directory's names in memory and looks them up without regard to ASCII letter case. A
 * scan copies the names end to end into a single block and lists where each begins and its length.
 * Lookups walk that list and compare views into the block, but hand out copies, which outlive
 * later changes.
 */
#include "platform/name_index.h"

#include <dirent.h>

namespace vp {
namespace {

bool sameIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
        if (lower(a[i]) != lower(b[i])) return false;
    }
    return true;
}

}  // namespace

std::optional<NameIndex> NameIndex::scan(const std::string& directory) {
    DIR* d = ::opendir(directory.c_str());
    if (!d) return std::nullopt;
    NameIndex index;
    while (dirent* e = ::readdir(d)) {
        std::string_view n = e->d_name;
        // append() skips the search for a duplicate that add() makes, which would cost a pass over
        // the list for each name read.
        if (n != "." && n != "..") index.append(n);
    }
    ::closedir(d);
    return index;
}

std::optional<std::string> NameIndex::find(std::string_view name) const {
    std::optional<std::string_view> best;
    for (const Name& entry : names_) {
        std::string_view n = at(entry);
        if (n == name) return std::string(name);
        // With "README" and "Readme" there, "readme" gives "README", since 'E' sorts before 'e',
        // whatever order the directory listed them in.
        if (sameIgnoringCase(n, name) && (!best || n < *best)) best = n;
    }
    return best ? std::optional<std::string>(std::string(*best)) : std::nullopt;
}

std::vector<std::string> NameIndex::matching(bool (*wanted)(std::string_view)) const {
    std::vector<std::string> out;
    for (const Name& entry : names_)
        if (wanted(at(entry))) out.emplace_back(at(entry));
    return out;
}

void NameIndex::add(std::string_view name) {
    for (const Name& entry : names_)
        if (at(entry) == name) return;
    append(name);
}

void NameIndex::append(std::string_view name) {
    // The offset is the block's size before the bytes go in, so this must come before the append.
    names_.push_back({static_cast<std::uint32_t>(pool_.size()), static_cast<std::uint32_t>(name.size())});
    pool_.append(name);
}

void NameIndex::erase(std::string_view name) {
    for (auto it = names_.begin(); it != names_.end(); ++it)
        if (at(*it) == name) {
            names_.erase(it);  // its bytes stay in the pool until the index is dropped
            return;
        }
}

}  // namespace vp
