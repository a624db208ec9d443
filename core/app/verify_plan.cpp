/*
 * Starts from the address and rate in use and replaces each one that the written settings changed,
 * or gives up with a reason. The address is judged first, so when both rule out a read-back the
 * reason names the address.
 */
#include "app/verify_plan.h"

namespace mzr::app {

VerifyPlan PlanVerify(const pages::RelayLinkSettings& written, int address, int lineBaud,
                      bool followsBaud) {
    VerifyPlan plan;
    plan.address = address;
    plan.baud = lineBaud;
    // An empty optional keeps the current address. Written 5 with 1 in use gives address 5, marked
    // as changed; written 0 skips.
    if (written.address && *written.address != address) {
        // 1..247: a unicast address; 0 is broadcast and 248..255 are reserved by the Modbus
        // specification, so no single relay can be read there.
        if (*written.address < 1 || *written.address > 247) {
            plan.kind = VerifyPlan::Kind::kSkip;
            plan.skipReason = "the relay now answers to address " +
                              std::to_string(*written.address) +
                              ", which no master can address alone";
            return plan;
        }
        plan.address = *written.address;
        plan.addressChanged = true;
    }
    if (written.baud && *written.baud != lineBaud) {
        // A skip here can follow an accepted address change, so address and addressChanged may
        // already hold the new value.
        if (!followsBaud) {
            plan.kind = VerifyPlan::Kind::kSkip;
            plan.skipReason = "the relay now talks at " + std::to_string(*written.baud) +
                              " baud and the port stays at " + std::to_string(lineBaud) +
                              " until it is set up again";
            return plan;
        }
        plan.baud = *written.baud;
        plan.baudChanged = true;
    }
    return plan;
}

}  // namespace mzr::app
