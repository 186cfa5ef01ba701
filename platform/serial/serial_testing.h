// What tests ask of the serial layer that the program itself never needs.
#pragma once

// Whether port `port` is open now.
bool ComIsOpen(int port);
