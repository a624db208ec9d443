// A file name's bytes survive the trip through a QString, whatever they are: valid UTF-8 as
// its characters, anything else byte by byte.
#include <gtest/gtest.h>

#include <QUrl>

#include "files/file_name.h"

namespace mzr::platform {
namespace {

TEST(FileNameTest, EveryByteSequenceComesBackAsItWent) {
    const struct {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"ASCII", "/tmp/plant 3.mzr"},
        {"Korean in UTF-8", "/tmp/\xEA\xB0\x81\xEB\x8F\x84.mzr"},
        {"a four-byte character", "\xF0\x9F\x94\x8C.mzr"},
        {"a lone 0xFF",
         "a\xFF"
         "b.mzr"},
        {"a Korean name in CP949", "\xB0\xA2\xB5\xB5.mzr"},
        {"an overlong slash",
         "a\xC0\xAF"
         "b"},
        {"an encoded surrogate", "\xED\xA0\x80"},
        {"a sequence cut short at the end", "a\xE2\x82"},
        {"a stray continuation byte", "\x80"},
        {"past U+10FFFF", "\xF4\x90\x80\x80"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FileNameToBytes(FileNameFromBytes(c.bytes)), c.bytes) << c.what;
    }
    // Valid UTF-8 reads as its characters, so names show as Qt shows them.
    EXPECT_EQ(FileNameFromBytes("\xEA\xB0\x81.mzr"), QStringLiteral("각.mzr"));
    EXPECT_EQ(FileNameToBytes(QStringLiteral("각.mzr")), "\xEA\xB0\x81.mzr");
}

TEST(FileNameTest, ADroppedFileKeepsThePercentEncodedBytesOfItsName) {
    EXPECT_EQ(FileNameToBytes(LocalFileOf(QUrl(QStringLiteral("file:///tmp/a%FFb.mzr")))),
              "/tmp/a\xFF"
              "b.mzr");
    EXPECT_EQ(LocalFileOf(QUrl::fromLocalFile(QStringLiteral("/tmp/각 1.mzr"))),
              QStringLiteral("/tmp/각 1.mzr"));
}

}  // namespace
}  // namespace mzr::platform
