// A master that is not ours talks to the relay: libmodbus opens the pseudo-terminal as a
// serial port, with its own framing, timing and CRC.
#include <gtest/gtest.h>
#include <modbus.h>

#include <memory>
#include <string>
#include <vector>

#include "golden_frames.h"
#include "sim/pty_relay.h"

namespace mzr::sim {
namespace {

struct MasterFree {
    void operator()(modbus_t* master) const {
        modbus_close(master);
        modbus_free(master);
    }
};

std::string LowBytes(const std::uint16_t* registers, std::size_t count) {
    std::string text;
    for (std::size_t i = 0; i < count; ++i) {
        text.push_back(static_cast<char>(registers[i] & 0xFF));
    }
    return text;
}

// libmodbus sends its next request as soon as it has a reply, within the silence the line's rule
// asks for, so the relay here listens anew once its reply is out, as many relays do.
TEST(LibmodbusMasterTest, ReadsTheIdentityAndUploadsWhatItDownloaded) {
    PtyRelay relay(test::A01Profile(), FaultPlan::None().Lenient());
    ASSERT_TRUE(relay.Start()) << relay.Error();

    std::unique_ptr<modbus_t, MasterFree> master(
        modbus_new_rtu(relay.DevicePath().c_str(), 19200, 'N', 8, 1));
    ASSERT_TRUE(master);
    ASSERT_EQ(modbus_connect(master.get()), 0) << modbus_strerror(errno);
    modbus_set_slave(master.get(), 1);
    modbus_set_response_timeout(master.get(), 2, 0);

    std::uint16_t identity[20] = {};
    ASSERT_EQ(modbus_read_registers(master.get(), 0, 20, identity), 20) << modbus_strerror(errno);
    EXPECT_EQ(LowBytes(identity + 1, 7), "MZR-A01");
    EXPECT_EQ(LowBytes(identity + 12, 4), "1.00");

    const auto words = test::DownloadWords();
    ASSERT_EQ(modbus_write_registers(master.get(), 4000, 26, words.data()), 26)
        << modbus_strerror(errno);
    EXPECT_EQ(relay.DownloadBlock(), words);

    std::uint16_t upload[26] = {};
    ASSERT_EQ(modbus_read_input_registers(master.get(), 1200, 26, upload), 26)
        << modbus_strerror(errno);
    EXPECT_EQ(std::vector<std::uint16_t>(upload, upload + 26), words);

    // An address outside the map comes back as libmodbus's own "illegal data address".
    std::uint16_t beyond[1] = {};
    EXPECT_EQ(modbus_read_registers(master.get(), 20, 1, beyond), -1);
    EXPECT_EQ(errno, EMBXILADD);

    // Functions the relay does not serve are refused as illegal, each at once, and the read
    // that follows is answered: no request of them is left to run into it.
    const std::vector<std::vector<std::uint8_t>> unserved = {
        {0x01, 0x08, 0x00, 0x00, 0x12, 0x34},  // diagnostics: return query data
        {0x01, 0x18, 0x04, 0xDE},              // read FIFO queue
        {0x01, 0x2B, 0x0E, 0x01, 0x00},        // read device identification
    };
    for (const auto& request : unserved) {
        ASSERT_GT(
            modbus_send_raw_request(master.get(), request.data(), static_cast<int>(request.size())),
            0);
        std::uint8_t reply[MODBUS_RTU_MAX_ADU_LENGTH] = {};
        ASSERT_EQ(modbus_receive_confirmation(master.get(), reply), 5) << modbus_strerror(errno);
        EXPECT_EQ(reply[1], request[1] | 0x80);
        EXPECT_EQ(reply[2], MODBUS_EXCEPTION_ILLEGAL_FUNCTION);
        ASSERT_EQ(modbus_read_registers(master.get(), 0, 20, identity), 20)
            << "after function " << int(request[1]) << ": " << modbus_strerror(errno);
    }
}

}  // namespace
}  // namespace mzr::sim
