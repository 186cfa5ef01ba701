// Which drive operation is on the wire: a tag the operations set around their transactions so
// the traffic monitor can say who sent a frame. It never changes a frame.
#pragma once

enum class OperationKind : unsigned char {
    None,
    Connect,         // identification and the parameter block after connecting
    StatusPoll,      // the live status tick
    EditRegister,    // a parameter edited on a page (register in OperationTag::reg)
    Refresh,         // reading the parameter block back
    Download,        // a parameter file sent to the drive
    DriveCommand,    // store to drive or factory reset
    Recording,       // the two-channel data acquisition
    Motion,          // jog, distance move, pulse counter
    StepTest,        // the current step test
    FindDrive,       // the port and baud-rate search
    Reconnect,       // the link healing itself after a replug
    CompareDownload, // the compare window's download of differences, with its read-back
};

struct OperationTag {
    OperationKind kind = OperationKind::None;
    int reg = -1;     // the register an edit is about, else -1
    unsigned run = 0; // which start of an operation: each OperationScope gets a new one
};

// The operation whose frames go out now.
extern OperationTag CurrentOperation;
// Operations started so far (the last OperationTag::run given out).
extern unsigned OperationRuns;

// No operation on the wire and none started (start-up, program-state reset).
void ResetOperationTags();

// Sets the tag for its lifetime and restores the one before (operations can nest inside waits).
class OperationScope {
public:
    explicit OperationScope(OperationKind kind, int reg = -1) : m_before(CurrentOperation) {
        CurrentOperation = {kind, reg, ++OperationRuns};
    }
    ~OperationScope() { CurrentOperation = m_before; }
    OperationScope(const OperationScope&) = delete;
    OperationScope& operator=(const OperationScope&) = delete;

private:
    OperationTag m_before;
};
