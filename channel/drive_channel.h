// The drive channel: one link to a drive as a value. It holds the port and its line settings,
// the time-out, the drain flag, the request and answer buffers and the register image its reads
// fill; the Modbus transactions run on it. The window has one (window_channel.h), the drive
// finder, the self-healing link and the command-line tool make their own.
#pragma once

#include "state/modbus_buffers.h"
#include "state/register_image.h"

#include <array>
#include <cstdint>
#include <span>
#include <string>

// The register image a channel's reads fill: all 900 holding registers.
using ChannelImage = std::span<int32_t, kRegisterCount>;

struct DriveChannel {
    explicit DriveChannel(ChannelImage registers) : image(registers) {}

    int port = 0;         // the port's number in the serial layer
    std::string device;   // a device path opened directly; empty: the numbered port's own
    int baudRate = 0;     // line speed in bit/s; 8 data bits, no parity, 1 stop bit
    double timeout = 1.0; // seconds that bound every read of an answer
    bool drainBeforeNextRequest = false; // bytes of a failed answer may still arrive
    std::array<uint8_t, kRequestLength> request{};
    std::array<uint8_t, kRxBufferSize> answer{};
    int answerLength = 0; // what the last serial read returned: bytes received or an error
    ChannelImage image;   // entry i holds holding register i after a read

    // Clears both buffers, the answer length and the drain flag.
    void resetBuffers();
};

namespace channel_detail {
struct ImageStore {
    std::array<int32_t, kRegisterCount> registers{};
};
} // namespace channel_detail

// A channel whose reads fill a register image of its own, not the window's: the drive finder,
// the self-healing link and the command-line tool.
class OwnImageChannel : private channel_detail::ImageStore, public DriveChannel {
public:
    OwnImageChannel() : DriveChannel(registers) {}
    OwnImageChannel(const OwnImageChannel&) = delete;
    OwnImageChannel& operator=(const OwnImageChannel&) = delete;
    // The image its reads filled (entries not read are 0).
    const std::array<int32_t, kRegisterCount>& ownImage() const { return registers; }
};

// Opens the channel's port (its device when one is named) at its baud rate, 8N1, queues of 512
// bytes, sets its time-out and flushes both queues. Returns 0, or a ComError of the serial layer
// (then the port is not open).
int OpenDrivePort(DriveChannel& channel);
// Flushes both queues and releases the port.
void CloseDrivePort(DriveChannel& channel);

// Writes value (its low 16 bits) to holding register reg of slave. Pauses 0.01 s processing
// events between request and echo. Returns kMbOk, kMbEchoDiffers (-1), kMbEchoLength (-2) or
// the exception result of a refusal.
int ChannelWriteSingle(DriveChannel& channel, int slave, int reg, int value);
// Reads count registers from start into image[start..start+count-1] as 0..65535. A failed read
// leaves the image untouched. Returns kMbOk, 2, 3, 4, an exception result, or kMbBadRequest (5)
// without sending anything when the request would not fit the image or the answer buffer.
int ChannelRead(DriveChannel& channel, int slave, unsigned start, unsigned count);
