// Pinning the GL driver's modules (driver.h).
#include "harness/driver.h"

#include <cstring>
#include <dlfcn.h>
#include <link.h>

void keepDriverLoaded() {
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void*) {
            // Opening a loaded module again with RTLD_NODELETE keeps it to the end.
            if (info->dlpi_name && std::strstr(info->dlpi_name, "_dri.so"))
                dlopen(info->dlpi_name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
            return 0;
        },
        nullptr);
}
