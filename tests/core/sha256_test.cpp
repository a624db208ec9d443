// SHA-256 against the published test messages and against sha256sum at the padding's edges,
// where a message's tail and length fit one last block or need two.
#include <gtest/gtest.h>

#include <numeric>
#include <string_view>
#include <vector>

#include "text/sha256.h"

namespace mzr::text {
namespace {

// The range constructor copies the characters one by one, and a view made from a literal leaves
// out its closing zero. BytesOf("") is therefore an empty message, not a single zero byte.
std::vector<std::uint8_t> BytesOf(std::string_view text) {
    return {text.begin(), text.end()};
}

// Neighbouring bytes differ, so a byte read from the wrong place changes the digest. Past 256
// bytes the values would wrap round to 0.
std::vector<std::uint8_t> Counting(std::size_t length) {
    std::vector<std::uint8_t> bytes(length);
    std::iota(bytes.begin(), bytes.end(), std::uint8_t{0});
    return bytes;
}

TEST(Sha256Test, PublishedMessages) {
    EXPECT_EQ(Sha256Hex(BytesOf("")),
              "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
    EXPECT_EQ(Sha256Hex(BytesOf("abc")),
              "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    // These 56 characters need 56 + 1 + 8 = 65 bytes with padding, which already spills into a
    // second block.
    EXPECT_EQ(Sha256Hex(BytesOf("abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq")),
              "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1");
    // 1000000 = 15625 x 64, so the padding gets a block of its own.
    EXPECT_EQ(Sha256Hex(std::vector<std::uint8_t>(1000000, 'a')),
              "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0");
}

// The padding adds one marker byte and an 8-byte length: 55 + 9 = 64 just fills a block, 56 does
// not fit.
TEST(Sha256Test, TailsAroundTheBlockEdge) {
    const struct {
        std::size_t length;
        const char* digest;
    } cases[] = {
        {55, "463eb28e72f82e0a96c0a4cc53690c571281131f672aa229e0d45ae59b598b59"},
        {56, "da2ae4d6b36748f2a318f23e7ab1dfdf45acdc9d049bd80e59de82a60895f562"},
        {63, "29af2686fd53374a36b0846694cc342177e428d1647515f078784d69cdb9e488"},
        {64, "fdeab9acf3710362bd2658cdc9a29e8f9c757fcf9811603a8c447cd1d9151108"},
        {65, "4bfd2c8b6f1eec7a2afeb48b934ee4b2694182027e6d0fc075074f2fabb31781"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Sha256Hex(Counting(c.length)), c.digest) << c.length << " bytes";
    }
}

}  // namespace
}  // namespace mzr::text
