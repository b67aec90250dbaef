#include "support/OrdinaryUser.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

// While it lives, the calling thread may not change its user or group, as where the tests run as a
// root without those rights (a container's).
class NoRightToChangeUser {
public:
    NoRightToChangeUser() {
        (void)::syscall(SYS_capget, &header, saved);
        __user_cap_data_struct reduced[2] = {saved[0], saved[1]};
        reduced[0].effective &= ~((1u << CAP_SETUID) | (1u << CAP_SETGID));
        (void)::syscall(SYS_capset, &header, reduced);
    }
    ~NoRightToChangeUser() { (void)::syscall(SYS_capset, &header, saved); }
    NoRightToChangeUser(const NoRightToChangeUser&) = delete;
    NoRightToChangeUser& operator=(const NoRightToChangeUser&) = delete;

private:
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct saved[2]{};
};

void runAsOrdinaryUserWithoutTheRight() {
    NoRightToChangeUser noRight;
    OrdinaryUser user;
}

} // namespace

// A test that could not become the ordinary user fails saying so, rather than prove nothing as root; the
// thread is root again after it.
TEST(OrdinaryUser, ATestThatCannotBecomeTheOrdinaryUserSaysSo) {
    if (::geteuid() != 0) GTEST_SKIP() << "the tests run as an ordinary user already";
    EXPECT_NONFATAL_FAILURE(runAsOrdinaryUserWithoutTheRight(), "could not become the ordinary user 65534");
    EXPECT_EQ(::geteuid(), 0u);
    EXPECT_EQ(::getegid(), 0u);
    {
        OrdinaryUser user;
        EXPECT_EQ(::geteuid(), 65534u);
    }
    EXPECT_EQ(::geteuid(), 0u);
}
