/*
 * Checks the simulated relay's register image directly, with no frames and no line between the
 * test and the data. A profile fixes the sizes of the blocks; the image built from it is then
 * asked which block holds a range, written by downloads and setters, and read back by block. A
 * write of a wrong size must return false and leave the old values, so the refusal tests read the
 * image again afterwards. The last test needs no image: it passes altered copies of a valid
 * profile to ProfileError.
 */
#include "sim/register_image.h"

#include <gtest/gtest.h>

#include "golden_frames.h"

namespace mzr::sim {
namespace {

TEST(RegisterImageTest, BlockHoldingFindsWholeRunsOnlyAtTheEdgesOfEachBlock) {
    RelayProfile profile = test::A01Profile();
    // Four measurements and seven fault registers differ from the 11 and 12 that the unchanged
    // profile gives, so the table passes only if the block edges follow the profile. With seven
    // registers from 1300 the last is 1306, and a run of two from there reaches 1307 and belongs
    // to no block.
    profile.measurementCount = 4;
    profile.faultCount = 7;
    const RegisterImage image(profile);
    const struct {
        Table table;
        std::uint16_t first;
        std::uint16_t number;
        std::optional<BlockId> block;
    } cases[] = {
        {Table::kHoldingRegisters, 0, 20, BlockId::kDeviceCheck},
        {Table::kHoldingRegisters, 19, 1, BlockId::kDeviceCheck},
        {Table::kHoldingRegisters, 19, 2, std::nullopt},
        {Table::kHoldingRegisters, 0, 0, std::nullopt},
        {Table::kHoldingRegisters, 3999, 1, std::nullopt},
        {Table::kHoldingRegisters, 4000, 26, BlockId::kDownload},
        {Table::kHoldingRegisters, 4025, 1, BlockId::kDownload},
        {Table::kHoldingRegisters, 4026, 1, std::nullopt},
        {Table::kInputRegisters, 1000, 4, BlockId::kMeasurements},
        {Table::kInputRegisters, 1000, 5, std::nullopt},
        {Table::kInputRegisters, 1100, 2, BlockId::kStateFlags},
        {Table::kInputRegisters, 1099, 2, std::nullopt},
        {Table::kInputRegisters, 1200, 26, BlockId::kUpload},
        {Table::kInputRegisters, 1300, 7, BlockId::kFaultRecord},
        {Table::kInputRegisters, 1306, 2, std::nullopt},
        {Table::kInputRegisters, 0, 20, std::nullopt},
        {Table::kCoils, 2000, 1, BlockId::kCommandCoils},
        {Table::kCoils, 2001, 1, BlockId::kCommandCoils},
        {Table::kCoils, 1999, 1, std::nullopt},
        {Table::kCoils, 2002, 1, std::nullopt},
    };
    for (const auto& c : cases) {
        const auto block = image.BlockHolding(c.table, c.first, c.number);
        // Wrapping the id in an optional lets one comparison cover both outcomes: the right block,
        // or none.
        EXPECT_EQ(block ? std::optional(block->id) : std::nullopt, c.block)
            << "table " << int(c.table) << " at " << c.first << " count " << c.number;
    }
}

TEST(RegisterImageTest, DownloadOfAnotherLengthIsRefusedAndLeavesTheMirrorAlone) {
    RegisterImage image(test::A01Profile());
    // One word fewer than the 26 of the profile. The ones would stand out among the zeros if part
    // of the refused block were copied.
    const std::vector<std::uint16_t> short_(25, 1);
    EXPECT_FALSE(image.WriteDownloadBlock(short_));
    EXPECT_EQ(image.Values(BlockId::kUpload), std::vector<std::uint16_t>(26, 0));
    EXPECT_TRUE(image.WriteDownloadBlock(test::DownloadWords()));
    EXPECT_EQ(image.Values(BlockId::kUpload), test::DownloadWords());
}

TEST(RegisterImageTest, SettersWriteFromTheStartAndRefuseMoreThanFits) {
    RegisterImage image(test::A01Profile());
    // Two words into a record of twelve: a short write is accepted, fills registers 0 and 1, and
    // leaves register 2 at zero.
    const std::vector<std::uint16_t> two = {5, 6};
    ASSERT_TRUE(image.SetFaultRecord(two));
    EXPECT_EQ(image.FaultRecord()[0], 5);
    EXPECT_EQ(image.FaultRecord()[1], 6);
    EXPECT_EQ(image.FaultRecord()[2], 0);

    // One more than the twelve registers of the record. Register 2 still being 0, not 9, shows
    // that the refused write was not cut to size and stored.
    const std::vector<std::uint16_t> thirteen(13, 9);
    EXPECT_FALSE(image.SetFaultRecord(thirteen));
    EXPECT_EQ(image.FaultRecord()[2], 0);
    const std::vector<std::uint16_t> twelve(12, 9);
    EXPECT_FALSE(image.SetMeasurements(twelve));
    EXPECT_EQ(image.Measurements(), std::vector<std::uint16_t>(11, 0));
}

// A relay given another address by a download answers to it from then on; an address no
// master can use alone (0 broadcast, 248..255 reserved) leaves it where it was.
TEST(RegisterImageTest, TheAddressFollowsTheAddressRegisterOnceDownloaded) {
    RelayProfile profile = test::A01Profile();
    profile.slaveAddress = 4;
    profile.addressRegister = 24;
    RegisterImage image(profile);
    EXPECT_EQ(image.SlaveAddress(), 4) << "before any download";
    // The four downloads go to the same image in this order. After 9 has been taken, a written 0
    // brings back 4, the profile's address, and not the 9 in use just before; 248 does the same,
    // while 247 is the highest address accepted.
    for (const auto& [written, answers] :
         {std::pair{9, 9}, std::pair{0, 4}, std::pair{248, 4}, std::pair{247, 247}}) {
        std::vector<std::uint16_t> block(profile.registerCount, 0);
        // The address register is counted from the start of the download block, so 24 means word
        // 24 of the block.
        block[24] = static_cast<std::uint16_t>(written);
        ASSERT_TRUE(image.WriteDownloadBlock(block));
        EXPECT_EQ(image.SlaveAddress(), answers) << written;
    }
    profile.addressRegister.reset();
    RegisterImage fixed(profile);
    // Each word is 9, so an address taken from whichever word would show up as 9. Without an
    // address register the profile's 4 stays.
    ASSERT_TRUE(fixed.WriteDownloadBlock(std::vector<std::uint16_t>(profile.registerCount, 9)));
    EXPECT_EQ(fixed.SlaveAddress(), 4);
}

TEST(RelayProfileTest, ProfileErrorNamesWhatCannotBeServed) {
    // Each case starts from a fresh copy of the valid profile and changes one thing, so an error
    // can only come from that change.
    const auto with = [](auto change) {
        RelayProfile profile = test::A01Profile();
        change(profile);
        return ProfileError(profile);
    };
    EXPECT_EQ(ProfileError(test::A01Profile()), std::nullopt);
    EXPECT_EQ(with([](RelayProfile& p) { p.modelChars = 11; }), std::nullopt);

    // The lambdas run while the table is built, so the loop only looks at results. The zero byte
    // needs the explicit length 4, because a string made from the bare literal would end before
    // it. N stops at 100 because the upload starts at 1200 and the fault record at 1300: register
    // 101 would be 1300 itself.
    const struct {
        const char* what;
        std::optional<std::string> error;
    } cases[] = {
        {"C = 10", with([](RelayProfile& p) { p.modelChars = 10; })},
        {"model longer than C", with([](RelayProfile& p) { p.model = "MZR-ACD01"; })},
        {"empty model", with([](RelayProfile& p) { p.model.clear(); })},
        {"model with a zero byte",
         with([](RelayProfile& p) { p.model = std::string("MZR\0", 4); })},
        {"3-character version", with([](RelayProfile& p) { p.version = "1.0"; })},
        {"address 0", with([](RelayProfile& p) { p.slaveAddress = 0; })},
        {"address 248", with([](RelayProfile& p) { p.slaveAddress = 248; })},
        {"N = 0", with([](RelayProfile& p) { p.registerCount = 0; })},
        {"N = 101 runs into the fault record",
         with([](RelayProfile& p) { p.registerCount = 101; })},
        {"M = 0", with([](RelayProfile& p) { p.measurementCount = 0; })},
        {"F = 101", with([](RelayProfile& p) { p.faultCount = 101; })},
    };
    for (const auto& c : cases) {
        EXPECT_NE(c.error, std::nullopt) << c.what;
    }
    // The wording counts as well as the refusal: the simulate command's tests look for this same
    // text in its error output.
    EXPECT_EQ(with([](RelayProfile& p) { p.modelChars = 10; }),
              "model-chars is 10; expected 7, 8, 9 or 11");
}

}  // namespace
}  // namespace mzr::sim
