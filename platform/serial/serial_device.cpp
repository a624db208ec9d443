#include "serial/serial_device.h"

// The interface's meta-object (its signals) is compiled here, once for both devices.
