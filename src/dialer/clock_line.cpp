/*
 * Builds the texts of the bottom status row and paints them on it. The text functions work on the
 * strings they are given; the refresh functions read the platform clock, swap in the letter O for
 * each 0 and write to row 25. refreshClock paints the date and then the time, while
 * refreshCallTimer needs callStartTime set beforehand and leaves its text in callLength.
 */
#include "dialer/clock_line.h"

#include <array>
#include <cstdint>

#include "dialer/result_codes.h"
#include "platform/cp437.h"
#include "ui/attributes.h"

namespace vp {
namespace {

constexpr std::uint8_t kStatusAttr = ui::colours::window;
constexpr std::size_t kLongestDate = 18;  // " December 21, 2026"

// substr throws when the position lies past the end, so a clock text that is too short yields an
// empty piece instead.
std::string_view from(std::string_view text, std::size_t position) {
    return position <= text.size() ? text.substr(position) : std::string_view();
}

std::string twoDigits(long n) {
    std::string digits = std::to_string(n);
    return n < 10 ? '0' + digits : digits;
}

// Reads fixed offsets 0, 3 and 6: "01:02:05" gives 3600 + 120 + 5 = 3725.
long secondsOfDay(std::string_view t) {
    return numberAfterBlanks(t) * 3600 + numberAfterBlanks(from(t, 3)) * 60 + numberAfterBlanks(from(t, 6));
}

}  // namespace

std::string displayZeros(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (c == '0') c = 'O';
    return out;
}

std::string dateLineText(std::string_view date) {
    static const std::array<const char*, 12> months = {"  January", " February", "    March", "    April",
                                                       "      May", "     June", "     July", "   August",
                                                       "September", "  October", " November", " December"};
    long month = numberAfterBlanks(date);
    // The names are padded to nine characters so the day starts at the same offset in every month.
    // A month outside 1 to 12 takes the first name, which keeps the index in bounds.
    std::string name = month >= 1 && month <= 12 ? months[static_cast<std::size_t>(month - 1)] : months[0];
    return name + " " + std::to_string(numberAfterBlanks(from(date, 3))) + ", " + std::string(from(date, 6));
}

std::string clockLineText(std::string_view timeOfDay) {
    long hour = numberAfterBlanks(timeOfDay);
    bool pm = false;
    // Hour 0 is shown as 12 am, 12 stays 12 pm, and 13 becomes 1 pm.
    if (hour == 0) {
        hour = 12;
    } else {
        pm = hour >= 12;
        if (hour > 12) hour -= 12;
    }
    std::string h = std::to_string(hour);
    if (h.size() < 2) h = " " + h;
    return h + ":" + std::string(from(timeOfDay, 3)) + " " + (pm ? "pm" : "am");
}

std::string callTimerText(long elapsed) {
    if (elapsed < 0) elapsed = 0;
    return twoDigits(elapsed / 3600) + ":" + twoDigits(elapsed % 3600 / 60) + ":" + twoDigits(elapsed % 60);
}

long elapsedSeconds(std::string_view startTime, std::string_view nowTime) {
    long elapsed = secondsOfDay(nowTime) - secondsOfDay(startTime);
    // From 23:59:50 to 00:00:10 the difference is -86380, and one day added makes it 20. The dates
    // are not compared, so whole days drop out of the result.
    return elapsed < 0 ? elapsed + 86400 : elapsed;
}

void refreshDate(CallScreen p) {
    std::string text = dateLineText(p.platform.clock().date());
    // The bar and two blanks take three cells, so the text ends at column 58 whatever its length.
    int column = 56 - static_cast<int>(text.size());
    // A date shorter than the longest ("January 1" after "December 31") starts further right:
    // blanks before its bar cover what the longer one left standing.
    std::string before(text.size() < kLongestDate ? kLongestDate - text.size() : 0, ' ');
    column -= static_cast<int>(before.size());
    std::string line = before + cp437("│  ") + displayZeros(text);
    p.console().putText(25, column, line, kStatusAttr);
    p.console().hideCursor();
}

void refreshClock(CallScreen p) {
    refreshDate(p);
    Console& con = p.console();
    con.putText(25, 61, cp437("│ Time: "), kStatusAttr);
    con.hideCursor();
    con.putText(25, 69, displayZeros(clockLineText(p.platform.clock().timeOfDay())), kStatusAttr);
    con.hideCursor();
    p.platform.wakeOnNextSecond();  // the clock shows seconds
}

void refreshCallTimer(CallScreen p) {
    std::string text =
        displayZeros(callTimerText(elapsedSeconds(p.call.callStartTime, p.platform.clock().timeOfDay())));
    p.console().putText(25, 14, text, kStatusAttr);
    p.console().hideCursor();
    // Kept as displayed, with O for 0: 3725 seconds are stored as "O1:O2:O5", which does not parse
    // as digits.
    p.call.callLength = text;
    refreshDate(p);
    p.platform.wakeOnNextSecond();
}

}  // namespace vp
