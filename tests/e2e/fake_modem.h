#pragma once
#include <initializer_list>
#include <string>

namespace vp::e2e {

// build/fakemodem linked as COM1 in a working directory, its log in fakemodem.log there.
class FakeModem {
public:
    // Returns once the link exists; `options` are fakemodem's own (e.g. "--delay", "1").
    FakeModem(const std::string& workDir, std::initializer_list<std::string> options = {});
    ~FakeModem();
    FakeModem(const FakeModem&) = delete;
    FakeModem& operator=(const FakeModem&) = delete;

    bool ready() const { return ready_; }
    std::string log() const;  // every byte the program sent
    void ringNow() const;     // a call rings in at once (SIGUSR1)

private:
    std::string dir_;
    int pid_ = -1;
    bool ready_ = false;
};

}  // namespace vp::e2e
