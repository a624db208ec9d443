#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "comm/device_identity.h"
#include "sim/relay_profile.h"

namespace mzr::sim {

// The relay's register map, as register numbers on the wire.
inline constexpr std::uint16_t kMeasurementStart = 1000;  // M input registers
inline constexpr std::uint16_t kStateFlagsStart = 1100;   // two input registers of lamp bits
inline constexpr std::uint16_t kStateFlagsCount = 2;
inline constexpr std::uint16_t kUploadStart = 1200;       // N input registers: the upload
inline constexpr std::uint16_t kFaultRecordStart = 1300;  // F input registers
inline constexpr std::uint16_t kRemoteResetCoil = 2000;   // clears the state flags
inline constexpr std::uint16_t kFaultClearCoil = 2001;    // zeroes the fault record
inline constexpr std::uint16_t kCommandCoilCount = 2;
inline constexpr std::uint16_t kDownloadStart = 4000;  // N holding registers: the download

// The input blocks start 100 registers apart, so none may hold more than 100 without running
// into the next. That is also under the 123 registers one function-16 request can carry.
inline constexpr std::uint16_t kMaxBlockRegisters = 100;

// The three Modbus tables the relay serves.
enum class Table : std::uint8_t { kCoils, kHoldingRegisters, kInputRegisters };

enum class BlockId : std::uint8_t {
    kDeviceCheck,   // holding 0..19
    kDownload,      // holding 4000..4000+N-1, written whole with function 16
    kMeasurements,  // input 1000..1000+M-1
    kStateFlags,    // input 1100..1101
    kUpload,        // input 1200..1200+N-1, the mirror of the download block
    kFaultRecord,   // input 1300..1300+F-1
    kCommandCoils,  // coils 2000..2001
};
inline constexpr std::size_t kBlockCount = 7;

// One run of consecutive addresses in one table.
struct Block {
    BlockId id;
    Table table;
    std::uint16_t start;
    std::uint16_t count;

    bool Holds(std::uint16_t first, std::uint16_t number) const {
        return number >= 1 && first >= start && first + number <= start + count;
    }
};

// What the relay holds: the device identity, the download block and its mirror, the
// measurements, state flags and fault record. Every address outside its blocks is illegal.
// Not thread-safe; the pseudo-terminal relay guards it with its own lock.
class RegisterImage {
  public:
    // The profile must pass ProfileError.
    explicit RegisterImage(RelayProfile profile);

    const RelayProfile& Profile() const { return profile_; }

    // The blocks, in BlockId order.
    const std::array<Block, kBlockCount>& Blocks() const { return blocks_; }
    const Block& BlockOf(BlockId id) const { return blocks_[static_cast<std::size_t>(id)]; }

    // The block of `table` that holds all of first..first+number-1; empty when the run lies
    // outside every block or straddles two, or when number is 0.
    std::optional<Block> BlockHolding(Table table, std::uint16_t first, std::uint16_t number) const;

    // The registers of a block as the relay answers them now. Coils read 0: they are commands
    // that act when written, not state.
    std::vector<std::uint16_t> Values(BlockId id) const;

    // The device check as a relay of another model would answer it; registers 1..11 all carry
    // `model` so that it cannot pass for ours however many characters the master compares.
    std::array<std::uint16_t, comm::kDeviceCheckCount> DeviceCheckOf(
        const std::string& model) const;

    std::vector<std::uint16_t> DownloadBlock() const { return Values(BlockId::kDownload); }
    std::array<std::uint16_t, kStateFlagsCount> StateFlags() const;
    std::vector<std::uint16_t> Measurements() const { return Values(BlockId::kMeasurements); }
    std::vector<std::uint16_t> FaultRecord() const { return Values(BlockId::kFaultRecord); }

    // Setters for tests and the command line. Each writes from the block's first register on
    // and leaves the rest as it was; false (and nothing written) for more values than fit.
    void SetStateFlags(std::uint16_t flags1100, std::uint16_t flags1101);
    bool SetMeasurements(std::span<const std::uint16_t> values);
    bool SetFaultRecord(std::span<const std::uint16_t> values);

    // What the master's writes do. A download of exactly N words is stored and mirrored at
    // 1200, so that an upload reads back what was downloaded; another length is refused.
    bool WriteDownloadBlock(std::span<const std::uint16_t> words);
    // A register of the download block (and its mirror) set as the relay keeps it; false for
    // an offset outside the block.
    bool KeepInDownloadBlock(std::uint16_t offset, std::uint16_t value);
    // The address the relay answers to: the profile's, until a download has written another
    // valid one into the profile's address register.
    std::uint8_t SlaveAddress() const;
    // A coil switched on: 2000 clears the state flags, 2001 zeroes the fault record. False for
    // any other coil.
    bool SwitchOnCoil(std::uint16_t coil);

    // How many downloads, remote resets and fault clears the relay has carried out.
    std::size_t Downloads() const { return downloads_; }
    std::size_t RemoteResets() const { return remoteResets_; }
    std::size_t FaultClears() const { return faultClears_; }

  private:
    std::vector<std::uint16_t>& ValuesOf(BlockId id) {
        return values_[static_cast<std::size_t>(id)];
    }
    bool SetFromStart(BlockId id, std::span<const std::uint16_t> values);

    RelayProfile profile_;
    std::array<Block, kBlockCount> blocks_;
    std::array<std::vector<std::uint16_t>, kBlockCount> values_;
    std::size_t downloads_ = 0;
    std::size_t remoteResets_ = 0;
    std::size_t faultClears_ = 0;
};

}  // namespace mzr::sim
