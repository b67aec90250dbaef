/*
 * Holds the process's one timing record; a scoped object swaps in other limits and puts the
 * previous ones back when destroyed.
 */
#include "link/LinkTiming.h"

namespace comms {

LinkTiming& linkTiming() {
    static LinkTiming timing;
    return timing;
}

ScopedLinkTiming::ScopedLinkTiming(const LinkTiming& t) : saved(linkTiming()) {
    linkTiming() = t;
}

ScopedLinkTiming::~ScopedLinkTiming() {
    linkTiming() = saved;
}

} // namespace comms
