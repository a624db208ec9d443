// Where a verified download reads back, and how its as-left record is named.
#include <gtest/gtest.h>

#include "app/as_left_record.h"
#include "app/verify_plan.h"

namespace mzr::app {
namespace {

using Kind = VerifyPlan::Kind;

// The relay is reached at address 1 and 19200 baud before each download; the plan must say where
// it answers afterwards, or why reading back is skipped.
TEST(PlanVerify, FollowsTheRelayToTheAddressAndRateTheDownloadGaveIt) {
    struct Case {
        const char* what;
        pages::RelayLinkSettings written;
        bool followsBaud;
        Kind kind;
        int address;
        int baud;
    };
    // Default-made settings keep the present address and rate. Addresses 0 and 248 lie outside the
    // 1 to 247 that a single Modbus slave can have, and their rows let the port follow, so the
    // address alone causes the skip. The last two rows differ only in followsBaud: 9600 is read
    // back at 9600 or not at all.
    const Case cases[] = {
        {"unchanged", {1, 19200}, false, Kind::kReadBack, 1, 19200},
        {"a model without the fields", {}, false, Kind::kReadBack, 1, 19200},
        {"a new address", {7, 19200}, false, Kind::kReadBack, 7, 19200},
        {"a broadcast address", {0, 19200}, true, Kind::kSkip, 1, 19200},
        {"a reserved address", {248, 19200}, true, Kind::kSkip, 1, 19200},
        {"a new rate the port follows", {1, 9600}, true, Kind::kReadBack, 1, 9600},
        {"a new rate the port cannot follow", {1, 9600}, false, Kind::kSkip, 1, 19200},
    };
    for (const Case& c : cases) {
        const VerifyPlan plan = PlanVerify(c.written, 1, 19200, c.followsBaud);
        EXPECT_EQ(plan.kind, c.kind) << c.what;
        // Checked for skipped plans too: they keep the old address 1 and 19200 baud, not the
        // written values.
        EXPECT_EQ(plan.address, c.address) << c.what;
        EXPECT_EQ(plan.baud, c.baud) << c.what;
        // A reason is present exactly when the plan skips, so neither an unexplained skip nor a
        // read-back with a reason passes.
        EXPECT_EQ(plan.kind == Kind::kSkip, !plan.skipReason.empty()) << c.what;
    }
    EXPECT_EQ(PlanVerify({1, 9600}, 1, 19200, false).skipReason,
              "the relay now talks at 9600 baud and the port stays at 19200 until it is set up "
              "again");
}

// Names sort by date and time; only letters, digits and '-' of the model and of a project's
// relay name reach the name.
TEST(AsLeftRecordName, SortsByDateAndKeepsOnlySafeCharacters) {
    AsLeftRecord record;
    record.localTime.tm_year = 2026 - 1900;
    record.localTime.tm_mon = 11;
    record.localTime.tm_mday = 22;
    record.localTime.tm_hour = 8;
    record.localTime.tm_min = 5;
    record.localTime.tm_sec = 3;
    record.address = 12;
    record.catalogueModel = "MZR-A01";
    EXPECT_EQ(AsLeftRecordName(record, 1), "20261222-080503-MZR-A01-a12.txt");
    EXPECT_EQ(AsLeftRecordName(record, 2), "20261222-080503-MZR-A01-a12-2.txt");
    record.catalogueModel = "../MZR/A 01";
    EXPECT_EQ(AsLeftRecordName(record, 1), "20261222-080503-MZRA01-a12.txt");
    // A project's relay: its name after the time, as safe as the model's.
    record.catalogueModel = "MZR-A01";
    record.relayName = "F-1";
    EXPECT_EQ(AsLeftRecordName(record, 1), "20261222-080503-F-1-MZR-A01-a12.txt");
    record.relayName = "../F 2/\x1b[2J";
    EXPECT_EQ(AsLeftRecordName(record, 2), "20261222-080503-F22J-MZR-A01-a12-2.txt");
    record.relayName = "변전소";
    EXPECT_EQ(AsLeftRecordName(record, 1), "20261222-080503-MZR-A01-a12.txt");
}

}  // namespace
}  // namespace mzr::app
