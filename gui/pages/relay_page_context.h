#pragma once

#include "app/session.h"
#include "pages/report_fields.h"
#include "pages/setting_transaction.h"
#include "pages/transaction_context.h"

namespace mzr::gui {

// What every page of a Relay view is given by the main window: the transactions' context (the
// one link, the stored slave address, the user, the window's input lock), the session the
// Setting page registers its transfers with, the session's report fields and loading flag, and
// the production mode's hooks. All of it outlives the view.
struct RelayPageContext {
    pages::TransactionContext transaction;
    app::Session& session;
    pages::ReportFields& reportFields;
    const bool& documentLoading;
    pages::AutoDownload autoDownload;
};

}  // namespace mzr::gui
