/*
 * Encodes and decodes IAX2 full frames and runs a small telephone peer on a loopback UDP socket,
 * with one thread doing the protocol work. Test code queues requests under mutex_; run() takes
 * them out, sends what they ask for, then waits briefly for one datagram. A datagram goes through
 * decoding, the search for its session, the sequence check and the acknowledgement before it is
 * acted on. calls_ and requests_ are shared and need mutex_, while sessions_ belongs to the thread
 * and needs no lock. Each session points to its record in calls_ by index, which holds because
 * neither vector ever shrinks.
 */
#include "iax_peer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstring>
#include <utility>

namespace vp::e2e {
namespace iax {

// Two call numbers of 2 bytes, a 4-byte timestamp, then four single bytes: 2 + 2 + 4 + 4 = 12.
constexpr std::size_t kHeader = 12;
// In the first word this bit marks a full frame; in the second the same bit marks a
// retransmission.
constexpr std::uint16_t kFullBit = 0x8000;

// Shifting keeps the byte order independent of the host: kSlinear, 64, becomes 00 00 00 40.
std::string u32(std::uint32_t value) {
    return {static_cast<char>(value >> 24), static_cast<char>(value >> 16), static_cast<char>(value >> 8),
            static_cast<char>(value)};
}

std::string u16(std::uint16_t value) { return {static_cast<char>(value >> 8), static_cast<char>(value)}; }

namespace {

// The caller must ensure that four bytes exist at `at`. The cast matters where char is signed: a
// byte of 0x80 or more would otherwise extend its sign over the bytes already read.
std::uint32_t readU32(std::string_view s, std::size_t at) {
    std::uint32_t v = 0;
    for (std::size_t i = 0; i < 4; ++i) v = v << 8 | static_cast<std::uint8_t>(s[at + i]);
    return v;
}

std::uint16_t readU16(std::string_view s, std::size_t at) {
    return static_cast<std::uint16_t>(static_cast<std::uint8_t>(s[at]) << 8 | static_cast<std::uint8_t>(s[at + 1]));
}

}  // namespace

// The first match wins if an id is repeated. An element present with no data gives an empty
// string, not nullopt.
std::optional<std::string> FullFrame::element(std::uint8_t id) const {
    for (const InformationElement& e : elements)
        if (e.id == id) return e.data;
    return std::nullopt;
}

FullFrame frameOf(std::uint8_t type, std::uint8_t subclass, std::vector<InformationElement> elements,
                  std::uint32_t timestamp) {
    FullFrame f;
    f.type = type;
    f.subclass = subclass;
    f.elements = std::move(elements);
    f.timestamp = timestamp;
    return f;
}

std::string encode(const FullFrame& frame) {
    // Masking to 15 bits keeps a call number out of the flag bit: source call 100 goes out as 80
    // 64.
    std::string out =
        u16(static_cast<std::uint16_t>(kFullBit | (frame.sourceCall & 0x7fff))) +
        u16(static_cast<std::uint16_t>((frame.retransmitted ? 0x8000 : 0) | (frame.destinationCall & 0x7fff))) +
        u32(frame.timestamp);
    out += static_cast<char>(frame.outSeq);
    out += static_cast<char>(frame.inSeq);
    out += static_cast<char>(frame.type);
    out += static_cast<char>(frame.subclass);
    for (const InformationElement& e : frame.elements) {
        out += static_cast<char>(e.id);
        // The length travels in one byte, so an element's data may be at most 255 bytes.
        out += static_cast<char>(e.data.size());
        out += e.data;
    }
    return out;
}

std::optional<FullFrame> decode(std::string_view d) {
    if (d.size() < kHeader || !(static_cast<std::uint8_t>(d[0]) & 0x80)) return std::nullopt;
    FullFrame f;
    f.sourceCall = readU16(d, 0) & 0x7fff;
    f.retransmitted = (readU16(d, 2) & kFullBit) != 0;
    f.destinationCall = readU16(d, 2) & 0x7fff;
    f.timestamp = readU32(d, 4);
    f.outSeq = static_cast<std::uint8_t>(d[8]);
    f.inSeq = static_cast<std::uint8_t>(d[9]);
    f.type = static_cast<std::uint8_t>(d[10]);
    f.subclass = static_cast<std::uint8_t>(d[11]);
    // Other types' payload is not a list of elements, so reading it as one would yield nonsense.
    if (f.type != iaxControl) return f;
    // Each step needs an id and a length byte. With 09 04 00 00 00 40 at offset 12, the data is
    // bytes 14 to 17 and the next element starts at 18. An element claiming more than is left ends
    // the loop, and those before it are kept.
    for (std::size_t at = kHeader; at + 2 <= d.size();) {
        std::size_t length = static_cast<std::uint8_t>(d[at + 1]);
        if (at + 2 + length > d.size()) break;
        f.elements.push_back({static_cast<std::uint8_t>(d[at]), std::string(d.substr(at + 2, length))});
        at += 2 + length;
    }
    return f;
}

}  // namespace iax

int loopbackUdpSocket(int& port) {
    int s = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (s < 0) return -1;
    sockaddr_in here{};
    here.sin_family = AF_INET;
    here.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof here;
    // The zeroed sin_port asks the system for a free port; getsockname then writes the chosen one
    // back into `here`. `port` is left alone on failure.
    if (::bind(s, reinterpret_cast<sockaddr*>(&here), sizeof here) != 0 ||
        ::getsockname(s, reinterpret_cast<sockaddr*>(&here), &length) != 0) {
        ::close(s);
        return -1;
    }
    port = ntohs(here.sin_port);
    return s;
}

namespace {

// Bounds how long a queued request or stop_ can wait while no datagram arrives.
constexpr auto kPoll = std::chrono::milliseconds(20);

bool countsInSequence(const iax::FullFrame& f) {
    // Acknowledgements and a few network messages do not move the sequence numbers.
    return !(f.type == iax::iaxControl &&
             (f.subclass == iax::ack || f.subclass == iax::inval || f.subclass == iax::vnak));
}

}  // namespace

IaxPeer::IaxPeer() {
    socket_ = loopbackUdpSocket(port_);
    // Without a socket no thread starts, and ready() tells the test so.
    if (socket_ >= 0) thread_ = std::thread([this] { run(); });
}

IaxPeer::~IaxPeer() {
    // The order matters: the thread must have ended before the socket it polls is closed.
    stop_ = true;
    if (thread_.joinable()) thread_.join();
    if (socket_ >= 0) ::close(socket_);
}

std::vector<IaxPeer::Call> IaxPeer::calls() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return calls_;
}

