#include "platform/name_index.h"

#include <dirent.h>

#include <algorithm>

namespace vp {
namespace {

char folded(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; }

// Negative, zero or positive as a sorts before, with or after b ignoring case.
int compareIgnoringCase(std::string_view a, std::string_view b) {
    size_t n = std::min(a.size(), b.size());
    for (size_t i = 0; i < n; ++i) {
        auto x = static_cast<unsigned char>(folded(a[i])), y = static_cast<unsigned char>(folded(b[i]));
        if (x != y) return x < y ? -1 : 1;
    }
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

// Names equal ignoring case stand together, in byte order among themselves.
bool sortsBefore(std::string_view a, std::string_view b) {
    int c = compareIgnoringCase(a, b);
    return c != 0 ? c < 0 : a < b;
}

bool sameIgnoringCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && compareIgnoringCase(a, b) == 0;
}

}  // namespace

std::optional<NameIndex> NameIndex::scan(const std::string& directory) {
    DIR* d = ::opendir(directory.c_str());
    if (!d) return std::nullopt;
    NameIndex index;
    while (dirent* e = ::readdir(d)) {
        std::string_view n = e->d_name;
        if (n == "." || n == "..") continue;
        index.order_.push_back(static_cast<std::uint32_t>(index.pool_.size()));
        index.pool_.append(n);
        index.pool_.push_back('\0');
    }
    ::closedir(d);
    std::sort(index.order_.begin(), index.order_.end(),
              [&index](std::uint32_t a, std::uint32_t b) { return sortsBefore(index.at(a), index.at(b)); });
    return index;
}

std::vector<std::uint32_t>::const_iterator NameIndex::firstOfCase(std::string_view name) const {
    return std::lower_bound(order_.begin(), order_.end(), name,
                            [this](std::uint32_t a, std::string_view n) { return compareIgnoringCase(at(a), n) < 0; });
}

std::optional<std::string> NameIndex::find(std::string_view name) const {
    auto first = firstOfCase(name);
    std::optional<std::string> best;
    for (auto it = first; it != order_.end() && sameIgnoringCase(at(*it), name); ++it) {
        if (at(*it) == name) return std::string(name);
        if (!best) best = std::string(at(*it));
    }
    return best;
}

void NameIndex::add(std::string_view name) {
    auto place = std::lower_bound(order_.begin(), order_.end(), name,
                                  [this](std::uint32_t a, std::string_view n) { return sortsBefore(at(a), n); });
    if (place != order_.end() && at(*place) == name) return;
    auto offset = static_cast<std::uint32_t>(pool_.size());
    pool_.append(name);
    pool_.push_back('\0');
    order_.insert(place, offset);
}

void NameIndex::erase(std::string_view name) {
    for (auto it = firstOfCase(name); it != order_.end() && sameIgnoringCase(at(*it), name); ++it)
        if (at(*it) == name) {
            order_.erase(it);  // its bytes stay in the pool until the index is dropped
            return;
        }
}

}  // namespace vp
