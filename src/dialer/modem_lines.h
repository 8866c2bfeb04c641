#pragma once
#include <cstddef>
#include <deque>
#include <optional>
#include <string>
#include <string_view>

namespace vp {

// What the modem sends, cut into lines at CR and LF, with the echo of the command lines
// the program sent taken out. Pure: the dialer's waits feed it what they read and write.
class ModemLines {
public:
    void sent(std::string_view bytes);      // written to the modem: each CR-ended line may come back as echo
    void received(std::string_view bytes);  // read from the modem
    std::optional<std::string> next();      // the next whole reply line, never empty, never an echo
    void dropPending();                     // replies read so far belong to commands already done
    void reset();                           // a port opened anew
    bool heardAnything() const { return heard_; }

    static constexpr std::size_t kLongestLine = 256;  // longer is line noise, not a reply

private:
    std::string outgoing_;  // the command line being sent
    std::string incoming_;  // the reply line being received
    std::deque<std::string> echoes_;
    std::deque<std::string> lines_;
    bool heard_ = false;
};

}  // namespace vp
