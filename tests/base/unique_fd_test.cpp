/*
 * These tests check UniqueFd's ownership of one descriptor: it is closed once when the owner goes,
 * on move assignment, on release and on an explicit close. They also check that open_fd sets
 * close-on-exec and leaves errno on failure, and that write_all delivers a whole buffer or reports
 * why it could not. is_open asks fcntl about the descriptor, and F_GETFD fails on a descriptor
 * that is closed.
 */
#include "base/unique_fd.hpp"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <string>
#include <utility>

#include "tests/support/common/files.hpp"
#include "tests/support/common/temp_dir.hpp"

namespace vorlan {
namespace {

bool is_open(int fd) { return ::fcntl(fd, F_GETFD) != -1; }

// Both ends of a new pipe, each with its owner.
std::array<UniqueFd, 2> make_pipe() {
    int ends[2];
    if (::pipe2(ends, O_CLOEXEC) != 0) ADD_FAILURE() << "pipe2";
    return {UniqueFd(ends[0]), UniqueFd(ends[1])};
}

TEST(UniqueFd, ClosesItsDescriptorOnceWhenItGoes) {
    auto [read_end, write_end] = make_pipe();
    const int fd = read_end.get();
    { const UniqueFd owner(std::move(read_end)); }
    EXPECT_FALSE(is_open(fd));
    EXPECT_FALSE(read_end);  // the moved-from owner holds nothing, and closed nothing again
    EXPECT_TRUE(is_open(write_end.get()));
}

TEST(UniqueFd, AssigningClosesWhatItHeldAndTakesTheOther) {
    auto [first, second] = make_pipe();
    const int first_fd = first.get(), second_fd = second.get();
    // Move assignment closes first's old descriptor and takes over second's.
    first = std::move(second);
    EXPECT_FALSE(is_open(first_fd));
    EXPECT_EQ(first.get(), second_fd);
    EXPECT_TRUE(is_open(second_fd));
}

TEST(UniqueFd, ReleaseGivesUpWithoutClosingAndCloseClosesNow) {
    auto [read_end, write_end] = make_pipe();
    // release hands back the number and leaves the owner empty, without closing the descriptor.
    const int released = read_end.release();
    EXPECT_FALSE(read_end);
    EXPECT_TRUE(is_open(released));
    const UniqueFd again(released);  // closes it at the end of the test

    const int fd = write_end.get();
    // close returns true both when it closes a descriptor and when the owner is already empty.
    EXPECT_TRUE(write_end.close());
    EXPECT_FALSE(is_open(fd));
    EXPECT_TRUE(write_end.close());  // nothing left to close
}

TEST(OpenFd, OpensCloseOnExecOrTellsWhy) {
    const test::TempDir dir;
    test::write_file(dir / "game.vg", "bytes");
    const UniqueFd fd = open_fd(dir / "game.vg", O_RDONLY);
    ASSERT_TRUE(fd);
    // The flags passed do not include O_CLOEXEC, yet open_fd sets FD_CLOEXEC.
    EXPECT_EQ(::fcntl(fd.get(), F_GETFD) & FD_CLOEXEC, FD_CLOEXEC);

    // errno is cleared so the check below sees only the value left by the failed open.
    errno = 0;
    EXPECT_FALSE(open_fd(dir / "missing.vg", O_RDONLY));
    EXPECT_EQ(errno, ENOENT);
}

TEST(WriteAll, WritesEveryByteOrTellsWhy) {
    const test::TempDir dir;
    // The buffer is 1 MiB, so write_all must deliver a large buffer in full, however many writes
    // that takes.
    const std::string bytes(1 << 20, 'x');
    {
        UniqueFd fd = open_fd(dir / "out", O_WRONLY | O_CREAT | O_TRUNC);
        ASSERT_TRUE(write_all(fd.get(), bytes));
        // The file is closed, with the result checked, before it is read back.
        ASSERT_TRUE(fd.close());
    }
    EXPECT_EQ(test::read_file(dir / "out"), bytes);

    const UniqueFd read_only = open_fd(dir / "out", O_RDONLY);
    errno = 0;
    // Writing to a read-only descriptor fails with EBADF, and write_all returns false and leaves
    // that errno.
    EXPECT_FALSE(write_all(read_only.get(), "more"));
    EXPECT_EQ(errno, EBADF);
}

}  // namespace
}  // namespace vorlan
