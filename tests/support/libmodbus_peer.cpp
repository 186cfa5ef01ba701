/*
 * Runs libmodbus at one end of a serial line, as slave or as master. The slave's constructor needs
 * the null modem first, then the context and the register map, and starts the serving thread last;
 * a failure on the way leaves an error text and no thread. From then on the thread and the test
 * share the register map under one mutex.
 */
#include "support/libmodbus_peer.h"

#include <cerrno>

namespace {

constexpr int kSlave = 1;
constexpr int kHoldingRegisters = 900;

} // namespace

LibmodbusSlave::LibmodbusSlave() {
    if (!m_line.isOpen()) {
        m_error = "null modem did not open";
        return;
    }
    m_ctx = modbus_new_rtu(m_line.endA().c_str(), 9600, 'N', 8, 1);
    m_map = modbus_mapping_new(0, 0, kHoldingRegisters, 0);
    if (!m_ctx || !m_map || modbus_set_slave(m_ctx, kSlave) != 0 || modbus_connect(m_ctx) != 0) {
        m_error = std::string("libmodbus slave: ") + modbus_strerror(errno);
        return;
    }
    // The receive loop wakes up this often to notice a stop.
    modbus_set_indication_timeout(m_ctx, 0, 100'000);
    // Started last because serve() uses the context and the map without checking them.
    m_thread = std::thread(&LibmodbusSlave::serve, this);
}

LibmodbusSlave::~LibmodbusSlave() {
    m_stopping = true;
    // serve() uses the context and the map, so both may be freed only after the join. On an idle
    // line that takes up to one 0.1 s wake-up.
    if (m_thread.joinable()) m_thread.join();
    if (m_ctx) {
        modbus_close(m_ctx);
        modbus_free(m_ctx);
    }
    if (m_map) modbus_mapping_free(m_map);
}

void LibmodbusSlave::setRegister(int reg, uint16_t value) {
    std::lock_guard lock(m_mutex);
    // The table is indexed directly, so reg must lie in 0..899.
    m_map->tab_registers[reg] = value;
}

uint16_t LibmodbusSlave::registerValue(int reg) {
    std::lock_guard lock(m_mutex);
    return m_map->tab_registers[reg];
}

void LibmodbusSlave::serve() {
    uint8_t request[MODBUS_RTU_MAX_ADU_LENGTH];
    while (!m_stopping) {
        // 0: a request for another slave; -1: the wake-up time-out or a broken frame.
        const int length = modbus_receive(m_ctx, request);
        if (length <= 0) continue;
        // Taken after the wait for a request, so an idle line does not hold up setRegister() or
        // registerValue().
        std::lock_guard lock(m_mutex);
        modbus_reply(m_ctx, request, length, m_map);
    }
}

LibmodbusMaster::LibmodbusMaster(const std::string& devicePath, int baud) {
    m_ctx = modbus_new_rtu(devicePath.c_str(), baud, 'N', 8, 1);
    if (!m_ctx || modbus_set_slave(m_ctx, kSlave) != 0 || modbus_connect(m_ctx) != 0) {
        m_error = std::string("libmodbus master: ") + modbus_strerror(errno);
        return;
    }
    modbus_set_response_timeout(m_ctx, 1, 0);
    m_connected = true;
}

LibmodbusMaster::~LibmodbusMaster() {
    if (!m_ctx) return;
    if (m_connected) modbus_close(m_ctx);
    modbus_free(m_ctx);
}
