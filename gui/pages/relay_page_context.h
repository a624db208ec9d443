#pragma once

#include "pages/report_fields.h"
#include "pages/setting_transaction.h"
#include "pages/transaction_context.h"

namespace mzr::gui {

// What every page of a Relay view is given by the main window: the transactions' context (the
// one link, the store, the user, the window's input lock), the program-wide report fields, the
// document's loading flag and the production mode's hooks. All of it outlives the view.
struct RelayPageContext {
    pages::TransactionContext transaction;
    pages::ReportFields& reportFields;
    const bool& documentLoading;
    pages::AutoDownload autoDownload;
};

}  // namespace mzr::gui
