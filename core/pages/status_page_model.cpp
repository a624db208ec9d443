/*
 * Keeps what the status page shows and renews it as replies arrive. Each Show method decodes its
 * registers, replaces the stored state and notifies the observer last, so an observer that reads
 * back during OnPageChanged sees the new values. The model and the report fields are held by
 * reference and must outlive the page; the observer may be absent.
 */
#include "pages/status_page_model.h"

namespace mzr::pages {
namespace {

std::vector<std::string> InitialMeasurementTexts(const models::ModelDescription& model) {
    std::vector<std::string> texts;
    for (const models::Measurement& measurement : model.measurements) {
        texts.emplace_back(measurement.initialText);
    }
    return texts;
}

}  // namespace

// The lists get their sizes from the model, so they can be indexed before any reply has come; the
// number lists hold an empty list per value. Three fault values start as "none", "", "none", "",
// "none", the same spacing that real texts get.
StatusPageModel::StatusPageModel(const models::ModelDescription& model, ReportFields& reportFields)
    : model_(model),
      reportFields_(reportFields),
      identity_{{model.acceptedModels.begin(), model.acceptedModels.end()}, model.modelChars},
      lamps_(model.lamps.size(), LampState::kNoData),
      measurementTexts_(InitialMeasurementTexts(model)),
      faultLines_(FaultListLines(std::vector<std::string>(model.faultValues.size(), "none"))),
      measurementNumbers_(model.measurements.size()),
      faultNumbers_(model.faultValues.size()) {}

int StatusPageModel::VisibleIconId(std::size_t lamp) const {
    // The same index serves the model's lamps and lamps_, which stay equal in length because
    // LampStates returns one state per model lamp.
    const models::StatusLamp& icons = model_.lamps[lamp];
    switch (lamps_[lamp]) {
        case LampState::kNoData:
            return icons.noDataId;
        case LampState::kClear:
            return icons.clearId;
        case LampState::kSet:
            return icons.setId;
    }
    return icons.noDataId;
}

void StatusPageModel::ShowStateFlags(std::uint16_t register1100, std::uint16_t register1101) {
    lamps_ = LampStates(model_, register1100, register1101);
    NotifyPageChanged();
}

void StatusPageModel::ShowMeasurements(const comm::ReplyView& reply) {
    const std::vector<std::uint16_t> words = RegistersOf(reply, model_.measurementRegisters);
    // The pages:: prefix is needed: inside the class the plain name would find the getter of the
    // same name instead of the decoding function.
    measurementTexts_ = pages::MeasurementTexts(model_, words);
    measurementNumbers_ = pages::MeasurementNumbers(model_, words);
    NotifyPageChanged();
}

void StatusPageModel::ShowFaultRecord(const comm::ReplyView& reply) {
    const std::vector<std::uint16_t> words = RegistersOf(reply, model_.faultRegisters);
    const std::vector<std::string> texts = FaultTexts(model_, words);
    faultNumbers_ = pages::FaultNumbers(model_, words);
    faultLines_ = FaultListLines(texts);
    // The report takes the plain texts, one per fault value. The lines of the fault list would not
    // do, as their blank entries would shift every value after the first.
    WriteFaultReportFields(model_, texts, reportFields_);
    NotifyPageChanged();
}

void StatusPageModel::NotifyPageChanged() {
    if (observer_ != nullptr) {
        observer_->OnPageChanged();
    }
}

}  // namespace mzr::pages
