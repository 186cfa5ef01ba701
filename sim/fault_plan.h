// Faults the simulated drive can put into its answers, the way a bad cable, a second drive on
// the line or a slow drive would. They change the answer only: the request is still carried
// out, as by a drive whose answer got lost on the way back.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace sim {

enum class Fault {
    None,
    Silence,       // no answer at all
    WrongSlave,    // answer from slave 2 (with a CRC that fits it)
    BadCrc,        // the last CRC byte corrupted
    ShortAnswer,   // the last byte missing
    DifferingEcho, // a write echo that carries another value (with a fitting CRC); reads normal
    LateBytes,     // the answer held back for FaultPlan::lateBy
    Exception,     // the request refused: an exception reply with FaultPlan::exceptionCode
};

struct FaultPlan {
    Fault fault = Fault::None;
    int onlyRequest = 0; // 0: every answered request; N: only the Nth after the plan was set
    std::chrono::milliseconds lateBy{1500};
    uint8_t exceptionCode = 2; // illegal data address
};

// An answer as it goes out: its bytes and how long to hold it back first.
struct OutgoingAnswer {
    std::vector<uint8_t> bytes;
    std::chrono::milliseconds delay{0};
};

// The answer with the fault applied.
OutgoingAnswer ApplyFault(std::vector<uint8_t> answer, Fault fault,
                          std::chrono::milliseconds lateBy, uint8_t exceptionCode = 2);

// Decides, request by request, whether the plan's fault strikes.
class FaultInjector {
public:
    void setPlan(const FaultPlan& plan);
    const FaultPlan& plan() const { return m_plan; }
    // Counts one answered request and returns the fault for it (Fault::None if it is spared).
    Fault next();
    // The fault the next answered request gets, without counting it.
    Fault peek() const;

private:
    FaultPlan m_plan;
    int m_count = 0;
};

// The fault named on the command line ("silence", "wrong-slave", "bad-crc", "short",
// "differing-echo", "late"), or nothing for an unknown name.
std::optional<Fault> FaultFromName(std::string_view name);

} // namespace sim
