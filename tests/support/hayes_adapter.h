#pragma once
#include "hayes/hayes_modem.h"
#include "test_platform.h"

namespace vp::test {

// Puts the Hayes simulator behind the test serial port: what the program writes is fed to
// the modem at the current virtual time, and its replies (delayed ones too, as virtual time
// passes) wait at the port. Replies due while the port is closed are lost, as on a real line.
// The modem must outlive the platform's use of the port.
void attachHayesModem(TestPlatform& platform, hayes::HayesModem& modem);

}  // namespace vp::test
