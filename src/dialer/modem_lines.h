#pragma once
#include <cstddef>
#include <deque>
#include <optional>
#include <string>
#include <string_view>

#include "dialer/modem_reply.h"

namespace vp {

// What the modem sends, cut into lines at CR and LF, with the echo of the command lines
// the program sent taken out; and how many of those lines still wait for their final
// reply (OK, ERROR, BUSY...), since every command line gets exactly one. Pure: the
// dialer's waits feed it what they read and write.
class ModemLines {
public:
    void sent(std::string_view bytes);      // written to the modem: each CR-ended line may come back as echo
    void received(std::string_view bytes);  // read from the modem
    std::optional<std::string> next();      // the next whole reply line, never empty, never an echo
    const std::deque<std::string>& pending() const { return lines_; }  // what next() will give
    void dropPending();  // replies read so far belong to commands already done
    void reset();        // a port opened anew

    bool betweenLines() const { return outgoing_.empty(); }  // the next byte sent starts a command line
    bool heardAnything() const { return heard_; }            // a reply line since reset; an echo is none
    int awaiting() const { return awaiting_; }               // command lines whose final reply has not come
    void stopAwaiting() { awaiting_ = 0; }                   // a wait gave up on the replies owed
    long finals() const { return finals_; }                  // final replies read since reset
    ModemReply lastFinal() const { return lastFinal_; }
    bool rang() const { return rang_; }  // a RING came since reset or clearRing()
    void clearRing() { rang_ = false; }

    static constexpr std::size_t kLongestLine = 256;  // longer is line noise, not a reply

private:
    void take(std::string line);

    std::string outgoing_;  // the command line being sent
    std::string incoming_;  // the reply line being received
    std::deque<std::string> echoes_;
    std::deque<std::string> lines_;
    bool heard_ = false;
    int awaiting_ = 0;
    long finals_ = 0;
    ModemReply lastFinal_ = ModemReply::other;
    bool rang_ = false;
};

}  // namespace vp
