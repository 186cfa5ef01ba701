#include "channel/window_channel.h"

#include "state/link_flags.h"

// Port and baud rate are copied in on every call, so a changed ComPort counts from the next
// transaction; buffers and drain flag persist between calls.
DriveChannel& WindowChannel() {
    static DriveChannel channel{MB_Data};
    channel.port = ComPort;
    channel.baudRate = BaudRate;
    return channel;
}

void ResetWindowChannel() {
    WindowChannel().resetBuffers();
}

int MB_WriteSigle(int slave, int reg, int value) {
    return ChannelWriteSingle(WindowChannel(), slave, reg, value);
}

int MB_Read(int slave, unsigned start, unsigned count) {
    return ChannelRead(WindowChannel(), slave, start, count);
}
