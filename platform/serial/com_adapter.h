// The adapter behind a serial device as the system describes it, for the service bundle.
#pragma once

#include <string>

struct ComAdapterInfo {
    bool listed = false; // the system lists the device as a serial port
    std::string portName;
    std::string description;
    std::string manufacturer;
    std::string serialNumber;
    int vendorId = -1; // USB ids; -1 when the adapter has none
    int productId = -1;
};

// What the system tells of the device (its path, or a port name such as COM3). A device it does
// not list (a pseudo-terminal) gives `listed` false and empty fields.
ComAdapterInfo ComAdapterOf(const std::string& device);
