// libmodbus as the independent peer: an RTU slave serving on a pseudo-terminal from a thread,
// and an RTU master on a device path.
#pragma once

#include "support/null_modem.h"

#include <modbus.h> // libmodbus; "modbus/modbus.h" is our own master

#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>

// libmodbus's RTU slave 1 with 900 holding registers. It opens one end of a null-modem pair
// with modbus_new_rtu; the master under test opens masterPath().
class LibmodbusSlave {
public:
    LibmodbusSlave();
    ~LibmodbusSlave();
    LibmodbusSlave(const LibmodbusSlave&) = delete;
    LibmodbusSlave& operator=(const LibmodbusSlave&) = delete;

    // Whether libmodbus opened its end and serves; otherwise errorText() says why.
    bool running() const { return m_thread.joinable(); }
    const std::string& errorText() const { return m_error; }
    const std::string& masterPath() const { return m_line.endB(); }

    void setRegister(int reg, uint16_t value);
    uint16_t registerValue(int reg);

private:
    void serve();

    NullModem m_line;
    modbus_t* m_ctx = nullptr;
    modbus_mapping_t* m_map = nullptr;
    std::mutex m_mutex; // guards the mapping between the serving thread and the test
    std::atomic<bool> m_stopping{false};
    std::string m_error;
    std::thread m_thread;
};

// libmodbus's RTU master talking to slave 1 on a device path, 1.0 s answer time-out.
class LibmodbusMaster {
public:
    explicit LibmodbusMaster(const std::string& devicePath, int baud = 9600);
    ~LibmodbusMaster();
    LibmodbusMaster(const LibmodbusMaster&) = delete;
    LibmodbusMaster& operator=(const LibmodbusMaster&) = delete;

    bool connected() const { return m_connected; }
    const std::string& errorText() const { return m_error; }
    modbus_t* context() { return m_ctx; }

private:
    modbus_t* m_ctx = nullptr;
    bool m_connected = false;
    std::string m_error;
};
