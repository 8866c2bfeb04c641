/*
 * Finds the existing spelling of a name in two ways: by searching a list read from the directory,
 * or by asking the file system for the upper and lower case forms one by one. An estimate from the
 * count of letters and the directory's size tells which is cheaper. Answers can be kept by
 * lower-case name, also the answer that nothing exists, and are changed or dropped as names come
 * and go.
 */
#include "platform/name_lookup.h"

#include <dirent.h>
#include <sys/stat.h>

#include "platform/text.h"

namespace vp {
namespace {

bool letter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// One look for a name costs about what reading this many bytes of a directory does.
constexpr std::uint64_t kDirectoryBytesPerLook = 128;
constexpr int kMostLettersToTry = 16;

}  // namespace

std::optional<NameIndex> NameIndex::scan(const std::string& directory) {
    DIR* d = ::opendir(directory.c_str());
    if (!d) return std::nullopt;
    NameIndex index;
    while (dirent* e = ::readdir(d)) {
        std::string_view n = e->d_name;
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
        if (equalsIgnoringCase(n, name) && (!best || n < *best)) best = n;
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

// The outer nullopt means not asked yet; an inner one means asked, and no case of the name exists.
std::optional<std::optional<std::string>> CaseAnswers::known(std::string_view name) const {
    auto it = answers_.find(lowerAscii(name));
    if (it == answers_.end()) return std::nullopt;
    return it->second;
}

void CaseAnswers::remember(std::string_view name, const std::optional<std::string>& answer) {
    answers_[lowerAscii(name)] = answer;
}

// The first in byte order is the answer, so a new name may take the place of the old one.
void CaseAnswers::created(std::string_view name) {
    auto it = answers_.find(lowerAscii(name));
    // A name not asked for yet stays unknown, as one created file does not tell which others
    // exist.
    if (it != answers_.end() && (!it->second || name < *it->second)) it->second = std::string(name);
}

// Another case of it may be left: the next lookup asks again.
void CaseAnswers::removed(std::string_view name) {
    auto it = answers_.find(lowerAscii(name));
    if (it != answers_.end() && it->second == name) answers_.erase(it);
}

bool casesCheaperThanReading(const std::string& directory, std::string_view name) {
    int letters = 0;
    for (char c : name) letters += letter(c) ? 1 : 0;
    // Bounds the shift below to 65,536 cases. Nine letters cost 512 * 128 = 65,536, so the
    // directory must be larger than that many bytes.
    if (letters > kMostLettersToTry) return false;
    struct stat st {};
    if (::stat(directory.c_str(), &st) != 0) return false;
    return (std::uint64_t{1} << letters) * kDirectoryBytesPerLook < static_cast<std::uint64_t>(st.st_size);
}

std::optional<std::string> findByCases(const std::string& directory, std::string_view name) {
    std::vector<size_t> letters;
    for (size_t i = 0; i < name.size(); ++i)
        if (letter(name[i])) letters.push_back(i);
    std::optional<std::string> best;
    std::string path = directory + "/" + std::string(name);
    const size_t start = directory.size() + 1;
    // Bit k of the counter makes letter k a capital: "a1b" is tried as a1b, A1b, a1B and A1B, and
    // a name without letters just once. The shift needs fewer than 32 letters, which holds once
    // casesCheaperThanReading() has said yes.
    for (std::uint32_t cases = 0; cases < (std::uint32_t{1} << letters.size()); ++cases) {
        for (size_t k = 0; k < letters.size(); ++k) {
            char lower = lowerAscii(name[letters[k]]);
            path[start + letters[k]] = (cases >> k & 1) ? upperAscii(lower) : lower;
        }
        struct stat st {};
        std::string_view candidate(path.data() + start, name.size());
        // lstat does not follow links, so a symbolic link counts as a name even when its target is
        // gone.
        if (::lstat(path.c_str(), &st) != 0) continue;
        if (candidate == name) return std::string(name);
        // The counter does not run in byte order, and the candidate views a path that the next
        // pass overwrites, hence the comparison and the copy.
        if (!best || candidate < *best) best = std::string(candidate);
    }
    return best;
}

}  // namespace vp
