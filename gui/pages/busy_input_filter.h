#pragma once

#include <QEvent>
#include <QObject>
#include <functional>
#include <initializer_list>
#include <vector>

class QWidget;

namespace mzr::gui {

// A page's key filter: while `busy` says a transaction is outstanding, the events of the
// given types that pass through the page (to the page or any control on it) have no effect.
class BusyInputFilter final : public QObject {
    Q_OBJECT

  public:
    BusyInputFilter(std::function<bool()> busy, std::initializer_list<QEvent::Type> dropped,
                    QObject* parent);

    // Filters `page` and every widget in it now.
    void InstallOn(QWidget& page);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    std::function<bool()> busy_;
    std::vector<QEvent::Type> dropped_;
};

}  // namespace mzr::gui
