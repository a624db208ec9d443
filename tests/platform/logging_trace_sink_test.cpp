/*
 * Puts a recording handler in place of Qt's own, sends one fixed trace event through the sink, and
 * compares the level, category and text that come out. The filter rules decide how much gets
 * through: one message by default, two with debug on, none with info off. Handler, rules and
 * recorded list are process-wide, so the fixture resets them around each test.
 */
#include "serial/logging_trace_sink.h"

#include <gtest/gtest.h>

#include <QLoggingCategory>
#include <QString>
#include <vector>

#include "comm/request_builder.h"

namespace mzr::platform {
namespace {

struct LoggedMessage {
    QtMsgType type;
    QString category;
    QString text;
};

// At namespace scope because Qt takes a plain function pointer as its handler, which cannot
// capture the fixture.
std::vector<LoggedMessage> gLogged;

void RecordMessage(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    gLogged.push_back({type, QString::fromUtf8(context.category), text});
}

// Captures what reaches Qt's message handler under the given filter rules.
class LoggingTraceSinkTest : public ::testing::Test {
  protected:
    void SetUp() override {
        gLogged.clear();
        previous_ = qInstallMessageHandler(RecordMessage);
    }
    void TearDown() override {
        qInstallMessageHandler(previous_);
        QLoggingCategory::setFilterRules({});
    }

    // 1500 ms prints as 1.500, and the count of 20 registers appears as 14 in the hex dump.
    const comm::TraceEvent event_{1500, comm::TraceDirection::kSent, std::nullopt,
                                  comm::BuildReadHoldingRegisters(1, 0, 20)};

  private:
    QtMessageHandler previous_ = nullptr;
};

TEST_F(LoggingTraceSinkTest, SummaryAtInfoLevelByDefault) {
    LoggingTraceSink sink;
    sink.OnTrace(event_);
    ASSERT_EQ(gLogged.size(), 1U);
    EXPECT_EQ(gLogged[0].type, QtInfoMsg);
    EXPECT_EQ(gLogged[0].category, "mzr.link");
    EXPECT_EQ(gLogged[0].text, "1.500 TX   8 B  slave 1 fn 3 read holding registers 0, 20");
}

TEST_F(LoggingTraceSinkTest, HexDumpAtDebugLevelWhenSwitchedOn) {
    QLoggingCategory::setFilterRules(QStringLiteral("mzr.link.debug=true"));
    LoggingTraceSink sink;
    sink.OnTrace(event_);
    ASSERT_EQ(gLogged.size(), 2U);
    EXPECT_EQ(gLogged[0].type, QtInfoMsg);
    EXPECT_EQ(gLogged[0].text, "1.500 TX   8 B  slave 1 fn 3 read holding registers 0, 20");
    EXPECT_EQ(gLogged[1].type, QtDebugMsg);
    EXPECT_EQ(gLogged[1].text, "    01 03 00 00 00 14 45 C5");
}

TEST_F(LoggingTraceSinkTest, NothingWhenTheCategoryIsOff) {
    // Debug lines stay off without a rule of their own, so switching info off leaves nothing.
    QLoggingCategory::setFilterRules(QStringLiteral("mzr.link.info=false"));
    LoggingTraceSink sink;
    sink.OnTrace(event_);
    EXPECT_TRUE(gLogged.empty());
}

}  // namespace
}  // namespace mzr::platform
