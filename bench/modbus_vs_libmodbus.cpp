// One read of 100 registers and one register write, by our master (MB_Read / MB_WriteSigle
// over our serial layer) and by libmodbus's RTU master, against the same in-process simulated
// drive (no baud pacing) on a pseudo-terminal. Ends with the ratios ours / libmodbus.
//
// MB_WriteSigle pauses 0.01 s between request and echo by design, so the write ratio is
// dominated by that pause; OurWriteWithoutPause times the same frames over our serial layer
// without it, which is the transport cost alone.
//
// OurReadMonitorClosed and OurReadMonitorOpen repeat OurRead with the traffic log on the frame
// tap, first with the traffic monitor window closed, then open on the real main window (its
// table and histogram refreshing 4 times a second); the last lines give both against OurRead.
#include "app/vortana_morvex.h"
#include "channel/window_channel.h"
#include "link_diagnostics/frame_log.h"
#include "link_diagnostics/link_diagnostics.h"
#include "link_diagnostics/traffic_monitor.h"
#include "modbus/rtu_frame.h"
#include "platform/serial/serial_port.h"
#include "platform/ui/resource_path.h"
#include "platform/ui/ui_runtime.h"
#include "sim/drive_sim.h"
#include "state/link_flags.h"
#include "state/window_handles.h"
#include "support/libmodbus_peer.h"
#include "support/listed_ports.h"
#include "support/ui_app.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <unistd.h>

namespace {

constexpr int kReadStart = 100;
constexpr int kReadCount = 100;
constexpr int kWriteRegister = 84;

sim::DriveSim& drive() {
    static sim::DriveSim simulated;
    return simulated;
}

// Our port on the drive, open for the length of one benchmark.
class OurPort {
public:
    OurPort() : m_port(ListPort(drive().devicePath())) {
        m_open = OpenPortLikeTool(m_port) == kComNoError;
        ComPort = m_port;
    }
    ~OurPort() {
        if (m_open) CloseCom(m_port);
    }
    bool open() const { return m_open; }

private:
    int m_port;
    bool m_open = false;
};

void OurRead(benchmark::State& state) {
    OurPort port;
    if (!port.open()) return state.SkipWithError("port did not open");
    for (auto _ : state)
        if (MB_Read(kDriveSlave, kReadStart, kReadCount) != kMbOk)
            return state.SkipWithError("read failed");
}

void readWithTheLog(benchmark::State& state) {
    OurPort port;
    if (!port.open()) return state.SkipWithError("port did not open");
    TheFrameLog().install();
    for (auto _ : state)
        if (MB_Read(kDriveSlave, kReadStart, kReadCount) != kMbOk) {
            TheFrameLog().uninstall();
            return state.SkipWithError("read failed");
        }
    TheFrameLog().uninstall();
}

void OurReadMonitorClosed(benchmark::State& state) {
    readWithTheLog(state);
}

void OurReadMonitorOpen(benchmark::State& state) {
    SetResourceFolder(MORVEX_BINARY_DIR);
    if (PanelHandle <= 0 &&
        LoadMainWindow((std::string(MORVEX_BINARY_DIR) + "/Vortana_Morvex.uir").c_str()) != 0)
        return state.SkipWithError("main window did not load");
    DisplayPanel(PanelHandle);
    OpenTrafficMonitor(MenuBarHandle, 0, nullptr, PanelHandle);
    if (TrafficMonitorPanel() <= 0) return state.SkipWithError("monitor did not open");
    readWithTheLog(state);
    CloseTrafficMonitor();
}

void LibmodbusRead(benchmark::State& state) {
    LibmodbusMaster master(drive().devicePath());
    if (!master.connected()) return state.SkipWithError(master.errorText().c_str());
    uint16_t regs[kReadCount];
    for (auto _ : state)
        if (modbus_read_registers(master.context(), kReadStart, kReadCount, regs) != kReadCount)
            return state.SkipWithError("read failed");
}

void OurWrite(benchmark::State& state) {
    OurPort port;
    if (!port.open()) return state.SkipWithError("port did not open");
    int value = 0;
    for (auto _ : state)
        if (MB_WriteSigle(kDriveSlave, kWriteRegister, ++value & 0xFF) != kMbOk)
            return state.SkipWithError("write failed");
}

// The frames of MB_WriteSigle over the same serial calls, without its 0.01 s pause.
void OurWriteWithoutPause(benchmark::State& state) {
    OurPort port;
    if (!port.open()) return state.SkipWithError("port did not open");
    int value = 0;
    DriveChannel& ch = WindowChannel();
    for (auto _ : state) {
        BuildWriteRequest(ch.request, 1, kWriteRegister, ++value & 0xFF);
        ComWrt(ch.port, ch.request.data(), kRequestLength);
        ch.answerLength = ComRd(ch.port, ch.answer.data(), kRequestLength);
        if (CheckWriteEcho(ch.request, ch.answer, ch.answerLength) != kMbOk)
            return state.SkipWithError("write failed");
    }
}

void LibmodbusWrite(benchmark::State& state) {
    LibmodbusMaster master(drive().devicePath());
    if (!master.connected()) return state.SkipWithError(master.errorText().c_str());
    int value = 0;
    for (auto _ : state)
        if (modbus_write_register(master.context(), kWriteRegister, ++value & 0xFF) != 1)
            return state.SkipWithError("write failed");
}

BENCHMARK(OurRead)->UseRealTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(LibmodbusRead)->UseRealTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(OurReadMonitorClosed)->UseRealTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(OurReadMonitorOpen)->UseRealTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(OurWrite)->UseRealTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(OurWriteWithoutPause)->UseRealTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(LibmodbusWrite)->UseRealTime()->Unit(benchmark::kMicrosecond);

// The console report, keeping each benchmark's real time per iteration in microseconds.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    RatioReporter() : ConsoleReporter(isatty(STDOUT_FILENO) ? OO_Defaults : OO_Tabular) {}

