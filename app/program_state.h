// The program-wide state as a whole.
#pragma once

// Sets every program-wide variable back to its start-up value: link flags, bus queue, register
// image and caches, Modbus buffers, window handles (the progress window's included) and the graph
// state, the motion state and a quit request. Windows and the port are not touched: their owners
// close them.
void ResetProgramState();
