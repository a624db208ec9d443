#pragma once

#include <QDialog>
#include <string>
#include <vector>

#include "app/port_list.h"
#include "app/port_settings.h"
#include "comm/port_config.h"
#include "gui/comm/relay_search.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace mzr::ui {
class UserInterface;
}
namespace mzr::store {
class SettingsStore;
}

namespace mzr::gui {

// "Set ComPort": the port (the serial devices found with their adapters' names, the virtual
// relay, COM1..COM15, or any device path typed in) and the relay's slave address. What OK stores is
// app::PortSettingsForm's; the dialog shows the form and words its messages.
class CPortDlg : public QDialog {
    Q_OBJECT

  public:
    // `devices`: the serial devices found (ScanSerialDevices on Linux), which the list offers
    // first there, and the first of which is offered when no port is stored yet.
    CPortDlg(store::SettingsStore& store, ui::UserInterface& ui,
             std::vector<app::SerialDevice> devices, QWidget* parent = nullptr);

    // After OK: the line settings for the communication object.
    const comm::PortConfig& portConfig() const { return portConfig_; }

    QComboBox* portList() const { return portList_; }
    QLineEdit* slaveAddressEdit() const { return slaveAddressEdit_; }
    QPushButton* okButton() const { return okButton_; }
    QPushButton* cancelButton() const { return cancelButton_; }
    QPushButton* searchButton() const { return searchButton_; }
    QLabel* searchResult() const { return searchResult_; }

    // "Search...": looks for a relay on the chosen port and fills in its address.
    void OnSearch();
    void SetRelaySearcher(RelaySearcher searcher) { searchRelay_ = std::move(searcher); }

    // OK: validates the address; stays open with the framework's message when it fails, and
    // stores the port and the address as the form decides in either case.
    void accept() override;

  protected:
    void mousePressEvent(QMouseEvent* event) override;

  private:
    app::PortSettingsForm form_;
    ui::UserInterface& ui_;
    std::vector<app::PortListEntry> entries_;
    comm::PortConfig portConfig_;
    QComboBox* portList_;
    QLineEdit* slaveAddressEdit_;
    QPushButton* okButton_;
    QPushButton* cancelButton_;
    QPushButton* searchButton_;
    QLabel* searchResult_;
    RelaySearcher searchRelay_ = SearchForRelay;
};

}  // namespace mzr::gui
