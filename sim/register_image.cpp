/*
 * Keeps the relay's registers as one vector of words per block and finds which block a requested
 * run of addresses falls in. The constructor lays out the blocks from the profile and sizes the
 * vectors to match; later writes keep those sizes, because reads index into the vectors relying on
 * them. A download fills both the download block and its upload mirror and is counted, and that
 * count helps decide whether the slave address comes from the profile or from a downloaded
 * register.
 */
#include "sim/register_image.h"

#include <algorithm>
#include <utility>

namespace mzr::sim {
namespace {

// Row order matters because BlockOf indexes this array by the numeric BlockId; a row out of place
// would hand back another block's range.
std::array<Block, kBlockCount> BlocksOf(const RelayProfile& p) {
    // One row per block, in BlockId order: the whole register map of the relay.
    return {{
        {BlockId::kDeviceCheck, Table::kHoldingRegisters, comm::kDeviceCheckStart,
         comm::kDeviceCheckCount},
        {BlockId::kDownload, Table::kHoldingRegisters, kDownloadStart, p.registerCount},
        {BlockId::kMeasurements, Table::kInputRegisters, kMeasurementStart, p.measurementCount},
        {BlockId::kStateFlags, Table::kInputRegisters, kStateFlagsStart, kStateFlagsCount},
        {BlockId::kUpload, Table::kInputRegisters, kUploadStart, p.registerCount},
        {BlockId::kFaultRecord, Table::kInputRegisters, kFaultRecordStart, p.faultCount},
        {BlockId::kCommandCoils, Table::kCoils, kRemoteResetCoil, kCommandCoilCount},
    }};
}

}  // namespace

// profile_ is declared before blocks_, so it is filled first; BlocksOf must read the member,
// because the parameter has been moved from by then.
RegisterImage::RegisterImage(RelayProfile profile)
    : profile_(std::move(profile)), blocks_(BlocksOf(profile_)) {
    for (const Block& block : blocks_) {
        ValuesOf(block.id).assign(block.count, 0);
    }
    const auto identity =
        comm::DeviceCheckRegisters(profile_.model, profile_.modelChars, profile_.version);
    ValuesOf(BlockId::kDeviceCheck).assign(identity.begin(), identity.end());
}

std::optional<Block> RegisterImage::BlockHolding(Table table, std::uint16_t first,
                                                 std::uint16_t number) const {
    for (const Block& block : blocks_) {
        // A run must fit in one block: 1100 with number 3 ends at 1103, past the state flags'
        // limit of 1102, so it matches nothing.
        if (block.table == table && block.Holds(first, number)) {
            return block;
        }
    }
    return std::nullopt;
}

std::vector<std::uint16_t> RegisterImage::Values(BlockId id) const {
    return values_[static_cast<std::size_t>(id)];
}

std::array<std::uint16_t, comm::kDeviceCheckCount> RegisterImage::DeviceCheckOf(
    const std::string& model) const {
    return comm::DeviceCheckRegisters(model, comm::kMaxModelChars, profile_.version);
}

std::array<std::uint16_t, kStateFlagsCount> RegisterImage::StateFlags() const {
    const auto& flags = values_[static_cast<std::size_t>(BlockId::kStateFlags)];
    return {flags[0], flags[1]};
}

void RegisterImage::SetStateFlags(std::uint16_t flags1100, std::uint16_t flags1101) {
    ValuesOf(BlockId::kStateFlags) = {flags1100, flags1101};
}

bool RegisterImage::SetMeasurements(std::span<const std::uint16_t> values) {
    return SetFromStart(BlockId::kMeasurements, values);
}

bool RegisterImage::SetFaultRecord(std::span<const std::uint16_t> values) {
    return SetFromStart(BlockId::kFaultRecord, values);
}

bool RegisterImage::SetFromStart(BlockId id, std::span<const std::uint16_t> values) {
    auto& target = ValuesOf(id);
    if (values.size() > target.size()) {
        return false;
    }
    std::copy(values.begin(), values.end(), target.begin());
    return true;
}

bool RegisterImage::WriteDownloadBlock(std::span<const std::uint16_t> words) {
    // The exact length keeps both vectors at registerCount words, the bound that
    // KeepInDownloadBlock and SlaveAddress check before indexing them.
    if (words.size() != profile_.registerCount) {
        return false;
    }
    ValuesOf(BlockId::kDownload).assign(words.begin(), words.end());
    ValuesOf(BlockId::kUpload).assign(words.begin(), words.end());
    ++downloads_;
    return true;
}

// Leaves downloads_ alone, so a value kept here counts for SlaveAddress only once a whole download
// has been stored.
bool RegisterImage::KeepInDownloadBlock(std::uint16_t offset, std::uint16_t value) {
    if (offset >= profile_.registerCount) {
        return false;
    }
    ValuesOf(BlockId::kDownload)[offset] = value;
    ValuesOf(BlockId::kUpload)[offset] = value;
    return true;
}

std::uint8_t RegisterImage::SlaveAddress() const {
    if (!profile_.addressRegister || downloads_ == 0 ||
        *profile_.addressRegister >= profile_.registerCount) {
        return profile_.slaveAddress;
    }
    // 1..247: a unicast address (0 is broadcast, 248..255 reserved by the Modbus
    // specification); a relay given any other keeps the one it has.
    const std::uint16_t written =
        values_[static_cast<std::size_t>(BlockId::kDownload)][*profile_.addressRegister];
    // The range test comes before the narrowing cast: 300 cut to eight bits would become 44, a
    // valid-looking address, but here it falls back to the profile's.
    return written >= 1 && written <= 247 ? static_cast<std::uint8_t>(written)
                                          : profile_.slaveAddress;
}

bool RegisterImage::SwitchOnCoil(std::uint16_t coil) {
    switch (coil) {
        case kRemoteResetCoil:
            SetStateFlags(0, 0);
            ++remoteResets_;
            return true;
        case kFaultClearCoil:
            std::fill(ValuesOf(BlockId::kFaultRecord).begin(),
                      ValuesOf(BlockId::kFaultRecord).end(), std::uint16_t{0});
            ++faultClears_;
            return true;
        default:
            return false;
    }
}

}  // namespace mzr::sim