bool IaxPeer::waitFor(const std::function<bool(const std::vector<Call>&)>& done,
                      std::chrono::milliseconds timeout) const {
    const auto end = Clock::now() + timeout;
    for (;;) {
        // `done` gets a copy and runs without the lock, so it may take its time. It is tested
        // before the deadline, so even a zero timeout checks once.
        if (done(calls())) return true;
        if (Clock::now() >= end) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

void IaxPeer::placeCall(int port, const std::string& callingNumber, const std::string& callingName,
                        const std::string& calledNumber) {
    std::lock_guard<std::mutex> lock(mutex_);
    // Only queued here: the call shows up in calls() once the thread has picked the request up.
    requests_.push_back({true, port, callingNumber, callingName, calledNumber});
}

void IaxPeer::hangUpPlacedCalls() {
    std::lock_guard<std::mutex> lock(mutex_);
    requests_.push_back({.place = false});
}

void IaxPeer::run() {
    char buf[2048];
    while (!stop_) {
        std::vector<Request> asked;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            // The swap empties the queue and lets the lock go before the requests are carried out,
            // since carryOut() locks the same non-recursive mutex.
            asked.swap(requests_);
        }
        for (const Request& r : asked) carryOut(r);
        pollfd p{socket_, POLLIN, 0};
        if (::poll(&p, 1, static_cast<int>(kPoll.count())) <= 0) continue;
        sockaddr_storage from{};
        socklen_t length = sizeof from;
        ssize_t n = ::recvfrom(socket_, buf, sizeof buf, 0, reinterpret_cast<sockaddr*>(&from), &length);
        if (n <= 0) continue;
        // The sender's address is kept as raw bytes, to be compared as a string and handed back to
        // sendto unchanged.
        receive(std::string(buf, static_cast<std::size_t>(n)),
                std::string(reinterpret_cast<const char*>(&from), length));
    }
}

void IaxPeer::receive(const std::string& datagram, const std::string& from) {
    std::optional<iax::FullFrame> frame = iax::decode(datagram);
    if (!frame) return;  // voice in mini frames
    // Must come before the sequence check, because even a bare ACK can tell the far end's call
    // number.
    Session* session = sessionFor(*frame, from);
    if (!session) return;
    if (!countsInSequence(*frame)) return;
    // A first NEW has outSeq 0 and matches inSeq 0, which becomes 1 before the ACK reports it. The
    // same NEW repeated no longer matches: it is acknowledged again but not handled twice.
    bool fresh = frame->outSeq == session->inSeq;
    if (fresh) ++session->inSeq;
    acknowledge(*session, *frame);
    if (fresh) handle(*session, *frame);
}

void IaxPeer::carryOut(const Request& request) {
    if (request.place) return place(request);
    for (Session& s : sessions_) {
        if (!s.placed) continue;
        send(s, {.type = iax::iaxControl, .subclass = iax::hangup, .elements = {{iax::cause, "Normal Clearing"}}});
        std::lock_guard<std::mutex> lock(mutex_);
        // A call the far end ended earlier keeps its time.
        if (!calls_[s.call].ended) calls_[s.call].ended = Clock::now();
    }
}

// A NEW to the peer, as a caller's exchange sends it.
void IaxPeer::place(const Request& request) {
    // Zeroed in full, since all its bytes, padding included, are compared with the sender address
    // of the answers.
    sockaddr_in there{};
    there.sin_family = AF_INET;
    there.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    there.sin_port = htons(static_cast<std::uint16_t>(request.port));
    Session s;
    s.address = std::string(reinterpret_cast<const char*>(&there), sizeof there);
    // Numbers run 100, 101, and so on, unique because sessions are not removed.
    s.ours = static_cast<std::uint16_t>(100 + sessions_.size());
    s.placed = true;
    s.began = Clock::now();
    {
        std::lock_guard<std::mutex> lock(mutex_);
        s.call = calls_.size();
        calls_.push_back(
            {request.calledNumber, request.callingNumber, request.callingName, s.began, std::nullopt, std::nullopt});
    }
    // Stored before sending, so that send() advances the counter of the kept session and not of
    // this local copy.
    sessions_.push_back(s);
    send(sessions_.back(), {.type = iax::iaxControl,
                            .subclass = iax::newCall,
                            .elements = {{iax::version, iax::u16(2)},
                                         {iax::calledNumber, request.calledNumber},
                                         {iax::callingNumber, request.callingNumber},
                                         {iax::callingName, request.callingName},
                                         {iax::format, iax::u32(iax::kSlinear)},
                                         {iax::capability, iax::u32(iax::kSlinear)}}});
}

// The call a frame belongs to; a NEW begins one (a retransmitted NEW finds its own). The
// first answer to a call we placed tells its number at the far end.
IaxPeer::Session* IaxPeer::sessionFor(const iax::FullFrame& frame, const std::string& from) {
    // The address is compared too, as two far ends may pick the same call number.
    for (Session& s : sessions_)
        if (s.theirs == frame.sourceCall && s.address == from) return &s;
    for (Session& s : sessions_)
        if (s.placed && s.theirs == 0 && s.ours == frame.destinationCall && s.address == from) {
            s.theirs = frame.sourceCall;
            return &s;
        }
    // Anything but a NEW that fits no session is dropped without an answer.
    if (frame.type != iax::iaxControl || frame.subclass != iax::newCall) return nullptr;
    Session s;
    s.address = from;
    s.theirs = frame.sourceCall;
    s.ours = static_cast<std::uint16_t>(100 + sessions_.size());
    s.began = Clock::now();
    std::lock_guard<std::mutex> lock(mutex_);
    s.call = calls_.size();
    calls_.push_back({frame.element(iax::calledNumber).value_or(""), frame.element(iax::callingNumber).value_or(""),
                      frame.element(iax::callingName).value_or(""), s.began, std::nullopt, std::nullopt});
    sessions_.push_back(s);
    // Valid until the next push_back may move the vector; receive() is done with it before then.
    return &sessions_.back();
}

void IaxPeer::handle(Session& session, const iax::FullFrame& frame) {
    if (frame.type != iax::iaxControl) return;
    switch (frame.subclass) {
        case iax::newCall:
            send(session, iax::frameOf(iax::iaxControl, iax::accept, {{iax::format, iax::u32(iax::kSlinear)}}));
            send(session, iax::frameOf(iax::control, iax::ringing));
            break;
        // The answer returns the request's own timestamp, so the asker can match the two.
        case iax::ping: send(session, iax::frameOf(iax::iaxControl, iax::pong, {}, frame.timestamp)); break;
        case iax::lagRq: send(session, iax::frameOf(iax::iaxControl, iax::lagRp, {}, frame.timestamp)); break;
        case iax::hangup:
        case iax::reject: {
            std::lock_guard<std::mutex> lock(mutex_);
            calls_[session.call].ended = Clock::now();
            calls_[session.call].cause = frame.element(iax::cause);
            break;
        }
        default: break;
    }
}

void IaxPeer::send(Session& session, iax::FullFrame frame) {
    frame.sourceCall = session.ours;
    frame.destinationCall = session.theirs;
    // Zero means "not set", so the clock fills it in; the added 1 makes a frame sent at 0 ms carry
    // 1.
    if (frame.timestamp == 0)
        frame.timestamp = static_cast<std::uint32_t>(
            std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - session.began).count() + 1);
    frame.outSeq = session.outSeq;
    frame.inSeq = session.inSeq;
    // Advanced after the number is taken: following ACCEPT (0) and RINGING (1), an ACK carries 2
    // without using it up, and the next counted frame carries 2 as well.
    if (countsInSequence(frame)) ++session.outSeq;
    std::string bytes = iax::encode(frame);
    ::sendto(socket_, bytes.data(), bytes.size(), 0, reinterpret_cast<const sockaddr*>(session.address.data()),
             static_cast<socklen_t>(session.address.size()));
}

// An ACK carries the acknowledged frame's timestamp and our counters as they stand.
void IaxPeer::acknowledge(Session& session, const iax::FullFrame& frame) {
    send(session, iax::frameOf(iax::iaxControl, iax::ack, {}, frame.timestamp));
}

}  // namespace vp::e2e
