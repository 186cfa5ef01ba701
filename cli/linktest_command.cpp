// morvex linktest: how well the link carries reads at each baud rate asked for. It only reads:
// the identification (0..1) and the live block (2..9), as the window's connect and status poll.
#include "cli/command_helpers.h"
#include "cli/exit_codes.h"
#include "cli/link_quality.h"
#include "modbus/modbus.h"

#include <QElapsedTimer>
#include <QJsonArray>

namespace {

constexpr unsigned kIdentStart = 0;
constexpr unsigned kIdentCount = 2;
constexpr unsigned kLiveStart = 2;
constexpr unsigned kLiveCount = 8;

// The time spans the whole ChannelRead call, waiting included. answerLength is taken after the
// call because it belongs to the read just made; LinkTally::add drops the time unless the read was
// answered.
void timedRead(DriveChannel& channel, unsigned start, unsigned count, LinkTally& tally) {
    QElapsedTimer timer;
    timer.start();
    const int result = ChannelRead(channel, kDriveSlave, start, count);
    const double ms = static_cast<double>(timer.nsecsElapsed()) / 1e6;
    tally.add(ReadEndOf(result, channel.answerLength), ms);
}

// count reads of each block at one baud rate. Returns an exit code (the port not opened).
int testBaud(const CliOptions& o, const CliOutput& out, int baud, LinkTally& tally) {
    // Local to this call, so its destructor closes the port on return and the next baud rate can
    // open it again.
    DriveLink link;
    if (const LinkResult r = link.open(o.port, baud); r.exitCode != kExitOk)
        return out.fail(r.exitCode, r.message);
    // Each round makes two reads, so a count of 100 puts 200 into the tally. A failed read is
    // tallied and the loop goes on. With a count of 0 the tally stays empty, which reliable()
    // treats as not reliable.
    for (int i = 0; i < o.count; ++i) {
        timedRead(link.channel(), kIdentStart, kIdentCount, tally);
        timedRead(link.channel(), kLiveStart, kLiveCount, tally);
        out.progress(QStringLiteral("%1 Bd").arg(baud), i + 1, o.count);
    }
    return kExitOk;
}

void printTally(const CliOutput& out, const LinkTally& t) {
    out.line(
        QStringLiteral("%1 Bd: %2 reads, %3 answers, %4 time-outs, %5 CRC errors, "
                       "%6 exceptions, %7 other; round trip median %8 ms, 99th percentile %9 ms")
            .arg(t.baudRate())
            .arg(t.reads())
            .arg(t.count(ReadEnd::Answer))
            .arg(t.count(ReadEnd::TimeOut))
            .arg(t.count(ReadEnd::CrcError))
            .arg(t.count(ReadEnd::Exception))
            .arg(t.count(ReadEnd::Other))
            .arg(t.roundTripQuantile(0.5), 0, 'f', 1)
            .arg(t.roundTripQuantile(0.99), 0, 'f', 1));
}

} // namespace

// Tests the baud rates in the order given. A port that does not open ends the command at once,
// without a verdict; read errors only change the exit code, and the remaining rates are still
// tested.
int CmdLinkTest(const CliOptions& o, const CliOutput& out) {
    if (o.port.isEmpty()) return out.fail(kExitUsage, QStringLiteral("--port is missing"));
    // Without a list the single baud rate is used, so the loop runs at least once.
    const QList<int> bauds = o.bauds.isEmpty() ? QList<int>{o.baudRate} : o.bauds;
    std::vector<LinkTally> tallies;
    QJsonArray list;
    bool reliable = true;
    for (int baud : bauds) {
        LinkTally tally(baud);
        if (int c = testBaud(o, out, baud, tally); c != kExitOk) return c;
        printTally(out, tally);
        list.append(tally.json());
        reliable = reliable && tally.reliable();
        tallies.push_back(tally);
    }
    const QString verdict = LinkVerdict(tallies);
    out.line(verdict);
    const int exitCode = reliable ? kExitOk : kExitLinkErrors;
    // Here count is the number of rounds per rate; the reads in each entry of rates are twice
    // that.
    out.result(
        QJsonObject{{"port", o.port}, {"count", o.count}, {"rates", list}, {"verdict", verdict}},
        exitCode);
    return exitCode;
}
