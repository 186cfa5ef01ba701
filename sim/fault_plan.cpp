/*
 * Applies a chosen fault to a finished answer frame and counts answered requests to decide which
 * of them is hit. Damage meant to look like a valid frame gets a fresh CRC, while damage to the
 * frame itself leaves the CRC wrong.
 */
#include "sim/fault_plan.h"

#include "sim/crc16.h"

#include <array>
#include <utility>

namespace sim {

namespace {

constexpr uint8_t kWriteSingle = 6;

// Replaces the two CRC bytes after a content change, so the receiver's CRC check still passes. The
// frame must hold at least two bytes, or the subtraction wraps.
void reseal(std::vector<uint8_t>& frame) {
    frame.resize(frame.size() - 2);
    AppendCrc(frame);
}

} // namespace

OutgoingAnswer ApplyFault(std::vector<uint8_t> answer, Fault fault,
                          std::chrono::milliseconds lateBy, uint8_t exceptionCode) {
    // An empty answer passes through here untouched, since the cases below index bytes 0 and 1.
    if (answer.size() < 3) return {std::move(answer), {}};
    switch (fault) {
    case Fault::None:
        break;
    case Fault::Silence:
        answer.clear();
        break;
    case Fault::WrongSlave:
        answer[0] = 2;
        reseal(answer);
        break;
    case Fault::BadCrc:
        answer.back() ^= 0x5A;
        break;
    case Fault::ShortAnswer:
        answer.pop_back();
        break;
    case Fault::DifferingEcho:
        if (answer[1] == kWriteSingle && answer.size() == 8) {
            answer[5] ^= 0x01; // the value as a drive that rounded it would report it
            reseal(answer);
        }
        break;
    case Fault::LateBytes:
        return {std::move(answer), lateBy};
    case Fault::Exception:
        // The list is built before the assignment, so the old bytes are still readable: function 6
        // becomes 0x86.
        answer = {answer[0], static_cast<uint8_t>(answer[1] | 0x80), exceptionCode};
        AppendCrc(answer);
        break;
    }
    return {std::move(answer), {}};
}

void FaultInjector::setPlan(const FaultPlan& plan) {
    m_plan = plan;
    m_count = 0;
}

Fault FaultInjector::next() {
    const Fault fault = peek();
    ++m_count;
    return fault;
}

Fault FaultInjector::peek() const {
    // m_count holds the requests already counted, so onlyRequest 3 strikes while it is 2.
    if (m_plan.onlyRequest != 0 && m_count + 1 != m_plan.onlyRequest) return Fault::None;
    return m_plan.fault;
}

std::optional<Fault> FaultFromName(std::string_view name) {
    constexpr std::array<std::pair<std::string_view, Fault>, 8> names{{
        {"none", Fault::None},
        {"silence", Fault::Silence},
        {"wrong-slave", Fault::WrongSlave},
        {"bad-crc", Fault::BadCrc},
        {"short", Fault::ShortAnswer},
        {"differing-echo", Fault::DifferingEcho},
        {"late", Fault::LateBytes},
        {"exception", Fault::Exception},
    }};
    for (const auto& [text, fault] : names)
        if (text == name) return fault;
    return std::nullopt;
}

} // namespace sim
