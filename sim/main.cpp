// drive-sim: a simulated drive on a pseudo-terminal, for the tool and its end-to-end tests.
#include "sim/drive_sim.h"
#include "sim/sim_options.h"

#include <csignal>
#include <cstdio>
#include <pthread.h>

namespace {

// Every request the drive received, one a line, its bytes in hex ("01 03 00 00 00 02 C4 0B").
bool writeRequestLog(const sim::DriveSim& drive, const std::string& path) {
    std::FILE* file = std::fopen(path.c_str(), "w");
    if (!file) return false;
    for (const sim::ReceivedFrame& frame : drive.requestLog()) {
        for (size_t i = 0; i < frame.bytes.size(); ++i)
            std::fprintf(file, i == 0 ? "%02X" : " %02X", frame.bytes[i]);
        std::fputc('\n', file);
    }
    return std::fclose(file) == 0;
}

} // namespace

int main(int argc, char** argv) {
    std::string error;
    const auto options = sim::ParseSimOptions({argv + 1, argv + argc}, error);
    if (!options) {
        std::fputs(error.c_str(), stderr);
        std::fputc('\n', stderr);
        return error == sim::SimUsage() ? 0 : 2;
    }
    // Block the stop, unplug and replug signals before the serving thread starts, so only sigwait
    // sees them.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    sigaddset(&stopSignals, SIGUSR1); // unplug
    sigaddset(&stopSignals, SIGUSR2); // replug
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    sim::DriveSim drive(*options);
    const std::string path = drive.start();
    if (path.empty()) {
        std::fprintf(stderr, "drive-sim: %s\n", drive.errorText().c_str());
        return 1;
    }
    std::printf("%s\n", path.c_str());
    std::fflush(stdout);
    for (int signal = 0; sigwait(&stopSignals, &signal) == 0;) {
        if (signal == SIGUSR1) {
            drive.unplug();
        } else if (signal == SIGUSR2 && !drive.running()) {
            const std::string again = drive.replug();
            if (again.empty())
                std::fprintf(stderr, "drive-sim: %s\n", drive.errorText().c_str());
            else
                std::printf("%s\n", again.c_str());
            std::fflush(stdout);
        } else if (signal == SIGINT || signal == SIGTERM) {
            break;
        }
    }
    drive.stop();
    if (!options->requestLogPath.empty() && !writeRequestLog(drive, options->requestLogPath)) {
        std::fprintf(stderr, "drive-sim: cannot write %s\n", options->requestLogPath.c_str());
        return 1;
    }
    return 0;
}