    // With --benchmark_repetitions the median is taken, otherwise the single run.
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
            if (run.error_occurred || (run.run_type != Run::RT_Iteration && !median)) continue;
            m_micros[run.run_name.function_name] =
                run.GetAdjustedRealTime() *
                benchmark::GetTimeUnitMultiplier(benchmark::kMicrosecond) /
                benchmark::GetTimeUnitMultiplier(run.time_unit);
        }
        ConsoleReporter::ReportRuns(runs);
    }

    void printRatio(const char* what, const std::string& ours, const std::string& theirs,
                    const char* oursName = "ours", const char* theirName = "libmodbus") const {
        const auto a = m_micros.find(ours);
        const auto b = m_micros.find(theirs);
        if (a == m_micros.end() || b == m_micros.end()) {
            std::printf("%-34s not measured\n", what);
            return;
        }
        std::printf("%-34s %s %9.1f us  %s %9.1f us  %s/%s %6.3f\n", what, oursName, a->second,
                    theirName, b->second, oursName, theirName, a->second / b->second);
    }

private:
    std::map<std::string, double> m_micros;
};

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    EnsureUserInterface(); // the monitor variant needs the window system (offscreen will do)
    if (drive().start().empty()) {
        std::fprintf(stderr, "drive did not start: %s\n", drive().errorText().c_str());
        return 1;
    }
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\n");
    reporter.printRatio("read 100 registers:", "OurRead", "LibmodbusRead");
    reporter.printRatio("write 1 register:", "OurWrite", "LibmodbusWrite");
    reporter.printRatio("write 1 register, no 0.01 s pause:", "OurWriteWithoutPause",
                        "LibmodbusWrite");
    reporter.printRatio("read, monitor closed / no log:", "OurReadMonitorClosed", "OurRead",
                        "closed", "no log");
    reporter.printRatio("read, monitor open / no log:", "OurReadMonitorOpen", "OurRead", "open",
                        "no log");
    reporter.printRatio("read, monitor open / closed:", "OurReadMonitorOpen",
                        "OurReadMonitorClosed", "open", "closed");
    drive().stop();
    benchmark::Shutdown();
    return 0;
}
