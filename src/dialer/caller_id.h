#pragma once
#include <string>
#include <string_view>

namespace vp {

// Why a call came without its number (or its name): the caller asked for privacy ("P"),
// or the network had none to give ("O", out of area).
enum class Absence { none, withheld, unavailable };

// What the modem's caller ID lines told about one incoming call; empty texts where a line
// did not come. Pure: the listening mode feeds it the reply lines it reads.
struct CallerId {
    std::string date;    // "MMDD" as the network sent it
    std::string time;    // "HHMM"
    std::string number;  // as sent, without the blanks at its ends
    std::string name;
    Absence numberAbsence = Absence::none;
    Absence nameAbsence = Absence::none;

    // Anything at all came.
    bool any() const;
    // The number as the screens and the log show it: the number, "Withheld", "Unavailable",
    // or "" when nothing was said about it.
    std::string shownNumber() const;
};

// Reads one reply line into `into` when it is a caller ID line ("NMBR = 5550143",
// "NAME=TAMREL WORKS", "MESG = 0801504B" ...): true then, false for any other line.
// Control characters from the line are left out of the texts.
bool readCallerIdLine(std::string_view line, CallerId& into);

}  // namespace vp
