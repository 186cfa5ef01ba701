/*
 * Turns the argument list into a DriveSimOptions by looking each option name up in a table of
 * setters. Every option but the help flags takes exactly one value, which its setter checks and
 * stores. Parsing stops at the first unknown name or refused value, with the reason in the error
 * string. An option given twice keeps its last value.
 */
#include "sim/sim_options.h"

#include <charconv>
#include <functional>
#include <map>

namespace sim {

namespace {

// The whole text must be a decimal number within low..high: "12x", an empty text, a leading plus
// sign or space, and a value too large for long are all refused.
std::optional<long> number(const std::string& text, long low, long high) {
    long value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size() || value < low || value > high)
        return std::nullopt;
    return value;
}

using Setter = std::function<bool(DriveSimOptions&, const std::string&)>;

// Builds a setter that keeps its own copies of the limits and of apply, so it stays valid after
// this call returns. apply runs only for an accepted number; a refused one leaves the options as
// they were.
Setter numeric(long low, long high, std::function<void(DriveSimOptions&, long)> apply) {
    return [=](DriveSimOptions& options, const std::string& text) {
        const auto value = number(text, low, high);
        if (value) apply(options, *value);
        return value.has_value();
    };
}

const std::map<std::string, Setter>& setters() {
    using std::chrono::milliseconds;
    // Built once, on the first call. The ranges are what keep the narrowing assignments lossless,
    // such as 1..255 for the uint8_t exception code. --fault-on starts at 1 because 0 in the plan
    // means every request, which is what leaving the option out gives.
    static const std::map<std::string, Setter> table{
        {"--device-code", numeric(0, 65535, [](auto& o, long v) { o.model.deviceCode = v; })},
        {"--version", numeric(0, 65535, [](auto& o, long v) { o.model.version = v; })},
        {"--baud", numeric(0, 4000000, [](auto& o, long v) { o.baudRate = v; })},
        {"--line-baud", numeric(0, 4000000, [](auto& o, long v) { o.lineBaud = v; })},
        {"--command-delay-ms",
         numeric(0, 60000, [](auto& o, long v) { o.model.commandDelay = milliseconds(v); })},
        {"--step-delay-ms",
         numeric(0, 60000, [](auto& o, long v) { o.model.stepTestDelay = milliseconds(v); })},
        {"--fault-on", numeric(1, 1000000, [](auto& o, long v) { o.faults.onlyRequest = v; })},
        {"--late-ms",
         numeric(0, 60000, [](auto& o, long v) { o.faults.lateBy = milliseconds(v); })},
        {"--exception-code",
         numeric(1, 255,
                 [](auto& o, long v) { o.faults.exceptionCode = static_cast<uint8_t>(v); })},
        {"--link",
         [](DriveSimOptions& o, const std::string& v) {
             o.linkPath = v;
             return !v.empty();
         }},
        {"--request-log",
         [](DriveSimOptions& o, const std::string& v) {
             o.requestLogPath = v;
             return !v.empty();
         }},
        {"--live-values",
         [](DriveSimOptions& o, const std::string& v) {
             // Any text but "held" stores false; the return value then tells "moving" from a
             // mistyped mode.
             o.liveValuesHeld = v == "held";
             return v == "held" || v == "moving";
         }},
        {"--fault",
         [](DriveSimOptions& o, const std::string& v) {
             // Takes every name FaultFromName knows, "none" included, which sets back an earlier
             // --fault.
             const auto fault = FaultFromName(v);
             if (fault) o.faults.fault = *fault;
             return fault.has_value();
         }},
    };
    return table;
}

} // namespace

std::string SimUsage() {
    return "Usage: drive-sim [options]\n"
           "A simulated drive (Modbus RTU slave 1) on a pseudo-terminal. Prints the device path\n"
           "and serves until SIGINT or SIGTERM. SIGUSR1 unplugs it (the link and the device go\n"
           "away), SIGUSR2 plugs it back on a new device path, which it prints.\n"
           "  --device-code N       register 0 (default 2049)\n"
           "  --version N           register 1, version x10 (default 100)\n"
           "  --baud N              pace answers at N baud, 10 bits a byte (default: no pacing)\n"
           "  --link PATH           make a symlink to the device at PATH (it moves on a replug,\n"
           "                        like a /dev/serial/by-id name)\n"
           "  --line-baud N         understand only requests sent at N baud (the port setting)\n"
           "  --command-delay-ms N  store and factory reset finish after N ms (default 1000)\n"
           "  --step-delay-ms N     the step test finishes after N ms (default 400)\n"
           "  --fault NAME          silence, wrong-slave, bad-crc, short, differing-echo, late,\n"
           "                        exception (the request refused, and none of it done)\n"
           "  --fault-on N          the fault strikes the Nth answered request only\n"
           "  --late-ms N           how late the answers of the fault 'late' come (default 1500)\n"
           "  --exception-code N    the code of the fault 'exception' (default 2)\n"
           "  --request-log FILE    on the way out, write every request received to FILE, one\n"
           "                        a line in hex\n"
           "  --live-values MODE    moving (default): supply, currents and following error\n"
           "                        vary with time; held: they keep their start values, so\n"
           "                        that two runs of the same commands get the same answers\n";
}

std::optional<DriveSimOptions> ParseSimOptions(const std::vector<std::string>& args,
                                               std::string& error) {
    DriveSimOptions options;
    for (size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--help" || args[i] == "-h") {
            // Help leaves by the same way as a failure; main tells the two apart by comparing the
            // error text with SimUsage() and exits with 0 for help.
            error = SimUsage();
            return std::nullopt;
        }
        const auto setter = setters().find(args[i]);
        if (setter == setters().end()) {
            error = "unknown option " + args[i];
            return std::nullopt;
        }
        // The bounds test must come first, as it guards args[i + 1]. The next argument is taken as
        // the value whatever it looks like: "--link --baud" sets the link path to "--baud".
        if (i + 1 >= args.size() || !setter->second(options, args[i + 1])) {
            error = "bad or missing value for " + args[i];
            return std::nullopt;
        }
        // Steps over the value just used, so the loop's own increment lands on the next option
        // name.
        ++i;
    }
    return options;
}

} // namespace sim
