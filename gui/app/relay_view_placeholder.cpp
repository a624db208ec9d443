/*
 * Shows a model's name in large bold type above a fixed note, both centred in the widget.
 */
#include "gui/app/relay_view_placeholder.h"

#include <QLabel>
#include <QVBoxLayout>

#include "app/relay_catalogue.h"

namespace mzr::gui {

RelayViewPlaceholder::RelayViewPlaceholder(int relayType, QWidget* parent)
    : QWidget(parent), relayType_(relayType) {
    // A type the catalogue does not know leaves the name blank.
    const auto entry = app::FindRelayModel(relayType);
    const QString model = entry ? QString::fromUtf8(entry->radioLabel.data(),
                                                    static_cast<int>(entry->radioLabel.size()))
                                : QString();
    auto* name = new QLabel(model, this);
    name->setObjectName(QStringLiteral("modelName"));
    QFont big = name->font();
    big.setPointSize(big.pointSize() * 2);
    big.setBold(true);
    name->setFont(big);
    auto* note = new QLabel(QStringLiteral("Relay view: Setting, Status and Report pages"), this);
    auto* layout = new QVBoxLayout(this);
    // This stretch and the one at the end share the spare height equally, which keeps the two
    // labels in the middle.
    layout->addStretch();
    layout->addWidget(name, 0, Qt::AlignHCenter);
    layout->addWidget(note, 0, Qt::AlignHCenter);
    layout->addStretch();
}

}  // namespace mzr::gui
