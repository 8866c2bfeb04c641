#pragma once
#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace vp::e2e {

// IAX2 full frames (RFC 5456, section 8): the header, the information elements, and the
// frame types and subclasses a telephone call uses. Mini frames (voice) are only recognised.
namespace iax {

enum FrameType : std::uint8_t { dtmf = 1, voice = 2, control = 4, null = 5, iaxControl = 6, text = 7 };

// Subclasses of frame type 6, the protocol's own messages.
// clang-format off
enum Message : std::uint8_t {
    newCall = 1, ping = 2, pong = 3, ack = 4, hangup = 5, reject = 6, accept = 7,
    authReq = 8, authRep = 9, inval = 10, lagRq = 11, lagRp = 12, vnak = 18,
};
// clang-format on

// Subclasses of frame type 4, the call's progress.
enum Control : std::uint8_t { ctlHangup = 1, ring = 2, ringing = 3, answer = 4, busy = 5, congestion = 8 };

// Information elements carried by the protocol's messages.
// clang-format off
enum Element : std::uint8_t {
    calledNumber = 1, callingNumber = 2, callingAni = 3, callingName = 4, calledContext = 5, username = 6,
    capability = 8, format = 9, version = 11, cause = 22, causeCode = 42,
};
// clang-format on

constexpr std::uint32_t kSlinear = 1u << 6;  // the audio format iaxmodem is set to

struct InformationElement {
    std::uint8_t id = 0;
    std::string data;
};

struct FullFrame {
    std::uint16_t sourceCall = 0;       // 15 bits
    std::uint16_t destinationCall = 0;  // 15 bits
    bool retransmitted = false;
    std::uint32_t timestamp = 0;  // milliseconds since the call began
    std::uint8_t outSeq = 0, inSeq = 0;
    std::uint8_t type = 0, subclass = 0;
    std::vector<InformationElement> elements;  // only for type 6; other types' data is left out

    // The element's data, if the frame carries it.
    std::optional<std::string> element(std::uint8_t id) const;
};

// A frame of the given type and subclass; the sender fills in the calls and counters.
FullFrame frameOf(std::uint8_t type, std::uint8_t subclass, std::vector<InformationElement> elements = {},
                  std::uint32_t timestamp = 0);

std::string encode(const FullFrame& frame);
// Nothing for a mini or meta frame, or bytes too short to be a full frame.
std::optional<FullFrame> decode(std::string_view datagram);

std::string u32(std::uint32_t value);  // big-endian, as every number in IAX2
std::string u16(std::uint16_t value);

}  // namespace iax

// A UDP socket on loopback at a port the system hands out for port 0, so that tests side by
// side never meet; its port in `port`. -1 when there is none.
int loopbackUdpSocket(int& port);

// A small IAX2 peer on loopback UDP: it takes the calls iaxmodem places (ACCEPT, RINGING)
// and places calls to it with a calling number and name, acknowledges every full frame,
// answers PING and LAGRQ, and records each call and when it was hung up. Bound to a port of its own (port 0), so tests
// side by side never meet.
class IaxPeer {
public:
    using Clock = std::chrono::steady_clock;

    struct Call {
        std::string calledNumber, callingNumber, callingName;
        Clock::time_point began;                 // the NEW arrived
        std::optional<Clock::time_point> ended;  // the caller's HANGUP (or REJECT)
        std::optional<std::string> cause;        // what the HANGUP said
    };

    IaxPeer();
    ~IaxPeer();
    IaxPeer(const IaxPeer&) = delete;
    IaxPeer& operator=(const IaxPeer&) = delete;

    bool ready() const { return socket_ >= 0; }
    int port() const { return port_; }

    // Rings the IAX2 peer at loopback `port` (an iaxmodem's) from the calling number and
    // name given; the call is in calls() too. It rings until hangUpPlacedCalls().
    void placeCall(int port, const std::string& callingNumber, const std::string& callingName,
                   const std::string& calledNumber = "100");
    void hangUpPlacedCalls();

    std::vector<Call> calls() const;
    // True once `done` holds for the calls so far, within the timeout.
    bool waitFor(const std::function<bool(const std::vector<Call>&)>& done, std::chrono::milliseconds timeout) const;

private:
    // One call: the far end's address and call number, ours, the sequence counters.
    struct Session {
        std::string address;                 // the sockaddr it came from, as bytes
        std::uint16_t ours = 0, theirs = 0;  // theirs 0: a call we placed, not answered yet
        bool placed = false;
        std::uint8_t outSeq = 0, inSeq = 0;
        Clock::time_point began;
        std::size_t call = 0;  // in calls_
    };

    // What the test asked of the peer's thread, which alone sends.
    struct Request {
        bool place = true;  // else hang the placed calls up
        int port = 0;
        std::string callingNumber = {}, callingName = {}, calledNumber = {};
    };

    void run();
    void carryOut(const Request& request);
    void place(const Request& request);
    void receive(const std::string& datagram, const std::string& from);
    Session* sessionFor(const iax::FullFrame& frame, const std::string& from);
    void handle(Session& session, const iax::FullFrame& frame);
    void send(Session& session, iax::FullFrame frame);
    void acknowledge(Session& session, const iax::FullFrame& frame);

    int socket_ = -1;
    int port_ = 0;
    std::atomic<bool> stop_{false};
    std::thread thread_;
    mutable std::mutex mutex_;
    std::vector<Call> calls_;
    std::vector<Request> requests_;
    std::vector<Session> sessions_;  // the thread's own
};

}  // namespace vp::e2e
