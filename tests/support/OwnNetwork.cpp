/*
 * Unshares the network namespace, then brings up its loopback interface by reading the flags of
 * "lo" and writing them back with IFF_UP and IFF_RUNNING set.
 */
#include "support/OwnNetwork.h"

#include <cerrno>
#include <cstring>
#include <net/if.h>
#include <sched.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

QString enterOwnNetwork()
{
    if (::unshare(CLONE_NEWNET) != 0)
        return QStringLiteral("no network namespace of its own (needs root): %1").arg(QString::fromLocal8Bit(std::strerror(errno)));
    const int s = ::socket(AF_INET, SOCK_DGRAM, 0);
    ifreq loopback{};
    std::strncpy(loopback.ifr_name, "lo", IFNAMSIZ - 1);
    // Any failed step leaves `up` false; the socket is closed whatever the ioctls did.
    bool up = s >= 0 && ::ioctl(s, SIOCGIFFLAGS, &loopback) == 0;
    loopback.ifr_flags |= IFF_UP | IFF_RUNNING;
    up = up && ::ioctl(s, SIOCSIFFLAGS, &loopback) == 0;
    if (s >= 0)
        ::close(s);
    return up ? QString() : QStringLiteral("loopback not up in the new network namespace");
}
