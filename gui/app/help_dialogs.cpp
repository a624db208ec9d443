/*
 * Builds two modal dialogs on the stack and runs each with exec(), so a call returns only after
 * the user has closed the dialog, and its result is dropped. The titles go through Tr() at each
 * call and so follow the language in use when the dialog opens; the body texts are shown as they
 * stand.
 */
#include "gui/app/help_dialogs.h"
#include "gui/app/translation.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QFrame>
#include <QLabel>
#include <QVBoxLayout>

#include "build_version.h"

namespace mzr::gui {
namespace {

// The maker's notice and support contacts are the maker's own data; these stand in for them.
constexpr const char* kNoticeLine1 = "Setting tool for the MZR series of protective relays.";
constexpr const char* kNoticeLine2 = "Copyright notice of the maker.";
constexpr const char* kSupportText =
    "Customer support\n\nThe maker's support contacts are shown here.";

}  // namespace

void ShowAboutDialog(QWidget* parent) {
    QDialog dialog(parent);
    dialog.setWindowTitle(Tr("Set MZR Series 정보"));
    // The layout and the widgets are children of the stack dialog, which deletes them on return;
    // they must not be deleted here as well.
    auto* layout = new QVBoxLayout(&dialog);
    layout->addWidget(new QLabel(QStringLiteral("Set MZR Series Ver 1.6"), &dialog));
    // The product line's version above; which build this is, for a support call, below.
    auto* build =
        new QLabel(QStringLiteral("Build %1").arg(QString::fromUtf8(build::kVersionText)), &dialog);
    // A fixed object name lets findChild() reach this label whatever build text it shows.
    build->setObjectName(QStringLiteral("buildVersion"));
    build->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(build);
    layout->addWidget(new QLabel(QString::fromUtf8(kNoticeLine1), &dialog));
    layout->addWidget(new QLabel(QString::fromUtf8(kNoticeLine2), &dialog));
    auto* line = new QFrame(&dialog);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    layout->addWidget(line);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, &dialog);
    // The button box only emits a signal; without this connection OK would leave the dialog open.
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    layout->addWidget(buttons);
    dialog.exec();
}

void ShowSupportDialog(QWidget* parent) {
    QDialog dialog(parent);
    dialog.setWindowTitle(Tr("고객지원(AS)"));
    auto* layout = new QVBoxLayout(&dialog);
    layout->addWidget(new QLabel(QString::fromUtf8(kSupportText), &dialog));
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    // Cancel arrives as a signal of its own, so OK's connection does not cover it.
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    layout->addWidget(buttons);
    dialog.exec();
}

}  // namespace mzr::gui
