#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "lists/phone_list.h"

namespace vp {

// The scratch file a sort writes the sorted list to, before it becomes the list.
constexpr const char* kSortScratchFile = "vpsort.tmp";

// One of the six orders of the sort menu (items 1-6): name, number or calls, each
// ascending then descending.
struct SortOrder {
    enum Key { name, number, calls } key = name;
    bool descending = false;
    static SortOrder forItem(int item);
};

// Selection by repeated scanning: each pass picks the smallest (or largest) key among the
// entries not placed yet; an entry replaces the pick only when its key is strictly smaller
// (larger), so equal keys keep their list order in both directions.
class SelectionPasses {
public:
    SelectionPasses(const PhoneList& list, SortOrder order);

    int remaining() const { return remaining_; }

    // Runs one pass. `poll` is called after each entry scanned and returns true to stop
    // the sort. The entry picked (1-based), or 0 when the sort was stopped.
    template <class Poll>
    int nextPick(Poll&& poll) {
        int pick = 0;
        for (int i = 1; i <= count_; ++i) {
            if (placed_[static_cast<size_t>(i - 1)]) continue;
            if (pick == 0 || before(i, pick)) pick = i;
            if (poll()) return 0;
        }
        placed_[static_cast<size_t>(pick - 1)] = true;
        --remaining_;
        return pick;
    }

private:
    bool before(int a, int b) const;

    SortOrder order_;
    int count_;
    int remaining_;
    std::vector<std::string> keys_;  // text keys, 0-based
    std::vector<int> calls_;
    std::vector<bool> placed_;
};

// Compares text keys byte by byte as unsigned codes; a key that begins the other is smaller.
int compareKeys(const std::string& a, const std::string& b);

// The name key: A-Z folded to small letters, every other character as it is.
std::string nameKey(std::string_view name);

}  // namespace vp
