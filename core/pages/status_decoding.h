#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "comm/reply_view.h"
#include "models/model_description.h"
#include "pages/report_fields.h"

namespace mzr::pages {

// What a status lamp shows: one of its three icons.
enum class LampState : std::uint8_t { kNoData, kClear, kSet };

// Every lamp of the model from the two state-flag registers 1100 and 1101.
std::vector<LampState> LampStates(const models::ModelDescription& model, std::uint16_t register1100,
                                  std::uint16_t register1101);

// The text of one value from the registers of its reply block (a missing register reads 0).
std::string ValueTextOf(const models::ValueText& value, std::span<const std::uint16_t> words);

// The numbers a value's text shows, each as the text shows it ("1.234"; a phasor's magnitude
// and angle), or for a coded value its code ("1" for "TOCR"), also one its table lacks.
std::vector<std::string> ValueNumbersOf(const models::ValueText& value,
                                        std::span<const std::uint16_t> words);

// The M measurement registers as the texts of the measurement edits, in the model's order.
std::vector<std::string> MeasurementTexts(const models::ModelDescription& model,
                                          std::span<const std::uint16_t> words);

// The F fault registers as the texts of the fault values, in the model's order.
std::vector<std::string> FaultTexts(const models::ModelDescription& model,
                                    std::span<const std::uint16_t> words);

// The numbers of every measurement and of every fault value, in the model's order.
std::vector<std::vector<std::string>> MeasurementNumbers(const models::ModelDescription& model,
                                                         std::span<const std::uint16_t> words);
std::vector<std::vector<std::string>> FaultNumbers(const models::ModelDescription& model,
                                                   std::span<const std::uint16_t> words);

// The lines of the fault list: the values on lines 1, 3, 5, ... and empty lines between, so
// that each value stands beside its label (2V - 1 lines for V values).
std::vector<std::string> FaultListLines(const std::vector<std::string>& faultTexts);

// Writes faultField1, faultField2, ... from the shown fault texts under each value's report
// format ("%s sec", "%s A").
void WriteFaultReportFields(const models::ModelDescription& model,
                            const std::vector<std::string>& faultTexts, ReportFields& fields);

// The first `count` registers of a register reply.
std::vector<std::uint16_t> RegistersOf(const comm::ReplyView& reply, std::size_t count);

}  // namespace mzr::pages
