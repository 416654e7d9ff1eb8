// Embree failing to start, as on a machine where its device cannot be made:
// this rtcNewDevice stands in for the library's, linked into a test
// executable or preloaded into a tool, and makes no device.
#include <embree3/rtcore.h>

RTCDevice rtcNewDevice(const char*) {
    return nullptr;
}
