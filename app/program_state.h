// The program-wide state as a whole.
#pragma once

// Sets every program-wide variable back to its start-up value: link flags, bus queue, register
// image and caches, the window channel's buffers, window handles (the progress window's included)
// and the graph state, the motion state, a quit request, the port selector (its watch ended), the
// operation tags, the port permission help, the self-healing link (healing off, no port-loss
// handler), the drive finder and the live trend (stopped, its limits and hooks gone, the status
// poll at its own interval). Windows and the port are not touched: their owners close them.
void ResetProgramState();
