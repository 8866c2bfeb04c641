#pragma once

namespace vp {

enum class CallOutcome { none, busy, noAnswer, noDialTone, dataConnection, refused, blacklisted, delayed };

// What one line from the modem says, as a result word or its numeric code.
enum class ModemReply { other, ok, connect, ring, noCarrier, error, noDialTone, busy, noAnswer, blacklisted, delayed };

}  // namespace vp
