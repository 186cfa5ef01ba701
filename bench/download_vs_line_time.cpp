// A parameter download (85 register writes under the progress window, as the tool sends a file)
// to a simulated drive that paces its answers at a baud rate, against the time the same frames
// take on the line at that rate. Ends with the ratio download / line time for each baud rate.
//
// The pseudo-terminal carries the requests instantly; only the drive's echoes are paced. Each
// write also holds the fixed 0.01 s pause between request and echo.
#include "app/vortana_morvex.h"
#include "modbus/rtu_frame.h"
#include "params/parameter_download.h"
#include "platform/serial/serial_port.h"
#include "platform/ui/resource_path.h"
#include "sim/drive_sim.h"
#include "state/link_flags.h"
#include "state/register_image.h"
#include "state/window_handles.h"
#include "support/listed_ports.h"
#include "support/main_window_fixture.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <map>

namespace {

std::map<long, double> g_seconds; // per baud rate: mean seconds of one download

int writesPerDownload() {
    int writes = 0;
    for (int reg = 0; reg < kFileRegisterCount; ++reg)
        if (!IsCommandRegister(reg)) ++writes;
    return writes;
}

// Request and echo of every write, 10 bits a byte.
double lineSeconds(long baud) {
    return writesPerDownload() * 2.0 * kRequestLength * 10.0 / static_cast<double>(baud);
}

void Download(benchmark::State& state) {
    const long baud = state.range(0);
    sim::DriveSimOptions options;
    options.baudRate = baud;
    sim::DriveSim drive(options);
    const std::string path = drive.start();
    if (path.empty()) return state.SkipWithError("drive did not start");
    const int port = ListPort(path);
    if (OpenPortLikeTool(port, baud) != 0) return state.SkipWithError("port did not open");
    ComPort = port;
    ComOpen = 1;
    DriverLinked = 1;
    FileRegisters entries{};
    for (int i = 0; i < kFileRegisterCount; ++i)
        entries[i] = 1000 + i;
    double total = 0.0;
    for (auto _ : state) {
        const auto begin = std::chrono::steady_clock::now();
        DownloadParameters(entries, entries);
        total += std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
    }
    g_seconds[baud] = total / static_cast<double>(state.iterations());
    CloseCom(port);
    ComOpen = 0;
    DriverLinked = 0;
    UnlistPort(path);
}

} // namespace

BENCHMARK(Download)
    ->Arg(9600)
    ->Arg(38400)
    ->Arg(115200)
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

int main(int argc, char** argv) {
    EnsureUserInterface();
    SetResourceFolder(MORVEX_BINARY_DIR);
    if (LoadMainWindow(TestLayoutPath().c_str()) != 0) {
        std::fprintf(stderr, "cannot load the main window\n");
        return 1;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::printf("\n%d writes a download\n", writesPerDownload());
    for (const auto& [baud, seconds] : g_seconds)
        std::printf("%6ld baud: download %7.3f s  line time %7.3f s  download/line %5.2f\n", baud,
                    seconds, lineSeconds(baud), seconds / lineSeconds(baud));
    return 0;
}
