// Two system calls that OpenSSL's libcrypto asks for and the browser's C
// library lacks: random bytes from the kernel (here the browser's secure
// random source, behind getentropy) and the list of loaded modules (a page
// has one module, so there is nothing for it to pin).
#include <errno.h>
#include <link.h>
#include <sys/types.h>
#include <unistd.h>

#include <algorithm>
#include <cstddef>

extern "C" ssize_t getrandom(void* buffer, size_t length, unsigned int) {
    auto* out = static_cast<unsigned char*>(buffer);
    size_t done = 0;
    while (done < length) {
        size_t part = std::min<size_t>(length - done, 256);  // getentropy's limit
        if (getentropy(out + done, part) != 0) return done ? static_cast<ssize_t>(done) : -1;
        done += part;
    }
    return static_cast<ssize_t>(done);
}

extern "C" int dl_iterate_phdr(int (*)(struct dl_phdr_info*, size_t, void*), void*) { return 0; }
